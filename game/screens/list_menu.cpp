// The list menu's moves and drawing, and the keys the menu screens read.
#include "game/screens/list_menu.h"

#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/game.h"
#include "game/stage/stage.h"
#include "platform/pad_buttons.h"

namespace {

// Shared parts of the menu screens: moving a highlight, choosing which lines of a long list to
// show, drawing shadowed texts, reducing the polled input to menu actions and shading the panel.
// Nothing is kept between calls; the caller owns the index, layout and lines. The caller polls the
// input before ReadMenuKeys. DrawList works out its first line from the highlight at each draw, so
// there is no scroll position to keep in step.
constexpr int ShadowOffset = 2;

// The panel of the high-score screen and the menu screens: the checkerboard
// of the game's shadows, framed like the status panel's weapon frame; where
// the title's menu plate is, the shade is solid so that the plate's frame
// is hidden.
constexpr int PanelLeft = 24, PanelTop = 72, PanelRight = 616, PanelBottom = 464;
constexpr int ShadeColour = 207;
constexpr int MenuPlateLeft = 376, MenuPlateTop = 80, MenuPlateRight = 616, MenuPlateBottom = 292;
constexpr int FrameColour = 255;

// The range is tested before the table is indexed, and a binding of 0 never counts as pressed.
bool Pressed(const InputDevice& input, int key) { return key > 0 && key < 256 && input.pressed[key]; }

}  // namespace

// In a list of five, up from 0 gives 4 and down from 4 gives 0. An empty list is left alone,
// without a click.
void MoveInList(int* selected, int count, bool up, bool down) {
  if (count <= 0) return;
  if (up) {
    if (--*selected < 0) *selected = count - 1;
    PlaySound(SoundButton);
  }
  if (down) {
    if (++*selected >= count) *selected = 0;
    PlaySound(SoundButton);
  }
}

int FirstShownLine(const ListLayout& layout, int count, int selected) {
  if (layout.visible <= 0 || count <= layout.visible) return 0;
  // Puts the highlight in the middle, then clamps to both ends. With 11 of 27 lines shown,
  // selected 20 gives 15, selected 3 gives -2 and so 0, and selected 24 gives 19, cut to 16 so
  // that the window stays full.
  int first = selected - layout.visible / 2;
  if (first < 0) first = 0;
  if (first > count - layout.visible) first = count - layout.visible;
  return first;
}

void PrintShadowed(Sprite* target, int x, int y, std::uint32_t colour, const std::string& text) {
  // The black copy goes first, so that the coloured text covers it where they overlap.
  target->PrintText(x + ShadowOffset, y + ShadowOffset, MenuBlack, text.c_str());
  target->PrintText(x, y, colour, text.c_str());
}

void DrawList(Sprite* target, const ListLayout& layout, const std::vector<ListLine>& lines, int selected) {
  const int count = static_cast<int>(lines.size());
  const int first = FirstShownLine(layout, count, selected);
  // One past the last line drawn.
  const int last = layout.visible > 0 && first + layout.visible < count ? first + layout.visible : count;
  for (int i = first; i < last; ++i) {
    const ListLine& line = lines[static_cast<std::size_t>(i)];
    const int y = layout.top + layout.spacing * (i - first);
    // The highlight wins over a line's own colour. As 0 stands for no colour, a line cannot ask
    // for black.
    const std::uint32_t colour = i == selected ? MenuRed : line.colour != 0 ? line.colour : MenuWhite;
    PrintShadowed(target, layout.x, y, colour, line.text);
    if (layout.valueX > 0 && !line.value.empty()) PrintShadowed(target, layout.valueX, y, colour, line.value);
  }
  // More lines above or below than are shown.
  if (first > 0) PrintShadowed(target, layout.x - 24, layout.top, MenuWhite, "^");
  if (last < count) PrintShadowed(target, layout.x - 24, layout.top + layout.spacing * (last - first - 1), MenuWhite, "v");
}

MenuKeys ReadMenuKeys(const Game& game) {
  const InputDevice& input = game.input;
  MenuKeys keys;
  auto any = [&](int control, int key, int keypad) {
    bool down = Pressed(input, key) || Pressed(input, keypad);
    // The bindings are added to the fixed keys and do not replace them, so the arrows move through
    // the menus whatever the players have bound.
    for (int p = 0; p < SettingsPlayers; ++p) down = down || Pressed(input, game.settings.keys[p][control]);
    return down;
  };
  keys.up = any(ControlUp, platform::KeyUp, platform::KeyNumpad8);
  keys.down = any(ControlDown, platform::KeyDown, platform::KeyNumpad2);
  keys.left = any(ControlLeft, platform::KeyLeft, platform::KeyNumpad4);
  keys.right = any(ControlRight, platform::KeyRight, platform::KeyNumpad6);
  std::uint32_t pads = 0;
  for (int p = 0; p < SettingsPlayers; ++p) pads |= input.padPressed[p];
  keys.choose = Pressed(input, platform::KeyReturn) || Pressed(input, platform::KeyPadStart) ||
                (pads & platform::PadButtonA) != 0;
  keys.back = (pads & platform::PadButtonB) != 0;
  keys.any = pads != 0;
  // The key table is searched only when no pad button was pressed, and only up to the first key
  // found.
  for (int k = 0; k < 256 && !keys.any; ++k) keys.any = input.pressed[k] != 0;
  return keys;
}

void ShadeMenuPanel(Sprite* picture) {
  if (picture == nullptr || picture->Lock() != platform::ResultOk) return;
  for (int y = PanelTop; y <= PanelBottom; ++y) {
    // Odd rows start one pixel later, which makes the checkerboard: row 72 shades x 24, 26, 28 and
    // row 73 shades 25, 27, 29.
    for (int x = PanelLeft + (y & 1); x <= PanelRight; x += 2) picture->WritePixel(x, y, ShadeColour);
  }
  for (int y = MenuPlateTop; y <= MenuPlateBottom; ++y) {
    for (int x = MenuPlateLeft; x <= MenuPlateRight; ++x)
      if (y >= PanelTop) picture->WritePixel(x, y, ShadeColour);
  }
  // Drawn after the shading, which reaches the same edges and would otherwise cover parts of the
  // frame.
  picture->OutlineRect(PanelLeft, PanelTop, PanelRight, PanelBottom, FrameColour);
  picture->Unlock();
}
