// The stage as one picture: the script is read by the game's own reader,
// the enemy pictures come from the packed files the game would load, and
// everything is drawn into an RGB canvas of our own and written as a PNG.
//
// Layout, top to bottom: a title with the stage's numbers; the timeline, the
// whole stage from the start of the lead-in at 0.5 pixels a frame, wrapped
// into rows (enemy events as their pictures in lanes, item boxes, the scroll
// speed as a line, END); a map of the playfield for each definition.
#include "script_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/bitmap_loader.h"
#include "game/enemies/enemy.h"
#include "game/stage/script_check.h"
#include "game/stage/stage.h"
#include "game/stage/stage_script.h"
#include "platform/bitmap.h"
#include "platform/drawing.h"
#include "platform/files.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The picture's colours.
constexpr Rgb Paper{20, 22, 28};
constexpr Rgb Panel{30, 34, 43};
constexpr Rgb Grid{52, 58, 70};
constexpr Rgb Ink{216, 222, 233};
constexpr Rgb Faint{120, 128, 142};
constexpr Rgb EnemyColour{136, 192, 208};
constexpr Rgb ItemColour{235, 203, 139};
constexpr Rgb ScrollColour{163, 190, 140};
constexpr Rgb EndColour{221, 97, 106};
constexpr Rgb LeadInColour{40, 44, 58};
constexpr Rgb PathColour{255, 214, 102};
constexpr Rgb ChaseColour{240, 140, 200};
constexpr Rgb Dead{92, 99, 112};

// Sizes, in pixels of the picture.
constexpr int Width = 1320;
constexpr int Margin = 20;
// A full row is 2400 * 0.5 = 1200 pixels, from x = Margin + 40 = 60 to 1260, inside the panel that
// ends at 1300. A larger value here or for PixelsPerFrame needs a larger Width too.
constexpr int FramesPerRow = 2400;       // the timeline's scale: 0.5 pixels a frame
constexpr double PixelsPerFrame = 0.5;
constexpr int LaneHeight = 34;           // an enemy icon and its definition number
constexpr int IconSide = 22;
constexpr int MaxLanes = 8;
constexpr long long MaxRows = 20;        // 48000 frames, 20 minutes
constexpr int ItemLane = 18;
constexpr int ScrollBand = 56;
// Speeds are clamped to -4..16 before they are drawn, so the line runs from 12 pixels below the
// band's zero to 48 above it. Zero lies 24 pixels above the row's end and the panel stops 10 above
// it, so the two-pixel line for -4 just fits.
constexpr int ScrollStep = 3;          // pixels of the band for one pixel a frame of speed
constexpr double MapScale = 0.36;        // playfield pixels to picture pixels
constexpr int MapBorder = 40;            // playfield pixels shown around the playfield
// A cell is (1320 - 40) / 6 = 213 pixels wide and a map is 580 * 0.36 = 208, which leaves a gap of
// 5. Changing MapScale, MapBorder or this count must keep the map narrower than its cell.
constexpr int MapsPerRow = 6;
constexpr int MaxMaps = 240;             // beyond this the rest are named, not drawn

const char* const itemWords[6] = {"energy", "bomb", "points", "missile", "normal shot", "guided shot"};
// Indexed by an item event's param. DrawTimeline tests for 0 to 5 before it reads this and shows a
// question mark for other values; the key under the timeline spells out the same letters.
const char itemLetters[6] = {'E', 'B', 'P', 'M', 'N', 'G'};

// What the fire pattern does and how often, as the game fires it.
std::string PatternText(int pattern) {
  const FirePatternFacts facts = FirePatternFactsOf(pattern);
  std::string text = "fire " + std::to_string(pattern) + ": " + facts.volley;
  // An interval of 0 or less means there is no regular fire, so the phrase is left out; DrawMap
  // uses the same test to choose the text's colour.
  if (facts.every > 0) text += ", every " + std::to_string(facts.every);
  if (facts.whenLinedUp) text += " + when lined up";
  return text;
}

// A picture of the stage with its colours.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> rgb;  // empty for a picture that could not be loaded
  // One flag for each pixel, at the same index y * width + x as in rgb. Icon leaves the canvas
  // untouched where it is false.
  std::vector<bool> solid;
  bool Loaded() const { return width > 0 && height > 0; }
};

// Turns either kind of bitmap, with a colour table or with direct colours, into one form. The
// pixels are copied, so the bitmap need not outlive the call. Null or an empty size gives a
// Picture whose Loaded() is false, which the drawing code accepts.
Picture FromBitmap(const platform::Bitmap* bitmap) {
  Picture picture;
  if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return picture;
  picture.width = bitmap->width;
  picture.height = bitmap->height;
  size_t n = static_cast<size_t>(picture.width) * picture.height;
  picture.rgb.resize(n);
  picture.solid.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // A bitmap with indices takes its colours from the table; one without them is read as three
    // bytes a pixel, with no padding between rows.
    if (!bitmap->indices.empty()) {
      int k = bitmap->indices[i];
      // An index beyond the table gets an empty entry instead of reading past the end; the pixel
      // still counts as solid unless its index is 0.
      platform::PaletteEntry c = k < static_cast<int>(bitmap->colourTable.size()) ? bitmap->colourTable[k]
                                                                                  : platform::PaletteEntry{};
      picture.rgb[i] = Rgb{c.red, c.green, c.blue};
      picture.solid[i] = k != 0;  // index 0 is the colour key
    } else {
      const std::uint8_t* c = &bitmap->rgb[i * 3];
      picture.rgb[i] = Rgb{c[0], c[1], c[2]};
      // Without indices there is no key index, so pure black plays that part and becomes
      // transparent.
      picture.solid[i] = c[0] != 0 || c[1] != 0 || c[2] != 0;
    }
  }
  return picture;
}

