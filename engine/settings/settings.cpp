// The settings table (key, comment, what it sets and its range), the reader
// of the settings file and the writer of its defaults.
#include "engine/settings/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"
#include "platform/keyboard.h"

namespace {

// Player one and player two as the game has always had them, with rapid
// fire beside: Space for player one, Tab for player two.
constexpr std::uint8_t DefaultKeys[SettingsPlayers][ControlCount] = {
    {platform::KeyUp, platform::KeyDown, platform::KeyLeft, platform::KeyRight, platform::KeyReturn,
     platform::KeyRightShift, platform::KeyRightControl, platform::KeySpace},
    {platform::KeyW, platform::KeyX, platform::KeyA, platform::KeyD, platform::KeyLeftControl,
     platform::KeyLeftShift, platform::KeyS, platform::KeyTab},
};

const char* const ControlNames[ControlCount] = {"up",   "down",   "left",  "right",
                                                "fire", "bomb", "switch", "rapid"};
const char* const ControlWords[ControlCount] = {"flies up",   "flies down",   "flies left",
                                                "flies right", "fires",       "drops a bomb",
                                                "switches weapon", "fires again and again while held"};

enum SettingKind { KindBool, KindNumber, KindScale, KindDifficulty };

const char* const DifficultyNames[DifficultyCount] = {"easy", "normal", "hard"};

struct SettingEntry {
  const char* key;
  const char* comment;
  SettingKind kind;
  bool Settings::*flag;
  int Settings::*number;
  int low, high;
};

const SettingEntry Table[] = {
    {"fullscreen", "true: the whole screen; false: a window (Alt+Enter switches)", KindBool,
     &Settings::fullscreen, nullptr, 0, 0},
    {"scale", "integer: the largest whole multiple of 640x480; fit: the largest size of that shape",
     KindScale, nullptr, nullptr, 0, 0},
    {"window_scale", "the window is this many times 640x480 (1 to 8), smaller on a smaller desktop",
     KindNumber, nullptr, &Settings::windowScale, 1, 8},
    {"vsync", "true: pictures are shown in step with the display", KindBool, &Settings::vsync, nullptr,
     0, 0},
    {"music_volume", "music volume, 0 to 100", KindNumber, nullptr, &Settings::musicVolume, 0, 100},
    {"effects_volume", "sound effects volume, 0 to 100", KindNumber, nullptr, &Settings::effectsVolume,
     0, 100},
    {"autofire", "true: holding fire fires again and again", KindBool, &Settings::autofire, nullptr, 0,
     0},
    {"autofire_frames",
     "rapid fire (and fire with autofire) shoots every this many frames (1 to 40; 40 frames a second)",
     KindNumber, nullptr, &Settings::autofireFrames, 1, 40},
    {"loop_music", "true: a piece of music starts again when it ends", KindBool, &Settings::loopMusic,
     nullptr, 0, 0},
    {"gamepads", "true: the first pad steers player one, the second player two", KindBool,
     &Settings::gamepads, nullptr, 0, 0},
    {"difficulty",
     "easy: enemy shots and rams do half the damage and shots fly a quarter slower; "
     "normal; hard: shots fly a quarter faster",
     KindDifficulty, nullptr, nullptr, 0, 0},
};

std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ReadBool(const std::string& value, bool* out) {
  const std::string v = Lower(value);
  if (v == "true" || v == "yes" || v == "on" || v == "1") return *out = true, true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return *out = false, true;
  return false;
}

// A whole number, or false (with range filled in) when it is out of range.
enum NumberRead { NumberOk, NumberNotANumber, NumberOutOfRange };
NumberRead ReadNumber(const std::string& value, int low, int high, int* out) {
  if (value.empty()) return NumberNotANumber;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(value.c_str(), &end, 10);
  if (*end != '\0' || !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-' || value[0] == '+'))
    return NumberNotANumber;
  if (errno == ERANGE || v < low || v > high) return NumberOutOfRange;
  *out = static_cast<int>(v);
  return NumberOk;
}

// "p1_up" .. "p2_switch": player and control, or false.
bool ReadKeyName(const std::string& key, int* player, int* control) {
  if (key.size() < 4 || key[0] != 'p' || (key[1] != '1' && key[1] != '2') || key[2] != '_') return false;
  for (int c = 0; c < ControlCount; ++c) {
    if (key.compare(3, std::string::npos, ControlNames[c]) == 0) {
      *player = key[1] - '1';
      *control = c;
      return true;
    }
  }
  return false;
}

// A value as a warning quotes it: at most MaxQuoted characters of it.
constexpr std::size_t MaxQuoted = 80;
std::string Quoted(const std::string& value) {
  if (value.size() <= MaxQuoted) return "\"" + value + "\"";
  return "\"" + value.substr(0, MaxQuoted) + "\"... (" + std::to_string(value.size()) + " characters)";
}

// Applies one "key = value"; an empty answer when it was read, else why not.
std::string Apply(const std::string& key, const std::string& value, Settings* settings) {
  int player = 0, control = 0;
  if (ReadKeyName(key, &player, &control)) {
    int code = platform::KeyCodeFromDisplayName(value.c_str());
    if (code <= 0 || code > 255) return Quoted(value) + " is not a key (keys are named as SDL names them: Up, Return, Right Shift, Left Ctrl, W ...)";
    settings->keys[player][control] = static_cast<std::uint8_t>(code);
    return "";
  }
  for (const SettingEntry& entry : Table) {
    if (key != entry.key) continue;
    switch (entry.kind) {
      case KindBool:
        if (!ReadBool(value, &(settings->*entry.flag))) return key + " is true or false, not " + Quoted(value);
        return "";
      case KindNumber: {
        int number = 0;
        switch (ReadNumber(value, entry.low, entry.high, &number)) {
          case NumberOk: settings->*entry.number = number; return "";
          case NumberNotANumber: return key + " is a whole number, not " + Quoted(value);
          case NumberOutOfRange:
            return key + " is from " + std::to_string(entry.low) + " to " + std::to_string(entry.high) +
                   ", not " + (value.size() <= MaxQuoted ? value : Quoted(value));
        }
        return "";
      }
      case KindScale: {
        const std::string v = Lower(value);
        if (v == "integer") settings->scale = ScaleInteger;
        else if (v == "fit") settings->scale = ScaleFit;
        else return "scale is integer or fit, not " + Quoted(value);
        return "";
      }
      case KindDifficulty: {
        const std::string v = Lower(value);
        for (int d = 0; d < DifficultyCount; ++d) {
          if (v == DifficultyNames[d]) {
            settings->difficulty = static_cast<DifficultyLevel>(d);
            return "";
          }
        }
        return "difficulty is easy, normal or hard, not \"" + value + "\"";
      }
    }
  }
  return "unknown setting " + Quoted(key);
}

std::string ValueText(const SettingEntry& entry, const Settings& settings) {
  switch (entry.kind) {
    case KindBool: return settings.*entry.flag ? "true" : "false";
    case KindNumber: return std::to_string(settings.*entry.number);
    case KindScale: return settings.scale == ScaleFit ? "fit" : "integer";
    case KindDifficulty: return DifficultyNames[settings.difficulty];
  }
  return "";
}

}  // namespace

Settings::Settings() {
  for (int p = 0; p < SettingsPlayers; ++p)
    for (int c = 0; c < ControlCount; ++c) keys[p][c] = DefaultKeys[p][c];
}

void ReadSettings(const std::string& text, const std::string& fileName, Settings* settings,
                  std::vector<std::string>* warnings) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // A file of bad lines says the first of them and how many more there are.
  int warned = 0;
  auto warn = [&](const std::string& message) {
    if (warnings && warned++ < MaxWarnedLines) warnings->push_back(fileName + ":" + std::to_string(number) + ": " + message);
  };
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string::size_type hash = raw.find('#');
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos) {
      warn("not a \"key = value\" line");
      continue;
    }
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::string value = Trim(line.substr(equals + 1));
    if (key.empty()) {
      warn("no key before \"=\"");
      continue;
    }
    if (value.empty()) {
      warn(key + " has no value");
      continue;
    }
    const std::string why = Apply(key, value, settings);
    if (!why.empty()) warn(why + "; the default is used");
  }
  if (warnings && warned > MaxWarnedLines) {
    warnings->push_back(fileName + ": and " + std::to_string(warned - MaxWarnedLines) +
                        " more lines that cannot be read");
  }
}

