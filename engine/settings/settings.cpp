// The settings table (key, comment, what it sets and its range), the reader
// of the settings file and the writer of its defaults.
#include "engine/settings/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "platform/gamepad.h"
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

// A pad's buttons: X fires once a press, A is rapid fire, B drops a bomb,
// Y switches weapon.
constexpr std::uint32_t DefaultPad[ControlCount] = {
    0, 0, 0, 0, platform::PadButtonX, platform::PadButtonB, platform::PadButtonY, platform::PadButtonA};

// Indexed by control, so the order must match the Control values. These words are part of the file
// format: ControlKey and PadKey build keys from them and ReadKeyName matches against them, so a
// changed word makes lines already saved under the old one unknown.
const char* const ControlNames[ControlCount] = {"up",   "down",   "left",  "right",
                                                "fire", "bomb", "switch", "rapid"};
const char* const ControlTitles[ControlCount] = {"Up",   "Down", "Left",          "Right",
                                                 "Fire", "Bomb", "Switch weapon", "Rapid fire"};
// Each is the end of a sentence, after "player 1" or "a pad's button that", in the comments
// written beside the bindings.
const char* const ControlWords[ControlCount] = {"flies up",   "flies down",   "flies left",
                                                "flies right", "fires",       "drops a bomb",
                                                "switches weapon", "fires again and again while held"};

// The directions are the pad's D-pad and stick, never bound.
constexpr bool PadBindable(int control) { return control > ControlRight; }

// The kind decides which member pointer is followed: flag for SettingBool, number for the other
// two, and the unused one is null. A row whose kind and pointer disagree would make Apply and
// SettingValueText go through a null member pointer. For a choice, high must be the number of
// words less one, and the words stand in the order of the stored values. The row order is also the
// order of the written defaults.
const SettingRow Table[] = {
    {"fullscreen", "true: the whole screen; false: a window (Alt+Enter switches)", SettingBool,
     &Settings::fullscreen, nullptr, 0, 0, nullptr, SettingPageDisplay},
    {"scale", "integer: the largest whole multiple of 640x480; fit: the largest size of that shape",
     SettingChoice, nullptr, &Settings::scale, 0, 1, "integer|fit", SettingPageDisplay},
    {"window_scale", "the window is this many times 640x480 (1 to 8), smaller on a smaller desktop",
     SettingNumber, nullptr, &Settings::windowScale, 1, 8, nullptr, SettingPageDisplay},
    {"vsync", "true: pictures are shown in step with the display", SettingBool, &Settings::vsync, nullptr,
     0, 0, nullptr, SettingPageDisplay},
    {"render",
     "auto: SDL's software renderer where the graphics card is itself software (llvmpipe, softpipe, "
     "swrast), the accelerated one otherwise; software; accelerated (read at start)",
     SettingChoice, nullptr, &Settings::render, 0, RenderModeCount - 1, "auto|software|accelerated",
     SettingPageFileOnly},
    {"music_volume", "music volume, 0 to 100", SettingNumber, nullptr, &Settings::musicVolume, 0, 100,
     nullptr, SettingPageSound, 10},
    {"effects_volume", "sound effects volume, 0 to 100", SettingNumber, nullptr, &Settings::effectsVolume,
     0, 100, nullptr, SettingPageSound, 10},
    {"autofire", "true: holding fire fires again and again", SettingBool, &Settings::autofire, nullptr, 0,
     0, nullptr, SettingPageGame},
    {"autofire_frames",
     "rapid fire (and fire with autofire) shoots every this many frames (1 to 40; 40 frames a second)",
     SettingNumber, nullptr, &Settings::autofireFrames, 1, 40, nullptr, SettingPageGame},
    {"loop_music", "true: a piece of music starts again when it ends", SettingBool, &Settings::loopMusic,
     nullptr, 0, 0, nullptr, SettingPageSound},
    {"gamepads", "true: the first pad steers player one, the second player two", SettingBool,
     &Settings::gamepads, nullptr, 0, 0, nullptr, SettingPageControls},
    {"difficulty",
     "easy: enemy shots and rams do half the damage and shots fly a quarter slower; "
     "normal; hard: shots fly a quarter faster",
     SettingChoice, nullptr, &Settings::difficulty, 0, DifficultyCount - 1, "easy|normal|hard", SettingPageGame},
    {"show_fps", "true: the frame rate is shown from the start of a stage (F1 shows or hides it)",
     SettingBool, &Settings::showFps, nullptr, 0, 0, nullptr, SettingPageGame},
};

