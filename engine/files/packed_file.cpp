// Packed files: the expander every loader goes through, and the packer the
// asset builder and nadir-pack use.
#include "engine/files/packed_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"

const char* const TempFileName = "temp.$$$";

const char* TempFilePath() {
  // One buffer for the whole run: loaders keep the pointer.
  static char path[4096];
  std::string now = platform::ScratchPath(TempFileName);
  if (now.size() >= sizeof path) return "";  // opens nowhere
  if (now != path) std::memcpy(path, now.c_str(), now.size() + 1);
  return path;
}

namespace {

constexpr std::size_t RingSize = 4096;
constexpr std::size_t RingMask = RingSize - 1;
constexpr int MinCopy = 3;
constexpr int MaxCopy = 18;
// Candidates tried per position; past this the match found is kept. Deep
// enough that the game's pictures pack within a fraction of a percent of an
// exhaustive search.
constexpr int MaxChain = 256;

}  // namespace

// A file holding more than limit bytes (a device that never ends, say) is
// refused before it is read.
FileReadResult ReadWholeFile(const char* name, std::vector<std::uint8_t>& out, std::size_t limit) {
  if (name == nullptr) return FileReadFailed;
  switch (platform::ReadWholeFile(name, limit, &out)) {
    case platform::FileOk: return FileReadOk;
    case platform::FileTooLarge: return FileReadTooLarge;
    default: return FileReadFailed;
  }
}

int WriteWholeFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  if (name == nullptr) return 1;
  return platform::WriteWholeFile(name, bytes.data(), bytes.size()) ? 0 : 1;
}

namespace {

// The expansion, of the whole file or (head) of its first `want` bytes from
// the first bytes of the packed file; a head ends where those bytes end.
bool Expand(const std::uint8_t* packed, std::size_t size, std::vector<std::uint8_t>& out, bool head,
            std::size_t want) {
  out.clear();
  if (size < 4) return false;
  std::uint32_t length = static_cast<std::uint32_t>(packed[0]) | (static_cast<std::uint32_t>(packed[1]) << 8) |
                         (static_cast<std::uint32_t>(packed[2]) << 16) |
                         (static_cast<std::uint32_t>(packed[3]) << 24);
  // A flag byte and eight longest copies (17 bytes) give at most 144 bytes, so
  // a length beyond nine times the input cannot be genuine: the stream ends
  // first and the expansion fails without having reserved it.
  if (!head && length > size * 9 + 18) return false;
  if (head && length > want) length = static_cast<std::uint32_t>(want);
  out.resize(static_cast<std::size_t>(length) + MaxCopy);

  // The ring holds the last RingSize bytes output, each at its output index
  // modulo RingSize; so instead of keeping a ring, a copy reads the output
  // itself, at the latest index that went to ring position p. Positions not
  // yet written read as 0.
  std::uint8_t* const o = out.data();
  std::size_t t = 0;  // bytes output so far
  std::size_t in = 4;
  unsigned flags = 0;
  unsigned mask = 0;
  while (t < length) {
    if (head && in + 3 > size) break;  // the head's bytes are used up
    if (mask == 0) {
      if (in >= size) return false;
      flags = packed[in++];
      mask = 0x80;
      // Eight literals in a row, the common case in noisy pictures.
      if (flags == 0xFF && in + 8 <= size && t + 8 <= length) {
        std::memcpy(o + t, packed + in, 8);
        t += 8;
        in += 8;
        mask = 0;
        continue;
      }
    }
    if (flags & mask) {
      if (in >= size) return false;
      o[t++] = packed[in++];
    } else {
      if (in + 2 > size) return false;
      const unsigned b1 = packed[in], b2 = packed[in + 1];
      in += 2;
      const std::size_t p = (b1 << 4) | (b2 >> 4);
      const std::size_t n = (b2 & 0x0F) + MinCopy;
      // Distance back to the byte at ring position p: 1 to RingSize.
      const std::size_t d = ((t + RingSize - p - 1) & RingMask) + 1;
      // Carried out whole even when it runs past the length; byte by byte, so
      // a short distance repeats what the copy has just produced.
      if (d >= MaxCopy && t >= d) {
        // Source and destination apart: one fixed-size copy (the output has
        // room for a whole longest copy past the length).
        std::memcpy(o + t, o + t - d, MaxCopy);
      } else {
        std::size_t k = 0;
        for (; k < n && t + k < d; ++k) o[t + k] = 0;  // before the first byte
        // Indexed from the output's start: t - d may lie before it.
        for (; k < n; ++k) o[t + k] = o[t + k - d];
      }
      t += n;
    }
    mask >>= 1;
  }
  out.resize(head ? std::min(t, static_cast<std::size_t>(length)) : t);
  return true;
}

}  // namespace

