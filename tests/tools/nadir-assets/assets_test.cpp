// The built data folder: every file the game and the stage script name is
// there, expands and decodes as what its loader expects, fits its use, and
// the asset builder makes the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "game/stage/status_panel.h"
#include "platform/bitmap.h"

namespace {

const std::string DataDir = NADIR_DATA_DIR;
const std::string BinaryDir = NADIR_BINARY_DIR;

using Bytes = std::vector<std::uint8_t>;

bool ReadFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Expands a packed file of the data folder; fails the test when it cannot.
Bytes Expanded(const std::string& name) {
  Bytes packed, plain;
  EXPECT_TRUE(ReadFile(DataDir + "/" + name, packed)) << name << " is missing";
  EXPECT_TRUE(ExpandPackedBytes(packed.data(), packed.size(), plain)) << name << " does not expand";
  return plain;
}

std::uint32_t Le(const Bytes& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0);
  return v;
}

std::uint32_t Be(const Bytes& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0);
  return v;
}

// A picture as the platform decodes it, from its expanded bytes.
std::unique_ptr<platform::Bitmap> Decode(const std::string& name) {
  Bytes plain = Expanded(name);
  std::string path = "asset_" + name + ".bmp";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
  auto bmp = platform::LoadBitmapFile(path.c_str());
  std::remove(path.c_str());
  return bmp;
}

// The picture names of the stage script's four picture sections, and the
// script's other facts a stage test needs.
struct StageFacts {
  std::vector<std::string> pictures[4];
  std::set<std::string> movements, layers;
  std::set<int> patterns, items, scrollSpeeds;
  std::vector<int> pictureOfDef, hitPointsOfDef;
  int endFrame = 0;
  int enemyEvents = 0;
  struct Event {
    int frame;
    std::string type;
    int param;
  };
  std::vector<Event> events;
};

// A small reader for the script format: tokens split at commas and line
// ends, lines starting with a slash skipped.
std::vector<std::string> Tokens(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ',' || line[i] == ' ')) ++i;
      if (i >= line.size()) break;
      if (line[i] == '/') break;
      size_t j = line.find(',', i);
      if (j == std::string::npos) j = line.size();
      out.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

StageFacts ReadStage(int number = 1) {
  StageFacts f;
  std::vector<std::string> t = Tokens(DataDir + "/STAGE" + std::to_string(number) + ".SRT");
  size_t i = 0;
  auto next = [&]() { return i < t.size() ? t[i++] : std::string(); };
  auto num = [&]() { return std::atoi(next().c_str()); };
  EXPECT_EQ(next(), "Nadir Blaze Script File");
  next(), next(), next(), next();  // number and name
  for (auto& section : f.pictures) {
    EXPECT_EQ(next(), "Count");
    int n = num();
    for (int k = 0; k < n; ++k) section.push_back(next());
  }
  next();  // heading
  EXPECT_EQ(next(), "Count");
  int defs = num();
  for (int d = 1; d <= defs; ++d) {
    EXPECT_EQ(num(), d);
    std::string kind = next();
    f.movements.insert(kind);
    f.patterns.insert(num());
    f.pictureOfDef.push_back(num());
    f.hitPointsOfDef.push_back(num());
    int skip = kind == "NORMAL" ? 5 : kind == "GUIDED" ? 3 : 0;
    if (kind == "TRACE") {
      int n = num();
      skip = 2 * n + n - 1;
    }
    for (int k = 0; k < skip; ++k) next();
    f.layers.insert(next());
    next();  // coin
  }
  EXPECT_EQ(next(), "Count");
  int events = num();
  for (int e = 0; e < events; ++e) {
    int frame = num();
    std::string type = next();
    int param = num();
    f.events.push_back({frame, type, param});
    if (type == "END") f.endFrame = frame;
    if (type == "ITEM") f.items.insert(param);
    if (type == "SCROLL") f.scrollSpeeds.insert(param);
    if (type == "ENEMY") ++f.enemyEvents;
  }
  return f;
}

// The stages of the game: 1, 2 ... for as long as the data folder has the next.
std::vector<int> StageNumbers() {
  std::vector<int> numbers;
  for (int n = 1; n <= 9 && std::ifstream(DataDir + "/STAGE" + std::to_string(n) + ".SRT"); ++n) numbers.push_back(n);
  return numbers;
}

std::vector<std::string> CataloguePictures() {
  std::vector<std::string> names = {"BAE.PIC", "BOMB.PIC", "BOX.PIC", "COIN.PIC", "STATUS.PIC", "STARWAR.PIC"};
  for (int i = 1; i <= 6; ++i) {
    names.push_back("PLAYER" + std::to_string(i) + ".PIC");
    names.push_back("ITEM" + std::to_string(i) + ".PIC");
    names.push_back("BULLET0" + std::to_string(i) + ".PIC");
  }
  for (int i = 1; i <= 5; ++i) names.push_back("BIGBLOW" + std::to_string(i) + ".PIC");
  return names;
}