namespace {

// The play settings of the table besides the bindings.
const char* const PlaySettingNames[] = {"gamepads", "autofire", "autofire_frames", "difficulty"};

const SettingEntry* Entry(const std::string& key) {
  for (const SettingEntry& entry : Table) {
    if (key == entry.key) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PlaySettings(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* name : PlaySettingNames) out.emplace_back(name, ValueText(*Entry(name), settings));
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      const char* key = platform::KeyDisplayName(settings.keys[p][c]);
      out.emplace_back("p" + std::to_string(p + 1) + "_" + ControlNames[c], key ? key : "?");
    }
  }
  return out;
}

std::string ApplyPlaySetting(const std::string& name, const std::string& value, Settings* settings) {
  int player = 0, control = 0;
  bool known = ReadKeyName(name, &player, &control);
  for (const char* play : PlaySettingNames) known = known || name == play;
  if (!known) return "\"" + name + "\" is no setting a recording keeps";
  return Apply(name, value, settings);
}

void CopyPlaySettings(const Settings& from, Settings* to) {
  to->gamepads = from.gamepads;
  to->autofire = from.autofire;
  to->autofireFrames = from.autofireFrames;
  to->difficulty = from.difficulty;
  for (int p = 0; p < SettingsPlayers; ++p)
    for (int c = 0; c < ControlCount; ++c) to->keys[p][c] = from.keys[p][c];
}

