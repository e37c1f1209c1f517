// Reading recorded games: ticks, keys, window events and the seed line.
#include "game/playback/input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/settings/settings.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/pad_buttons.h"

namespace {

// Accepts digits alone, so "-5" and "+5" are refused. The limit of nine characters keeps the
// largest value at 999999999, which fits an int, so atoi below cannot overflow.
bool ParseTick(const std::string& word, int* tick) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    // The cast matters because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *tick = std::atoi(word.c_str());
  return true;
}

// The match is exact, capitals included: "!close" is refused, while key and pad names pass through
// Upper first. On failure the event is left as it was.
bool ParseEvent(const std::string& word, InputEvent* event) {
  static const struct {
    const char* name;
    InputEvent event;
  } events[] = {{"!ESCAPE", InputEscape},
                {"!DEACTIVATE", InputDeactivate},
                {"!ACTIVATE", InputActivate},
                {"!CLOSE", InputClose}};
  for (const auto& e : events) {
    if (word == e.name) {
      *event = e.event;
      return true;
    }
  }
  return false;
}

std::string Upper(const std::string& word) {
  std::string upper;
  for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

int KeyCode(const std::string& word) { return platform::KeyCodeFromName(Upper(word).c_str()); }

// "PAD1_A" .. "PAD2_START": the pad (0 or 1) and its button, or false.
bool PadButton(const std::string& word, int* pad, std::uint32_t* button) {
  const std::string upper = Upper(word);
  // Six characters are the prefix "PAD1_" and at least one more, so the indexes 3 and 4 and the
  // offset 5 below stay inside the word. "pad2_start" gives pad 1 and the button name "START".
  if (upper.size() < 6 || upper.compare(0, 3, "PAD") != 0 || (upper[3] != '1' && upper[3] != '2') ||
      upper[4] != '_')
    return false;
  *pad = upper[3] - '1';
  *button = platform::PadButtonFromName(upper.c_str() + 5);
  // A zero button means the name is unknown; the caller then tries the whole word as a key name
  // before it reports an error.
  return *button != 0;
}

bool ParseSeed(const std::string& word, long long* seed) {
  // Twenty characters hold the longest value a long long can have, -9223372036854775808. A longer
  // number that still fits the limit, such as twenty nines, is caught by ERANGE below.
  if (word.empty() || word.size() > 20) return false;
  std::size_t start = word[0] == '-' ? 1 : 0;
  // A lone "-" has no digits, and the loop below would let it through.
  if (start == word.size()) return false;
  for (std::size_t i = start; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  }
  // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would refuse a good seed.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(word.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  *seed = value;
  return true;
}

// A word as an error quotes it: at most 80 characters of it.
std::string Quoted(const std::string& word) {
  constexpr std::size_t MaxQuoted = 80;
  if (word.size() <= MaxQuoted) return "\"" + word + "\"";
  return "\"" + word.substr(0, MaxQuoted) + "\"... (" + std::to_string(word.size()) + " characters)";
}

}  // namespace

// Enforces the order seed, players, settings, ticks by looking at what the script already holds.
// The script is emptied first and filled as lines are read, so after a failure it keeps the lines
// before the bad one; use it only when the answer is true.
bool ParseInputScript(const std::string& text, InputScript* script, std::string* error) {
  *script = InputScript();
  std::vector<InputLine>* lines = &script->lines;
  // Blank and comment lines leave this flag alone, so a seed may follow them, but not a players,
  // setting or tick line, nor another seed.
  bool first = true;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  int lastTick = 0;
  // Captures the line number by reference, so the message names the line being read at the time of
  // the call. It answers false so that each check can return it directly.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    // The cut comes before the split into words, so a "#" ends the line wherever it stands, even
    // within a setting's value.
    std::string::size_type hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    if (parts[0] == "seed") {
      if (!first) return fail("the seed line comes first");
      if (parts.size() != 2 || !ParseSeed(parts[1], &script->seed)) {
        return fail("\"seed\" needs one whole number");
      }
      script->hasSeed = true;
      first = false;
      continue;
    }
    first = false;
    if (parts[0] == "players") {
      // A players value other than 0 means the line was already given, so a second one is refused
      // too.
      if (!script->settings.empty() || !lines->empty() || script->players != 0)
        return fail("the players line comes after the seed, before the settings");
      if (parts.size() != 2 || (parts[1] != "1" && parts[1] != "2")) return fail("\"players\" needs 1 or 2");
      script->players = parts[1][0] - '0';
      continue;
    }
    if (parts[0] == "setting") {
      if (!lines->empty()) return fail("the settings come before the first tick");
      if (parts.size() < 3) return fail("\"setting\" needs a name and a value");
      // The value is the rest of the line: a key's name may have spaces.
      std::string value = parts[2];
      // Words are joined with one space each: "setting p1_fire Left Ctrl" stores the value "Left
      // Ctrl", however many blanks stood between them.
      for (std::size_t i = 3; i < parts.size(); ++i) value += " " + parts[i];
      // A scratch object that only tests whether the name and value are accepted. The script keeps
      // the pair as text, to be applied later to the real settings.
      Settings check;
      const std::string why = ApplyPlaySetting(parts[1], value, &check);
      if (!why.empty()) return fail(why);
      script->settings.emplace_back(parts[1], value);
      continue;
    }

    InputLine line;
    if (!ParseTick(parts[0], &line.tick)) return fail(Quoted(parts[0]) + " is not a tick number");
    // Equal ticks are allowed, since a window event and a key line may fall on the same tick.
    // Playback::Advance stops at the first line beyond its tick and so depends on this order.
    if (line.tick < lastTick) {
      return fail("tick " + parts[0] + " comes before tick " + std::to_string(lastTick));
    }
    if (parts.size() < 2) return fail("no keys after the tick (\"-\" holds none)");
    if (parts[1][0] == '!') {
      if (!ParseEvent(parts[1], &line.event)) return fail("unknown window event " + Quoted(parts[1]));
      if (parts.size() > 2) return fail("a window event stands alone on its line");
      line.isEvent = true;
    } else if (parts[1] == "-") {
      if (parts.size() > 2) return fail("\"-\" holds no keys and stands alone");
    } else {
      for (std::size_t i = 1; i < parts.size(); ++i) {
        int pad = 0;
        std::uint32_t button = 0;
        if (PadButton(parts[i], &pad, &button)) {
          // Buttons of one pad are gathered as bits, so several of them on a line are held
          // together.
          line.pads[pad] |= button;
          continue;
        }
        int code = KeyCode(parts[i]);
        // The demo player uses these codes as indexes into a 256-byte key array, so a code outside
        // 0 to 255 must not get past here.
        if (code < 0 || code > 255) return fail("unknown key " + Quoted(parts[i]));
        line.keys.push_back(code);
      }
    }
    lastTick = line.tick;
    lines->push_back(line);
  }
  return true;
}

bool ReadInputScript(const std::string& fileName, InputScript* script, std::string* error) {
  // Read whole within its limit: a device that never ends, a FIFO or a
  // folder is refused by name at once.
  std::string text, reason;
  if (platform::ReadWholeFile(fileName, MaxInputScriptBytes, &text, &reason) != platform::FileOk) {
    *error = "cannot read " + fileName + ": " + reason;
    return false;
  }
  if (!ParseInputScript(text, script, error)) {
    *error = fileName + ": " + *error;
    return false;
  }
  return true;
}
