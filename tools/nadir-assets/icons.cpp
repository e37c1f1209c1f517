// The desktop icons: player one's ship, level, on a round badge of night sky,
// drawn once large and averaged down to each icon size, so the small icons
// keep the ship's shape instead of losing pixels of it.
#include <cmath>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "assets.h"
#include "file_writers.h"

namespace {

constexpr int kMaster = 768;      // every icon size divides it
constexpr int kShipScale = 18;    // 32 design units -> 576 pixels, three quarters of the badge
constexpr int kIconSizes[] = {32, 48, 64, 128, 256};

struct Rgba {
  double r, g, b, a;  // premultiplied, 0..1
};

Rgba FromIndex(std::uint8_t index) {
  const Rgb& c = ThePalette().colours[index];
  return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
}

// The badge and the ship at full size.
std::vector<Rgba> DrawMaster() {
  std::vector<Rgba> img(static_cast<size_t>(kMaster) * kMaster, Rgba{0, 0, 0, 0});
  const double centre = kMaster / 2.0;
  const double radius = kMaster / 2.0 - 8;
  const double rim = 26;
  for (int y = 0; y < kMaster; ++y) {
    for (int x = 0; x < kMaster; ++x) {
      // Four samples a pixel for a smooth edge.
      double cover = 0;
      bool onRim = false;
      for (int s = 0; s < 4; ++s) {
        double dx = x + 0.25 + 0.5 * (s & 1) - centre;
        double dy = y + 0.25 + 0.5 * (s >> 1) - centre;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d <= radius) cover += 0.25;
        if (d > radius - rim) onRim = true;
      }
      if (cover == 0) continue;
      double t = static_cast<double>(y) / kMaster;
      Rgba c = onRim ? FromIndex(Shade(RampGold, 6 - static_cast<int>(t * 4)))
                     : FromIndex(Shade(RampNavy, 2 + static_cast<int>(t * 5)));
      img[static_cast<size_t>(y) * kMaster + x] = {c.r * cover, c.g * cover, c.b * cover, cover};
    }
  }
  // A few fixed stars behind the ship.
  const int stars[][2] = {{190, 170}, {560, 220}, {230, 560}, {600, 480}, {150, 400}, {520, 130}, {400, 650}};
  for (const auto& s : stars)
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5; dx <= 5; ++dx)
        if (dx * dx + dy * dy <= 25) img[static_cast<size_t>(s[1] + dy) * kMaster + s[0] + dx] = FromIndex(IndexWhite);
  Canvas ship = DrawPlayerShip(0, 0, kShipScale);
  const int ox = (kMaster - ship.width) / 2;
  const int oy = (kMaster - ship.height) / 2;
  for (int y = 0; y < ship.height; ++y)
    for (int x = 0; x < ship.width; ++x)
      if (std::uint8_t p = ship.Get(x, y)) img[static_cast<size_t>(y + oy) * kMaster + x + ox] = FromIndex(p);
  return img;
}

// The master averaged down to size x size, as straight (not premultiplied) RGBA.
std::vector<std::uint8_t> Reduce(const std::vector<Rgba>& master, int size) {
  const int k = kMaster / size;
  std::vector<std::uint8_t> out(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const Rgba& p = master[static_cast<size_t>(y * k + j) * kMaster + x * k + i];
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
      const double n = static_cast<double>(k) * k;
      std::uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
      double a = sum.a / n;
      auto channel = [&](double v) { return static_cast<std::uint8_t>(std::lround(a > 0 ? std::fmin(1.0, v / sum.a) * 255 : 0)); };
      o[0] = channel(sum.r);
      o[1] = channel(sum.g);
      o[2] = channel(sum.b);
      o[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return out;
}

bool MakeFolder(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace

int WriteIcons(const std::string& dir) {
  const std::vector<Rgba> master = DrawMaster();
  if (!MakeFolder(dir) || !MakeFolder(dir + "/hicolor")) return 0;
  for (int size : kIconSizes) {
    std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
    if (!MakeFolder(folder) || !MakeFolder(folder + "/apps")) return 0;
    if (!WriteBytes(folder + "/apps/" + IconName + ".png", EncodePng(size, size, Reduce(master, size)))) return 0;
  }
  return 1;
}