// The RGB picture being built, with four fonts and a clip rectangle. The shapes, icons and text
// below all end in Dot, which drops what lies outside, so callers may pass coordinates beyond the
// edge. There is no depth: what is drawn later covers what was drawn earlier.
class Canvas {
 public:
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Paper) {
    normal = platform::CreateFont("DejaVu Sans", 13, 0, 400, false);
    bold = platform::CreateFont("DejaVu Sans Bold", 15, 0, 700, false);
    small = platform::CreateFont("DejaVu Sans", 10, 0, 400, false);
    big = platform::CreateFont("DejaVu Sans Bold", 24, 0, 700, false);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Dot(int x, int y, Rgb c) {
    // Both tests are needed: the clip rectangle starts out far larger than the canvas, and a
    // caller may set one that reaches past the edge.
    if (x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom && x >= 0 && y >= 0 && x < width &&
        y < height) {
      pixels[static_cast<size_t>(y) * width + x] = c;
    }
  }
  void Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    Rgb& p = pixels[static_cast<size_t>(y) * width + x];
    p = Rgb{static_cast<std::uint8_t>(p.r + (c.r - p.r) * a), static_cast<std::uint8_t>(p.g + (c.g - p.g) * a),
            static_cast<std::uint8_t>(p.b + (c.b - p.b) * a)};
  }
  // A width or height of 0 or less draws nothing. The timeline relies on this, as a stretch of a
  // single frame comes to 0 pixels.
  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Dot(i, j, c);
  }
  void Frame(int x, int y, int w, int h, Rgb c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
  }
  // A line of the given thickness; dashed when dash > 0 (pixels on, then off).
  void Line(double x0, double y0, double x1, double y1, Rgb c, int thickness = 1, int dash = 0) {
    double dx = x1 - x0, dy = y1 - y0;
    // One step more than the longer side keeps neighbouring samples less than a pixel apart, so
    // the line has no gaps. It also makes steps at least 1, so the division for t below holds even
    // when both ends are the same point.
    int steps = static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))) + 1;
    // Bounds the work for endpoints far off the canvas; such a line is sampled more coarsely.
    if (steps > 20000) steps = 20000;
    for (int s = 0; s <= steps; ++s) {
      // With dash = 5, steps 0 to 4 are drawn, 5 to 9 skipped, 10 to 14 drawn. The count starts
      // again with each call.
      if (dash > 0 && (s / dash) % 2 == 1) continue;
      double t = static_cast<double>(s) / steps;
      int x = static_cast<int>(std::lround(x0 + dx * t)), y = static_cast<int>(std::lround(y0 + dy * t));
      // A thickness of 2 covers the offsets -1 and 0, so the extra pixel lies to the left and
      // above.
      for (int j = 0; j < thickness; ++j)
        for (int i = 0; i < thickness; ++i) Dot(x + i - thickness / 2, y + j - thickness / 2, c);
    }
  }
  void Disc(double cx, double cy, double r, Rgb c) {
    for (int j = static_cast<int>(cy - r) - 1; j <= cy + r + 1; ++j)
      for (int i = static_cast<int>(cx - r) - 1; i <= cx + r + 1; ++i)
        if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= r * r) Dot(i, j, c);
  }
  // The ring is the band within 0.8 pixels of the radius on either side. The loops reach a little
  // further than r, since the casts to int cut the fractions off.
  void Ring(double cx, double cy, double r, Rgb c) {
    for (int j = static_cast<int>(cy - r) - 2; j <= cy + r + 2; ++j)
      for (int i = static_cast<int>(cx - r) - 2; i <= cx + r + 2; ++i) {
        double d = std::sqrt((i - cx) * (i - cx) + (j - cy) * (j - cy));
        if (d >= r - 0.8 && d <= r + 0.8) Dot(i, j, c);
      }
  }
  // Draws only the head, with its tip at (x1, y1); the first point just gives the direction, and
  // the shaft is a separate Line. For an arrow pointing right, the two strokes run from the tip to
  // 6 pixels back and 3.6 pixels below and above it.
  void Arrow(double x0, double y0, double x1, double y1, Rgb c) {
    double dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    // Too short to have a direction; this also avoids dividing by zero for a path that goes
    // nowhere.
    if (length < 1) return;
    dx /= length;
    dy /= length;
    const double size = 6;
    Line(x1, y1, x1 - size * (dx + dy * 0.6), y1 - size * (dy - dx * 0.6), c, 2);
    Line(x1, y1, x1 - size * (dx - dy * 0.6), y1 - size * (dy + dx * 0.6), c, 2);
  }
  // Draws the picture scaled to fit into side x side (never larger than
  // maxScale), centred on (cx, cy); dimmed pictures are drawn greyed.
  void Icon(const Picture& picture, double cx, double cy, double scale, bool dimmed = false) {
    // A picture that could not be loaded still marks its place, as a 10 x 10 frame whatever the
    // scale.
    if (!picture.Loaded()) {
      Frame(static_cast<int>(cx - 5), static_cast<int>(cy - 5), 10, 10, dimmed ? Dead : EnemyColour);
      return;
    }
    // At least one pixel each way, so a very small scale still leaves a mark. A 44 x 30 picture at
    // scale 0.5 becomes 22 x 15.
    int w = std::max(1, static_cast<int>(picture.width * scale));
    int h = std::max(1, static_cast<int>(picture.height * scale));
    int left = static_cast<int>(cx - w / 2.0), top = static_cast<int>(cy - h / 2.0);
    for (int j = 0; j < h; ++j) {
      // Each drawn pixel takes the one source pixel it falls on, with no smoothing; the min keeps
      // rounding in the division from reaching past the last row.
      int sy = std::min(picture.height - 1, static_cast<int>(j / scale));
      for (int i = 0; i < w; ++i) {
        int sx = std::min(picture.width - 1, static_cast<int>(i / scale));
        size_t k = static_cast<size_t>(sy) * picture.width + sx;
        if (!picture.solid[k]) continue;
        Rgb c = picture.rgb[k];
        if (dimmed) {
          // Half the average brightness plus 30, so the result lies between 30 for black and 157
          // for white and cannot overflow the byte.
          std::uint8_t grey = static_cast<std::uint8_t>((c.r + c.g + c.b) / 6 + 30);
          c = Rgb{grey, grey, grey};
        }
        Dot(left + i, top + j, c);
      }
    }
  }
  // The scale that brings the longer side down to the given side: 44 x 30 into 22 gives 0.5.
  // Smaller pictures keep their size. An unloaded one gets 1, which avoids dividing by its zero
  // size.
  double FitScale(const Picture& picture, int side) const {
    if (!picture.Loaded()) return 1;
    return std::min(1.0, static_cast<double>(side) / std::max(picture.width, picture.height));
  }
  // Writes text with its top-left corner at (x, y); answers its width.
  int Text(int x, int y, const std::string& text, Rgb c, platform::Font* font = nullptr) {
    if (text.empty()) return 0;
    platform::Font* face = font != nullptr ? font : normal;
    platform::Surface mask;
    // The text is first drawn into a mask of its own, with 20 pixels of width for each byte and a
    // height of 40. Text that needed more than that would be cut off, so a larger font than the
    // present ones needs these numbers checked.
    mask.width = static_cast<int>(text.size()) * 20 + 20;
    mask.height = 40;
    mask.pitch = mask.width;
    mask.pixels.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    platform::DrawContext* context = nullptr;
    if (platform::GetDrawContext(&mask, &context) != platform::ResultOk) return 0;
    platform::SelectFont(context, face);
    platform::SetTextColour(context, platform::Rgb(255, 255, 255));
    // Only the letters must leave non-zero bytes in the mask, because the loop below copies each
    // such byte as a pixel of the wanted colour.
    platform::SetTransparentBackground(context, true);
    platform::DrawText(context, 0, 0, text.c_str(), static_cast<int>(text.size()));
    platform::ReleaseDrawContext(&mask, context);
    int right = 0;
    for (int j = 0; j < mask.height; ++j)
      for (int i = 0; i < mask.width; ++i)
        if (mask.pixels[static_cast<size_t>(j) * mask.pitch + i] != 0) {
          Dot(x + i, y + j, c);
          // The width is the last column with ink plus one, so trailing spaces do not count and
          // callers add their own gaps. It is measured from the mask, so clipping on the canvas
          // does not change it.
          right = std::max(right, i + 1);
        }
    return right;
  }
  // Left and top are inside the rectangle, right and bottom just outside it. The setting stays
  // until the next Clip or NoClip.
  void Clip(int left, int top, int right, int bottom) {
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
  }
  void NoClip() { Clip(0, 0, width, height); }

  int width, height;
  std::vector<Rgb> pixels;
  platform::Font* normal = nullptr;
  platform::Font* bold = nullptr;
  platform::Font* small = nullptr;
  platform::Font* big = nullptr;

 private:
  int clipLeft = 0, clipTop = 0, clipRight = 1 << 30, clipBottom = 1 << 30;
};