bool ExpandPackedBytes(const std::uint8_t* packed, std::size_t size, std::vector<std::uint8_t>& out) {
  return Expand(packed, size, out, false, 0);
}

bool ExpandPackedHead(const std::uint8_t* packed, std::size_t size, std::size_t want,
                      std::vector<std::uint8_t>& out) {
  return Expand(packed, size, out, true, want);
}

std::uint32_t PackedLength(const std::uint8_t* packed, std::size_t size) {
  if (size < 4) return 0;
  return static_cast<std::uint32_t>(packed[0]) | (static_cast<std::uint32_t>(packed[1]) << 8) |
         (static_cast<std::uint32_t>(packed[2]) << 16) | (static_cast<std::uint32_t>(packed[3]) << 24);
}

int ExpandPackedFile(const char* packedName, const char* outputName) {
  return ExpandPackedFile(packedName, outputName, nullptr);
}

std::string FileOpenProblem(const char* name) {
  if (name == nullptr) return "missing";
  std::string reason;
  switch (platform::OrdinaryFile(name, &reason)) {
    case platform::FileOk: return "";
    case platform::FileMissing: return "missing";
    default: return "cannot be read: " + reason;
  }
}

namespace {

// Why the packed bytes read (or not read) from the file do not expand.
std::string PackedProblem(const char* name, const std::vector<std::uint8_t>& packed, FileReadResult read) {
  if (read == FileReadTooLarge) return "too large";
  if (read != FileReadOk) {
    std::string problem = FileOpenProblem(name);
    return problem.empty() ? "cannot be read" : problem;
  }
  if (packed.empty()) return "empty";
  if (packed.size() < 4) return "too short";
  const std::uint32_t length = static_cast<std::uint32_t>(packed[0]) | (static_cast<std::uint32_t>(packed[1]) << 8) |
                               (static_cast<std::uint32_t>(packed[2]) << 16) |
                               (static_cast<std::uint32_t>(packed[3]) << 24);
  // The packer takes nothing longer: the length field is no length.
  if (length > MaxPackInput) return "not a packed file";
  return "too short";
}

}  // namespace

int ExpandPackedFile(const char* packedName, const char* outputName, std::string* problem) {
  if (problem) problem->clear();
  if (!outputName) return 1;
  std::vector<std::uint8_t> packed, expanded;
  const FileReadResult read = packedName ? ReadWholeFile(packedName, packed, MaxPackedSize) : FileReadFailed;
  bool ok = read == FileReadOk && ExpandPackedBytes(packed.data(), packed.size(), expanded);
  if (!ok) {
    expanded.clear();  // never leave an earlier asset behind
    if (problem) *problem = PackedProblem(packedName, packed, read);
  }
  const int written = WriteWholeFile(outputName, expanded);
  return ok ? written : 1;
}

