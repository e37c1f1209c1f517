// Sprites: creation, the blits on the platform's copies, the pixel
// builders and pixel drawing on a locked surface, and text.
#include "engine/graphics/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/files/asset_problems.h"
#include "engine/files/assets_ahead.h"
#include "engine/files/packed_file.h"
#include "engine/graphics/display.h"
#include "engine/graphics/error_report.h"

namespace {

using platform::Result;
using platform::ResultFail;
using platform::ResultOk;

// The result CreateEmpty reports when the display has no directDraw to ask for a surface.
constexpr Result ResultNotInitialized = static_cast<Result>(0x800401F0);

// Pixels are one byte, so a colour keeps its low eight bits: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(std::int32_t colour) { return static_cast<std::uint8_t>(colour & 255); }

// An inverted rectangle counts as empty too, because ClipToRect leaves one behind when the copy
// lies wholly outside the clip.
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The clip used when a sprite has no display and so no clip rectangle to follow.
Rect SurfaceBounds(const platform::Surface* surface) {
  return Rect{0, 0, surface->width, surface->height};
}

}  // namespace

// Example: a 20 by 20 rectangle at (-5, 3) against a clip of 0 to 10 both ways. The left cut gives
// left 5 and x 0. The 15 columns that remain still pass 10, so right becomes 5 + 10 - 0 = 15.
// Downwards, bottom becomes 0 + 10 - 3 = 7. The result is columns 5 to 15 and rows 0 to 7, drawn
// at (0, 3).
void ClipToRect(std::int32_t& x, std::int32_t& y, Rect& rect, const Rect& clip) {
  // Worked in 64 bits so that far-off points cannot overflow.
  std::int64_t px = x, py = y;
  std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  if (px < clip.left) {
    left += clip.left - px;
    px = clip.left;
  }
  // Has to follow the left cut: it measures the width that is left and the point that was moved.
  // With the old values a copy overlapping both sides would be cut in the wrong place.
  if (px + (right - left) > clip.right) right = left + clip.right - px;
  if (py < clip.top) {
    top += clip.top - py;
    py = clip.top;
  }
  if (py + (bottom - top) > clip.bottom) bottom = top + clip.bottom - py;
  x = static_cast<std::int32_t>(px);
  y = static_cast<std::int32_t>(py);
  rect = Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
              static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

// --- creation --------------------------------------------------------------

Sprite::Sprite() = default;

Sprite::Sprite(Display* display, std::int32_t width, std::int32_t height) {
  // The result is dropped, so after construction an empty surface is the sign of a failure.
  CreateEmpty(display, width, height);
}

Sprite::Sprite(Display* display, const char* fileName, std::int32_t packed) {
  CreateFromFile(display, fileName, packed);
}

Sprite::~Sprite() {
  // The context belongs to the surface, so it is given back while the surface still exists.
  if (dc != nullptr && surface) platform::ReleaseDrawContext(surface.get(), dc);
  dc = nullptr;
  surface.reset();
}

// The members are written after the surface has been made, so a failed call leaves the sprite as
// it was.
int Sprite::CreateEmpty(Display* display, std::int32_t width, std::int32_t height) {
  if (display == nullptr) return 0;
  platform::Surface* made = nullptr;
  const Result result =
      display->directDraw
          ? platform::CreateOffscreenSurface(display->directDraw.get(), width, height, &made)
          : ResultNotInitialized;
  if (result != ResultOk || made == nullptr) {
    // An answer of success without a surface is reported as ResultFail, so that the message does
    // not name a success code.
    ReportDirectDrawError(result != ResultOk ? result : ResultFail, display->window);
    return 0;
  }
  surface.reset(made);
  dc = nullptr;
  font = nullptr;
  fileName = nullptr;
  packed = 0;
  this->display = display;
  // No byte equals -1, so until SetColourKey is called the builders treat every pixel as opaque.
  colourKey = -1;
  this->width = width;
  this->height = height;
  // A null pixel pointer is what marks the sprite as not locked; pitch and pixels are filled in by
  // Lock.
  desc = SurfaceDesc{width, height, 0, nullptr};
  sourceRect = Rect{0, 0, width, height};
  return 1;
}

int Sprite::CreateFromFile(Display* display, const char* fileName, std::int32_t packed) {
  if (fileName == nullptr || display == nullptr) return 0;
  std::int32_t pictureWidth = 0;
  std::int32_t pictureHeight = 0;
  // Decoded while the window came up, or else read now.
  SurfacePtr loaded;
  // The picture decoded ahead is considered just for packed files and when there is a directDraw
  // to make the surface with. In the other cases, and when no surface comes of it, loaded stays
  // empty and the file is read below.
  if (const platform::Bitmap* ahead = packed == 1 && display->directDraw ? PictureReadAhead(fileName) : nullptr) {
    loaded = BitmapSurface(display->directDraw.get(), *ahead);
    pictureWidth = ahead->width;
    pictureHeight = ahead->height;
  }
  if (!loaded) {
    const AssetSource source = PrepareAsset(fileName, packed);
    loaded = LoadBitmapSurface(display->directDraw.get(), source.name, &pictureWidth, &pictureHeight);
    if (!loaded) {
      // Unlike CreateEmpty, a failure here drops the surface the sprite had, so an old picture is
      // not drawn in place of the missing one.
      surface.reset();
      // The picture itself is blamed only if the file was readable and there was a directDraw;
      // otherwise the cause lies elsewhere.
      if (source.readable && display->directDraw) ReportAssetProblem(fileName, "not a picture");
      return 0;
    }
  }
  surface = std::move(loaded);
  width = pictureWidth;
  height = pictureHeight;
  dc = nullptr;
  font = nullptr;
  // Only the pointer is kept and Restore reads through it later, so the caller's string must live
  // as long as the sprite may be reloaded.
  this->fileName = fileName;
  this->packed = packed;
  this->display = display;
  colourKey = -1;
  desc = SurfaceDesc{width, height, 0, nullptr};
  sourceRect = Rect{0, 0, width, height};
  return 1;
}

// --- blits -----------------------------------------------------------------

Result Sprite::AfterBlit(Result result) {
  // Only a lost source is worth reloading; a lost target is the display's.
  if (result == platform::ResultSurfaceLost && surface &&
      platform::IsLost(surface.get()) != ResultOk) {
    // The copy is not repeated and the caller still gets the lost result. The reload serves later
    // blits.
    Restore();
  }
  return result;
}

// The unclipped path passes no source rectangle, so sourceRect has an effect on the clipped copies
// but not on Blit or BlitKeyed.
Result Sprite::CopyAt(std::int32_t x, std::int32_t y, Sprite* target, bool clipped,
                      std::uint32_t flags) {
  if (!surface || target == nullptr || !target->surface) return ResultFail;
  if (!clipped) {
    return AfterBlit(platform::CopyToPoint(target->surface.get(), x, y, surface.get(), nullptr,
                                           flags));
  }
  const Rect clip = display ? display->clipRect : SurfaceBounds(target->surface.get());
  return AfterBlit(platform::CopyToPointWithin(target->surface.get(), x, y, surface.get(), sourceRect, clip, flags));
}

Result Sprite::Blit(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyAt(x, y, target, false, platform::CopyNoColourKey);
}

Result Sprite::BlitKeyed(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyAt(x, y, target, false, platform::CopySourceColourKey);
}

Result Sprite::BlitClipped(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyAt(x, y, target, true, platform::CopyNoColourKey);
}

int Sprite::BlitKeyedClipped(std::int32_t x, std::int32_t y, Sprite* target) {
  // The result is dropped, yet AfterBlit has already had its chance to reload a lost source.
  CopyAt(x, y, target, true, platform::CopySourceColourKey);
  return 1;
}

Result Sprite::BlitScaled(std::int32_t x, std::int32_t y, float scale, Sprite* target) {
  if (!surface || target == nullptr || !target->surface) return ResultFail;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales;
  // the division by the scale below depends on it.
  if (!(scale > 0.0f) || !std::isfinite(scale)) return platform::ResultInvalidArgument;
  const double s = scale;
  const double scaledRight = std::trunc(sourceRect.right * s);
  const double scaledBottom = std::trunc(sourceRect.bottom * s);
  // A scale so large that the picture leaves the coordinate range draws nothing.
  if (scaledRight > 1 << 30 || scaledBottom > 1 << 30) return platform::ResultInvalidArgument;
  Rect r{0, 0, static_cast<std::int32_t>(scaledRight), static_cast<std::int32_t>(scaledBottom)};
  // Clipping is done in scaled pixels, on the target's side; the source rectangle is worked out
  // afterwards from what is left.
  ClipToRect(x, y, r, display ? display->clipRect : SurfaceBounds(target->surface.get()));
  if (Empty(r)) return ResultOk;
  const Rect destination{x, y, x + r.right - r.left, y + r.bottom - r.top};
  Rect source;
  // Divides the clipped part back into source pixels. Example across: a source 64 wide at scale
  // 0.5 is 32 wide on the target. At x = -8, columns 8 to 32 remain, so the source runs from 8 /
  // 0.5 = 16 to 16 + 24 / 0.5 = 64.
  source.top = static_cast<std::int32_t>(r.top / s);
  source.bottom = static_cast<std::int32_t>(source.top + (r.bottom - r.top) / s);
  source.left = static_cast<std::int32_t>(r.left / s);
  source.right = static_cast<std::int32_t>(source.left + (r.right - r.left) / s);
  // A thin remainder of an enlarged picture can round down to no source pixels: 3 target columns
  // at scale 4 are 0.75 of one, which becomes 0. Nothing is drawn and it counts as success.
  if (Empty(source)) return ResultOk;
  return AfterBlit(platform::CopyToRect(target->surface.get(), &destination, surface.get(), &source,
                                        platform::CopySourceColourKey));
}

Result Sprite::CopyMirrored(std::int32_t x, std::int32_t y, Sprite* target, std::uint32_t mirror) {
  if (!surface || target == nullptr || !target->surface) return ResultFail;
  Rect r = sourceRect;
  ClipToRect(x, y, r, display ? display->clipRect : SurfaceBounds(target->surface.get()));
  if (Empty(r)) return ResultOk;
  // The part of the mirrored picture inside the clip rectangle is the
  // mirror image of the clipped part.
  if (mirror & platform::CopyMirrorLeftRight) {
    // Example: a source rectangle of 0 to 32 drawn at x = -10 is clipped to 10 to 32. Mirrored,
    // the columns that show are 32 - 32 = 0 to 32 - 10 = 22. The new left is held aside because
    // the next line still needs the old one.
    const std::int32_t left = sourceRect.right - r.right;
    r.right = sourceRect.right - r.left;
    r.left = left;
  }
  if (mirror & platform::CopyMirrorUpDown) {
    const std::int32_t top = sourceRect.bottom - r.bottom;
    r.bottom = sourceRect.bottom - r.top;
    r.top = top;
  }
  // Taken after the flip, which moves the rectangle within the picture but keeps its size, so the
  // copy is not stretched.
  const Rect destination{x, y, x + r.right - r.left, y + r.bottom - r.top};
  return AfterBlit(platform::CopyToRect(target->surface.get(), &destination, surface.get(), &r,
                                        mirror | platform::CopySourceColourKey));
}

Result Sprite::BlitMirrorLeftRight(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyMirrored(x, y, target, platform::CopyMirrorLeftRight);
}

Result Sprite::BlitMirrorUpDown(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyMirrored(x, y, target, platform::CopyMirrorUpDown);
}

Result Sprite::BlitMirrorBoth(std::int32_t x, std::int32_t y, Sprite* target) {
  return CopyMirrored(x, y, target, platform::CopyMirrorLeftRight | platform::CopyMirrorUpDown);
}

// --- pixel builders --------------------------------------------------------

namespace {

// Locks the source and the target for a builder and unlocks both when done;
// a target that is the source itself is locked once.
class BuilderLocks {
 public:
  BuilderLocks(Sprite* source, Sprite* target) : source_(source), target_(target) {
    // Without a target both flags stay false: nothing is locked and Held answers false.
    if (target == nullptr) return;
    sourceLocked_ = source->Lock() == ResultOk;
    targetLocked_ = target == source ? sourceLocked_ : target->Lock() == ResultOk;
  }
  ~BuilderLocks() {
    // Each lock is undone only if it was obtained, so a builder that got just one of the two can
    // simply return.
    if (targetLocked_ && target_ != source_) target_->Unlock();
    if (sourceLocked_) source_->Unlock();
  }
  bool Held() const { return sourceLocked_ && targetLocked_; }

 private:
  Sprite* source_;
  Sprite* target_;
  bool sourceLocked_ = false;
  bool targetLocked_ = false;
};

}  // namespace

int Sprite::DrawSilhouette(std::int32_t x, std::int32_t y, std::int32_t colour, Sprite* target) {
  BuilderLocks locks(this, target);
  if (!locks.Held()) return 1;
  Rect r = sourceRect;
  // Never read outside this sprite's own pixels.
  if (r.left < 0) {
    // The point moves with the edge so that the remaining pixels stay where they were: left -4 at
    // x = 10 becomes left 0 at x = 14.
    x -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    y -= r.top;
    r.top = 0;
  }
  // The size comes from desc, which the lock has just set from the real surface, since sourceRect
  // could reach further.
  r.right = std::min(r.right, desc.width);
  r.bottom = std::min(r.bottom, desc.height);
  if (display) ClipToRect(x, y, r, display->clipRect);
  // The display's clip rectangle says nothing about this target's size, so the target's own bounds
  // are applied as well. The unchecked writes below rely on it.
  ClipToRect(x, y, r, Rect{0, 0, target->desc.width, target->desc.height});
  if (Empty(r)) return 1;
  const std::uint8_t value = LowByte(colour);
  for (std::int32_t j = r.top; j < r.bottom; ++j) {
    const std::uint8_t* from = desc.pixels + static_cast<std::ptrdiff_t>(j) * desc.pitch;
    std::uint8_t* to =
        target->desc.pixels + static_cast<std::ptrdiff_t>(y + j - r.top) * target->desc.pitch;
    for (std::int32_t i = r.left; i < r.right; ++i) {
      if (from[i] != colourKey) to[x + i - r.left] = value;
    }
  }
  return 1;
}

int Sprite::DrawChecker(std::int32_t x, std::int32_t y, std::int32_t colour, Sprite* target) {
  BuilderLocks locks(this, target);
  if (!locks.Held()) return 1;
  // The whole picture, cut only to what lies inside both surfaces.
  const std::int64_t fromI = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
  // Rows above the target are skipped: y = -3 starts at picture row 3. The sums are in 64 bits
  // because negating the lowest 32-bit value would overflow.
  const std::int64_t fromJ = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
  const std::int64_t toI = std::min<std::int64_t>(
      {width, desc.width, static_cast<std::int64_t>(target->desc.width) - x});
  const std::int64_t toJ = std::min<std::int64_t>(
      {height, desc.height, static_cast<std::int64_t>(target->desc.height) - y});
  const std::uint8_t value = LowByte(colour);
  // The parity is counted in picture coordinates, so clipping does not shift the pattern. With
  // fromI = 3, row 0 starts at column 4 and row 1 at column 3.
  for (std::int64_t j = fromJ; j < toJ; ++j) {
    const std::uint8_t* from = desc.pixels + j * desc.pitch;
    std::uint8_t* to = target->desc.pixels + (y + j) * target->desc.pitch;
    // The pixels with i + j even.
    for (std::int64_t i = fromI + ((fromI + j) & 1); i < toI; i += 2) {
      if (from[i] != colourKey) to[x + i] = value;
    }
  }
  return 1;
}

// --- colour key, restore, lock ---------------------------------------------

Result Sprite::SetColourKey(std::int32_t key) {
  if (!surface) return ResultFail;
  // Kept here as well as in the platform: the builders compare pixels with this copy, while keyed
  // blits use the surface's key.
  colourKey = key;
  return platform::SetColourKey(surface.get(), key);
}

Result Sprite::Restore() {
  if (!surface) return ResultFail;
  // The surface must be restored before its picture is loaded into it again.
  platform::Restore(surface.get());
  // A packed picture is expanded again: the bitmap reader needs the plain file.
  if (packed == 1 && fileName != nullptr) {
    // Expanding has to come right before the reload, which reads the result from TempFilePath().
    ExpandAsset(fileName);
    return ReloadBitmap(surface.get(), TempFilePath());
  }
  return ReloadBitmap(surface.get(), fileName);
}

Result Sprite::Lock() {
  if (!surface) return ResultFail;
  platform::LockInfo info;
  const Result result = platform::Lock(surface.get(), &info);
  if (result != ResultOk || info.pixels == nullptr) {
    // With the pointer cleared Locked() is false, so pixel calls made after a failed lock do
    // nothing.
    desc.pixels = nullptr;
    desc.pitch = 0;
    return result != ResultOk ? result : ResultFail;
  }
  // Width and height are replaced by the surface's own, and these are the limits the pixel methods
  // test against.
  desc = SurfaceDesc{info.width, info.height, info.pitch, info.pixels};
  return ResultOk;
}

Result Sprite::Unlock() {
  if (!surface) return ResultFail;
  // Cleared whatever the platform answers, so no later pixel call writes through an old pointer.
  // Width and height stay.
  desc.pixels = nullptr;
  desc.pitch = 0;
  return platform::Unlock(surface.get());
}

// --- fills -----------------------------------------------------------------

Result Sprite::Fill(std::int32_t colour) {
  if (!surface) return ResultFail;
  // Fills go through the platform and not through desc.pixels, so they do not depend on Lock.
  return platform::FillRect(surface.get(), nullptr, LowByte(colour));
}

Result Sprite::FillArea(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t colour) {
  if (!surface) return ResultFail;
  const Rect area{left, top, right, bottom};
  return platform::FillRect(surface.get(), &area, LowByte(colour));
}

// --- pixel drawing on the locked sprite ------------------------------------

void Sprite::WritePixel(std::int32_t x, std::int32_t y, std::int32_t colour) {
  // The one bounds test behind the outlines and lines, whose loops pass points outside the surface
  // and count on them being dropped here.
  if (!Locked() || x < 0 || y < 0 || x >= desc.width || y >= desc.height) return;
  // Rows are pitch bytes apart, which may be more than the width: with a pitch of 104, pixel (3,
  // 2) is at 2 * 104 + 3 = 211.
  desc.pixels[static_cast<std::ptrdiff_t>(y) * desc.pitch + x] = LowByte(colour);
}

std::int32_t Sprite::ReadPixel(std::int32_t x, std::int32_t y) {
  // The 0 answered here is also a valid pixel value, so a caller cannot tell the two apart.
  if (!Locked() || x < 0 || y < 0 || x >= desc.width || y >= desc.height) return 0;
  return desc.pixels[static_cast<std::ptrdiff_t>(y) * desc.pitch + x];
}

void Sprite::OutlineRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t colour) {
  // The counter has 64 bits because right is included: a 32-bit one could not get past the highest
  // value and end the loop.
  for (std::int64_t i = left; i <= right; ++i) {
    WritePixel(static_cast<std::int32_t>(i), top, colour);
    WritePixel(static_cast<std::int32_t>(i), bottom, colour);
  }
  // The corners were drawn with the top and bottom edges, so the sides run strictly between them.
  for (std::int64_t j = static_cast<std::int64_t>(top) + 1; j < bottom; ++j) {
    WritePixel(left, static_cast<std::int32_t>(j), colour);
    WritePixel(right, static_cast<std::int32_t>(j), colour);
  }
}

