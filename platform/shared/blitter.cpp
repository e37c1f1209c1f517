// The blitter every backend shares: copies between surfaces (keyed,
// stretched, mirrored) and fills. Every copy goes through one clipping
// routine (CopyPixels, or its fast path for unscaled copies, CutStraight)
// that maps target pixels back to source pixels and skips whatever falls
// outside either surface, so no operation can write outside a surface.
#include <algorithm>
#include <cstring>

#include "platform/shared/video_device.h"

namespace platform {
namespace {

// Rectangles are worked on in 64 bits: a side from INT_MIN to INT_MAX, or
// a point near INT_MAX plus a width, must not overflow on its way to being cut.
struct Box {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

Box BoxOf(const Rect& r) { return Box{r.left, r.top, r.right, r.bottom}; }
Box WholeOf(const Surface* surface) { return Box{0, 0, surface->width, surface->height}; }

// Makes the surface's run list for the key: for each row the runs of
// pixels that are not the key, as start << 16 | length (sides fit 16 bits).
void MakeKeyRuns(const Surface* surface, int key) {
  std::vector<std::uint32_t>& runs = surface->keyRuns;
  runs.assign(static_cast<size_t>(surface->height) + 1, 0);
  for (int y = 0; y < surface->height; ++y) {
    runs[y] = static_cast<std::uint32_t>(runs.size());
    const std::uint8_t* row = surface->pixels.data() + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->width;) {
      while (x < surface->width && row[x] == key) ++x;
      const int start = x;
      while (x < surface->width && row[x] != key) ++x;
      if (x > start) runs.push_back(static_cast<std::uint32_t>(start) << 16 | static_cast<std::uint32_t>(x - start));
    }
  }
  runs[surface->height] = static_cast<std::uint32_t>(runs.size());
  surface->keyRunsKey = key;
}

// Copies a run of n bytes without a call: 16-byte moves, the last one
// overlapping, and two overlapping words for short runs.
inline void CopyRun(std::uint8_t* out, const std::uint8_t* in, int n) {
  auto pair = [out, in, n](auto word) {
    decltype(word) head, tail;
    std::memcpy(&head, in, sizeof word);
    std::memcpy(&tail, in + n - sizeof word, sizeof word);
    std::memcpy(out, &head, sizeof word);
    std::memcpy(out + n - sizeof word, &tail, sizeof word);
  };
  if (n >= 16) {
    typedef std::uint8_t Chunk __attribute__((vector_size(16)));
    Chunk chunk;
    for (int i = 0; i < n - 16; i += 16) {
      std::memcpy(&chunk, in + i, 16);
      std::memcpy(out + i, &chunk, 16);
    }
    std::memcpy(&chunk, in + n - 16, 16);
    std::memcpy(out + n - 16, &chunk, 16);
  } else if (n >= 8) {
    pair(std::uint64_t{});
  } else if (n >= 4) {
    pair(std::uint32_t{});
  } else if (n >= 2) {
    pair(std::uint16_t{});
  } else if (n == 1) {
    *out = *in;
  }
}

constexpr int MaskedRowWidth = 32;

// Copies the n bytes that are not the key, in 16-, 8- or 4-byte steps, the
// last step overlapping the one before (blending a byte twice gives the
// same byte), and one by one below 4. Every step reads the target before
// any overlapping step writes it: a read that half covers a write just made
// cannot be forwarded from the store and waits for it, which cost more than
// the whole copy.
template <class Lanes>
inline Lanes Blend(const std::uint8_t* in, const std::uint8_t* out, std::uint8_t key) {
  Lanes a, b;
  std::memcpy(&a, in, sizeof a);
  std::memcpy(&b, out, sizeof b);
  return a == (Lanes{} + key) ? b : a;
}

template <class Lanes>
inline void Put(std::uint8_t* out, const Lanes& lanes) {
  std::memcpy(out, &lanes, sizeof lanes);
}

template <class Lanes>
inline void BlendPair(std::uint8_t* out, const std::uint8_t* in, int n, std::uint8_t key) {
  const Lanes head = Blend<Lanes>(in, out, key);
  const Lanes tail = Blend<Lanes>(in + n - sizeof(Lanes), out + n - sizeof(Lanes), key);
  Put(out, head);
  Put(out + n - sizeof(Lanes), tail);
}

inline void CopyKeyed(std::uint8_t* out, const std::uint8_t* in, int n, std::uint8_t key) {
  typedef std::uint8_t Lanes16 __attribute__((vector_size(16)));
  typedef std::uint8_t Lanes8 __attribute__((vector_size(8)));
  typedef std::uint8_t Lanes4 __attribute__((vector_size(4)));
  if (n >= 16) {
    const Lanes16 tail = Blend<Lanes16>(in + n - 16, out + n - 16, key);
    for (int i = 0; i < n - 16; i += 16) Put(out + i, Blend<Lanes16>(in + i, out + i, key));
    Put(out + n - 16, tail);
  } else if (n >= 8) {
    BlendPair<Lanes8>(out, in, n, key);
  } else if (n >= 4) {
    BlendPair<Lanes4>(out, in, n, key);
  } else {
    for (int i = 0; i < n; ++i)
      if (in[i] != key) out[i] = in[i];
  }
}

// Copies the n bytes (1 to 16) of a narrow row that are not the key in one
// step of 8 or 16 bytes: the lanes past n keep the target's own bytes. It
// reads and writes up to 16 bytes from each start, so the caller makes sure
// both surfaces hold them. One store a row of the same width and place lets
// the next sprite drawn over it (a stream of shots) read it straight back.
typedef std::uint8_t Lanes16 __attribute__((vector_size(16)));
typedef std::uint8_t Lanes8 __attribute__((vector_size(8)));

// For a narrow row of n bytes, the lanes of a step that lie past it: for n
// up to 8 twice over (a step covers two rows), else once.
// And for a step that ends with the row, the lanes before it.
struct NarrowMasks {
  std::uint8_t outside[17][16];
  std::uint8_t before[17][16];
  constexpr NarrowMasks() : outside{}, before{} {
    for (int n = 0; n <= 16; ++n) {
      const int step = n <= 8 ? 8 : 16;
      for (int i = 0; i < 16; ++i) {
        outside[n][i] = (n <= 8 ? i % 8 : i) >= n ? 0xFF : 0;
        before[n][i] = i < step - n ? 0xFF : 0;
      }
    }
  }
};
constexpr NarrowMasks NarrowMaskTable;
constexpr const std::uint8_t (&NarrowOutside)[17][16] = NarrowMaskTable.outside;
constexpr const std::uint8_t (&NarrowBefore)[17][16] = NarrowMaskTable.before;

// BlendNarrow on two rows of up to 8 bytes at once.
inline void BlendNarrowRows(std::uint8_t* out, size_t outPitch, const std::uint8_t* in, size_t inPitch,
                            const std::uint8_t __attribute__((vector_size(16))) & outside, std::uint8_t key) {
  typedef std::uint64_t Words __attribute__((vector_size(16)));
  typedef std::uint8_t Lanes __attribute__((vector_size(16)));
  std::uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, in, 8);
  std::memcpy(&a1, in + inPitch, 8);
  std::memcpy(&b0, out, 8);
  std::memcpy(&b1, out + outPitch, 8);
  const Lanes a = reinterpret_cast<Lanes>(Words{a0, a1});
  const Lanes b = reinterpret_cast<Lanes>(Words{b0, b1});
  const Words drawn = reinterpret_cast<Words>((a == (Lanes{} + key)) | outside ? b : a);
  const std::uint64_t d0 = drawn[0], d1 = drawn[1];
  std::memcpy(out, &d0, 8);
  std::memcpy(out + outPitch, &d1, 8);
}

template <class Lanes>
inline void BlendNarrow(std::uint8_t* out, const std::uint8_t* in, const Lanes& outside, std::uint8_t key) {
  Lanes a, b;
  std::memcpy(&a, in, sizeof a);
  std::memcpy(&b, out, sizeof b);
  b = (a == (Lanes{} + key)) | outside ? b : a;
  std::memcpy(out, &b, sizeof b);
}

// The part of an unscaled copy that lies inside both surfaces: w x h pixels
// from source (sx, sy) to target (tx, ty).
struct CopyWindow {
  int sx = 0, sy = 0, tx = 0, ty = 0, w = 0, h = 0;
};

// Cuts source rectangle s, put with its top left corner at target point
// (x, y), to both surfaces; false when nothing is left. The sides come in
// as 32-bit values, so their sums cannot overflow 64 bits.
[[gnu::always_inline]] inline bool CutStraight(const Surface* target, std::int64_t x, std::int64_t y, const Surface* source, const Box& s,
                 CopyWindow* window) {
  std::int64_t left = s.left, top = s.top, right = s.right, bottom = s.bottom;
  if (left < 0) x -= left, left = 0;
  if (top < 0) y -= top, top = 0;
  if (x < 0) left -= x, x = 0;
  if (y < 0) top -= y, y = 0;
  right = std::min({right, std::int64_t{source->width}, left + target->width - x});
  bottom = std::min({bottom, std::int64_t{source->height}, top + target->height - y});
  if (left >= right || top >= bottom) return false;
  *window = CopyWindow{static_cast<int>(left), static_cast<int>(top), static_cast<int>(x),
                   static_cast<int>(y), static_cast<int>(right - left), static_cast<int>(bottom - top)};
  return true;
}

// The unscaled copy of a window between two surfaces: each row is one run,
// or under a key the row's opaque runs, so keyed pixels are never even read.
// The keyed copy of a window at most 16 pixels wide: a shot, a coin, a
// narrow shadow.
[[gnu::always_inline]] inline void CopyNarrowKeyed(Surface* target, const Surface* source, const CopyWindow& window,
                                                   std::uint8_t k) {
  const size_t inPitch = source->pitch, outPitch = target->pitch;
  const int n = window.w;
  const std::uint8_t* in = source->pixels.data() + window.sy * inPitch + window.sx;
  std::uint8_t* out = target->pixels.data() + window.ty * outPitch + window.tx;
  int y = 0;
  // Whole steps fit every row but those at the very end of a surface
  // (a small picture's last row): those go through the byte-wise copy.
  const size_t step = n <= 8 ? 8 : 16;
  const std::uint8_t* inEnd = source->pixels.data() + source->pixels.size();
  const std::uint8_t* outEnd = target->pixels.data() + target->pixels.size();
  int rows = window.h;
  // Whether a whole step from row r stays inside both surfaces.
  auto fits = [&](int r) {
    return static_cast<size_t>(inEnd - in) >= r * inPitch + step && static_cast<size_t>(outEnd - out) >= r * outPitch + step;
  };
  if (!fits(rows - 1)) {
    --rows;  // most often only the last row of a small picture
    while (rows > 0 && !fits(rows - 1)) --rows;
  }
  Lanes16 outside;
  std::memcpy(&outside, NarrowOutside[n], 16);
  if (step == 8) {
    for (; y + 1 < rows; y += 2, in += 2 * inPitch, out += 2 * outPitch)
      BlendNarrowRows(out, outPitch, in, inPitch, outside, k);
    if (y < rows) {
      Lanes8 half;
      std::memcpy(&half, NarrowOutside[n], 8);
      BlendNarrow(out, in, half, k);
      ++y, in += inPitch, out += outPitch;
    }
  } else {
    for (; y < rows; ++y, in += inPitch, out += outPitch) BlendNarrow(out, in, outside, k);
  }
  // The rows left end where their surface ends: a step that ends with the
  // row, reaching back before it, still fits where the surfaces hold it.
  const std::uint8_t* inStart = source->pixels.data();
  const std::uint8_t* outStart = target->pixels.data();
  for (; y < window.h; ++y, in += inPitch, out += outPitch) {
    const int back = static_cast<int>(step) - n;
    if (in - inStart >= back && out - outStart >= back) {
      if (step == 8) {
        Lanes8 before;
        std::memcpy(&before, NarrowBefore[n], 8);
        BlendNarrow(out - back, in - back, before, k);
      } else {
        Lanes16 before;
        std::memcpy(&before, NarrowBefore[n], 16);
        BlendNarrow(out - back, in - back, before, k);
      }
    } else {
      CopyKeyed(out, in, n, k);
    }
  }
}

[[gnu::noinline]] void CopyStraight(Surface* target, const Surface* source, const CopyWindow& window, int key) {
  const size_t inPitch = source->pitch, outPitch = target->pitch;
  const int n = window.w;
  const std::uint8_t* in = source->pixels.data() + window.sy * inPitch + window.sx;
  std::uint8_t* out = target->pixels.data() + window.ty * outPitch + window.tx;
  if (key < 0) {
    for (int y = 0; y < window.h; ++y, in += inPitch, out += outPitch) std::memcpy(out, in, n);
    return;
  }
  const std::uint8_t k = static_cast<std::uint8_t>(key);
  int y = 0;
  if (source->keyRunsKey != key) MakeKeyRuns(source, key);
  const std::uint32_t* runs = source->keyRuns.data();
  const int ca = window.sx, cb = window.sx + n;  // source columns drawn
  const bool whole = ca == 0 && cb == source->width;
  // in and out now point at the row's first column; the pixel of source
  // column c goes to out[c - ca].
  for (; y < window.h; ++y, in += inPitch, out += outPitch) {
    const std::uint32_t* run = runs + runs[window.sy + y];
    const std::uint32_t* end = runs + runs[window.sy + y + 1];
    // A narrow row, or one of many short runs (a checkerboard shadow), goes
    // faster as one pass that keeps the target's pixel wherever the source
    // has the key.
    if (n <= MaskedRowWidth || (end - run) * 4 > n) {
      CopyKeyed(out, in, n, k);
      continue;
    }
    if (whole) {
      for (; run != end; ++run) {
        const int start = static_cast<int>(*run >> 16);
        CopyRun(out + start, in + start, static_cast<int>(*run & 0xFFFF));
      }
      continue;
    }
    for (; run != end; ++run) {
      const int start = static_cast<int>(*run >> 16), stop = start + static_cast<int>(*run & 0xFFFF);
      if (stop <= ca) continue;
      if (start >= cb) break;
      const int a = std::max(start, ca), b = std::min(stop, cb);
      CopyRun(out + (a - ca), in + (a - ca), b - a);
    }
  }
}

// Unscaled, unmirrored copies between two surfaces, every sprite blit, go
// through CopyStraight (run starts and lengths are 16 bits).
bool IsStraight(const Surface* target, const Surface* source, std::uint32_t flags) {
  return !(flags & (CopyMirrorLeftRight | CopyMirrorUpDown)) && source != target && source->width <= 0xFFFF;
}

int KeyOf(const Surface* source, std::uint32_t flags) {
  return (flags & CopySourceColourKey) ? source->colourKey : -1;
}

// Copies source rectangle s onto target rectangle d, stretched with nearest
// sampling when the sizes differ and mirrored by the flags. Each target
// pixel inside the target takes the source pixel it maps to, if that one is
// inside the source; keyed pixels are skipped.
void CopyPixels(Surface* target, const Box& d, const Surface* source, const Box& s, std::uint32_t flags) {
  DropKeyRuns(target);
  const std::int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const std::int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  if (d.left >= target->width || d.top >= target->height || d.right <= 0 || d.bottom <= 0) return;
  const int x0 = static_cast<int>(std::max<std::int64_t>(d.left, 0));
  const int x1 = static_cast<int>(std::min<std::int64_t>(d.right, target->width));
  const int y0 = static_cast<int>(std::max<std::int64_t>(d.top, 0));
  const int y1 = static_cast<int>(std::min<std::int64_t>(d.bottom, target->height));

  if (sw == dw && sh == dh && IsStraight(target, source, flags)) {
    CopyWindow window;
    if (CutStraight(target, d.left, d.top, source, s, &window)) CopyStraight(target, source, window, KeyOf(source, flags));
    return;
  }

  // The source pixel of a target offset: nearest sampling at pixel centres.
  // Sides reach 2^32, so the product needs more than 64 bits.
  __extension__ typedef __int128 Wide;
  auto sourceIndex = [](std::int64_t offset, std::int64_t sourceSize, std::int64_t targetSize, bool mirror) {
    const std::int64_t i =
        sourceSize == targetSize
            ? offset
            : static_cast<std::int64_t>((2 * static_cast<Wide>(offset) + 1) * sourceSize / (2 * static_cast<Wide>(targetSize)));
    return mirror ? sourceSize - 1 - i : i;
  };
  const bool mirrorX = flags & CopyMirrorLeftRight, mirrorY = flags & CopyMirrorUpDown;
  std::vector<int> columns(x1 - x0);
  for (int x = x0; x < x1; ++x) {
    const std::int64_t sx = s.left + sourceIndex(x - d.left, sw, dw, mirrorX);
    columns[x - x0] = (sx >= 0 && sx < source->width) ? static_cast<int>(sx) : -1;
  }
  const int key = (flags & CopySourceColourKey) ? source->colourKey : -1;

  // A copy within one surface reads from a snapshot so that overlapping
  // rectangles come out as if copied at once.
  std::vector<std::uint8_t> snapshot;
  const std::uint8_t* from = source->pixels.data();
  if (source == target) {
    snapshot = source->pixels;
    from = snapshot.data();
  }
  const bool straight = sw == dw && !mirrorX;
  for (int y = y0; y < y1; ++y) {
    const std::int64_t sy = s.top + sourceIndex(y - d.top, sh, dh, mirrorY);
    if (sy < 0 || sy >= source->height) continue;
    const std::uint8_t* row = from + static_cast<size_t>(sy) * source->pitch;
    std::uint8_t* out = target->pixels.data() + static_cast<size_t>(y) * target->pitch;
    if (straight && key < 0) {
      // Unscaled rows: the columns inside the source are one run.
      int a = 0, b = x1 - x0;
      while (a < b && columns[a] < 0) ++a;
      while (b > a && columns[b - 1] < 0) --b;
      if (a < b) std::memcpy(out + x0 + a, row + columns[a], b - a);
      continue;
    }
    for (int i = 0; i < x1 - x0; ++i) {
      const int sx = columns[i];
      if (sx < 0) continue;
      const std::uint8_t value = row[sx];
      if (value == key) continue;
      out[x0 + i] = value;
    }
  }
}

}  // namespace