std::vector<std::uint8_t> PackBytes(const std::uint8_t* data, std::size_t size) {
  // The data is seen behind a prefix of RingSize zeros: the expander's ring
  // starts out as zeros, so copies may read them. A copy at output position t
  // with distance d (1 to RingSize) reads ring position (t - d) mod RingSize.
  const std::size_t n = size;
  std::vector<std::uint8_t> text(RingSize + n, 0);
  if (n) std::memcpy(text.data() + RingSize, data, n);

  // Longest match at every position, found on hash chains of three bytes.
  // Every shorter length down to 3 is then available too (a prefix of it), and
  // a copy costs the same whatever its distance, so the longest is all the
  // parse needs to know.
  constexpr std::size_t HashSize = 1 << 15;
  auto hash = [&](std::size_t i) {
    return ((static_cast<std::size_t>(text[i]) << 10) ^ (static_cast<std::size_t>(text[i + 1]) << 5) ^ text[i + 2]) &
           (HashSize - 1);
  };
  std::vector<std::int32_t> head(HashSize, -1);
  std::vector<std::int32_t> prev(text.size(), -1);
  std::vector<std::uint8_t> bestLength(n, 0);
  std::vector<std::uint16_t> bestDistance(n, 0);

  auto insert = [&](std::size_t i) {
    if (i + 2 >= text.size()) return;
    const std::size_t h = hash(i);
    prev[i] = head[h];
    head[h] = static_cast<std::int32_t>(i);
  };
  // Only the last positions of the zero prefix can ever be reached.
  for (std::size_t i = 0; i < RingSize; ++i) insert(i);

  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t cur = RingSize + t;
    const std::size_t limit = std::min<std::size_t>(MaxCopy, n - t);
    if (limit >= static_cast<std::size_t>(MinCopy)) {
      std::size_t best = 0, bestD = 0;
      int steps = 0;
      for (std::int32_t c = head[hash(cur)]; c >= 0 && steps < MaxChain; c = prev[c], ++steps) {
        const std::size_t d = cur - static_cast<std::size_t>(c);
        if (d > RingSize) break;
        // A candidate that differs at the byte the best match ends on cannot
        // beat it.
        if (best && text[c + best] != text[cur + best]) continue;
        std::size_t k = 0;
        while (k < limit && text[c + k] == text[cur + k]) ++k;
        if (k > best) {
          best = k;
          bestD = d;
          if (best == limit) break;
        }
      }
      if (best >= static_cast<std::size_t>(MinCopy)) {
        bestLength[t] = static_cast<std::uint8_t>(best);
        bestDistance[t] = static_cast<std::uint16_t>(bestD);
      }
    }
    insert(cur);
  }

  // Cheapest parse from the end: a literal costs 9 bits, a copy 17.
  std::vector<std::uint32_t> cost(n + 1, 0);
  std::vector<std::uint8_t> choice(n, 0);  // 0 literal, else copy length
  for (std::size_t t = n; t-- > 0;) {
    cost[t] = cost[t + 1] + 9;
    choice[t] = 0;
    for (std::size_t k = MinCopy; k <= bestLength[t]; ++k) {
      const std::uint32_t c = cost[t + k] + 17;
      if (c < cost[t]) {
        cost[t] = c;
        choice[t] = static_cast<std::uint8_t>(k);
      }
    }
  }

  std::vector<std::uint8_t> out;
  out.reserve(4 + n + n / 8 + 1);
  const auto length = static_cast<std::uint32_t>(n);
  out.push_back(length & 255);
  out.push_back((length >> 8) & 255);
  out.push_back((length >> 16) & 255);
  out.push_back((length >> 24) & 255);
  std::size_t flagAt = 0;
  unsigned mask = 0;
  for (std::size_t t = 0; t < n;) {
    if (mask == 0) {
      flagAt = out.size();
      out.push_back(0);
      mask = 0x80;
    }
    if (choice[t] == 0) {
      out[flagAt] |= static_cast<std::uint8_t>(mask);
      out.push_back(data[t]);
      t += 1;
    } else {
      const std::size_t p = (t + RingSize - bestDistance[t]) & RingMask;
      out.push_back(static_cast<std::uint8_t>(p >> 4));
      out.push_back(static_cast<std::uint8_t>(((p & 15) << 4) | (choice[t] - MinCopy)));
      t += choice[t];
    }
    mask >>= 1;
  }
  return out;
}

int PackFile(const char* inName, const char* outName) {
  if (!inName || !outName) return 1;
  std::vector<std::uint8_t> in;
  if (ReadWholeFile(inName, in, MaxPackInput) != FileReadOk) return 1;
  return WriteWholeFile(outName, PackBytes(in));
}