std::vector<std::string> AllPictures() {
  std::vector<std::string> names = CataloguePictures();
  std::set<std::string> seen(names.begin(), names.end());
  for (int n : StageNumbers()) {
    StageFacts f = ReadStage(n);
    for (auto& section : f.pictures)
      for (const std::string& name : section)
        if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

struct SoundRule {
  const char* name;
  double minSeconds, maxSeconds;
};
const SoundRule kSounds[] = {
    {"Button.snd", 0.01, 0.5},      {"Error.snd", 0.01, 0.5},          {"Bombexplode.snd", 0.3, 3.0},
    {"Win.snd", 1.0, 3.0},          {"Lose.snd", 1.0, 3.0},            {"Battle.snd", 1.0, 3.0},
    {"Scv.snd", 1.0, 3.0},          {"Ournormalshoot.snd", 0.01, 0.5}, {"Ourguidedshoot.snd", 0.01, 0.5},
    {"Enemyexplode.snd", 0.05, 1.0}, {"Item.snd", 0.01, 0.5},          {"Ourhit.snd", 0.01, 0.5},
};

std::array<platform::PaletteEntry, 256> GamePalette() {
  std::array<platform::PaletteEntry, 256> pal{};
  auto bmp = Decode("BAE.PIC");
  if (bmp && bmp->colourTable.size() == 256) std::copy(bmp->colourTable.begin(), bmp->colourTable.end(), pal.begin());
  return pal;
}

double Luma(const platform::PaletteEntry& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

TEST(Assets, EveryPictureIsAnEightBitBitmapWithTheGamePalette) {
  auto pal = GamePalette();
  for (const std::string& name : AllPictures()) {
    Bytes plain = Expanded(name);
    ASSERT_GE(plain.size(), 54u + 1024u) << name;
    EXPECT_EQ(plain[0], 'B') << name;
    EXPECT_EQ(plain[1], 'M') << name;
    EXPECT_EQ(Le(plain, 14, 4), 40u) << name;
    EXPECT_EQ(Le(plain, 28, 2), 8u) << name << " is not 8-bit";
    EXPECT_EQ(Le(plain, 46, 4), 256u) << name;
    auto bmp = Decode(name);
    ASSERT_TRUE(bmp) << name << " does not decode";
    EXPECT_GT(bmp->width, 0);
    EXPECT_GT(bmp->height, 0);
    ASSERT_EQ(bmp->colourTable.size(), 256u) << name;
    for (int i = 0; i < 256; ++i) {
      const auto& a = bmp->colourTable[i];
      EXPECT_TRUE(a.red == pal[i].red && a.green == pal[i].green && a.blue == pal[i].blue) << name << " entry " << i;
    }
  }
}

TEST(Assets, PaletteHasNoRepeatedColourAndItsFixedEntries) {
  auto pal = GamePalette();
  std::set<std::array<int, 3>> seen;
  for (const auto& c : pal) seen.insert({c.red, c.green, c.blue});
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_TRUE(pal[0].red == 0 && pal[0].green == 0 && pal[0].blue == 0);
  EXPECT_TRUE(pal[255].red == 255 && pal[255].green == 255 && pal[255].blue == 255);
  EXPECT_GT(Luma(pal[232]), 200.0) << "the bomb flash is bright";
  EXPECT_LT(Luma(pal[207]), 40.0) << "the shadow is dark";
  EXPECT_GT(Luma(pal[111]), 100.0) << "level bars show on the panel";
  // Each gauge brightens from its bottom group to its top group.
  const int one[10] = {84, 191, 190, 189, 188, 187, 186, 185, 184, 183};
  const int two[10] = {60, 59, 199, 198, 197, 196, 195, 194, 193, 192};
  for (int i = 1; i < 10; ++i) {
    EXPECT_GT(Luma(pal[one[i]]), Luma(pal[one[i - 1]])) << "player one group " << i;
    EXPECT_GT(Luma(pal[two[i]]), Luma(pal[two[i - 1]])) << "player two group " << i;
  }
}

TEST(Assets, PicturesFitTheirUse) {
  auto size = [](const std::string& name) {
    auto b = Decode(name);
    return b ? std::make_pair(b->width, b->height) : std::make_pair(0, 0);
  };
  EXPECT_EQ(size("STATUS.PIC"), std::make_pair(140, 480));
  EXPECT_EQ(size("STARWAR.PIC"), std::make_pair(640, 480));
  for (int i = 1; i <= 6; ++i) {
    auto s = size("PLAYER" + std::to_string(i) + ".PIC");
    EXPECT_TRUE(s.first >= 24 && s.first <= 40 && s.second >= 24 && s.second <= 40) << "PLAYER" << i;
  }
  auto blow = size("BIGBLOW1.PIC");
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(size("BIGBLOW" + std::to_string(i) + ".PIC"), blow);
  // Bombs are stacked 28 pixels apart in the panel's bomb column.
  EXPECT_LE(size("BOMB.PIC").second, 28);
  StageFacts f = ReadStage();
  EXPECT_GE(f.pictures[0].size(), 15u);
  EXPECT_GE(f.pictures[1].size(), 17u);
  EXPECT_EQ(f.pictures[2].size(), 5u);
  ASSERT_GE(f.pictures[3].size(), 1u);
  for (const std::string& name : f.pictures[3]) {
    auto s = size(name);
    EXPECT_GE(s.second, 480) << name;
    EXPECT_GE(s.first, 500) << name << " covers the playfield";
  }
}

// The panel picture stands at the right edge of the screen; the game draws
// each player's gauges over it. Under every bar, bomb and score there is a
// clean slot of one dark colour, and the slot ends where the bar ends.
TEST(Assets, StatusPictureHasASlotUnderEverythingThePanelDraws) {
  auto pal = GamePalette();
  auto panel = Decode("STATUS.PIC");
  ASSERT_TRUE(panel);
  const int left = 640 - panel->width;
  auto at = [&](int screenX, int y) { return panel->indices[static_cast<size_t>(y) * panel->width + (screenX - left)]; };
  // A rectangle [x0, x1) x [y0, y1) of one dark colour; with `framed`, the
  // pixels round it are of other colours.
  auto slot = [&](const char* what, int player, int x0, int y0, int x1, int y1, bool framed) {
    std::uint8_t inside = at(x0, y0);
    EXPECT_LT(Luma(pal[inside]), 40.0) << what << " of player " << player + 1;
    int stray = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) stray += at(x, y) != inside;
    EXPECT_EQ(stray, 0) << what << " of player " << player + 1 << " is not clean";
    if (!framed) return;
    int above = 0, below = 0, before = 0, after = 0;
    for (int x = x0; x < x1; ++x) {
      above += at(x, y0 - 1) == inside;
      below += at(x, y1) == inside;
    }
    for (int y = y0; y < y1; ++y) {
      before += at(x0 - 1, y) == inside;
      after += at(x1, y) == inside;
    }
    EXPECT_EQ(above + below + before + after, 0) << what << " of player " << player + 1 << " is larger than the bar: "
                                                 << above << " above, " << below << " below, " << before << " left, "
                                                 << after << " right";
  };
  auto bomb = Decode("BOMB.PIC");
  ASSERT_TRUE(bomb);
  const int maxLevel[3] = {3, 2, 1};
  for (int p = 0; p < 2; ++p) {
    const PanelLayout& l = panelLayout[p];
    slot("energy slot", p, EnergyBarLeft, l.energyTop, EnergyBarRight, l.energyTop + EnergyBarHeight, true);
    for (int i = 0; i < 5; ++i) {
      int top = l.bombTop + BombSpacing * i;
      slot("bomb slot", p, BombColumnX, top, BombColumnX + bomb->width, top + bomb->height, false);
    }
    const int rows[3] = {l.normalRow, l.guidedRow, l.missileRow};
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < maxLevel[r]; ++i) {
        int x = LevelBarLeft + LevelBarSpacing * i;
        slot("level slot", p, x, rows[r], x + LevelBarWidth, rows[r] + LevelBarHeight, true);
      }
    slot("score slot", p, ScoreX, l.scoreTop, ScoreX + 90, l.scoreTop + 20, false);
  }
}

// The game mirrors BIGBLOW four ways round the picture's bottom-right
// corner: the fireball starts there. The stage's own frames are whole.
TEST(Assets, ExplosionsBurnOutFromTheirCentre) {
  for (int f = 1; f <= 5; ++f) {
    auto quarter = Decode("BIGBLOW" + std::to_string(f) + ".PIC");
    ASSERT_TRUE(quarter);
    auto px = [&](int x, int y) { return quarter->indices[static_cast<size_t>(y) * quarter->width + x]; };
    EXPECT_EQ(px(0, 0), 0) << "BIGBLOW" << f << ": the top-left corner is outside the blast";
    if (f <= 3) {
      EXPECT_NE(px(quarter->width - 1, quarter->height - 1), 0) << "BIGBLOW" << f << " burns at its corner";
    }
  }
  StageFacts facts = ReadStage();
  ASSERT_GE(facts.pictures[2].size(), 1u);
  auto first = Decode(facts.pictures[2][0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->indices[0], 0);
  EXPECT_NE(first->indices[static_cast<size_t>(first->height / 2) * first->width + first->width / 2], 0);
}

TEST(Assets, SpritesAreKeyedAndTheTitleMenuGroundIsDark) {
  std::set<std::string> opaque = {"BAE.PIC", "STATUS.PIC", "STARWAR.PIC"};
  for (int stage : StageNumbers()) {
    StageFacts f = ReadStage(stage);
    for (const std::string& name : f.pictures[3]) opaque.insert(name);
  }
  for (const std::string& name : AllPictures()) {
    if (opaque.count(name)) continue;
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    size_t keyed = std::count(b->indices.begin(), b->indices.end(), 0);
    EXPECT_GT(keyed, 0u) << name << " has no transparent pixel";
    EXPECT_LT(keyed, b->indices.size()) << name << " is empty";
  }
  // The menu entries are printed in white and red at x 400, y 100 to 190.
  auto pal = GamePalette();
  auto title = Decode("STARWAR.PIC");
  ASSERT_TRUE(title);
  double sum = 0, count = 0;
  for (int y = 100; y < 212; ++y)
    for (int x = 400; x < 560; ++x) {
      sum += Luma(pal[title->indices[static_cast<size_t>(y) * title->width + x]]);
      ++count;
    }
  EXPECT_LT(sum / count, 60.0);
}

TEST(Assets, BackgroundsTileFromBottomToTop) {
  auto pal = GamePalette();
  std::vector<std::string> grounds;
  for (int n : StageNumbers()) {
    StageFacts f = ReadStage(n);
    grounds.insert(grounds.end(), f.pictures[3].begin(), f.pictures[3].end());
  }
  for (const std::string& name : grounds) {
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    auto rowDiff = [&](int r0, int r1) {
      double d = 0;
      for (int x = 0; x < b->width; ++x) {
        const auto& p = pal[b->indices[static_cast<size_t>(r0) * b->width + x]];
        const auto& q = pal[b->indices[static_cast<size_t>(r1) * b->width + x]];
        d += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
      }
      return d / b->width;
    };
    double inside = 0;
    for (int y = 1; y < b->height; ++y) inside += rowDiff(y - 1, y);
    inside /= b->height - 1;
    // The seam differs no more than neighbouring rows inside the picture do.
    EXPECT_LE(rowDiff(b->height - 1, 0), inside * 2.0 + 1.0) << name;
  }
}

// WCAG relative luminance of a palette colour, 0 black to 1 white.
double RelativeLuminance(const platform::PaletteEntry& c) {
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.red) + 0.7152 * lin(c.green) + 0.0722 * lin(c.blue);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The hue (degrees) and saturation of a colour.
void HueSaturation(const platform::PaletteEntry& c, double* hue, double* saturation) {
  double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
  double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  *saturation = hi > 0 ? d / hi : 0;
  double h = 0;
  if (d > 0) {
    if (hi == r) h = std::fmod((g - b) / d + 6, 6);
    else if (hi == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
  }
  *hue = h * 60;
}

// A picture's own hue: the mean hue of its coloured pixels, weighted by how
// coloured they are; -1 when it has none.
double PictureHue(const platform::Bitmap& b, const std::array<platform::PaletteEntry, 256>& pal) {
  double sx = 0, sy = 0;
  for (std::uint8_t i : b.indices) {
    if (i == 0) continue;
    double h, s;
    HueSaturation(pal[i], &h, &s);
    if (s < 0.3) continue;
    sx += s * std::cos(h * M_PI / 180);
    sy += s * std::sin(h * M_PI / 180);
  }
  if (std::hypot(sx, sy) < 1e-9) return -1;
  return std::fmod(std::atan2(sy, sx) * 180 / M_PI + 360, 360);
}

// Degrees from the middle of the enemy shots' hue family (hot red at 350,
// reaching magenta one way and fire orange the other).
double FromHotRed(double hue) {
  double d = std::fabs(hue - 350);
  return std::min(d, 360 - d);
}

// Every enemy shot the stage names is hot (a hue family nobody else uses),
// at least 6 pixels on each side, and the inside of its outline stands out
// 3 : 1 against each of the ground's five most common colours.
TEST(Assets, EnemyShotsReadAgainstTheGroundAndAreNothingElse) {
  auto pal = GamePalette();
  for (int stage : StageNumbers()) {
  SCOPED_TRACE("stage " + std::to_string(stage));
  StageFacts f = ReadStage(stage);
  ASSERT_GE(f.pictures[3].size(), 1u);
  auto ground = Decode(f.pictures[3][0]);
  ASSERT_TRUE(ground);
  std::map<int, long> counts;
  for (std::uint8_t i : ground->indices) ++counts[i];
  std::vector<std::pair<long, int>> common;
  for (auto& [index, n] : counts) common.push_back({n, index});
  std::sort(common.rbegin(), common.rend());
  common.resize(std::min<size_t>(5, common.size()));
  const double hotFamily = 35;  // degrees either side of hot red
  for (const std::string& name : f.pictures[1]) {
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= b->width || y >= b->height ? 0 : b->indices[static_cast<size_t>(y) * b->width + x];
    };
    int left = b->width, right = -1, top = b->height, bottom = -1;
    double luminance = 0;
    int inside = 0;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width; ++x) {
        if (!at(x, y)) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        if (at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)) {
          luminance += RelativeLuminance(pal[at(x, y)]);
          ++inside;
        }
      }
    EXPECT_GE(right - left + 1, 6) << name;
    EXPECT_GE(bottom - top + 1, 6) << name;
    ASSERT_GT(inside, 0) << name;
    luminance /= inside;
    for (auto& [n, index] : common)
      EXPECT_GE(Contrast(luminance, RelativeLuminance(pal[index])), 3.0)
          << name << " against ground colour " << index << " (" << int(pal[index].red) << ", " << int(pal[index].green)
          << ", " << int(pal[index].blue) << ")";
    double hue = PictureHue(*b, pal);
    EXPECT_GE(hue, 0) << name << " has no colour";
    EXPECT_LE(FromHotRed(hue), hotFamily) << name << " hue " << hue;
  }
  }
  const double hotFamily = 35;
  std::vector<std::string> others = {"COIN.PIC"};
  for (int i = 1; i <= 6; ++i) {
    others.push_back("BULLET0" + std::to_string(i) + ".PIC");
    others.push_back("ITEM" + std::to_string(i) + ".PIC");
  }
  for (const std::string& name : others) {
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    double hue = PictureHue(*b, pal);
    if (hue >= 0) {
      EXPECT_GT(FromHotRed(hue), hotFamily + 10) << name << " hue " << hue << " is the enemies' colour";
    }
  }
}

