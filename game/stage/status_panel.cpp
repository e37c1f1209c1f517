// The status panel: one player's energy, bombs, levels, weapon and score.
#include "game/stage/status_panel.h"

#include <algorithm>
#include <string>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"
#include "platform/colour.h"

// DrawStatus picks the row by player index, 0 or 1. The values follow the member order of
// PanelLayout, so the two have to be changed together.
const PanelLayout panelLayout[2] = {
    {20, 20, 35, 85, 140, 30, 80, 195},
    {320, 320, 340, 392, 442, 335, 387, 260},
};

// One colour covers four energy points, counted from the bottom of the bar. Ten entries serve
// points 0 to 39, so EnergyFull must not go above 40.
const std::uint8_t energyColours[2][10] = {
    {84, 191, 190, 189, 188, 187, 186, 185, 184, 183},
    {60, 59, 199, 198, 197, 196, 195, 194, 193, 192},
};

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

}  // namespace

std::string ScoreText(int score) {
  std::string text = std::to_string(score);
  // Padding on the left keeps the last digits in line: 1250 becomes two spaces and "1250". Longer
  // scores are not cut.
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

void DrawStatus(const PlayerShip& ship) {
  if (ship.state == Out) return;
  if (theGame == nullptr || !theGame->display || !theGame->display->backBuffer) return;
  Sprite* back = theGame->display->backBuffer.get();
  // Clamped because the value indexes both tables above.
  int player = std::clamp(static_cast<int>(ship.playerIndex), 0, 1);
  const PanelLayout& layout = panelLayout[player];

  // Energy: a slice of 3 or 4 pixels per point, growing up from the bottom.
  int energy = std::min(static_cast<int>(ship.energy), EnergyFull);
  int bottom = layout.energyTop + EnergyBarHeight;
  for (int i = 0; i < energy; ++i) {
    // Both edges come from the same formula, so each slice begins exactly where the last one ended
    // and rounding leaves no gaps.
    back->FillArea(EnergyBarLeft, bottom - (EnergyBarHeight * (i + 1)) / EnergyFull, EnergyBarRight,
                   bottom - (EnergyBarHeight * i) / EnergyFull, energyColours[player][i / 4]);
  }

  // Bombs in stock, as many as fit on the screen.
  Sprite* bomb = theGame->bombImage.get();
  if (bomb != nullptr) {
    for (int i = 0; i < ship.bombs; ++i) {
      int top = layout.bombTop + BombSpacing * i;
      // Later bombs would lie lower still, so the loop can stop here.
      if (top + bomb->height > ScreenHeight) break;
      bomb->Blit(BombColumnX, top, back);
    }
  }

  // Weapon levels, as many bars as fit on the screen.
  const int rows[3] = {layout.normalRow, layout.guidedRow, layout.missileRow};
  // Must keep the same order as rows, since one index is used for both.
  const int levels[3] = {ship.normalLevel, ship.guidedLevel, ship.missileLevel};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < levels[r]; ++i) {
      int left = LevelBarLeft + LevelBarSpacing * i;
      if (left + LevelBarWidth > ScreenWidth) break;
      back->FillArea(left, rows[r], left + LevelBarWidth, rows[r] + LevelBarHeight, LevelBarColour);
    }
  }

  // The frame around the selected weapon.
  int frameTop = ship.weapon == PlayerShip::WeaponGuided ? layout.guidedFrameTop : layout.normalFrameTop;
  // The outline is drawn only under a successful lock, and Unlock is called only then.
  if (back->Lock() == platform::ResultOk) {
    back->OutlineRect(WeaponFrameLeft, frameTop, WeaponFrameRight, frameTop + WeaponFrameHeight,
                      WeaponFrameColour);
    back->Unlock();
  }

  // The score.
  std::string score = ScoreText(ship.score);
  back->BeginText();
  back->SelectFont();
  back->PrintText(ScoreX, layout.scoreTop, platform::Rgb(0, 255, 0), score.c_str());
  back->EndText();
}
