// The stage's overlays: the title card, WARNING, the health bar, the item
// labels, the playfield's flash and the plates of the endings and the pause.
#include "game/stage/stage_overlays.h"

#include <algorithm>
#include <string>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/game_object.h"
#include "game/objects/item_box.h"
#include "game/stage/stage.h"
#include "platform/colour.h"

namespace {

constexpr int PlayfieldWidth = static_cast<int>(PlayfieldRight);
constexpr int PlayfieldHeight = static_cast<int>(PlayfieldBottom);
constexpr const char* BigFace = "Arial Bold Italic";
constexpr int WhiteIndex = 255;  // the hit flash's white
constexpr int LabelRise = 1;     // pixels a frame

std::uint32_t Scaled(std::uint32_t colour, int percent) {
  const int r = (colour & 255) * percent / 100, g = ((colour >> 8) & 255) * percent / 100,
            b = ((colour >> 16) & 255) * percent / 100;
  return platform::Rgb(r, g, b);
}

// Text in a face of the given height, centred across the playfield at y,
// with a shadow; the sprite's own font is put back afterwards.
void PrintCentred(Sprite* target, int height, int y, std::uint32_t colour, std::uint32_t shadow,
                  const char* text, int centreX = PlayfieldWidth / 2) {
  if (target == nullptr || text == nullptr) return;
  platform::Font* saved = target->font;
  platform::Font* font = height > 0 ? target->MakeFont(BigFace, 0, height, 700) : nullptr;
  target->font = font;
  const int width = Sprite::TextWidth(font, text);
  const int x = centreX - width / 2;
  target->BeginText();
  if (font != nullptr) target->SelectFont();
  target->PrintText(x + 2, y + 2, shadow, text);
  target->PrintText(x, y, colour, text);
  target->EndText();
  target->font = saved;
}

// The enemy whose health bar is shown: the one with the most hit points to
// begin with, of those with at least HealthBarHitPoints, on the playfield.
const Enemy* BarEnemy(Stage& stage) {
  const Enemy* found = nullptr;
  for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End(); o = o->next) {
    const auto* enemy = static_cast<const Enemy*>(o);
    if (enemy->maxHitPoints < HealthBarHitPoints || enemy->sprite == nullptr) continue;
    if (enemy->y + enemy->sprite->height <= 0.0) continue;  // not in sight yet
    if (found == nullptr || enemy->maxHitPoints > found->maxHitPoints) found = enemy;
  }
  return found;
}

}  // namespace

// The palette entry nearest to a colour, in the game's palette.
int NearestIndex(const Sprite*, int red, int green, int blue) {
  if (theGame == nullptr || !theGame->display) return WhiteIndex;
  PaletteEntry entries[256] = {};
  theGame->display->GetPaletteEntries(0, 256, entries);
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    const long dr = entries[i].red - red, dg = entries[i].green - green, db = entries[i].blue - blue;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

const char* ItemLabelText(int itemNumber) {
  static const char* const texts[ItemBox::ItemCount] = {"+ENERGY", "BOMB",    "+5",
                                                        "MISSILE UP", "SHOT UP", "GUIDED UP"};
  if (itemNumber < 0 || itemNumber >= ItemBox::ItemCount) return "";
  return texts[itemNumber];
}

void StageOverlays::Tick() {
  if (flashFrames > 0) --flashFrames;
  for (FloatingLabel& label : labels) ++label.age;
  labels.erase(std::remove_if(labels.begin(), labels.end(),
                              [](const FloatingLabel& l) { return l.age >= LabelFrames; }),
               labels.end());
}

void StageOverlays::AddLabel(const char* text, int x, int y) {
  if (text == nullptr || *text == '\0') return;
  labels.push_back(FloatingLabel{text, x, y, 0});
}

void StageOverlays::DrawUnder(Stage&, Sprite* back) const {
  if (back == nullptr || flashFrames <= 0) return;
  back->FillArea(0, 0, PlayfieldWidth, PlayfieldHeight, WhiteIndex);
}

void StageOverlays::DrawOver(Stage& stage, Sprite* back) const {
  if (back == nullptr) return;
  // The title card: in over half a second, held, out over the last second.
  const int sinceStart = stage.frame + LeadInFrames;
  if (sinceStart >= 0 && sinceStart < TitleCardFrames) {
    int percent = 100;
    if (sinceStart < 20) percent = sinceStart * 100 / 20;
    if (sinceStart > TitleCardFrames - 40) percent = (TitleCardFrames - sinceStart) * 100 / 40;
    const std::string title = "STAGE " + std::to_string(stage.number);
    PrintCentred(back, 56, 160, Scaled(platform::Rgb(255, 230, 120), percent),
                 Scaled(platform::Rgb(40, 20, 0), percent), title.c_str());
    PrintCentred(back, 30, 236, Scaled(platform::Rgb(255, 255, 255), percent),
                 Scaled(platform::Rgb(20, 20, 40), percent), stage.name.c_str());
  }
  // WARNING: on for 10 frames, off for 10.
  const int toBoss = bossFrame == NoBoss ? 0 : bossFrame - stage.frame;
  if (toBoss > 0 && toBoss <= WarningFrames && ((WarningFrames - toBoss) / 10) % 2 == 0)
    PrintCentred(back, 64, 190, platform::Rgb(255, 40, 30), platform::Rgb(60, 0, 0), "WARNING");
  // The health bar across the top of the playfield.
  if (const Enemy* enemy = BarEnemy(stage)) {
    const int left = 20, right = PlayfieldWidth - 20, top = 8, bottom = 18;
    const int left_ = std::max(0, enemy->hitPoints);
    const int filled = static_cast<int>(static_cast<long long>(right - left - 4) * std::min(left_, enemy->maxHitPoints) /
                                        std::max(1, enemy->maxHitPoints));
    back->FillArea(left, top, right, bottom, NearestIndex(back, 240, 240, 240));
    back->FillArea(left + 2, top + 2, right - 2, bottom - 2, NearestIndex(back, 30, 10, 10));
    if (filled > 0) back->FillArea(left + 2, top + 2, left + 2 + filled, bottom - 2, NearestIndex(back, 230, 40, 30));
  }
  // The labels of items picked up, rising.
  for (const FloatingLabel& label : labels) {
    const int y = label.y - 14 - label.age * LabelRise;
    const int percent = label.age < LabelFrames - 10 ? 100 : (LabelFrames - label.age) * 10;
    PrintCentred(back, 0, y, Scaled(platform::Rgb(255, 255, 140), percent), platform::Rgb(0, 0, 0),
                 label.text.c_str(), std::min(std::max(label.x, 50), PlayfieldWidth - 50));
  }
}

void DrawPlate(Sprite* target, const char* text, std::uint32_t colour, const char* second) {
  if (target == nullptr) return;
  const bool two = second != nullptr && *second != '\0';
  const int top = two ? 188 : 200, bottom = two ? 300 : 280;
  target->FillArea(0, top, PlayfieldWidth, bottom, NearestIndex(target, 12, 12, 24));
  target->FillArea(0, top, PlayfieldWidth, top + 2, NearestIndex(target, 200, 200, 220));
  target->FillArea(0, bottom - 2, PlayfieldWidth, bottom, NearestIndex(target, 200, 200, 220));
  PrintCentred(target, 52, top + 12, colour, platform::Rgb(0, 0, 0), text);
  if (two) PrintCentred(target, 18, top + 76, platform::Rgb(220, 220, 230), platform::Rgb(0, 0, 0), second);
}