// Which events the timetable reaches, as the stage's event step walks it:
// in file order, each on its own frame; the walk stops at an event whose
// frame has passed, and after END's own frame.
std::vector<bool> EventsThatFire(const Stage& stage) {
  std::vector<bool> fires(stage.eventCount, false);
  long long clock = -LeadInFrames;
  bool ended = false;
  long long endFrame = 0;
  for (int i = 0; i < stage.eventCount; ++i) {
    const ScriptEvent& event = stage.events[i];
    // Stops the walk instead of skipping one event: with frames 100, 50, 200 the first fires, 50
    // ends the walk, and 200 does not fire although its frame is still to come. An event before
    // the lead-in ends the walk in the same way.
    if (event.frame < clock) break;
    // Events listed after END still fire if they share its frame: with END at 900, another event
    // at 900 fires and one at 901 ends the walk.
    if (ended && event.frame != endFrame) break;
    clock = event.frame;
    fires[i] = true;
    if (event.type == EventEnd && !ended) {
      ended = true;
      endFrame = event.frame;
    }
  }
  return fires;
}

// What the drawing functions share. It refers to the stage and the check instead of holding them,
// so both must outlive it. PlotScript fills the rest in a fixed order, because the sizes depend on
// each other, and the drawing functions expect it complete.
struct Plot {
  const Stage& stage;
  const ScriptCheck& check;
  std::vector<Picture> enemyPictures;
  Picture background;
  std::vector<bool> fires;
  long long firstFrame = -LeadInFrames;
  long long lastFrame = 0;
  int timelineRows = 1;
  int lanes = 1;  // enemy lanes a timeline row needs
  int rowHeight = 0;
  int timelineTop = 0;
  int mapsTop = 0;
  int mapWidth = 0, mapHeight = 0, mapCellHeight = 0;

  // Two steps: the definition number counts from 1, and that definition's image then indexes
  // enemyPictures from 0. A number or image out of range gives the empty picture, which is static
  // so that the returned reference stays valid.
  const Picture& PictureOf(int definition) const {
    static const Picture none;
    if (definition < 1 || definition > stage.enemyDefCount) return none;
    int k = stage.enemyDefs[definition - 1].image;
    return (k >= 0 && k < static_cast<int>(enemyPictures.size())) ? enemyPictures[k] : none;
  }
};

void DrawTitle(Canvas& canvas, Plot& plot) {
  const Stage& stage = plot.stage;
  int x = Margin;
  x += canvas.Text(x, 14, stage.name.empty() ? std::string("(no name)") : stage.name, Ink, canvas.big);
  canvas.Text(x + 14, 22, "stage " + std::to_string(stage.number), Faint, canvas.bold);
  std::string facts;
  // The line starts with the fourth entry of the summary; the first three are left out.
  for (size_t i = 3; i < plot.check.summary.size(); ++i) {
    if (!facts.empty()) facts += "   ";
    facts += plot.check.summary[i];
  }
  facts += "   " + std::to_string(stage.enemyDefCount) + " definitions";
  canvas.Text(Margin, 48, facts, Faint);
  if (!plot.check.warnings.empty()) {
    std::string warn = std::to_string(plot.check.warnings.size()) +
                       (plot.check.warnings.size() == 1 ? " warning" : " warnings") + ": see nadir-script check";
    canvas.Text(Width - Margin - 330, 22, warn, EndColour, canvas.bold);
  }
}