// Degrees between two hues, round the circle.
double HueApart(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The first stage's shots against everything it shows: each shot's mean hue
// at least 25 degrees from the coin's and from each of the players' shots',
// its core 3 : 1 against every ground colour that covers 1 % of the ground
// and is darker than a quarter (grass, sea, sand, tarmac), and its outline
// 3 : 1 against the lighter ones (the pale sand, the concrete's highlights).
TEST(Assets, TheFirstStagesShotsStandApartFromCoinsAndTheGround) {
  auto pal = GamePalette();
  StageFacts f = ReadStage(1);
  auto ground = Decode(f.pictures[3][0]);
  ASSERT_TRUE(ground);
  std::map<int, long> counts;
  for (std::uint8_t i : ground->indices) ++counts[i];
  std::vector<int> dark, light;
  for (auto& [index, n] : counts) {
    if (n * 100 < static_cast<long>(ground->indices.size())) continue;
    (RelativeLuminance(pal[index]) < 0.25 ? dark : light).push_back(index);
  }
  ASSERT_FALSE(dark.empty());
  std::vector<std::pair<std::string, double>> apart;
  for (std::string name : {"COIN.PIC", "BULLET01.PIC", "BULLET02.PIC", "BULLET03.PIC", "BULLET04.PIC",
                           "BULLET05.PIC", "BULLET06.PIC"}) {
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    apart.push_back({name, PictureHue(*b, pal)});
  }
  for (const std::string& name : f.pictures[1]) {
    auto b = Decode(name);
    ASSERT_TRUE(b) << name;
    const double hue = PictureHue(*b, pal);
    for (auto& [other, otherHue] : apart) {
      if (otherHue >= 0) {
        EXPECT_GE(HueApart(hue, otherHue), 25.0) << name << " hue " << hue << " against " << other << " " << otherHue;
      }
    }
    auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= b->width || y >= b->height ? 0 : b->indices[static_cast<size_t>(y) * b->width + x];
    };
    double core = 0, edge = 0;
    int inside = 0, outline = 0;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width; ++x) {
        if (!at(x, y)) continue;
        const double l = RelativeLuminance(pal[at(x, y)]);
        if (at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)) core += l, ++inside;
        else edge += l, ++outline;
      }
    ASSERT_GT(inside, 0) << name;
    ASSERT_GT(outline, 0) << name;
    core /= inside;
    edge /= outline;
    for (int index : dark) {
      EXPECT_GE(Contrast(core, RelativeLuminance(pal[index])), 3.0) << name << "'s core against ground colour " << index;
    }
    for (int index : light) {
      EXPECT_GE(Contrast(edge, RelativeLuminance(pal[index])), 3.0) << name << "'s outline against ground colour " << index;
    }
  }
}

