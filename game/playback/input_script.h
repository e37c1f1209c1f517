// A recorded game, as the replay runner reads it and the game writes it: an
// optional first line "seed N" (the calendar seconds the game seeded its
// random numbers with), then the settings it was played with that change
// how it plays, one "setting NAME VALUE" line each in the settings file's
// names and words ("setting autofire true", "setting p1_fire Left Ctrl"),
// then per tick the keys held from that tick on
// ("TICK KEY KEY ...", "-" for none) and window events delivered before
// that tick's frame ("TICK !ESCAPE", "!DEACTIVATE", "!ACTIVATE", "!CLOSE").
// A line "players 2" after the seed says the game began at once with two
// ships, without the title menu (an online game's recording).
// "#" starts a comment; blank lines are skipped. A key line may name pad
// buttons too: PAD1_UP ... PAD1_START, PAD1_BACK, and the same for PAD2_.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum InputEvent { InputEscape, InputDeactivate, InputActivate, InputClose };

struct InputLine {
  int tick = 0;
  bool isEvent = false;
  std::vector<int> keys;  // key lines: exactly the keys held
  std::uint32_t pads[2] = {0, 0};  // and the pad buttons held (PadButton bits)
  InputEvent event = InputEscape;
};

struct InputScript {
  bool hasSeed = false;
  long long seed = 0;
  // The "players" line: the game begins at once with that many ships (0:
  // on the title menu).
  int players = 0;
  // The "setting" lines, as name and value, in their order.
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<InputLine> lines;
};

// Reads the whole text. On a bad line answers false and sets error to a
// message naming the line number.
bool ParseInputScript(const std::string& text, InputScript* script, std::string* error);

// The same for a file, read whole; a file that cannot be read (a folder, a
// FIFO, a device, one larger than MaxInputScriptBytes) is an error naming it
// and saying why.
bool ReadInputScript(const std::string& fileName, InputScript* script, std::string* error);
// A recording of hours of play is a few megabytes.
constexpr std::size_t MaxInputScriptBytes = std::size_t{16} << 20;