// The index'th word of "a|b|c", or empty.
std::string ChoiceWord(const char* choices, int index) {
  // A row that is not a choice has null here, which a std::string cannot be built from.
  std::string all = choices ? choices : "";
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i) {
    begin = all.find('|', begin);
    if (begin == std::string::npos) return "";
    ++begin;
  }
  // For the last word find gives npos, and the huge length that results is cut at the end of the
  // string: index 1 of "integer|fit" starts at 8 and gives "fit".
  return all.substr(begin, all.find('|', begin) - begin);
}

std::string Trim(const std::string& text) {
  // The range [begin, end) shrinks from both sides; text of nothing but spaces ends with begin
  // equal to end and gives an empty string.
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for a negative char, which a non-ASCII
  // byte in the file can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Takes four spellings of each answer in any case. On any other word it returns false and leaves
// out as it was, so the setting keeps its value.
bool ReadBool(const std::string& value, bool* out) {
  const std::string v = Lower(value);
  if (v == "true" || v == "yes" || v == "on" || v == "1") return *out = true, true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return *out = false, true;
  return false;
}

// A whole number, or false (with range filled in) when it is out of range.
enum NumberRead { NumberOk, NumberNotANumber, NumberOutOfRange };
// Writes out only for NumberOk. The two failures are kept apart so that Apply can name the allowed
// range for one and ask for a whole number for the other.
NumberRead ReadNumber(const std::string& value, int low, int high, int* out) {
  if (value.empty()) return NumberNotANumber;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise make a
  // good number look out of range.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(value.c_str(), &end, 10);
  // The whole value must be used up, so "12px" is refused at the "p". The first character is
  // tested as well because strtol skips leading white space by itself.
  if (*end != '\0' || !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-' || value[0] == '+'))
    return NumberNotANumber;
  // The range is checked while the value is still a long, before the cast to int could change it.
  // ERANGE covers numbers too large even for a long.
  if (errno == ERANGE || v < low || v > high) return NumberOutOfRange;
  *out = static_cast<int>(v);
  return NumberOk;
}

// "p1_up" .. "p2_switch": player and control, or false.
bool ReadKeyName(const std::string& key, int* player, int* control) {
  // Four characters is the least that has a control name after "p1_", and the size test comes
  // first so that the indexing after it stays inside the string.
  if (key.size() < 4 || key[0] != 'p' || (key[1] != '1' && key[1] != '2') || key[2] != '_') return false;
  for (int c = 0; c < ControlCount; ++c) {
    // Compares everything from the fourth character on, so "p1_up" matches "up" but "p1_upper"
    // does not.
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
  // A value of 200 characters shows its first 80 in quotes, then "... (200 characters)".
  return "\"" + value.substr(0, MaxQuoted) + "\"... (" + std::to_string(value.size()) + " characters)";
}

// Applies one "key = value"; an empty answer when it was read, else why not.
std::string Apply(const std::string& key, const std::string& value, Settings* settings) {
  // Tries the key as a player's key binding, then as a pad binding, then as a row of the table.
  // The key must already be trimmed and in lower case, since it is compared exactly. Each branch
  // stores only after its value has been accepted, so a refused value leaves the setting
  // unchanged.
  int player = 0, control = 0;
  if (ReadKeyName(key, &player, &control)) {
    int code = platform::KeyCodeFromDisplayName(value.c_str());
    // The code has to fit the 8-bit binding and index a 256-entry key table; 0 stands for no key.
    if (code <= 0 || code > 255) return Quoted(value) + " is not a key (keys are named as SDL names them: Up, Return, Right Shift, Left Ctrl, W ...)";
    settings->keys[player][control] = static_cast<std::uint8_t>(code);
    return "";
  }
  for (int c = 0; c < ControlCount; ++c) {
    // The directions are skipped, so "pad_up" matches nothing here and ends as an unknown setting.
    if (!PadBindable(c) || key != PadKey(c)) continue;
    // Gathered apart from the settings, so that "A Q" does not leave a half-made binding behind
    // when the second word is refused.
    std::uint32_t buttons = 0;
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
      const std::uint32_t button = platform::PadButtonFromName(word.c_str());
      // "none" adds no bits; alone it leaves buttons at 0, which unbinds the control.
      if (Lower(word) == "none") continue;
      // Start and Back are refused because ReadPadControls reports them as start and back,
      // whatever the bindings say.
      if (button == 0 || button == platform::PadButtonStart || button == platform::PadButtonBack)
        return Quoted(word) + " is not a pad button for " + key + " (A, B, X, Y, or none)";
      buttons |= button;
    }
    settings->padButtons[c] = buttons;
    return "";
  }
  const SettingRow* row = FindSettingRow(key);
  if (row == nullptr) return "unknown setting " + Quoted(key);
  switch (row->kind) {
    case SettingBool:
      // A null row has been turned away above, and the row's kind says that flag is the pointer to
      // follow.
      if (!ReadBool(value, &(settings->*row->flag))) return key + " is true or false, not " + Quoted(value);
      return "";
    case SettingNumber: {
      int number = 0;
      switch (ReadNumber(value, row->low, row->high, &number)) {
        case NumberOk: settings->*row->number = number; return "";
        case NumberNotANumber: return key + " is a whole number, not " + Quoted(value);
        case NumberOutOfRange:
          return key + " is from " + std::to_string(row->low) + " to " + std::to_string(row->high) +
                 ", not " + (value.size() <= MaxQuoted ? value : Quoted(value));
      }
      return "";
    }
    case SettingChoice: {
      const std::string v = Lower(value);
      std::string words;
      // Looks for the word and builds the list for the message in one pass. For difficulty the
      // list becomes "easy, normal or hard", the last word being the one at row->high.
      for (int i = 0; i <= row->high; ++i) {
        const std::string word = ChoiceWord(row->choices, i);
        if (v == word) {
          settings->*row->number = i;
          return "";
        }
        words += (i == 0 ? "" : i == row->high ? " or " : ", ") + word;
      }
      return key + " is " + words + ", not " + Quoted(value);
    }
  }
  return "unknown setting " + Quoted(key);
}

}  // namespace

// Sets only the bindings, from the same tables that DefaultControlKeys and DefaultPadButtons hand
// out.
Settings::Settings() {
  for (int p = 0; p < SettingsPlayers; ++p)
    for (int c = 0; c < ControlCount; ++c) keys[p][c] = DefaultKeys[p][c];
  for (int c = 0; c < ControlCount; ++c) padButtons[c] = DefaultPad[c];
}

// The rows are static and stay valid for the whole run; count may be null when the caller does not
// need it.
const SettingRow* SettingRows(int* count) {
  if (count) *count = static_cast<int>(sizeof Table / sizeof Table[0]);
  return Table;
}

// The comparison is exact, so callers pass lower-case keys. Null means that no row has the key,
// which is also the case for bindings, as they are not in the table.
const SettingRow* FindSettingRow(const std::string& key) {
  for (const SettingRow& row : Table)
    if (key == row.key) return &row;
  return nullptr;
}

// Gives text that Apply reads back to the same value, which is what lets it serve for the file,
// for recordings and for comparing settings. A choice whose number lies past its last word gives
// an empty string.
std::string SettingValueText(const SettingRow& row, const Settings& settings) {
  switch (row.kind) {
    case SettingBool: return settings.*row.flag ? "true" : "false";
    case SettingNumber: return std::to_string(settings.*row.number);
    case SettingChoice: return ChoiceWord(row.choices, settings.*row.number);
  }
  return "";
}

// "music_volume" becomes "Music volume"; a null key gives an empty label.
std::string SettingLabel(const char* key) {
  std::string label = key ? key : "";
  for (char& c : label) if (c == '_') c = ' ';
  if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

// The reverse of ReadKeyName: player counts from 0 but is written from 1, so player 1 and the
// control "fire" give "p2_fire". Neither index is checked.
std::string ControlKey(int player, int control) {
  return "p" + std::to_string(player + 1) + "_" + ControlNames[control];
}

std::string PadKey(int control) { return std::string("pad_") + ControlNames[control]; }

const char* ControlWord(int control) { return ControlWords[control]; }

const char* ControlTitle(int control) { return ControlTitles[control]; }

// The names come out in the fixed order A, B, X, Y whatever order the file had, and bits of other
// buttons are left out. No button gives "none", which Apply reads back as 0.
std::string PadButtonsText(std::uint32_t buttons) {
  static const char* const Names[] = {"A", "B", "X", "Y"};
  static const std::uint32_t Bits[] = {platform::PadButtonA, platform::PadButtonB, platform::PadButtonX,
                                       platform::PadButtonY};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (!(buttons & Bits[i])) continue;
    if (!text.empty()) text += ' ';
    text += Names[i];
  }
  return text.empty() ? "none" : text;
}

const std::uint8_t* DefaultControlKeys(int player) { return DefaultKeys[player]; }

const std::uint32_t* DefaultPadButtons() { return DefaultPad; }

// Only reports; the settings are not changed.
std::vector<std::string> DoubledBindings(const Settings& settings) {
  std::vector<std::string> out;
  // Both players' keys are walked as one list: with eight controls, index 9 is player 9 / 8 = 1
  // and control 9 % 8 = 1, which is "p2_down". This finds a key shared between the players as well
  // as one used twice by the same player.
  const int all = SettingsPlayers * ControlCount;
  for (int i = 0; i < all; ++i) {
    // Starting after i reports each pair once and never a key with itself; three controls on one
    // key make three lines.
    for (int j = i + 1; j < all; ++j) {
      const int key = settings.keys[i / ControlCount][i % ControlCount];
      if (key == 0 || key != settings.keys[j / ControlCount][j % ControlCount]) continue;
      const char* name = platform::KeyDisplayName(key);
      out.push_back(ControlKey(i / ControlCount, i % ControlCount) + " and " +
                    ControlKey(j / ControlCount, j % ControlCount) + " are both " + (name ? name : "?"));
    }
  }
  for (int i = 0; i < ControlCount; ++i) {
    for (int j = i + 1; j < ControlCount; ++j) {
      // Two controls may hold several buttons each, so only the shared bits count: "A B" and "B X"
      // are reported as both B.
      const std::uint32_t both = settings.padButtons[i] & settings.padButtons[j];
      if (both == 0) continue;
      out.push_back(PadKey(i) + " and " + PadKey(j) + " are both " + PadButtonsText(both));
    }
  }
  return out;
}

// Settings are changed in place, line by line, so what the caller passed in stays for keys the
// text does not mention, and a later line for the same key wins over an earlier one. warnings may
// be null.
void ReadSettings(const std::string& text, const std::string& fileName, Settings* settings,
                  std::vector<std::string>* warnings) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // A file of bad lines says the first of them and how many more there are.
  int warned = 0;
  auto warn = [&](const std::string& message) {
    // number is captured by reference, so each message has the line being read. warned goes on
    // counting past the limit, which the closing message needs.
    if (warnings && warned++ < MaxWarnedLines) warnings->push_back(fileName + ":" + std::to_string(number) + ": " + message);
  };
  while (std::getline(in, raw)) {
    ++number;
    // getline takes off only the "\n", so a file with Windows line ends still has a "\r" here.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string::size_type hash = raw.find('#');
    // The comment goes before the "=" is looked for, so "# scale = fit" is an empty line and
    // "vsync = true # smooth" has the value "true".
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    // Only the first "=" divides the line; later ones belong to the value.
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
      warn((key.size() <= MaxQuoted ? key : Quoted(key)) + " has no value");
      continue;
    }
    const std::string why = Apply(key, value, settings);
    if (!why.empty()) warn(why + "; the default is used");
  }
  // With two bad lines more than MaxWarnedLines, the last entry says "and 2 more lines", without a
  // line number.
  if (warnings && warned > MaxWarnedLines) {
    warnings->push_back(fileName + ": and " + std::to_string(warned - MaxWarnedLines) +
                        " more lines that cannot be read");
  }
}