// The x of a frame in its timeline row, and the row.
int RowOf(const Plot& plot, long long frame) {
  // The frame must not lie before firstFrame: the division rounds towards zero, so a frame
  // slightly too early would land in row 0 with an x left of the axis. Callers filter or clamp
  // first.
  return static_cast<int>((frame - plot.firstFrame) / FramesPerRow);
}
int XOf(const Plot& plot, long long frame) {
  // The frame 2500 after firstFrame is 100 into row 1, so its x is 20 + 40 + 50 = 110. A row's end
  // gives the left edge of the next row, so widths are worked out from the number of frames, not
  // from the XOf of the end.
  long long inRow = (frame - plot.firstFrame) % FramesPerRow;
  return Margin + 40 + static_cast<int>(inRow * PixelsPerFrame);
}

// The enemy lanes the busiest stretch of the timeline needs, as DrawTimeline
// fills them: an icon goes to the first lane that is free at its frame.
int LanesNeeded(const Plot& plot) {
  // For each row and lane, the x up to which it is taken; -1000 means free from the start. The
  // filling must stay the same as in DrawTimeline, or the row height would not match the icons
  // drawn.
  std::vector<std::vector<int>> laneEnds(plot.timelineRows, std::vector<int>(MaxLanes, -1000));
  int needed = 1;
  for (int i = 0; i < plot.stage.eventCount; ++i) {
    const ScriptEvent& e = plot.stage.events[i];
    // Events that never fire are counted too, since DrawTimeline shows them crossed out.
    if ((e.type != EventEnemy && e.type != EventBoss) || e.frame < plot.firstFrame || e.frame > plot.lastFrame) continue;
    int row = RowOf(plot, e.frame), x = XOf(plot, e.frame);
    int lane = 0;
    while (lane < MaxLanes - 1 && laneEnds[row][lane] > x - IconSide / 2) ++lane;
    // An icon takes 11 pixels each side and a gap of 2. For icons at x = 100, 110 and 124, the
    // first ends lane 0 at 113; the second starts at 99 and goes to lane 1; the third starts at
    // 113 and fits lane 0 again. When the other lanes are taken, the last one is used even if
    // icons overlap there.
    laneEnds[row][lane] = x + IconSide / 2 + 2;
    needed = std::max(needed, lane + 1);
  }
  return needed;
}