TEST(Assets, SoundsHaveThePlainHeaderAndFitTheirMoment) {
  std::map<std::string, int> peaks;
  for (const SoundRule& rule : kSounds) {
    Bytes w = Expanded(rule.name);
    ASSERT_GE(w.size(), 44u) << rule.name;
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF") << rule.name;
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ") << rule.name;
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data") << rule.name;
    EXPECT_EQ(Le(w, 20, 2), 1u) << rule.name << " is PCM";
    EXPECT_EQ(Le(w, 22, 2), 1u) << rule.name;
    EXPECT_EQ(Le(w, 24, 4), 22050u) << rule.name;
    std::uint32_t align = Le(w, 32, 2), bits = Le(w, 34, 2);
    EXPECT_EQ(bits, 16u) << rule.name;
    EXPECT_EQ(align, 2u) << rule.name;
    EXPECT_EQ(Le(w, 28, 4), 22050u * align) << rule.name;
    std::uint32_t data = Le(w, 40, 4);
    EXPECT_EQ(data + 44u, w.size()) << rule.name;
    double seconds = data / 2.0 / 22050.0;
    EXPECT_GE(seconds, rule.minSeconds) << rule.name;
    EXPECT_LE(seconds, rule.maxSeconds) << rule.name;
    // Not silent, and under the mixer's limiter on its own.
    int peak = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) peak = std::max(peak, std::abs(static_cast<std::int16_t>(Le(w, i, 2))));
    EXPECT_GT(peak, 2000) << rule.name;
    EXPECT_LT(peak, 28000) << rule.name;
    peaks[rule.name] = peak;
  }
  // Levelled: the bomb the loudest, what a player must hear well over the
  // firing, which stays under everything else.
  for (const auto& [name, peak] : peaks) {
    if (name != "Bombexplode.snd") {
      EXPECT_LT(peak, peaks["Bombexplode.snd"]) << name;
    }
  }
  for (const char* loud : {"Ourhit.snd", "Enemyexplode.snd", "Item.snd"}) {
    EXPECT_GT(peaks[loud], 4 * peaks["Ournormalshoot.snd"]) << loud;
    EXPECT_GT(peaks[loud], 4 * peaks["Ourguidedshoot.snd"]) << loud;
  }
}