namespace {

// The play settings of the table besides the bindings.
const char* const PlaySettingNames[] = {"gamepads", "autofire", "autofire_frames", "difficulty"};

}  // namespace

std::vector<std::pair<std::string, std::string>> PlaySettings(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  // The row is used without a null check, so each name in PlaySettingNames must also be a key in
  // Table.
  for (const char* name : PlaySettingNames) out.emplace_back(name, SettingValueText(*FindSettingRow(name), settings));
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      const char* key = platform::KeyDisplayName(settings.keys[p][c]);
      out.emplace_back(ControlKey(p, c), key ? key : "?");
    }
  }
  for (int c = 0; c < ControlCount; ++c)
    if (PadBindable(c)) out.emplace_back(PadKey(c), PadButtonsText(settings.padButtons[c]));
  return out;
}

// Takes only the names that PlaySettings writes, so a recording cannot change the display or the
// sound volume. Like Apply, it returns an empty string on success.
std::string ApplyPlaySetting(const std::string& name, const std::string& value, Settings* settings) {
  int player = 0, control = 0;
  bool known = ReadKeyName(name, &player, &control);
  for (const char* play : PlaySettingNames) known = known || name == play;
  for (int c = 0; c < ControlCount; ++c) known = known || (PadBindable(c) && name == PadKey(c));
  if (!known) return "\"" + name + "\" is no setting a recording keeps";
  return Apply(name, value, settings);
}