// Paints from back to front: panels and axes, the speed line, the events, then the key. The rows,
// lanes and heights in the plot must be set before this is called.
void DrawTimeline(Canvas& canvas, Plot& plot) {
  const Stage& stage = plot.stage;
  canvas.Text(Margin, plot.timelineTop - 24, "Timeline", Ink, canvas.bold);
  canvas.Text(Margin + 90, plot.timelineTop - 22,
              "frames from the start of the lead-in, 40 a second; the shaded part is the lead-in before frame 0",
              Faint);
  // Rows with their axes.
  for (int row = 0; row < plot.timelineRows; ++row) {
    int top = plot.timelineTop + row * plot.rowHeight;
    long long from = plot.firstFrame + static_cast<long long>(row) * FramesPerRow;
    long long to = std::min(from + FramesPerRow, plot.lastFrame + 1);
    // The right edge comes from the length, because XOf of a full row's end would wrap round to
    // the left edge.
    int left = XOf(plot, from), right = left + static_cast<int>((to - from) * PixelsPerFrame);
    canvas.Fill(Margin, top, Width - 2 * Margin, plot.rowHeight - 10, Panel);
    if (from < 0) {
      // If the lead-in ends inside this row, XOf of frame 0 is its edge. If it fills the row, the
      // row's end wraps to the left edge in XOf, so the full length is added back.
      int leadEnd = XOf(plot, std::min<long long>(0, to)) + (to <= 0 ? static_cast<int>((to - from) * PixelsPerFrame) : 0);
      canvas.Fill(left, top, leadEnd - left, plot.rowHeight - 10, LeadInColour);
      canvas.Text(left + 4, top + 2, "lead-in", Faint, canvas.small);
    }
    canvas.Fill(left, top + 20, right - left, 1, Grid);
    for (long long f = (from + 199) / 200 * 200; f < to; f += 200) {
      if (f < from) continue;
      int x = XOf(plot, f);
      bool major = f % 400 == 0;
      canvas.Fill(x, top + (major ? 12 : 16), 1, major ? 8 : 4, Faint);
      canvas.Fill(x, top + 21, 1, plot.rowHeight - 31, Grid);
      if (major) {
        // The label's frame number counts from frame 0 but its time counts from the start of the
        // lead-in, so the lead-in is added before the conversion: 75 seconds shows as 1:15.
        long long seconds = (f + LeadInFrames) / StageFramesPerSecond;
        char label[64];
        std::snprintf(label, sizeof label, "%lld  (%lld:%02lld)", f, seconds / 60, seconds % 60);
        canvas.Text(x + 3, top + 2, label, Faint, canvas.small);
      }
    }
  }
  // The scroll speed, a step line in a band at the bottom of each row.
  auto bandZero = [&](int row) { return plot.timelineTop + row * plot.rowHeight + plot.rowHeight - 24; };
  // The line starts at speed 1 and keeps it until the first scroll event that fires; since is the
  // frame from which the present speed holds.
  int speed = 1;
  long long since = plot.firstFrame;
  // Draws one speed over the frames from up to, but not including, to, cut into a piece for each
  // row it touches. From 2000 to 3000 frames after firstFrame this gives 200 pixels at the end of
  // row 0 and 300 at the start of row 1.
  auto drawSpeed = [&](long long from, long long to, int value) {
    from = std::max(from, plot.firstFrame);
    to = std::min(to, plot.lastFrame + 1);
    for (long long f = from; f < to;) {
      int row = RowOf(plot, f);
      // This is later than f on each pass, being either the start of the next row or the end of
      // the stretch, so the loop moves forward and ends.
      long long rowEnd = std::min(to, plot.firstFrame + static_cast<long long>(row + 1) * FramesPerRow);
      int y = bandZero(row) - std::clamp(value, -4, 16) * ScrollStep;
      canvas.Fill(XOf(plot, f), y, static_cast<int>((rowEnd - f) * PixelsPerFrame), 2, ScrollColour);
      f = rowEnd;
    }
  };
  for (int i = 0; i < stage.eventCount; ++i) {
    const ScriptEvent& e = stage.events[i];
    if (e.type != EventScroll || !plot.fires[i]) continue;
    // Events that fire are in rising order of frame, so no later one can be visible either.
    if (e.frame > plot.lastFrame) break;  // beyond what the timeline shows
    // The stretch that ends here is drawn with the old speed, so this must come before speed and
    // since are changed below.
    drawSpeed(since, e.frame, speed);
    int row = RowOf(plot, e.frame), x = XOf(plot, e.frame);
    int y0 = bandZero(row) - std::clamp(speed, -4, 16) * ScrollStep, y1 = bandZero(row) - std::clamp(e.param, -4, 16) * ScrollStep;
    // The upright joining the old and new level; the extra 2 covers the thickness of the
    // horizontal line. The label gives the speed as written even when the level is clamped.
    canvas.Fill(x, std::min(y0, y1), 2, std::abs(y1 - y0) + 2, ScrollColour);
    canvas.Text(x + 4, std::min(y0, y1) - 12, "scroll " + std::to_string(e.param), ScrollColour, canvas.small);
    speed = e.param;
    since = e.frame;
  }
  // The last speed has no event to end it, so it is drawn here; with no scroll events this is the
  // whole line.
  drawSpeed(since, plot.lastFrame + 1, speed);
  // Events: enemies in lanes, items on their own lane, END across the row.
  std::vector<std::vector<int>> laneEnds(plot.timelineRows, std::vector<int>(MaxLanes, -1000));
  for (int i = 0; i < stage.eventCount; ++i) {
    const ScriptEvent& e = stage.events[i];
    if (e.frame < plot.firstFrame || e.frame > plot.lastFrame) continue;
    int row = RowOf(plot, e.frame), x = XOf(plot, e.frame);
    int top = plot.timelineTop + row * plot.rowHeight;
    bool fires = plot.fires[i];
    if (!fires) canvas.Fill(x, top + 14, 1, 12, Dead);
    if (e.type == EventEnemy || e.type == EventBoss) {
      canvas.Fill(x, top + 21, 1, 5, fires ? EnemyColour : Dead);
      int lane = 0;
      while (lane < plot.lanes - 1 && laneEnds[row][lane] > x - IconSide / 2) ++lane;
      // plot.lanes comes from the same filling, so limiting the search to it gives the same lanes
      // as LanesNeeded found.
      laneEnds[row][lane] = x + IconSide / 2 + 2;
      int cy = top + 28 + lane * LaneHeight + IconSide / 2;
      const Picture& picture = plot.PictureOf(e.param);
      canvas.Icon(picture, x, cy, canvas.FitScale(picture, IconSide), !fires);
      std::string number = std::to_string(e.param);
      // Centres the number under the icon by taking about 6 pixels a digit: a two-digit number
      // starts 6 pixels left of x.
      canvas.Text(x - 3 * static_cast<int>(number.size()), cy + IconSide / 2, number, fires ? Faint : Dead,
                  canvas.small);
      if (!fires) canvas.Line(x - 8, cy - 8, x + 8, cy + 8, EndColour, 2);
    } else if (e.type == EventItem) {
      // Item boxes lie below the last enemy lane and are not spread over lanes, so boxes close
      // together in time cover each other.
      int y = top + 28 + plot.lanes * LaneHeight;
      Rgb c = fires ? ItemColour : Dead;
      canvas.Fill(x - 6, y, 13, 13, c);
      std::string letter(1, e.param >= 0 && e.param <= 5 ? itemLetters[e.param] : '?');
      canvas.Text(x - 3, y, letter, Paper, canvas.small);
    } else if (e.type == EventEnd) {
      canvas.Fill(x, top, 3, plot.rowHeight - 10, fires ? EndColour : Dead);
      canvas.Text(x + 6, top + 24, "END " + std::to_string(e.frame), fires ? EndColour : Dead, canvas.bold);
    }
  }
  // The key.
  int y = plot.timelineTop + plot.timelineRows * plot.rowHeight;
  int x = Margin;
  // Each part of the key starts where the one before it ended, from the width that Text returns,
  // so the wording can change without new positions.
  x += canvas.Text(x, y, "enemy: its picture and definition number", EnemyColour, canvas.small) + 24;
  canvas.Fill(x, y, 11, 11, ItemColour);
  x += 16 + canvas.Text(x + 16, y, "item box: E energy, B bomb, P points, M missile, N normal shot, G guided shot",
                        ItemColour, canvas.small) + 24;
  canvas.Fill(x, y + 5, 16, 2, ScrollColour);
  x += 22 + canvas.Text(x + 22, y, "scroll speed", ScrollColour, canvas.small) + 24;
  canvas.Line(x, y, x + 10, y + 10, EndColour, 2);
  canvas.Text(x + 16, y, "never fires (listed out of order, or after END)", Dead, canvas.small);
}

// Where a NORMAL enemy leaves the playfield: its top-left corner flies from
// the start along the direction towards the target until it is off screen.
void NormalPath(const EnemyDef& def, const Picture& picture, double* x0, double* y0, double* x1, double* y1) {
  int h = picture.Loaded() ? picture.height : 0;
  int w = picture.Loaded() ? picture.width : 0;
  // A start at y = 0 or above is moved to just over the top edge, so the enemy enters from
  // outside: a picture 30 high starts at y = -30.
  double sx = def.points[0], sy = def.points[1] <= 0 ? -h : def.points[1];
  double dx = static_cast<double>(def.points[2]) - def.points[0];
  // The direction uses the start as written, not the moved one. For a start of (250, 0), a target
  // of (250, 240) and a height of 30, it is straight down; the corner goes from -30 to 481, and
  // the path of the centre from -15 to 496.
  double dy = static_cast<double>(def.points[3]) - def.points[1];
  double length = std::sqrt(dx * dx + dy * dy);
  *x0 = sx + w / 2.0;
  *y0 = sy + h / 2.0;
  *x1 = *x0;
  *y1 = *y0;
  // The start is the target, so there is no direction; both ends stay at the start.
  if (length == 0) return;
  dx /= length;
  dy /= length;
  double x = sx, y = sy;
  // One playfield pixel a step; the limit ends the walk for a start so far away that it would take
  // too long to leave.
  for (int step = 0; step < 4000; ++step) {
    x += dx;
    y += dy;
    // The comparisons are strict so that a start just above the top passes: there y + h is 0, and
    // the walk goes on if the enemy moves down or sideways.
    if (x + w < 0 || x > 500 || y + h < 0 || y > 480) break;
  }
  *x1 = x + w / 2.0;
  *y1 = y + h / 2.0;
}

