// The pause menu's keys and drawing.
#include "game/screens/pause_menu.h"

#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/game.h"
#include "game/screens/help_screen.h"
#include "game/screens/list_menu.h"
#include "game/stage/stage_overlays.h"

namespace {

// Below the plate (188 to 300), across the playfield's middle.
constexpr int BoxLeft = 120, BoxTop = 308, BoxRight = 380, BoxBottom = 416;
// With a spacing of 30 the three rows start at 318, 348 and 378, so the last one has 38 pixels
// down to BoxBottom. A fourth entry would start at 408 and need a taller box.
constexpr int EntryX = 150, EntryTop = 318, EntrySpacing = 30;
// The key list covers the playfield.
constexpr int ListLeft = 30, ListTop = 70, ListRight = 630, ListBottom = 440;

// Indexed by PauseEntry: RunFrame switches on the same number that picks the highlighted text, so
// both must keep one order.
const char* const EntryTexts[PauseEntryCount] = {"Resume", "Controls", "Quit to title menu"};

// The range test comes before the array access, so a key code of 0 or one outside the table counts
// as not pressed.
bool Pressed(const InputDevice& input, int key) { return key > 0 && key < 256 && input.pressed[key]; }

// A dark box framed as the plate is.
void Box(Sprite* target, int left, int top, int right, int bottom) {
  // The light fill covers the whole rectangle and the dark one is inset by 2 pixels, so what
  // remains visible of the first is the frame.
  target->FillArea(left, top, right, bottom, NearestIndex(target, 200, 200, 220));
  target->FillArea(left + 2, top + 2, right - 2, bottom - 2, NearestIndex(target, 12, 12, 24));
}

}  // namespace

PauseAction PauseMenu::RunFrame(const Game& game) {
  const InputDevice& input = game.input;
  MenuKeys keys = ReadMenuKeys(game);
  for (int p = 0; p < SettingsPlayers; ++p) keys.choose = keys.choose || Pressed(input, game.settings.keys[p][ControlFire]);
  // A key that closes the list returns here, so the same press cannot also move the highlight or
  // choose the entry behind it.
  if (showingControls) {
    if (!keys.any) return PauseStays;
    showingControls = false;
    PlaySound(SoundButton);
    return PauseRedraw;
  }
  const int before = selected;
  MoveInList(&selected, PauseEntryCount, keys.up, keys.down);
  if (keys.choose) {
    PlaySound(SoundButton);
    switch (selected) {
      case PauseResume: return PauseGoesOn;
      case PauseQuit: return PauseQuits;
      // selected is left on Controls, so closing the list brings the menu back with that entry
      // still highlighted.
      case PauseControls: showingControls = true; return PauseRedraw;
      default: break;
    }
  }
  return selected != before ? PauseRedraw : PauseStays;
}

void PauseMenu::Draw(const Game& game, Sprite* target) const {
  if (target == nullptr) return;
  // The menu's font is the one the title menu made for the back buffer.
  platform::Font* saved = target->font;
  // Without a display or back buffer the target keeps its own font. The swap is undone at the end
  // of the function, since the target belongs to the caller.
  if (game.display && game.display->backBuffer) target->font = game.display->backBuffer->font;
  if (showingControls) {
    Box(target, ListLeft, ListTop, ListRight, ListBottom);
    target->BeginText();
    target->SelectFont();
    DrawControlsList(game, target, ListTop + 12);
    PrintShadowed(target, ListLeft + 18, ListBottom - 28, MenuYellow, "Any key: back to the menu");
    target->EndText();
  } else {
    Box(target, BoxLeft, BoxTop, BoxRight, BoxBottom);
    ListLayout layout;
    layout.x = EntryX;
    layout.top = EntryTop;
    layout.spacing = EntrySpacing;
    std::vector<ListLine> lines;
    for (const char* text : EntryTexts) lines.push_back({text, "", 0});
    target->BeginText();
    target->SelectFont();
    DrawList(target, layout, lines, selected);
    target->EndText();
  }
  target->font = saved;
}