// The four fields are those named in PlaySettingNames; a play setting added there has to be copied
// here too, or it is recorded but not carried over.
void CopyPlaySettings(const Settings& from, Settings* to) {
  to->gamepads = from.gamepads;
  to->autofire = from.autofire;
  to->autofireFrames = from.autofireFrames;
  to->difficulty = from.difficulty;
  for (int p = 0; p < SettingsPlayers; ++p)
    for (int c = 0; c < ControlCount; ++c) to->keys[p][c] = from.keys[p][c];
  for (int c = 0; c < ControlCount; ++c) to->padButtons[c] = from.padButtons[c];
}

// Built from a default Settings and the table rather than from fixed text, so the file shows the
// values that the game starts with. Everything explanatory follows a "#", so ReadSettings takes
// the result back in.
std::string DefaultSettingsText() {
  const Settings defaults;
  std::string out =
      "# Nadir Blaze settings: \"key = value\" lines; \"#\" starts a comment.\n"
      "# A line the game cannot read is reported when it starts, and the default is used.\n";
  for (const SettingRow& row : Table) {
    out += "\n# ";
    out += row.comment;
    out += "\n";
    out += row.key;
    out += " = " + SettingValueText(row, defaults) + "\n";
  }
  out += "\n# Keys, named as SDL names them (Up, Return, Right Shift, Left Ctrl, Keypad 8, W ...).\n";
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      const char* name = platform::KeyDisplayName(defaults.keys[p][c]);
      out += ControlKey(p, c) + " = " + (name ? name : "?");
      out += "  # player " + std::to_string(p + 1) + " " + ControlWords[c] + "\n";
    }
  }
  out += "\n# Pad buttons of both pads (A, B, X, Y; several with spaces; none); the D-pad and the\n"
         "# left stick steer.\n";
  for (int c = 0; c < ControlCount; ++c) {
    if (!PadBindable(c)) continue;
    out += PadKey(c) + " = " + PadButtonsText(defaults.padButtons[c]) + "  # a pad's button that " +
           ControlWords[c] + "\n";
  }
  return out;
}

