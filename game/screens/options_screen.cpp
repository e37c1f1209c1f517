// The options screen: the lines of each page drawn from the settings
// table, the changes applied as they are made, binding by pressing with
// the swap, and the settings file written when a page is left.
#include "game/screens/options_screen.h"

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/application.h"
#include "game/app/game.h"
#include "game/screens/list_menu.h"
#include "platform/pad_buttons.h"
#include "platform/key_codes.h"
#include "platform/messages.h"

namespace {

// Runs the options menu one frame at a time. Lines builds the rows of the current page, RunFrame
// passes the selected one to Choose or Change, or to TakeBinding while a control waits, and Draw
// shows them. A change is written into the game's settings first; Apply then compares them with a
// copy taken before and puts the differences in force or takes them all back. Leaving a page calls
// Save, which compares with savedSettings. Since selected is only an index, it has meaning only
// together with the current page.
constexpr int Packed = 1;

// Layout on the 640 x 480 screen, inside the high-score screen's panel.
constexpr int TitleX = 60;
constexpr int TitleY = 80;
constexpr int ListX = 60;
constexpr int ListTop = 116;
constexpr int ListSpacing = 24;
constexpr int ValueX = 390;
// The eleventh line is at 116 + 24 * 10 = 356, which leaves the message at 390 clear of the list.
constexpr int VisibleLines = 11;
constexpr int MessageY = 390;
constexpr int HelpY = 430;

// Ties a page of this screen to the page of the settings table whose rows it lists.
struct PageInfo {
  OptionsScreen::Page page;
  const char* title;  // on the list of pages and above the page
  const char* name;   // in the trace
  SettingPage settings;
};
// The list of pages shows these in this order, and LeavePage uses a position here as the selected
// line, so nothing may be listed before them.
const PageInfo Pages[] = {
    {OptionsScreen::PageControls, "Controls", "controls", SettingPageControls},
    {OptionsScreen::PageSound, "Sound", "sound", SettingPageSound},
    {OptionsScreen::PageDisplay, "Display", "display", SettingPageDisplay},
    {OptionsScreen::PageGame, "Game", "game", SettingPageGame},
};

// PageList has no entry and gives null, so callers that pass the current page must test the
// result.
const PageInfo* InfoOf(OptionsScreen::Page page) {
  for (const PageInfo& info : Pages)
    if (info.page == page) return &info;
  return nullptr;
}

// The directions of a pad are its D-pad and stick: only the others are bound.
constexpr int FirstPadControl = ControlRight + 1;

// Keys that stay the game's own: Escape leaves, P and Pause pause, F1 and
// F12 show the frame rate and save the screen; and the pad's Start and Back.
bool Bindable(int key) {
  switch (key) {
    case platform::KeyEscape:
    case platform::KeyP:
    case platform::KeyPause:
    case platform::KeyF1:
    case platform::KeyF12:
    case platform::KeyPadStart:
    case platform::KeyPadBack: return false;
    // The range matches the 256 entries of the key table and fits the 8 bits a binding is stored
    // in; 0 is left out because it never counts as pressed.
    default: return key > 0 && key < 256;
  }
}

std::string KeyName(int key) {
  const char* name = platform::KeyDisplayName(key);
  return name && *name ? name : "none";
}

// "P1 Fire", "Pad Bomb".
std::string ControlLabel(int player, int control) {
  return "P" + std::to_string(player + 1) + " " + ControlTitle(control);
}
std::string PadLabel(int control) { return std::string("Pad ") + ControlTitle(control); }

platform::WindowOptions WindowOptionsOf(const Settings& s) {
  platform::WindowOptions options;
  options.fullscreen = s.fullscreen;
  options.fitScale = s.scale == ScaleFit;
  options.windowScale = s.windowScale;
  options.vsync = s.vsync;
  // Any render setting other than these two leaves the choice of renderer automatic.
  options.renderer = s.render == RenderSoftware      ? platform::RendererSoftware
                     : s.render == RenderAccelerated ? platform::RendererAccelerated
                                                     : platform::RendererAuto;
  return options;
}

}  // namespace

OptionsScreen::OptionsScreen(Game* owner) : game(owner) {
  backdrop = std::make_unique<Sprite>(game->display.get(), "STARWAR.PIC", Packed);
  ShadeMenuPanel(backdrop.get());
}

