// The How to Play pages: their texts, the item pictures beside them, and
// turning the pages.
#include "game/screens/help_screen.h"

#include <string>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/game.h"
#include "game/screens/list_menu.h"
#include "platform/key_codes.h"

namespace {

// Runs the help one frame at a time: RunFrame polls the input, turns it into a page change or an
// exit, and otherwise draws the current page and flips the display. The page index carries over
// from frame to frame, while the backdrop is shaded once when the screen is built and again by
// Resume. The controls lines are drawn by a free function that takes the game and a target, so
// they need no HelpScreen.
constexpr int Packed = 1;

constexpr int TitleX = 60;
constexpr int TitleY = 80;
constexpr int TextX = 48;
constexpr int Top = 116;
constexpr int LineHeight = 22;
constexpr int PageNumberX = 520;
constexpr int HelpY = 430;

// Columns of the controls page.
constexpr int PlayerOneX = 300;
constexpr int PlayerTwoX = 460;

// The items page: each picture in a column, its text beside it.
constexpr int PictureX = 52;
constexpr int ItemTextX = 112;
// Six items and the coin take seven rows, and the closing hint comes after them at 116 + 40 * 7 +
// 4 = 400, which keeps it above HelpY at 430.
constexpr int ItemRow = 40;

// Indexed by the page number, so the order must follow the Page enum. A page added there without a
// title here would leave a null pointer in the last place.
const char* const PageTitles[HelpScreen::PageCount] = {"HOW TO PLAY: CONTROLS", "HOW TO PLAY: ITEMS AND COINS",
                                                       "HOW TO PLAY: THE PANEL AND THE BOMB"};

// What the six items do, in the order of their pictures.
const char* const ItemTexts[6] = {
    "Energy: 10 more, the bar holds up to 40",
    "Bomb: one more in stock, up to 5",
    "Points: 5 more",
    "Side missiles: fired with every shot",
    "Normal shot: one level stronger, up to 3",
    "Guided shot: one level stronger, up to 2",
};

// The last of these eleven lines lands at 116 + 22 * 10 = 336. The drawing does not check against
// HelpY, so count the lines when adding some.
const char* const PanelLines[] = {
    "The panel on the right: player 1 above, player 2 below.",
    "The tall bar is the ship's energy. Each hit takes some;",
    "with none left the ship explodes.",
    "Beside it, one mark for each bomb in stock.",
    "The three rows are the levels of the normal shot,",
    "the guided shot and the side missiles; the frame marks",
    "the shot the ship fires (Switch changes it). Below: the score.",
    "",
    "A bomb falls a short way below the ship and explodes:",
    "every enemy shot on the screen is gone, and every enemy",
    "is hurt (the small ones are destroyed).",
};

std::string KeyName(int key) {
  const char* name = platform::KeyDisplayName(key);
  // The pointer is tested before it is read, since a std::string must not be built from null.
  return name && *name ? name : "none";
}

}  // namespace

void DrawControlsList(const Game& game, Sprite* target, int top) {
  int y = top;
  PrintShadowed(target, PlayerOneX, y, MenuYellow, "PLAYER 1");
  PrintShadowed(target, PlayerTwoX, y, MenuYellow, "PLAYER 2");
  y += LineHeight;
  // y moves down with each control, so a control added to the table pushes the lines below it
  // further down the page.
  for (int c = 0; c < ControlCount; ++c) {
    PrintShadowed(target, TextX, y, MenuWhite, ControlTitle(c));
    PrintShadowed(target, PlayerOneX, y, MenuWhite, KeyName(game.settings.keys[0][c]));
    PrintShadowed(target, PlayerTwoX, y, MenuWhite, KeyName(game.settings.keys[1][c]));
    y += LineHeight;
  }
  PrintShadowed(target, TextX, y, MenuGreen, "A pad: the D-pad or the stick steers, Start pauses");
  y += LineHeight;
  std::string buttons;
  // The four directions are left out because the line above covers them; this relies on
  // ControlRight being the last of them.
  for (int c = ControlRight + 1; c < ControlCount; ++c) {
    std::string title = ControlTitle(c);
    // Lowers a capital by its distance in ASCII: 'B' is 66 - 65 + 97 = 98, 'b'. The first letter
    // must be a capital from A to Z, and an empty title has no letter to change.
    if (!title.empty()) title[0] = static_cast<char>(title[0] - 'A' + 'a');
    buttons += (buttons.empty() ? "" : ",  ") + PadButtonsText(game.settings.padButtons[c]) + " " + title;
  }
  PrintShadowed(target, TextX + 20, y, MenuGreen, buttons);
  y += LineHeight;
  PrintShadowed(target, TextX, y, MenuWhite, "P or Pause: pause    F1: frame rate    F12: screenshot");
  y += LineHeight;
  PrintShadowed(target, TextX, y, MenuWhite, "Escape: leave the stage, or the game on the title menu");
}