// Plays a Standard MIDI File through in the mind: its length in seconds
// (single tempo map on track 0) and its count of note-ons.
struct MidiFacts {
  bool valid = false;
  double seconds = 0;
  int notes = 0;
  std::set<int> channels;
};

MidiFacts ReadMidi(const Bytes& b) {
  MidiFacts f;
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || Be(b, 4, 4) != 6) return f;
  int tracks = static_cast<int>(Be(b, 10, 2));
  double division = Be(b, 12, 2);
  double tempo = 500000;
  std::uint32_t lastTick = 0;
  size_t at = 14;
  for (int t = 0; t < tracks; ++t) {
    if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") return f;
    size_t end = at + 8 + Be(b, at + 4, 4);
    if (end > b.size()) return f;
    size_t i = at + 8;
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    while (i < end) {
      std::uint32_t delta = 0;
      while (i < end) {
        std::uint8_t c = b[i++];
        delta = (delta << 7) | (c & 0x7F);
        if (!(c & 0x80)) break;
      }
      tick += delta;
      if (i >= end) return f;
      if (b[i] & 0x80) status = b[i++];
      if (status == 0xFF) {
        std::uint8_t type = b[i];
        std::uint8_t len = b[i + 1];
        if (type == 0x51) tempo = Be(b, i + 2, 3);
        i += 2 + len;
      } else if ((status >> 4) == 0xC || (status >> 4) == 0xD) {
        i += 1;
      } else {
        if ((status >> 4) == 0x9 && b[i + 1] > 0) {
          ++f.notes;
          f.channels.insert(status & 0x0F);
        }
        i += 2;
      }
    }
    lastTick = std::max(lastTick, tick);
    at = end;
  }
  f.valid = true;
  f.seconds = lastTick / division * tempo / 1e6;
  return f;
}