OptionsScreen::~OptionsScreen() = default;

const char* OptionsScreen::PageName() const {
  const PageInfo* info = InfoOf(page);
  return info ? info->name : "pages";
}

// Builds the rows from top to bottom as shown. A Back line ends every page, so the result is never
// empty and index 0 is always valid. The controls page has both players' keys first, then the
// pad's buttons, its rows of the settings table and Defaults.
std::vector<OptionsScreen::Line> OptionsScreen::Lines() const {
  std::vector<Line> lines;
  if (page == PageList) {
    for (const PageInfo& info : Pages) {
      Line line;
      line.kind = LinePage;
      line.page = info.page;
      lines.push_back(line);
    }
    // A Line with nothing set is the Back line, as LineBack is the default kind.
    lines.push_back(Line{});
    return lines;
  }
  const PageInfo* info = InfoOf(page);
  if (page == PageControls) {
    for (int p = 0; p < SettingsPlayers; ++p) {
      for (int c = 0; c < ControlCount; ++c) {
        Line line;
        line.kind = LineKey;
        line.player = p;
        line.control = c;
        lines.push_back(line);
      }
    }
    for (int c = FirstPadControl; c < ControlCount; ++c) {
      Line line;
      line.kind = LinePad;
      line.control = c;
      lines.push_back(line);
    }
  }
  int count = 0;
  const SettingRow* rows = SettingRows(&count);
  for (int i = 0; i < count; ++i) {
    if (info == nullptr || rows[i].page != info->settings) continue;
    Line line;
    line.kind = LineSetting;
    // Points into the settings table itself and is not a copy; LineText, LineValue and Change find
    // the setting through it.
    line.row = &rows[i];
    lines.push_back(line);
  }
  if (page == PageControls) {
    Line line;
    line.kind = LineDefaults;
    lines.push_back(line);
  }
  lines.push_back(Line{});
  return lines;
}

std::string OptionsScreen::LineText(const Line& line) const {
  switch (line.kind) {
    // Lines takes the page of such a line from Pages, so InfoOf finds it and the result needs no
    // test.
    case LinePage: return InfoOf(line.page)->title;
    case LineSetting: return SettingLabel(line.row->key);
    case LineKey: return ControlLabel(line.player, line.control);
    case LinePad: return PadLabel(line.control);
    case LineDefaults: return "Defaults";
    case LineBack: return "Back";
  }
  return "";
}

std::string OptionsScreen::LineValue(const Line& line) const {
  const Settings& s = game->settings;
  switch (line.kind) {
    case LineSetting:
      // flag is a pointer to a member: the row says which field of Settings it stands for, and .*
      // reads that field from s.
      if (line.row->kind == SettingBool) return s.*line.row->flag ? "On" : "Off";
      return SettingValueText(*line.row, s);
    case LineKey: return KeyName(s.keys[line.player][line.control]);
    case LinePad: return PadButtonsText(s.padButtons[line.control]);
    default: return "";
  }
}

int OptionsScreen::RunFrame() {
  InputDevice& input = game->input;
  input.Poll();
  std::vector<Line> lines = Lines();
  // Brings an index past the end of the current page's lines back to the first, before it is used
  // below.
  if (selected >= static_cast<int>(lines.size())) selected = 0;
  // While a control waits, the menu keys are not read at all, so Return or an arrow can be bound
  // without also moving or choosing.
  if (waiting) {
    TakeBinding(lines[static_cast<std::size_t>(selected)]);
    Draw();
    return 1;
  }
  const MenuKeys keys = ReadMenuKeys(*game);
  if (keys.back) {
    if (page == PageList) {
      PlaySound(SoundButton);
      return 0;
    }
    LeavePage();
  } else {
    MoveInList(&selected, static_cast<int>(lines.size()), keys.up, keys.down);
    // Taken after the move, so Left, Right or Return in the same poll act on the newly highlighted
    // line. It refers to the local list, which stays as it is even when Choose opens another page.
    const Line& line = lines[static_cast<std::size_t>(selected)];
    // Left and Right pressed in one poll cancel out.
    if (keys.left != keys.right) Change(line, keys.right ? 1 : -1);
    if (keys.choose) {
      // Back ends the screen only from the list of pages; on any other page Choose passes it to
      // LeavePage.
      if (page == PageList && line.kind == LineBack) {
        PlaySound(SoundButton);
        return 0;
      }
      Choose(line);
    }
  }
  Draw();
  return 1;
}