std::string DefaultSettingsText() {
  const Settings defaults;
  std::string out =
      "# Nadir Blaze settings: \"key = value\" lines; \"#\" starts a comment.\n"
      "# A line the game cannot read is reported when it starts, and the default is used.\n";
  for (const SettingEntry& entry : Table) {
    out += "\n# ";
    out += entry.comment;
    out += "\n";
    out += entry.key;
    out += " = " + ValueText(entry, defaults) + "\n";
  }
  out += "\n# Keys, named as SDL names them (Up, Return, Right Shift, Left Ctrl, Keypad 8, W ...).\n";
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      const char* name = platform::KeyDisplayName(defaults.keys[p][c]);
      out += "p" + std::to_string(p + 1) + "_" + ControlNames[c] + " = " + (name ? name : "?");
      out += "  # player " + std::to_string(p + 1) + " " + ControlWords[c] + "\n";
    }
  }
  return out;
}

SettingsFileResult LoadSettingsFile(const std::string& path, bool createWhenMissing, Settings* settings,
                                    std::vector<std::string>* warnings) {
  std::string text, reason;
  const platform::FileStatus read = platform::ReadWholeFile(path, MaxSettingsBytes, &text, &reason);
  // An empty file (a first start on a full disk left one) is no settings.
  if (read == platform::FileMissing || (read == platform::FileOk && text.empty())) {
    if (!createWhenMissing) return SettingsFileMissing;
    const std::string folder = platform::FolderOf(path);
    std::string why;
    if (!platform::MakeFolders(folder, &why) || !platform::ReplaceFile(path, DefaultSettingsText(), &why)) {
      if (warnings) warnings->push_back(path + ": cannot write the default settings (" + why + "); the defaults are used");
      return SettingsFileFailed;
    }
    return SettingsFileWritten;
  }
  if (read != platform::FileOk) {
    if (warnings) warnings->push_back(path + ": cannot read the settings (" + reason + "); the defaults are used");
    return SettingsFileFailed;
  }
  ReadSettings(text, path, settings, warnings);
  return SettingsFileRead;
}