// --- copies and fills --------------------------------------------------

namespace {

// What CopyToPoint and CopyToPointWithin share, once the checks are done:
// source rectangle s (not empty) to point (x, y) of the target.
[[gnu::always_inline]] inline void CopyBoxToPoint(Surface* target, std::int64_t x, std::int64_t y, Surface* source, const Box& s,
                    std::uint32_t flags) {
  if (IsStraight(target, source, flags)) {
    DropKeyRuns(target);
    CopyWindow window;
    if (CutStraight(target, x, y, source, s, &window)) {
      const int key = KeyOf(source, flags);
      if (key >= 0 && window.w <= 16) {
        CopyNarrowKeyed(target, source, window, static_cast<std::uint8_t>(key));
      } else {
        CopyStraight(target, source, window, key);
      }
    }
  } else {
    CopyPixels(target, Box{x, y, x + (s.right - s.left), y + (s.bottom - s.top)}, source, s, flags);
  }
  NoteSurfaceChange(target);
}

}  // namespace

Result CopyToPoint(Surface* target, int x, int y, Surface* source, const Rect* sourceRect,
                   std::uint32_t flags) {
  if (Result r = SurfaceUsable(target); r != ResultOk) return r;
  if (Result r = SurfaceUsable(source); r != ResultOk) return r;
  const Box s = sourceRect ? BoxOf(*sourceRect) : WholeOf(source);
  if (s.right <= s.left || s.bottom <= s.top) return ResultOk;
  CopyBoxToPoint(target, x, y, source, s, flags);
  return ResultOk;
}