void Sprite::DrawHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t colour) {
  for (std::int64_t i = x1; i < x2; ++i) WritePixel(static_cast<std::int32_t>(i), y, colour);
}

void Sprite::DrawVLine(std::int32_t y1, std::int32_t y2, std::int32_t x, std::int32_t colour) {
  for (std::int64_t j = y1; j < y2; ++j) WritePixel(x, static_cast<std::int32_t>(j), colour);
}

void Sprite::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t colour) {
  // Taken in 64 bits, since the distance between two far-off points may not fit in 32.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y2) - y1);
  if (dx == 0) {
    DrawVLine(y1, y2, x1, colour);
  } else if (dy == 0) {
    DrawHLine(x1, x2, y1, colour);
  } else if (dx > dy) {
    // The loop runs upwards along the longer axis, so both ends are exchanged together when they
    // come in the other order.
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    // One pixel per column leaves no gaps because the slope is below 1 in size. From (0, 0) to (4,
    // 2) it is 0.5, and the rows are 0, 0, 1, 1, 2.
    const double slope = static_cast<double>(y2 - static_cast<double>(y1)) / (x2 - static_cast<double>(x1));
    double y = y1;
    for (std::int64_t i = x1; i <= x2; ++i, y += slope) {
      WritePixel(static_cast<std::int32_t>(i), static_cast<std::int32_t>(std::trunc(y)), colour);
    }
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    // The same with the axes exchanged, one pixel per row. Lines at exactly 45 degrees come here
    // too, and dy cannot be 0, so the division is sound.
    const double slope = static_cast<double>(x2 - static_cast<double>(x1)) / (y2 - static_cast<double>(y1));
    double x = x1;
    for (std::int64_t j = y1; j <= y2; ++j, x += slope) {
      WritePixel(static_cast<std::int32_t>(std::trunc(x)), static_cast<std::int32_t>(j), colour);
    }
  }
}