// Draws one cell with its top left corner at (left, top): heading, map, three lines of facts. The
// definition must be from 1 to enemyDefCount, as it is used as an index without a test. A movement
// whose points or speeds are too few for its kind falls through to the last branch.
void DrawMap(Canvas& canvas, Plot& plot, int definition, int left, int top) {
  const EnemyDef& def = plot.stage.enemyDefs[definition - 1];
  const Picture& picture = plot.PictureOf(definition);
  // From playfield to picture: x = 0 lies 40 * 0.36 = 14.4 pixels from the cell's left edge and x
  // = 500 at 194.4. The vertical one also leaves 22 pixels for the heading.
  auto mx = [&](double x) { return left + (x + MapBorder) * MapScale; };
  auto my = [&](double y) { return top + 22 + (y + MapBorder) * MapScale; };
  int uses = 0, firstUse = 0;
  for (int i = 0; i < plot.stage.eventCount; ++i) {
    const ScriptEvent& e = plot.stage.events[i];
    if ((e.type == EventEnemy || e.type == EventBoss) && e.param == definition && plot.fires[i]) {
      if (uses == 0) firstUse = e.frame;
      ++uses;
    }
  }
  // The heading: number, movement, picture.
  static const char* const movements[3] = {"NORMAL", "TRACE", "GUIDED"};
  std::string kind = def.kind >= MovementNormal && def.kind <= MovementGuided ? movements[def.kind - MovementNormal]
                                                                                : "no movement";
  int x = left + canvas.Text(left, top, "#" + std::to_string(definition), Ink, canvas.bold) + 6;
  canvas.Text(x, top + 2, kind, def.kind == MovementGuided ? ChaseColour : PathColour);
  // The playfield, its background dimmed, and the border around it.
  int fieldLeft = static_cast<int>(mx(0)), fieldTop = static_cast<int>(my(0));
  int fieldW = static_cast<int>(500 * MapScale), fieldH = static_cast<int>(480 * MapScale);
  canvas.Fill(left, top + 22, plot.mapWidth, plot.mapHeight, Panel);
  if (plot.background.Loaded()) {
    for (int j = 0; j < fieldH; ++j)
      for (int i = 0; i < fieldW; ++i) {
        // The background is placed at its own size in playfield pixels, not stretched; where it is
        // smaller than the playfield, its last column and row are repeated.
        int sx = std::min(plot.background.width - 1, static_cast<int>(i / MapScale));
        int sy = std::min(plot.background.height - 1, static_cast<int>(j / MapScale));
        Rgb c = plot.background.rgb[static_cast<size_t>(sy) * plot.background.width + sx];
        // A quarter of the brightness plus a small offset, at most 71 for red and green and 77 for
        // blue, so that the paths stand out against it.
        canvas.Dot(fieldLeft + i, fieldTop + j, Rgb{static_cast<std::uint8_t>(c.r / 4 + 8), static_cast<std::uint8_t>(c.g / 4 + 8),
                                                    static_cast<std::uint8_t>(c.b / 4 + 14)});
      }
  } else {
    canvas.Fill(fieldLeft, fieldTop, fieldW, fieldH, Paper);
  }
  canvas.Frame(fieldLeft - 1, fieldTop - 1, fieldW + 2, fieldH + 2, Grid);
  // Paths may run far beyond the playfield; the clip keeps them out of the neighbouring cells
  // until NoClip below.
  canvas.Clip(left, top + 22, left + plot.mapWidth, top + 22 + plot.mapHeight);
  // The picture at the size it has on the playfield, but never so small
  // that it cannot be told apart.
  const double iconScale = picture.Loaded() ? std::min(1.0, std::max(MapScale, 20.0 / std::max(picture.width, picture.height))) : 1;
  int w = picture.Loaded() ? picture.width : 0, h = picture.Loaded() ? picture.height : 0;
  // The path needs two points, so four values, and a speed; this test keeps the reads here and in
  // NormalPath inside the arrays.
  if (def.kind == MovementNormal && def.pointValues >= 4 && def.speedCount >= 1) {
    double x0, y0, x1, y1;
    NormalPath(def, picture, &x0, &y0, &x1, &y1);
    canvas.Line(mx(x0), my(y0), mx(x1), my(y1), PathColour, 2);
    canvas.Arrow(mx(x0), my(y0), mx((x0 + x1) / 2), my((y0 + y1) / 2), PathColour);
    canvas.Ring(mx(x0), my(y0), 13, Ink);
    canvas.Icon(picture, mx(x0), my(y0), iconScale);
    int speed = static_cast<int>(def.speeds[0]);
    canvas.Text(static_cast<int>(mx((x0 + x1) / 2)) + 8, static_cast<int>(my((y0 + y1) / 2)),
                speed == 0 ? std::string("stays at its start (speed 0)") : "speed " + std::to_string(speed),
                speed == 0 ? EndColour : PathColour, canvas.small);
  } else if (def.kind == MovementTrace && def.pointCount >= 2 && def.pointValues >= 2 * def.pointCount) {
    int n = def.pointCount;
    auto px = [&](int k) { return def.points[2 * k] + w / 2.0; };
    auto py = [&](int k) {
      double y = def.points[2 * k + 1];
      // Only the first point is moved above the top edge; later points at y = 0 stay where they
      // are written.
      if (k == 0 && y <= 0) y = -h;
      return y + h / 2.0;
    };
    for (int k = 0; k + 1 < n; ++k) {
      canvas.Line(mx(px(k)), my(py(k)), mx(px(k + 1)), my(py(k + 1)), PathColour, 2);
      canvas.Arrow(mx(px(k)), my(py(k)), mx((px(k) + px(k + 1)) / 2), my((py(k) + py(k + 1)) / 2), PathColour);
    }
    // Each leg's speed at its middle; a leg of speed 0 is never flown: the
    // enemy stays at the point it has reached.
    // A patrol flies the same legs again: each place is labelled once.
    std::vector<std::pair<double, double>> labelled;
    // Answers and records in one call: a place with no label within 8 pixels in both directions is
    // noted as taken at once, so it should be called just before a label is drawn.
    auto takenNear = [&](double x, double y) {
      for (const auto& at : labelled)
        if (std::fabs(at.first - x) < 8 && std::fabs(at.second - y) < 8) return true;
      labelled.emplace_back(x, y);
      return false;
    };
    // The first leg with speed 0, or -1. With speeds 3, 0, 2 the first leg is labelled 3, stopsAt
    // becomes 1, the note goes to the second point, and the 2 is not shown. The lines of later
    // legs are still drawn.
    int stopsAt = -1;
    for (int k = 0; k + 1 < n && k < def.speedCount; ++k) {
      int speed = static_cast<int>(def.speeds[k]);
      if (speed == 0 && stopsAt < 0) stopsAt = k;
      if (stopsAt >= 0) continue;
      double lx = mx((px(k) + px(k + 1)) / 2), ly = my((py(k) + py(k + 1)) / 2);
      if (takenNear(lx, ly)) continue;
      canvas.Text(static_cast<int>(lx) + 6, static_cast<int>(ly) - 4, std::to_string(speed), PathColour, canvas.small);
    }
    if (stopsAt >= 0) {
      canvas.Text(static_cast<int>(mx(px(stopsAt))) + 10, static_cast<int>(my(py(stopsAt))) + 6,
                  "stays here (speed 0)", EndColour, canvas.small);
    }
    canvas.Ring(mx(px(0)), my(py(0)), 13, Ink);
    canvas.Icon(picture, mx(px(0)), my(py(0)), iconScale);
    // Last first, so that where a path comes back the first visit's number
    // is the one on top.
    for (int k = n - 1; k >= 1; --k) {
      canvas.Disc(mx(px(k)), my(py(k)), 7, PathColour);
      std::string number = std::to_string(k + 1);
      canvas.Text(static_cast<int>(mx(px(k))) - 3 * static_cast<int>(number.size()), static_cast<int>(my(py(k))) - 6,
                  number, Paper, canvas.small);
    }
  } else if (def.kind == MovementGuided && def.pointValues >= 2 && def.speedCount >= 1) {
    double sx = def.points[0] + w / 2.0, sy = (def.points[1] <= 0 ? -h : def.points[1]) + h / 2.0;
    // Where the ship is taken to be for this sketch: the middle of the playfield, near the bottom.
    double tx = 250, ty = 420;
    // A curve that bends towards the ship: it steers at every step.
    double cx = mx(sx), cy = my(sy), ex = mx(tx), ey = my(ty);
    // The middle control point of a quadratic curve, 40 picture pixels to the side away from the
    // ship. With cx = 50 and ex = 100, bendX is 10, so halfway along x is 12.5 + 5 + 25 = 42.5:
    // the path first swings out, then turns in.
    double bendX = cx + (cx < ex ? -40 : 40), bendY = (cy + ey) / 2;
    double lastX = cx, lastY = cy;
    for (int s = 1; s <= 24; ++s) {
      double t = s / 24.0;
      double qx = (1 - t) * (1 - t) * cx + 2 * (1 - t) * t * bendX + t * t * ex;
      double qy = (1 - t) * (1 - t) * cy + 2 * (1 - t) * t * bendY + t * t * ey;
      canvas.Line(lastX, lastY, qx, qy, ChaseColour, 2, 5);
      lastX = qx;
      lastY = qy;
    }
    // The head points along the straight line from start to ship, not along the curve's end, and
    // stops 8 pixels short of the ship's centre to stay clear of the disc.
    canvas.Arrow(cx, cy, ex, ey - 8, ChaseColour);
    canvas.Disc(ex, ey, 6, Ink);
    canvas.Text(static_cast<int>(ex) - 58, static_cast<int>(ey) + 8, "chases a player", ChaseColour, canvas.small);
    canvas.Ring(cx, cy, 13, Ink);
    canvas.Icon(picture, cx, cy, iconScale);
    canvas.Text(static_cast<int>(cx) + 10, static_cast<int>(cy) + 4,
                "speed " + std::to_string(static_cast<int>(def.speeds[0])), ChaseColour, canvas.small);
  } else {
    canvas.Text(fieldLeft + 10, fieldTop + fieldH / 2, "creates nothing", EndColour, canvas.bold);
  }
  // The facts below lie outside the map's rectangle and would be cut away if the clip were still
  // set.
  canvas.NoClip();
  // The facts below the map.
  int y = top + 22 + plot.mapHeight + 3;
  canvas.Text(left, y, PatternText(def.firePattern), FirePatternFactsOf(def.firePattern).every > 0 ? Ink : Faint,
              canvas.small);
  std::string facts = std::to_string(def.hitPoints) + " hit points, " + (def.layer == LayerLand ? "LAND" : "AIR") +
                      (def.dropsCoin == 1 ? ", coin" : "");
  canvas.Text(left, y + 13, facts, Faint, canvas.small);
  std::string used = uses == 0 ? "used by no event that fires"
                               : (uses == 1 ? "once, at " : std::to_string(uses) + " times, first at ") +
                                     std::to_string(firstUse);
  canvas.Text(left, y + 26, used, uses == 0 ? EndColour : Faint, canvas.small);
}

}  // namespace