// Settings are touched only when a file with text in it was read; in the other cases the caller's
// values stay. warnings and notWritten may be null.
SettingsFileResult LoadSettingsFile(const std::string& path, bool createWhenMissing, Settings* settings,
                                    std::vector<std::string>* warnings, std::string* notWritten) {
  std::string text, reason;
  const platform::FileStatus read = platform::ReadWholeFile(path, MaxSettingsBytes, &text, &reason);
  // An empty file (a first start on a full disk left one) is no settings.
  if (read == platform::FileMissing || (read == platform::FileOk && text.empty())) {
    // Without leave to create the file, a missing one is an ordinary result and gives no warning.
    if (!createWhenMissing) return SettingsFileMissing;
    const std::string folder = platform::FolderOf(path);
    std::string why;
    // The folder has to exist before the file can be put in it; if making it fails, the write is
    // not tried and why holds the folder's reason.
    if (!platform::MakeFolders(folder, &why) || !platform::ReplaceFile(path, DefaultSettingsText(), &why)) {
      if (warnings) warnings->push_back(path + ": cannot write the default settings (" + why + "); the defaults are used");
      if (notWritten) *notWritten = why;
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

namespace {

// A key's new value, and whether a line of the file has taken it yet.
struct ChangedValue {
  std::string key;
  std::string value;
  std::string comment;  // said above (or beside) it when it gets a line of its own
  bool beside = false;
  bool written = false;
};

// Compares table rows by their written text and bindings by their stored codes. Directions are
// left out for the pad because they have no line in the file.
std::vector<ChangedValue> ChangedValues(const Settings& before, const Settings& after) {
  std::vector<ChangedValue> out;
  for (const SettingRow& row : Table) {
    const std::string value = SettingValueText(row, after);
    if (value != SettingValueText(row, before)) out.push_back({row.key, value, row.comment});
  }
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      if (before.keys[p][c] == after.keys[p][c]) continue;
      const char* name = platform::KeyDisplayName(after.keys[p][c]);
      out.push_back({ControlKey(p, c), name ? name : "?",
                     "player " + std::to_string(p + 1) + " " + ControlWords[c], true});
    }
  }
  for (int c = 0; c < ControlCount; ++c) {
    if (!PadBindable(c) || before.padButtons[c] == after.padButtons[c]) continue;
    out.push_back({PadKey(c), PadButtonsText(after.padButtons[c]),
                   std::string("a pad's button that ") + ControlWords[c], true});
  }
  return out;
}

// The line with the value between its "=" and its comment (or its end)
// replaced, every other character kept.
std::string WithValue(const std::string& line, std::size_t equals, const std::string& value) {
  // end first takes in everything up to the comment, then steps back over blanks and a "\r", so
  // that these stay in the part that is kept.
  std::size_t end = line.find('#', equals);
  if (end == std::string::npos) end = line.size();
  while (end > equals + 1 && (line[end - 1] == '\r' || line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  std::size_t begin = equals + 1;
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  // With "scale = fit  # shape" and the new value "integer", this keeps "scale = ", and the tail
  // from end on is "  # shape".
  std::string out = line.substr(0, begin);
  if (begin >= end && begin == equals + 1) out += ' ';  // "key =" had no value at all
  out += value;
  // A comment straight after the old value keeps a space before it.
  if (end < line.size() && line[end] == '#') out += ' ';
  // The tail carries the blanks, the comment and any "\r", so the line keeps its own kind of
  // ending.
  return out + line.substr(end);
}

}  // namespace

bool SameSettings(const Settings& a, const Settings& b) { return ChangedValues(a, b).empty(); }

// Rewrites only the lines whose values changed and leaves the player's comments, order and unknown
// lines alone. Changed keys that have no line are added at the end.
std::string UpdateSettingsText(const std::string& text, const Settings& before, const Settings& after) {
  std::vector<ChangedValue> changed = ChangedValues(before, after);
  if (changed.empty()) return text;
  // Used only for added lines; one "\r\n" anywhere in the text is enough to choose it.
  const std::string newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = text.find('\n', at);
    next = next == std::string::npos ? text.size() : next + 1;
    std::string line = text.substr(at, next - at);
    at = next;
    std::string ending;
    // The "\n" is taken off and put back separately, so a last line without one does not gain one
    // here.
    if (!line.empty() && line.back() == '\n') line.pop_back(), ending = "\n";
    const std::size_t hash = line.find('#');
    const std::size_t equals = line.find('=');
    // An "=" after a "#" is part of a comment, so a line such as "# vsync = true" is not taken for
    // the setting.
    if (equals != std::string::npos && (hash == std::string::npos || equals < hash)) {
      const std::string key = Lower(Trim(line.substr(0, equals)));
      for (ChangedValue& value : changed) {
        if (value.key != key) continue;
        line = WithValue(line, equals, value.value);
        // The search goes on for later lines with the same key and changes them as well.
        // ReadSettings lets the last one win, so changing just the first would bring the old value
        // back.
        value.written = true;
      }
    }
    out += line + ending;
  }
  for (const ChangedValue& value : changed) {
    if (value.written) continue;
    // Without this, the first added line would be joined to a last line that has no line end.
    if (!out.empty() && out.back() != '\n') out += newline;
    if (value.beside) {
      out += value.key + " = " + value.value + "  # " + value.comment + newline;
    } else {
      out += newline + "# " + value.comment + newline + value.key + " = " + value.value + newline;
    }
  }
  return out;
}

// A missing file counts as success with exists false, so the caller can tell a file yet to be made
// from one that cannot be read. exists must not be null; why may be.
bool ReadSettingsText(const std::string& path, std::string* text, bool* exists, std::string* why) {
  std::string reason;
  const platform::FileStatus status = platform::ReadWholeFile(path, MaxSettingsBytes, text, &reason);
  *exists = status != platform::FileMissing;
  if (status == platform::FileOk || status == platform::FileMissing) return true;
  if (why) *why = "cannot read " + path + ": " + reason;
  return false;
}

// The settings are written over through the file service's safe
// replacement: a temporary file beside the old one, flushed, renamed.
bool ReplaceSettingsFile(const std::string& path, const std::string& text, std::string* why) {
  std::string reason;
  if (!platform::MakeFolders(platform::FolderOf(path), &reason)) {
    if (why) *why = "cannot write " + path + ": " + reason;
    return false;
  }
  if (!platform::ReplaceFile(path, text, &reason)) {
    if (why) *why = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}