void Sprite::DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius,
                        std::int32_t colour) {
  if (!Locked()) return;
  constexpr double Pi = 3.1415927;
  const float degree = static_cast<float>(Pi / 180.0);
  // One point per degree whatever the radius. Neighbouring points are about radius * 0.01745
  // apart: 1 pixel at radius 57, 2 at radius 115.
  for (float a = 0.0f; static_cast<double>(a) < 2.0 * Pi; a += degree) {
    const double px = std::trunc(radius * std::cos(static_cast<double>(a)) + cx);
    const double py = std::trunc(radius * std::sin(static_cast<double>(a)) + cy);
    // Tested before converting, so that far points cannot overflow.
    if (px < 0 || py < 0 || px >= desc.width || py >= desc.height) continue;
    WritePixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), colour);
  }
}

// --- text ------------------------------------------------------------------

Result Sprite::BeginText() {
  if (!surface) return ResultFail;
  // Asking again would replace the context that EndText has to give back.
  if (dc != nullptr) return ResultOk;  // already held
  platform::DrawContext* context = nullptr;
  const Result result = platform::GetDrawContext(surface.get(), &context);
  dc = result == ResultOk ? context : nullptr;
  return result;
}

Result Sprite::EndText() {
  if (!surface || dc == nullptr) return ResultFail;
  const Result result = platform::ReleaseDrawContext(surface.get(), dc);
  // Forgotten even when the release fails, so the next BeginText asks for a new context.
  dc = nullptr;
  return result;
}

platform::Font* Sprite::MakeFont(const char* face, std::int32_t width, std::int32_t height,
                                 std::int32_t weight) {
  // The platform takes the height before the width, the reverse of this method's own order.
  font = platform::CreateFont(face, height, width, weight, false);
  return font;
}

platform::Font* Sprite::SelectFont() {
  // Needs both BeginText and MakeFont first. The selection is made in the current context, so it
  // is repeated after each BeginText.
  if (dc == nullptr || font == nullptr) return nullptr;
  return platform::SelectFont(dc, font);
}

void Sprite::PrintText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text) {
  if (dc == nullptr || text == nullptr) return;
  // Background and colour are set on every call, so a line of text does not depend on what was
  // drawn before it. The colour is passed whole, not cut to a byte as in the pixel methods.
  platform::SetTransparentBackground(dc, true);
  platform::SetTextColour(dc, colour);
  platform::DrawText(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Needs no surface or context, so text can be measured before BeginText.
int Sprite::TextWidth(platform::Font* font, const char* text) { return platform::TextWidth(font, text); }