bool OptionsScreen::Escape() {
  if (waiting) {
    // No binding has been touched while waiting, so a cancel has nothing to put back.
    waiting = false;
    message.clear();
    PlaySound(SoundButton);
    return true;
  }
  if (page == PageList) return false;
  LeavePage();
  return true;
}

void OptionsScreen::Leave() {
  // A page saves on its way back to the list, so only a page still open needs it here.
  if (page != PageList) Save();
}

void OptionsScreen::Choose(const Line& line) {
  switch (line.kind) {
    case LinePage:
      PlaySound(SoundButton);
      page = line.page;
      selected = 0;
      message.clear();
      break;
    case LineSetting:
      // Return changes a switch or a choice as Right does; a number stays.
      if (line.row->kind != SettingNumber) Change(line, 1);
      break;
    case LineKey:
    case LinePad:
      PlaySound(SoundButton);
      // From the next frame on, RunFrame hands each poll to TakeBinding, until a key or button is
      // bound or Escape ends the wait.
      waiting = true;
      messageIsError = false;
      message = line.kind == LineKey ? "Press a key for " + LineText(line) + " (Escape: cancel)"
                                     : "Press a pad button for " + LineText(line) + " (Escape: cancel)";
      break;
    case LineDefaults: {
      // A full copy, so that Apply can tell what changed and can take the whole reset back if it
      // refuses it.
      const Settings before = game->settings;
      for (int p = 0; p < SettingsPlayers; ++p)
        for (int c = 0; c < ControlCount; ++c) game->settings.keys[p][c] = DefaultControlKeys(p)[c];
      for (int c = 0; c < ControlCount; ++c) game->settings.padButtons[c] = DefaultPadButtons()[c];
      messageIsError = false;
      // Set before Apply, which replaces it with its own message when it refuses the change.
      // BindKey and BindPad keep the same order.
      message = "Every control is back on its first key";
      Apply(before);
      PlaySound(SoundButton);
      break;
    }
    case LineBack: LeavePage(); break;
  }
}

void OptionsScreen::Change(const Line& line, int direction) {
  if (line.kind != LineSetting) return;
  const SettingRow& row = *line.row;
  const Settings before = game->settings;
  Settings& s = game->settings;
  switch (row.kind) {
    // A switch has two states, so both directions flip it.
    case SettingBool: s.*row.flag = !(s.*row.flag); break;
    case SettingNumber: {
      // A step of 0 or less counts as 1. Numbers stop at their ends: with a step of 10 and a high
      // of 100, Right takes 95 to 105, cut to 100.
      int value = s.*row.number + direction * (row.step > 0 ? row.step : 1);
      if (value < row.low) value = row.low;
      if (value > row.high) value = row.high;
      s.*row.number = value;
      break;
    }
    case SettingChoice: {
      const int choices = row.high - row.low + 1;
      // Choices wrap at both ends. In C++ the remainder of a negative number is negative, so
      // choices is added before the second remainder: with low 0 and high 2, Left from 0 gives -1,
      // then (-1 + 3) % 3 = 2.
      s.*row.number = row.low + ((s.*row.number - row.low + direction) % choices + choices) % choices;
      break;
    }
  }
  Apply(before);
  // The click comes after the change: a volume is heard at its new level.
  PlaySound(SoundButton);
}

