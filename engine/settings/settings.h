// The player's settings: one plain record the game reads as values, its
// defaults (the game as it always played, except that music loops), and
// the settings file: lines "key = value", "#" starting a comment, no
// sections. A line that cannot be read, an unknown key or a value out of
// range is reported as "FILE:LINE: message" and leaves the default.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum ScaleMode : int {
  ScaleInteger,  // the largest whole multiple of 640 x 480 that fits
  ScaleFit,      // the largest size of the same shape that fits
};

// How hard the game plays (game/objects/difficulty.h holds what each means).
enum DifficultyLevel : int {
  DifficultyEasy,
  DifficultyNormal,
  DifficultyHard,
  DifficultyCount,
};

// A player's controls, in the order of the stage's key bindings. Fire fires
// once a press; rapid fire, held, fires again every autofireFrames frames.
enum Control : int {
  ControlUp, ControlDown, ControlLeft, ControlRight, ControlFire, ControlBomb, ControlSwitch,
  ControlRapid,
  ControlCount,
};
constexpr int SettingsPlayers = 2;

struct Settings {
  Settings();

  bool fullscreen = true;
  ScaleMode scale = ScaleInteger;
  int windowScale = 2;       // the window is this many times 640 x 480
  bool vsync = true;
  int musicVolume = 100;     // percent
  int effectsVolume = 100;   // percent
  bool autofire = false;     // a held fire control fires again and again
  int autofireFrames = 4;    // every this many frames (also rapid fire's)
  bool loopMusic = true;     // a piece that ends starts again
  bool gamepads = true;
  DifficultyLevel difficulty = DifficultyNormal;
  // PC key codes of each player's controls.
  std::uint8_t keys[SettingsPlayers][ControlCount];
};

// A settings file is a few kilobytes; a larger one is refused unread.
constexpr std::size_t MaxSettingsBytes = std::size_t{1} << 20;
// Warnings name at most this many bad lines, then "and N more".
constexpr int MaxWarnedLines = 20;

// Reads settings text over the values in settings. Each bad line adds a
// warning "FILE:LINE: message" (quoting at most 80 characters of a value)
// and changes nothing.
void ReadSettings(const std::string& text, const std::string& fileName, Settings* settings,
                  std::vector<std::string>* warnings);

// The settings that change how a game plays besides the keys pressed: the
// bindings, the pads, auto-fire and its cadence, the difficulty. As "name
// value" pairs in the settings file's own names and words, in a fixed
// order, for a recording's header.
std::vector<std::pair<std::string, std::string>> PlaySettings(const Settings& settings);
// Sets one of them from its name and value; an empty answer when it was
// set, else why not (any other setting is refused).
std::string ApplyPlaySetting(const std::string& name, const std::string& value, Settings* settings);
// Every play setting of from put into to; the others of to stay.
void CopyPlaySettings(const Settings& from, Settings* to);

// The file written when there is none: every setting with its default and
// a line saying what it does.
std::string DefaultSettingsText();

enum SettingsFileResult {
  SettingsFileRead,     // read (warnings may say what was skipped)
  SettingsFileWritten,  // there was none: the defaults were written and are used
  SettingsFileMissing,  // there was none and none was to be written
  SettingsFileFailed,   // could not be read or written: the defaults are used
};

// Reads the file at path. When it does not exist (or is empty) and
// createWhenMissing, the defaults are written there first (with the folders
// above it), whole or not at all; a file that holds anything is never
// written. Warnings get every message for the user.
SettingsFileResult LoadSettingsFile(const std::string& path, bool createWhenMissing,
                                    Settings* settings, std::vector<std::string>* warnings);