HelpScreen::HelpScreen(Game* owner) : game(owner) {
  backdrop = std::make_unique<Sprite>(game->display.get(), "STARWAR.PIC", Packed);
  ShadeMenuPanel(backdrop.get());
}

HelpScreen::~HelpScreen() = default;

int HelpScreen::RunFrame() {
  game->input.Poll();
  const MenuKeys keys = ReadMenuKeys(*game);
  if (keys.back) {
    PlaySound(SoundButton);
    return 0;
  }
  // Left, right and choose are handled in turn, so presses of one poll add up: Right and Return
  // together on the first page lead to the third.
  if (keys.left && page > 0) {
    --page;
    PlaySound(SoundButton);
  }
  if (keys.right && page < PageCount - 1) {
    ++page;
    PlaySound(SoundButton);
  }
  if (keys.choose) {
    PlaySound(SoundButton);
    // Leaving here, with the two range tests above, keeps page a valid index into PageTitles.
    if (page == PageCount - 1) return 0;
    ++page;
  }
  Draw();
  return 1;
}

void HelpScreen::Resume() {
  // The panel exists only as pixels drawn onto the picture, so it is drawn again once Restore
  // succeeds.
  if (backdrop && backdrop->Restore() == platform::ResultOk) ShadeMenuPanel(backdrop.get());
}

void HelpScreen::Draw() {
  Display* display = game->display.get();
  Sprite* target = display->backBuffer.get();
  if (backdrop) backdrop->Blit(0, 0, target);
  // The pictures first: the texts are drawn over the finished picture.
  if (page == PageItems) {
    // Without an image list the loop ends at once, and a picture that Get does not give is
    // skipped; the texts are drawn either way.
    for (int i = 0; i < 6 && game->itemImages; ++i) {
      if (Sprite* item = game->itemImages->Get(i)) item->BlitKeyedClipped(PictureX, Top + ItemRow * i, target);
    }
    if (game->coinImage) game->coinImage->BlitKeyedClipped(PictureX + 4, Top + ItemRow * 6, target);
  }
  target->BeginText();
  target->SelectFont();
  PrintShadowed(target, TitleX, TitleY, MenuRed, PageTitles[page]);
  PrintShadowed(target, PageNumberX, TitleY, MenuWhite, std::to_string(page + 1) + " / " + std::to_string(PageCount));
  switch (page) {
    case PageControls: DrawControls(target); break;
    case PageItems: DrawItems(target); break;
    case PagePanel: DrawPanel(target); break;
    default: break;
  }
  PrintShadowed(target, TextX, HelpY, MenuWhite,
                page == PageCount - 1 ? "LEFT: TURN BACK    RETURN / ESCAPE: LEAVE"
                                      : "LEFT / RIGHT: TURN    RETURN: NEXT    ESCAPE: LEAVE");
  target->EndText();
  display->Flip();
}

void HelpScreen::DrawControls(Sprite* target) { DrawControlsList(*game, target, Top); }

void HelpScreen::DrawItems(Sprite* target) {
  // Each text starts 4 pixels below the top of its picture: item 2 has its picture at 196 and its
  // text at 200. Draw uses the same row formula, so change both together.
  for (int i = 0; i < 6; ++i) PrintShadowed(target, ItemTextX, Top + ItemRow * i + 4, MenuWhite, ItemTexts[i]);
  PrintShadowed(target, ItemTextX, Top + ItemRow * 6 + 4, MenuWhite, "Coin: 10 points, left by some enemies");
  PrintShadowed(target, TextX, Top + ItemRow * 7 + 4, MenuGreen, "Shoot a box open, then fly into the item to take it.");
}

void HelpScreen::DrawPanel(Sprite* target) {
  int y = Top;
  for (const char* line : PanelLines) {
    PrintShadowed(target, TextX, y, MenuWhite, line);
    y += LineHeight;
  }
}