void OptionsScreen::TakeBinding(const Line& line) {
  const InputDevice& input = game->input;
  // Either pad may answer, as both share one set of button bindings.
  const std::uint32_t buttons = input.padPressed[0] | input.padPressed[1];
  if (line.kind == LinePad) {
    // Inside this branch the name hides the function Bindable. The buttons are tried in this
    // order, so A wins when several go down in one poll.
    static const std::uint32_t Bindable[] = {platform::PadButtonA, platform::PadButtonB, platform::PadButtonX,
                                             platform::PadButtonY};
    for (std::uint32_t button : Bindable) {
      if (!(buttons & button)) continue;
      BindPad(line.control, button);
      return;
    }
    // Any other button is ignored and the wait goes on.
    return;
  }
  // A pad's button comes into the key tables as a key of its player's:
  // that is no key pressed.
  if (buttons != 0) return;
  // With several keys in one poll, the lowest number that may be bound wins.
  for (int k = 1; k < 256; ++k) {
    if (!input.pressed[k]) continue;
    if (!Bindable(k)) {
      // Escape gets no message, because it reaches the screen as a window message and ends the
      // wait through Escape.
      if (k != platform::KeyEscape) {
        messageIsError = true;
        message = KeyName(k) + " is the game's own key; press another (Escape: cancel)";
      }
      // The search goes on, since another key of the same poll may be bindable; BindKey then
      // replaces the message.
      continue;
    }
    BindKey(line.player, line.control, k);
    return;
  }
}

void OptionsScreen::BindKey(int player, int control, int key) {
  const Settings before = game->settings;
  std::uint8_t (&keys)[SettingsPlayers][ControlCount] = game->settings.keys;
  // Kept for the swap. With this control on key 70 and another on 80, pressing 80 puts the other
  // on 70 and this one on 80. Pressing 70 again changes no binding.
  const int old = keys[player][control];
  waiting = false;
  messageIsError = false;
  message = ControlLabel(player, control) + " is " + KeyName(key);
  // Both players are searched, since they share one keyboard and a key may belong to the other
  // one.
  for (int p = 0; p < SettingsPlayers; ++p) {
    for (int c = 0; c < ControlCount; ++c) {
      if ((p == player && c == control) || keys[p][c] != key) continue;
      // Never two controls on one key: the other takes this one's old key.
      keys[p][c] = static_cast<std::uint8_t>(old);
      message = KeyName(key) + " was " + ControlLabel(p, c) + "'s: " + ControlLabel(p, c) + " is now " + KeyName(old);
    }
  }
  keys[player][control] = static_cast<std::uint8_t>(key);
  Apply(before);
  PlaySound(SoundButton);
}

void OptionsScreen::BindPad(int control, std::uint32_t button) {
  const Settings before = game->settings;
  std::uint32_t (&pad)[ControlCount] = game->settings.padButtons;
  const std::uint32_t old = pad[control];
  waiting = false;
  messageIsError = false;
  message = PadLabel(control) + " is " + PadButtonsText(button);
  for (int c = FirstPadControl; c < ControlCount; ++c) {
    if (c == control || !(pad[c] & button)) continue;
    // A control can hold several buttons, one per bit, so only the button taken is cleared and
    // this control's old set is added. With pad[c] 0110, button 0010 and old 1000, the result is
    // 0100 | 1000 = 1100 in binary.
    pad[c] = (pad[c] & ~button) | old;
    message = PadButtonsText(button) + " was " + PadLabel(c) + "'s: " + PadLabel(c) + " is now " +
              PadButtonsText(pad[c]);
  }
  // The control ends up with this one button, even if it held several before.
  pad[control] = button;
  Apply(before);
  PlaySound(SoundButton);
}

void OptionsScreen::Apply(const Settings& before) {
  // A recording replays with the play settings of its header: while one is
  // made, the bindings, pads, auto-fire and difficulty stay as they began.
  if (game->recording && PlaySettings(before) != PlaySettings(game->settings)) {
    game->settings = before;
    messageIsError = true;
    message = "Not while the game is recorded (--record)";
    return;
  }
  // From here on the new values stand, and only those that differ are passed on, so a volume step
  // does not apply the window options again.
  const Settings& s = game->settings;
  // Without music or a sound device the setting still changes; there is just nothing to tell.
  if (s.musicVolume != before.musicVolume && game->music) game->music->SetLevel(s.musicVolume);
  if (s.effectsVolume != before.effectsVolume && game->soundDevice) game->soundDevice->SetLevel(s.effectsVolume);
  if (s.fullscreen != before.fullscreen || s.scale != before.scale || s.windowScale != before.windowScale ||
      s.vsync != before.vsync)
    Display::ApplyWindowOptions(WindowOptionsOf(s));
  if (s.showFps != before.showFps) game->showFps = s.showFps ? 1 : 0;
  // Keys, pad buttons and whether pads are read at all.
  game->input.UsePads(s);
}