Result CopyToPointWithin(Surface* target, int x, int y, Surface* source, const Rect& sourceRect, const Rect& clip,
                         std::uint32_t flags) {
  if (target == nullptr || source == nullptr) return ResultInvalidArgument;
  // The rectangle moves with the point where the point lies before the
  // clip's left or top side, and loses what reaches past its right or
  // bottom side; worked in 64 bits so that far-off points cannot overflow.
  std::int64_t px = x, py = y;
  Box s = BoxOf(sourceRect);
  if (px < clip.left) s.left += clip.left - px, px = clip.left;
  if (px + (s.right - s.left) > clip.right) s.right = s.left + clip.right - px;
  if (py < clip.top) s.top += clip.top - py, py = clip.top;
  if (py + (s.bottom - s.top) > clip.bottom) s.bottom = s.top + clip.bottom - py;
  if (s.right <= s.left || s.bottom <= s.top) return ResultOk;
  if (Result r = SurfaceUsable(target); r != ResultOk) return r;
  if (Result r = SurfaceUsable(source); r != ResultOk) return r;
  CopyBoxToPoint(target, px, py, source, s, flags);
  return ResultOk;
}

Result CopyToRect(Surface* target, const Rect* targetRect, Surface* source, const Rect* sourceRect,
                  std::uint32_t flags) {
  if (Result r = SurfaceUsable(target); r != ResultOk) return r;
  if (Result r = SurfaceUsable(source); r != ResultOk) return r;
  const Box s = sourceRect ? BoxOf(*sourceRect) : WholeOf(source);
  const Box d = targetRect ? BoxOf(*targetRect) : WholeOf(target);
  if (s.right <= s.left || s.bottom <= s.top || d.right <= d.left || d.bottom <= d.top) return ResultOk;
  CopyPixels(target, d, source, s, flags);
  NoteSurfaceChange(target);
  return ResultOk;
}

Result FillRect(Surface* target, const Rect* rect, std::uint8_t colour) {
  if (Result r = SurfaceUsable(target); r != ResultOk) return r;
  DropKeyRuns(target);
  Rect r = rect ? *rect : Rect{0, 0, target->width, target->height};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, target->width);
  r.bottom = std::min(r.bottom, target->height);
  if (r.left >= r.right || r.top >= r.bottom) return ResultOk;
  for (int y = r.top; y < r.bottom; ++y)
    std::memset(target->pixels.data() + static_cast<size_t>(y) * target->pitch + r.left, colour,
                r.right - r.left);
  NoteSurfaceChange(target);
  return ResultOk;
}

}  // namespace platform
