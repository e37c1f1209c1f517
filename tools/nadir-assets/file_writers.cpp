// Bitmap, WAV and packed-file writers.
#include "file_writers.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/packed_file.h"
#include "platform/bitmap.h"

namespace {

// Builds bitmap, WAV and PNG files as byte vectors in memory, which WriteBytes and WritePacked
// then put on disk. Byte order is the thing to watch: WAV fields go through Put16 and Put32, low
// byte first, while PNG fields go through PutBig32, high byte first.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Writes exactly four characters and no terminator, so "fmt " needs its trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Canvas& picture) {
  platform::PaletteEntry table[256];
  const GamePalette& pal = ThePalette();
  // Canvas pixels are palette indexes, so all 256 entries go along in index order.
  for (int i = 0; i < 256; ++i) table[i] = {pal.colours[i].r, pal.colours[i].g, pal.colours[i].b, 0};
  return platform::EncodeBitmap8(picture.width, picture.height, picture.width, picture.pixels.data(), table);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The size leaves out the 8 bytes of the RIFF tag and this field: 44 - 8 = 36. One second of
  // sound has 44100 data bytes, so 44136 is written here.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, SampleRate);
  Put32(out, SampleRate * 2);
  Put16(out, 2);   // block align
  Put16(out, 16);  // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

namespace {

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
  static std::uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  // Starting from all ones and inverting at the end are both part of PNG's checksum.
  std::uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<std::uint8_t>& out, const char* tag, const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  // Marked after the length, because the checksum covers the tag and data but not the length.
  size_t start = out.size();
  PutTag(out, tag);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// Needs at least width * height * 4 bytes in rgba, since the row copies do not check.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Each row starts with filter type 0 (none).
  std::vector<std::uint8_t> raw;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * rowBytes, rgba.begin() + (y + 1) * rowBytes);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // A stored block holds at most 65535 bytes, as its length has 16 bits. A 256 x 256 icon has 256
  // * 1025 = 262400 raw bytes and takes five blocks. The pos == 0 test gives empty input its one
  // final block, and the break then ends the loop.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, as deflate requires.
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
    if (n == 0) break;
  }
  // Adler-32 runs over the raw rows, not the blocks, and is stored high byte first.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

int WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Buffered bytes may fail to reach the disk only on closing, so this result counts too.
  int closed = std::fclose(f);
  return (written == bytes.size() && closed == 0) ? 1 : 0;
}

int WritePacked(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteBytes(path, PackBytes(bytes));
}
