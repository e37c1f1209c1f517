// The player's settings: one plain record the game reads as values, its
// defaults (the game as it always played, except that music loops), the
// table that describes every setting once (key, sentence, range, the page
// of the options screen it is shown on), and the settings file: lines
// "key = value", "#" starting a comment, no sections. A line that cannot be
// read, an unknown key or a value out of range is reported as
// "FILE:LINE: message" and leaves the default. The file is written back
// whole, changing only the values that changed.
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

// Which of SDL's renderers shows the picture: auto takes SDL's software
// renderer where the accelerated one is itself a software rasterizer (a
// machine without a graphics card), the accelerated one otherwise.
enum RenderMode : int {
  RenderAuto,
  RenderSoftware,
  RenderAccelerated,
  RenderModeCount,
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
  int scale = ScaleInteger;  // a ScaleMode
  int windowScale = 2;       // the window is this many times 640 x 480
  bool vsync = true;
  int render = RenderAuto;   // a RenderMode
  int musicVolume = 100;     // percent
  int effectsVolume = 100;   // percent
  bool autofire = false;     // a held fire control fires again and again
  int autofireFrames = 4;    // every this many frames (also rapid fire's)
  bool loopMusic = true;     // a piece that ends starts again
  bool gamepads = true;
  int difficulty = DifficultyNormal;  // a DifficultyLevel
  bool showFps = false;      // the frame-rate text is shown from the start
  // PC key codes of each player's controls.
  std::uint8_t keys[SettingsPlayers][ControlCount];
  // The pad buttons (platform::PadButton bits) of each control, the same
  // for both pads; a direction is its D-pad button and the stick and is not
  // bound here (its entry is 0).
  std::uint32_t padButtons[ControlCount];
};

// The page of the options screen a setting is shown on.
// SettingPageFileOnly: only in the settings file (read at start).
enum SettingPage : int {
  SettingPageGame, SettingPageSound, SettingPageDisplay, SettingPageControls, SettingPageFileOnly
};

enum SettingKind : int {
  SettingBool,    // flag: true or false
  SettingNumber,  // number: low to high, changed by step on the options screen
  SettingChoice,  // number: the index of a word of choices ("integer|fit")
};

// One setting, as the file, the options screen and the man page know it.
struct SettingRow {
  const char* key;      // its name in the file
  const char* comment;  // the sentence a player reads about it
  SettingKind kind;
  bool Settings::*flag;
  int Settings::*number;
  int low, high;
  const char* choices;  // SettingChoice: the words, "|" between them
  SettingPage page = SettingPageGame;
  int step = 1;         // SettingNumber: one Left or Right on the options screen
};

// Every setting but the keys and pad buttons, in the order of the file.
const SettingRow* SettingRows(int* count);
// The row of key, or null.
const SettingRow* FindSettingRow(const std::string& key);
// A setting's value as the file writes it ("true", "80", "fit").
std::string SettingValueText(const SettingRow& row, const Settings& settings);
// A name on the screen: "music_volume" is "Music volume".
std::string SettingLabel(const char* key);
// The file's names of a player's control ("p1_fire") and of a control's pad
// buttons ("pad_fire"); what each does ("fires").
std::string ControlKey(int player, int control);
std::string PadKey(int control);
const char* ControlWord(int control);
// A control's name on the screen ("Fire", "Rapid fire").
const char* ControlTitle(int control);
// The pad buttons as the file writes them ("A", "X Y"); "none" for none.
std::string PadButtonsText(std::uint32_t buttons);
// The defaults of a player's keys and of the pad buttons.
const std::uint8_t* DefaultControlKeys(int player);
const std::uint32_t* DefaultPadButtons();

// Whether the two hold the same value for every setting, key and button.
bool SameSettings(const Settings& a, const Settings& b);

// Controls that share one key or one pad button, each as "p1_fire and
// p1_bomb are both Return"; empty when there are none.
std::vector<std::string> DoubledBindings(const Settings& settings);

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
// bindings, the pads and their buttons, auto-fire and its cadence, the
// difficulty. As "name value" pairs in the settings file's own names and
// words, in a fixed order, for a recording's header.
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
// written. Warnings get every message for the user; *notWritten (when
// given) gets why the defaults could not be written, when they could not.
SettingsFileResult LoadSettingsFile(const std::string& path, bool createWhenMissing, Settings* settings,
                                    std::vector<std::string>* warnings, std::string* notWritten = nullptr);

// The settings file's text with the values that differ between before and
// after set to after's: each line of such a key gets the new value in
// place of the old (its spacing and comment kept), and a key that has no
// line is added at the end. Every other line stays as it is, byte for byte.
std::string UpdateSettingsText(const std::string& text, const Settings& before, const Settings& after);

// The whole text of the settings file at path. False with *why when it
// exists but cannot be read; *exists says whether it is there at all.
bool ReadSettingsText(const std::string& path, std::string* text, bool* exists, std::string* why);

// Writes text as the whole file at path through a temporary file in the
// same folder and a rename, so that a write that fails leaves the old file
// whole. False with *why when it cannot be written.
bool ReplaceSettingsFile(const std::string& path, const std::string& text, std::string* why);