// Checks and reads the script, works out the layout, draws, then encodes and saves. Returns 0 on
// success and 1 on failure with a message on stderr. A missing picture is not a failure: its enemy
// is drawn as a frame, and the closing line counts the pictures loaded.
int PlotScript(const std::string& scriptPath, const std::string& pngPath, const std::string& dataFolder) {
  ScriptCheck check = CheckScript(scriptPath, dataFolder);
  if (!check.readable) {
    std::fprintf(stderr, "%s\n", check.error.c_str());
    return 1;
  }
  StageScript reader;
  Stage stage;
  if (reader.Read(scriptPath.c_str(), &stage) == 0) {
    std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), reader.error.Message().c_str());
    return 1;
  }
  Plot plot{stage, check, {}, {}, {}};
  // The pictures by their names as written, looked up as the checker does.
  auto load = [&](const StageScript::Note& note) {
    std::string found = ScriptPicturePath(scriptPath, dataFolder, note.keyword);
    // FromBitmap copies the pixels within this statement, while the object that owns the loaded
    // bitmap still exists; the pointer must not be kept beyond it.
    return FromBitmap(found.empty() ? nullptr : LoadPackedPicture(found.c_str()).get());
  };
  // A picture that fails to load is still added, as an empty one, so that the positions keep
  // matching the image numbers in the definitions.
  for (const StageScript::Note& note : reader.pictureNotes[0]) plot.enemyPictures.push_back(load(note));
  if (!reader.pictureNotes[3].empty()) plot.background = load(reader.pictureNotes[3][0]);
  plot.fires = EventsThatFire(stage);
  // The span: from the lead-in (or an earlier event) to the last event that
  // fires, or to END, with a little room after it.
  // Nothing fires before the lead-in starts; a very long stage is shown up
  // to MaxRows rows.
  for (int i = 0; i < stage.eventCount; ++i) {
    if (plot.fires[i]) plot.lastFrame = std::max<long long>(plot.lastFrame, stage.events[i].frame);
  }
  // 100 frames of room are 50 pixels. The cap is the last frame of row MaxRows - 1, so RowOf below
  // gives at most 19 and the timeline at most 20 rows.
  plot.lastFrame = std::min(plot.lastFrame + 100, plot.firstFrame + MaxRows * FramesPerRow - 1);
  plot.timelineRows = RowOf(plot, plot.lastFrame) + 1;
  // The order matters: LanesNeeded sizes its table by timelineRows and filters by lastFrame, and
  // the row height then follows from the lanes. One lane gives 28 + 34 + 18 + 56 + 10 = 146
  // pixels, eight give 384.
  plot.lanes = LanesNeeded(plot);
  plot.rowHeight = 28 + plot.lanes * LaneHeight + ItemLane + ScrollBand + 10;
  plot.timelineTop = 100;
  plot.mapWidth = static_cast<int>((500 + 2 * MapBorder) * MapScale);
  plot.mapHeight = static_cast<int>((480 + 2 * MapBorder) * MapScale);
  plot.mapCellHeight = 22 + plot.mapHeight + 50;
  plot.mapsTop = plot.timelineTop + plot.timelineRows * plot.rowHeight + 60;
  const int maps = std::min(stage.enemyDefCount, MaxMaps);
  // Rounds up to whole rows, with one more for the note when some definitions are not drawn: 7
  // definitions need 2 rows, and 300 need 40 for the 240 drawn plus 1.
  int mapRows = (maps + MapsPerRow - 1) / MapsPerRow + (maps < stage.enemyDefCount ? 1 : 0);
  int height = plot.mapsTop + 30 + mapRows * plot.mapCellHeight + Margin;

  // The height must be final here, since the canvas does not grow and anything drawn below its
  // edge is dropped.
  Canvas canvas(Width, height);
  DrawTitle(canvas, plot);
  DrawTimeline(canvas, plot);
  canvas.Text(Margin, plot.mapsTop, "Enemy definitions", Ink, canvas.bold);
  canvas.Text(Margin + 160, plot.mapsTop + 2,
              "the playfield (500 x 480) with a border around it; each path is the centre of the enemy's picture",
              Faint);
  int cellWidth = (Width - 2 * Margin) / MapsPerRow;
  for (int d = 1; d <= maps; ++d) {
    int column = (d - 1) % MapsPerRow, row = (d - 1) / MapsPerRow;
    DrawMap(canvas, plot, d, Margin + column * cellWidth, plot.mapsTop + 30 + row * plot.mapCellHeight);
  }
  if (maps < stage.enemyDefCount) {
    canvas.Text(Margin, plot.mapsTop + 30 + ((maps + MapsPerRow - 1) / MapsPerRow) * plot.mapCellHeight,
                "definitions " + std::to_string(maps + 1) + " to " + std::to_string(stage.enemyDefCount) +
                    " are not drawn",
                Faint, canvas.bold);
  }

  // The encoder is given plain bytes, three a pixel with no padding, which is why the row length
  // passed to it is width * 3.
  std::vector<std::uint8_t> rgb(canvas.pixels.size() * 3);
  for (size_t i = 0; i < canvas.pixels.size(); ++i) {
    rgb[3 * i] = canvas.pixels[i].r;
    rgb[3 * i + 1] = canvas.pixels[i].g;
    rgb[3 * i + 2] = canvas.pixels[i].b;
  }
  std::string failure;
  const std::vector<std::uint8_t> png =
      platform::EncodePng(canvas.width, canvas.height, canvas.width * 3, rgb.data(), nullptr, &failure);
  // An empty result means the encoding failed, and then nothing is saved; both steps report
  // through the same failure text.
  if (png.empty() || !platform::SaveNewFile(pngPath, png.data(), png.size(), &failure)) {
    std::fprintf(stderr, "%s: %s\n", pngPath.c_str(), failure.c_str());
    return 1;
  }
  int shown = 0;
  for (const Picture& picture : plot.enemyPictures) shown += picture.Loaded() ? 1 : 0;
  std::printf("wrote %s: %d x %d, with %d of the %d enemy pictures%s\n", pngPath.c_str(), canvas.width,
              canvas.height, shown, static_cast<int>(plot.enemyPictures.size()),
              plot.background.Loaded() ? " and the background" : ", no background");
  return 0;
}
