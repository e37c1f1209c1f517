// The names of the PC key codes, one table for every backend and for the
// replay runner's input files. Names are upper case; a few everyday
// spellings are accepted as well when reading a name.
#include <cctype>
#include <string>

#include "platform/keyboard.h"

namespace platform {
namespace {

// One code and one spelling of it. The tables below are searched from the front, entry by entry,
// so their order has no meaning beyond the first match winning, and codes may have gaps, such as
// 0x54 and 0x55.
struct KeyNameEntry {
  int code;
  const char* name;
};

constexpr KeyNameEntry KeyNames[] = {
    {0x01, "ESCAPE"},   {0x02, "1"},          {0x03, "2"},          {0x04, "3"},          {0x05, "4"},
    {0x06, "5"},        {0x07, "6"},          {0x08, "7"},          {0x09, "8"},          {0x0A, "9"},
    {0x0B, "0"},        {0x0C, "MINUS"},      {0x0D, "EQUALS"},     {0x0E, "BACK"},       {0x0F, "TAB"},
    {0x10, "Q"},        {0x11, "W"},          {0x12, "E"},          {0x13, "R"},          {0x14, "T"},
    {0x15, "Y"},        {0x16, "U"},          {0x17, "I"},          {0x18, "O"},          {0x19, "P"},
    {0x1A, "LBRACKET"}, {0x1B, "RBRACKET"},   {0x1C, "RETURN"},     {0x1D, "LCONTROL"},   {0x1E, "A"},
    {0x1F, "S"},        {0x20, "D"},          {0x21, "F"},          {0x22, "G"},          {0x23, "H"},
    {0x24, "J"},        {0x25, "K"},          {0x26, "L"},          {0x27, "SEMICOLON"},  {0x28, "APOSTROPHE"},
    {0x29, "GRAVE"},    {0x2A, "LSHIFT"},     {0x2B, "BACKSLASH"},  {0x2C, "Z"},          {0x2D, "X"},
    {0x2E, "C"},        {0x2F, "V"},          {0x30, "B"},          {0x31, "N"},          {0x32, "M"},
    {0x33, "COMMA"},    {0x34, "PERIOD"},     {0x35, "SLASH"},      {0x36, "RSHIFT"},     {0x37, "MULTIPLY"},
    {0x38, "LMENU"},    {0x39, "SPACE"},      {0x3A, "CAPITAL"},    {0x3B, "F1"},         {0x3C, "F2"},
    {0x3D, "F3"},       {0x3E, "F4"},         {0x3F, "F5"},         {0x40, "F6"},         {0x41, "F7"},
    {0x42, "F8"},       {0x43, "F9"},         {0x44, "F10"},        {0x45, "NUMLOCK"},    {0x46, "SCROLL"},
    {0x47, "NUMPAD7"},  {0x48, "NUMPAD8"},    {0x49, "NUMPAD9"},    {0x4A, "SUBTRACT"},   {0x4B, "NUMPAD4"},
    {0x4C, "NUMPAD5"},  {0x4D, "NUMPAD6"},    {0x4E, "ADD"},        {0x4F, "NUMPAD1"},    {0x50, "NUMPAD2"},
    {0x51, "NUMPAD3"},  {0x52, "NUMPAD0"},    {0x53, "DECIMAL"},    {0x56, "OEM_102"},    {0x57, "F11"},
    {0x58, "F12"},      {0x9C, "NUMPADENTER"}, {0x9D, "RCONTROL"},  {0xB5, "DIVIDE"},     {0xB7, "SYSRQ"},
    {0xB8, "RMENU"},    {0xC5, "PAUSE"},      {0xC7, "HOME"},       {0xC8, "UP"},         {0xC9, "PRIOR"},
    {0xCB, "LEFT"},     {0xCD, "RIGHT"},      {0xCF, "END"},        {0xD0, "DOWN"},       {0xD1, "NEXT"},
    {0xD2, "INSERT"},   {0xD3, "DELETE"},     {0xDB, "LWIN"},       {0xDC, "RWIN"},       {0xDD, "APPS"},
};

// Read but never given out: ENTER is understood as 0x1C, yet KeyName(0x1C) answers RETURN. A new
// spelling belongs here, so that names already written keep their form.
constexpr KeyNameEntry KeyAliases[] = {
    {0x1C, "ENTER"},  {0x0E, "BACKSPACE"}, {0x38, "LALT"},     {0xB8, "RALT"},  {0x3A, "CAPSLOCK"},
    {0xC9, "PAGEUP"}, {0xD1, "PAGEDOWN"},  {0x1D, "LCTRL"},    {0x9D, "RCTRL"}, {0x01, "ESC"},
    {0x46, "SCROLLLOCK"}, {0xB7, "PRINTSCREEN"},
};

// The names SDL gives the keys (its scancode names), as a player reads them
// on the keys and writes them in the settings file.
constexpr KeyNameEntry DisplayNames[] = {
    {0x01, "Escape"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"},
    {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"}, {0x0D, "="}, {0x0E, "Backspace"},
    {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"},
    {0x16, "U"}, {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Return"},
    {0x1D, "Left Ctrl"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"},
    {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"}, {0x29, "`"}, {0x2A, "Left Shift"},
    {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"},
    {0x32, "M"}, {0x33, ","}, {0x34, "."}, {0x35, "/"}, {0x36, "Right Shift"}, {0x37, "Keypad *"},
    {0x38, "Left Alt"}, {0x39, "Space"}, {0x3A, "CapsLock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"},
    {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
    {0x45, "Numlock"}, {0x46, "ScrollLock"}, {0x47, "Keypad 7"}, {0x48, "Keypad 8"}, {0x49, "Keypad 9"},
    {0x4A, "Keypad -"}, {0x4B, "Keypad 4"}, {0x4C, "Keypad 5"}, {0x4D, "Keypad 6"}, {0x4E, "Keypad +"},
    {0x4F, "Keypad 1"}, {0x50, "Keypad 2"}, {0x51, "Keypad 3"}, {0x52, "Keypad 0"}, {0x53, "Keypad ."},
    {0x56, "NonUSBackslash"}, {0x57, "F11"}, {0x58, "F12"}, {0x9C, "Keypad Enter"}, {0x9D, "Right Ctrl"},
    {0xB5, "Keypad /"}, {0xB7, "PrintScreen"}, {0xB8, "Right Alt"}, {0xC5, "Pause"}, {0xC7, "Home"},
    {0xC8, "Up"}, {0xC9, "PageUp"}, {0xCB, "Left"}, {0xCD, "Right"}, {0xCF, "End"}, {0xD0, "Down"},
    {0xD1, "PageDown"}, {0xD2, "Insert"}, {0xD3, "Delete"}, {0xDB, "Left GUI"}, {0xDC, "Right GUI"},
    {0xDD, "Application"},
};

// Compares without copying; neither pointer may be null.
bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the end of the shorter name, so the two are equal only if both ended there.
  // F1 against F12 stops with a terminator against 2 and is refused.
  return *a == *b;
}

}  // namespace

// Returns a pointer into the table, good for the whole run, or null for a code without a name,
// which callers must check before printing it.
const char* KeyDisplayName(int code) {
  for (const KeyNameEntry& entry : DisplayNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

// Reads back what KeyDisplayName gives, in any case, and returns -1 for null or unknown names.
int KeyCodeFromDisplayName(const char* name) {
  if (name == nullptr) return -1;
  for (const KeyNameEntry& entry : DisplayNames)
    if (SameIgnoringCase(name, entry.name)) return entry.code;
  // Names from the other tables are accepted too: lmenu isn't a display name, but KeyCodeFromName
  // finds it as 0x38. Where a spelling stands in both, such as Left or PageUp, it has the same
  // code, so the order of the searches changes nothing; a new entry should keep that so.
  return KeyCodeFromName(name);
}

// The upper-case name, which KeyCodeFromName turns back into the same code. Null stands for a code
// the table doesn't hold.
const char* KeyName(int code) {
  for (const KeyNameEntry& entry : KeyNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

// Unlike PadButtonFromName, which answers 0, this gives -1 for a null or unknown name. The whole
// name must match: spaces around it aren't trimmed.
int KeyCodeFromName(const char* name) {
  if (name == nullptr) return -1;
  std::string upper(name);
  // Only the name given is changed, so entries in both tables searched below must be written in
  // upper case or they can never match.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const KeyNameEntry& entry : KeyNames)
    if (upper == entry.name) return entry.code;
  // Tried after the main names, so an alias could never take over a spelling that KeyNames already
  // uses.
  for (const KeyNameEntry& entry : KeyAliases)
    if (upper == entry.name) return entry.code;
  return -1;
}

}  // namespace platform