TEST(Assets, MusicIsGeneralMidiOfTheRightLength) {
  MidiFacts menu = ReadMidi(Expanded("MENU.MUS"));
  ASSERT_TRUE(menu.valid);
  EXPECT_GE(menu.seconds, 45.0);
  EXPECT_LE(menu.seconds, 80.0);
  MidiFacts stage = ReadMidi(Expanded("STAGE1.MUS"));
  ASSERT_TRUE(stage.valid);
  StageFacts f = ReadStage();
  double stageSeconds = (f.endFrame + 300) / 40.0;
  EXPECT_GE(stage.seconds, stageSeconds);
  EXPECT_LE(stage.seconds, stageSeconds + 90.0);
  EXPECT_TRUE(stage.channels.count(9)) << "the stage piece has drums";
  EXPECT_GT(stage.notes, 1000);
}

TEST(Assets, TheFirstStageUsesEverythingTheGameOffers) {
  StageFacts f = ReadStage();
  double seconds = (f.endFrame + 300) / 40.0;
  EXPECT_GE(seconds, 180.0);
  EXPECT_LE(seconds, 300.0);
  EXPECT_EQ(f.movements, (std::set<std::string>{"NORMAL", "TRACE", "GUIDED"}));
  EXPECT_EQ(f.layers, (std::set<std::string>{"LAND", "AIR"}));
  for (int p = 1; p <= 19; ++p) EXPECT_TRUE(f.patterns.count(p)) << "fire pattern " << p;
  EXPECT_EQ(f.items, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_GE(f.scrollSpeeds.size(), 2u);
  // A heavy enemy: the largest picture with the most hit points.
  int heavy = static_cast<int>(std::max_element(f.hitPointsOfDef.begin(), f.hitPointsOfDef.end()) - f.hitPointsOfDef.begin());
  EXPECT_GE(f.hitPointsOfDef[heavy], 100);
  auto heavyPicture = Decode(f.pictures[0][f.pictureOfDef[heavy] - 1]);
  ASSERT_TRUE(heavyPicture);
  EXPECT_GE(heavyPicture->width * heavyPicture->height, 64 * 64);
}

// The stage ends on a boss: the largest enemy, 160 x 120 or more, with three
// times the hit points of any other, announced by a scroll stop; and END is
// not the last event, so the clock never returns to 0 under the boss.
TEST(Assets, EveryStageEndsOnABossAndItsClockDoesNotWrap) {
  for (int stage : StageNumbers()) {
  SCOPED_TRACE("stage " + std::to_string(stage));
  StageFacts f = ReadStage(stage);
  ASSERT_FALSE(f.hitPointsOfDef.empty());
  int boss = static_cast<int>(std::max_element(f.hitPointsOfDef.begin(), f.hitPointsOfDef.end()) - f.hitPointsOfDef.begin());
  for (size_t d = 0; d < f.hitPointsOfDef.size(); ++d) {
    if (static_cast<int>(d) != boss) {
      EXPECT_GE(f.hitPointsOfDef[boss], 3 * f.hitPointsOfDef[d]) << "definition " << d + 1;
    }
  }
  auto picture = Decode(f.pictures[0][f.pictureOfDef[boss] - 1]);
  ASSERT_TRUE(picture);
  EXPECT_GE(picture->width, 160);
  EXPECT_GE(picture->height, 120);
  int arrives = -1, stops = -1;
  for (const auto& e : f.events) {
    if (e.type == "BOSS" && e.param == boss + 1 && arrives < 0) arrives = e.frame;
    if (e.type == "SCROLL" && e.param == 0 && stops < 0) stops = e.frame;
  }
  ASSERT_GE(arrives, 0) << "the boss never comes by a BOSS event";
  EXPECT_GE(stops, arrives - 200) << "the scroll stops as the boss comes";
  EXPECT_LE(stops, arrives);
  ASSERT_GE(f.events.size(), 2u);
  EXPECT_NE(f.events.back().type, "END");
  EXPECT_GT(f.events.back().frame, f.endFrame);
  // The ground is at least four screens tall.
  auto ground = Decode(f.pictures[3][0]);
  ASSERT_TRUE(ground);
  EXPECT_GE(ground->height, 4 * 480);
  }
}

TEST(Assets, ScriptCheckerFindsNothingToWarnAbout) {
  for (int stage : StageNumbers()) {
  std::string out = "script_check.txt";
  std::string script = DataDir + "/STAGE" + std::to_string(stage) + ".SRT";
  std::string command = "'" + BinaryDir + "/tools/nadir-script' check '" + script + "' > '" + out + "' 2>&1";
  int rc = std::system(command.c_str());
  Bytes text;
  ASSERT_TRUE(ReadFile(out, text));
  std::string report(text.begin(), text.end());
  EXPECT_EQ(rc, 0) << report;
  EXPECT_EQ(report.rfind("ok", 0), 0u) << report;
  EXPECT_EQ(report.find("warning"), std::string::npos) << report;
  }
}

// The later stages: each 3 to 4 1/2 minutes long, over a ground of at least
// sixteen screens of its own, with at least eight enemy pictures of its own
// and music of its own; between them they use every fire pattern and all
// three movements, and each flies some movement with some pattern that no
// other stage does.
TEST(Assets, TheLaterStagesAreEachTheirOwnPlace) {
  std::vector<int> numbers = StageNumbers();
  if (numbers.size() < 2) GTEST_SKIP() << "the data folder has one stage";
  StageFacts first = ReadStage(1);
  std::set<std::string> firstPictures(first.pictures[0].begin(), first.pictures[0].end());
  std::set<int> patterns;
  std::set<std::string> movements;
  std::map<int, std::set<std::pair<std::string, int>>> combinations;
  for (int stage : numbers) {
    if (stage == 1) continue;
    SCOPED_TRACE("stage " + std::to_string(stage));
    StageFacts f = ReadStage(stage);
    double seconds = (f.endFrame + 300) / 40.0;
    EXPECT_GE(seconds, 180.0);
    EXPECT_LE(seconds, 270.0);
    int own = 0;
    for (const std::string& name : f.pictures[0]) own += firstPictures.count(name) == 0;
    EXPECT_GE(own, 8);
    ASSERT_EQ(f.pictures[3].size(), 1u);
    EXPECT_NE(f.pictures[3][0], first.pictures[3][0]);
    auto ground = Decode(f.pictures[3][0]);
    ASSERT_TRUE(ground);
    EXPECT_GE(ground->height, 16 * 480);
    MidiFacts music = ReadMidi(Expanded("STAGE" + std::to_string(stage) + ".MUS"));
    ASSERT_TRUE(music.valid);
    EXPECT_GE(music.seconds, 150.0);
    EXPECT_TRUE(music.channels.count(9)) << "the piece has drums";
    patterns.insert(f.patterns.begin(), f.patterns.end());
    movements.insert(f.movements.begin(), f.movements.end());
    // Definitions again, for their movement and pattern together.
    std::vector<std::string> t = Tokens(DataDir + "/STAGE" + std::to_string(stage) + ".SRT");
    for (size_t i = 0; i + 2 < t.size(); ++i)
      if (t[i] == "NORMAL" || t[i] == "TRACE" || t[i] == "GUIDED") combinations[stage].insert({t[i], std::atoi(t[i + 1].c_str())});
  }
  // Every pattern and movement once the game has its four stages.
  if (numbers.size() >= 4) {
    for (int p = 1; p <= 19; ++p) EXPECT_TRUE(patterns.count(p)) << "fire pattern " << p;
    EXPECT_EQ(movements, (std::set<std::string>{"NORMAL", "TRACE", "GUIDED"}));
  }
  for (auto& [stage, own] : combinations) {
    int unique = 0;
    for (const auto& c : own) {
      bool elsewhere = false;
      for (auto& [other, theirs] : combinations) elsewhere = elsewhere || (other != stage && theirs.count(c));
      unique += !elsewhere;
    }
    EXPECT_GE(unique, 1) << "stage " << stage << " flies nothing the others do not";
  }
}

TEST(Assets, TheBuilderMakesTheSameBytesEveryRun) {
  std::string tool = BinaryDir + "/tools/nadir-assets/nadir-assets";
  std::string dirs[2] = {"assets_run_a", "assets_run_b"};
  for (const std::string& d : dirs) {
    std::system(("rm -rf '" + d + "'").c_str());
    ASSERT_EQ(std::system(("'" + tool + "' '" + d + "'").c_str()), 0);
  }
  std::vector<std::string> names = AllPictures();
  for (const SoundRule& rule : kSounds) names.push_back(rule.name);
  names.push_back("MENU.MUS");
  for (int stage : StageNumbers()) names.push_back("STAGE" + std::to_string(stage) + ".MUS");
  for (const std::string& name : names) {
    Bytes a, b, built;
    ASSERT_TRUE(ReadFile(dirs[0] + "/" + name, a)) << name;
    ASSERT_TRUE(ReadFile(dirs[1] + "/" + name, b)) << name;
    ASSERT_TRUE(ReadFile(DataDir + "/" + name, built)) << name;
    EXPECT_EQ(a, b) << name;
    EXPECT_EQ(a, built) << name << " differs from the data folder";
  }
  for (const std::string& d : dirs) std::system(("rm -rf '" + d + "'").c_str());
}

// The later stages' scripts are written by tools/stage-writer and
// committed: what it writes now is what data/ holds, byte for byte.
TEST(Assets, TheStageWriterWritesTheCommittedScripts) {
  const std::string source = NADIR_SOURCE_DIR;
  const std::string out = "stage_writer_run";
  std::system(("rm -rf '" + out + "' && mkdir '" + out + "'").c_str());
  ASSERT_EQ(std::system(("python3 '" + source + "/tools/stage-writer/campaign_stages.py' '" + out + "'").c_str()), 0);
  int compared = 0;
  for (int stage = 2; stage <= 9; ++stage) {
    const std::string name = "STAGE" + std::to_string(stage) + ".SRT";
    Bytes written, committed;
    if (!ReadFile(out + "/" + name, written)) continue;
    ASSERT_TRUE(ReadFile(source + "/data/" + name, committed)) << name;
    EXPECT_TRUE(written == committed) << name << ": run the writer into data/ and commit what it wrote";
    ++compared;
  }
  EXPECT_GE(compared, 3);
  std::system(("rm -rf '" + out + "'").c_str());
}

TEST(Assets, BuilderRefusesBadArguments) {
  std::string tool = "'" + BinaryDir + "/tools/nadir-assets/nadir-assets'";
  EXPECT_NE(std::system((tool + " > /dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((tool + " --sheet > /dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((tool + " --bogus x > /dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((tool + " /proc/no/such/folder > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