void OptionsScreen::LeavePage() {
  PlaySound(SoundButton);
  Save();
  // Remembered before page is reset, so that the loop can put the highlight on the page just left.
  // The message is not cleared, so the reason for a failed save can still be read on the list.
  const Page left = page;
  page = PageList;
  selected = 0;
  for (int i = 0; i < static_cast<int>(std::size(Pages)); ++i)
    if (Pages[i].page == left) selected = i;
}

void OptionsScreen::Save() {
  // With nothing changed since the last save the file is not touched, so merely looking at a page
  // does not write one.
  if (SameSettings(game->settings, game->savedSettings)) return;
  std::string why;
  if (game->settingsFile.empty()) {
    why = "the settings are not kept: " + game->settingsNotKept;
  } else {
    std::string text;
    bool exists = false;
    if (ReadSettingsText(game->settingsFile, &text, &exists, &why)) {
      // A file not there (yet, or any more) starts from the one read at
      // start, or the defaults, and holds what differs from those.
      Settings from = game->savedSettings;
      if (!exists) {
        text = game->settingsBaseText;
        if (text.empty()) {
          text = DefaultSettingsText();
          // from has to describe the same text that is updated: the default text goes with default
          // settings, or the differences would be taken from the wrong start.
          from = Settings();
        }
      }
      const std::string updated = UpdateSettingsText(text, from, game->settings);
      if (ReplaceSettingsFile(game->settingsFile, updated, &why)) {
        // Moved on only after the file has been replaced. After a failure the difference remains,
        // so leaving a page again makes another attempt.
        game->savedSettings = game->settings;
        return;
      }
    }
  }
  // The failures meet here: no file to keep the settings in, a failed read or a failed replace.
  messageIsError = true;
  message = "Not saved: " + why;
  ReportWarning("the settings are not saved: " + why);
}

void OptionsScreen::Resume() {
  if (backdrop && backdrop->Restore() == platform::ResultOk) ShadeMenuPanel(backdrop.get());
}

void OptionsScreen::Draw() {
  Display* display = game->display.get();
  Sprite* target = display->backBuffer.get();
  if (backdrop) backdrop->Blit(0, 0, target);
  target->BeginText();
  target->SelectFont();
  const PageInfo* info = InfoOf(page);
  PrintShadowed(target, TitleX, TitleY, MenuRed, info ? std::string("OPTIONS: ") + info->title : "OPTIONS");
  const std::vector<std::string> doubled = DoubledBindings(game->settings);
  std::vector<ListLine> shown;
  // The lines are built again, because the page may have changed since RunFrame made its own list.
  for (const Line& line : Lines()) {
    ListLine out{LineText(line), LineValue(line), 0};
    // A key or button two controls share stands out until it is changed.
    const std::string key = line.kind == LineKey ? ControlKey(line.player, line.control)
                            : line.kind == LinePad ? PadKey(line.control) : "";
    for (const std::string& pair : doubled) {
      // Looks for the key as a whole word, either at the start of the text or after " and ", each
      // time followed by a space. A name that merely begins a longer one therefore does not match.
      if (!key.empty() && (pair.rfind(key + " ", 0) == 0 || pair.find(" and " + key + " ") != std::string::npos))
        out.colour = MenuYellow;
    }
    shown.push_back(out);
  }
  // The waiting control shows dots in place of its old binding.
  if (waiting && selected < static_cast<int>(shown.size())) shown[static_cast<std::size_t>(selected)].value = "...";
  ListLayout layout;
  layout.x = ListX;
  layout.top = ListTop;
  layout.spacing = ListSpacing;
  layout.valueX = ValueX;
  layout.visible = VisibleLines;
  DrawList(target, layout, shown, selected);
  if (!message.empty()) PrintShadowed(target, ListX, MessageY, messageIsError ? MenuRed : MenuGreen, message);
  PrintShadowed(target, ListX, HelpY, MenuWhite,
                page == PageList ? "UP / DOWN: CHOOSE   RETURN: OPEN   ESCAPE: BACK"
                                 : "UP / DOWN   LEFT / RIGHT: CHANGE   ESCAPE: BACK");
  target->EndText();
  display->Flip();
}
