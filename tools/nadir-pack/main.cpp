// nadir-pack: packs a file into the game's packed format, or expands one.
//   nadir-pack pack IN OUT
//   nadir-pack unpack IN OUT
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/packed_file.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: nadir-pack pack IN OUT    pack IN into OUT\n"
               "       nadir-pack unpack IN OUT  expand the packed file IN into OUT\n");
  return 1;
}

enum class Read { Ok, Failed, TooLarge };

// Reads the whole file, but never more than limit bytes.
Read ReadFile(const char* name, std::vector<std::uint8_t>& out, std::size_t limit) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return Read::Failed;
  std::uint8_t chunk[65536];
  std::size_t got;
  Read result = Read::Ok;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    out.insert(out.end(), chunk, chunk + got);
    if (out.size() > limit) {
      result = Read::TooLarge;
      break;
    }
  }
  if (result == Read::Ok && std::ferror(f)) result = Read::Failed;
  std::fclose(f);
  return result;
}

bool WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const char* verb = argv[1];
  const char* in = argv[2];
  const char* out = argv[3];
  if (std::strcmp(in, out) == 0) {
    std::fprintf(stderr, "nadir-pack: IN and OUT must be different files\n");
    return 1;
  }
  std::vector<std::uint8_t> input;
  if (std::strcmp(verb, "pack") != 0 && std::strcmp(verb, "unpack") != 0) return Usage();
  const bool pack = std::strcmp(verb, "pack") == 0;
  const std::size_t limit = pack ? MaxPackInput : MaxPackedSize;
  switch (ReadFile(in, input, limit)) {
    case Read::Ok:
      break;
    case Read::Failed:
      std::fprintf(stderr, "nadir-pack: cannot read %s\n", in);
      return 1;
    case Read::TooLarge:
      std::fprintf(stderr, "nadir-pack: %s is larger than %zu bytes\n", in, limit);
      return 1;
  }
  std::vector<std::uint8_t> result;
  if (pack) {
    result = PackBytes(input);
  } else if (!ExpandPackedBytes(input.data(), input.size(), result)) {
    // Checked in memory first, so a broken file never truncates OUT.
    std::fprintf(stderr, "nadir-pack: %s is not a packed file or is cut short\n", in);
    return 1;
  }
  if (!WriteFile(out, result)) {
    std::fprintf(stderr, "nadir-pack: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s: %zu bytes -> %s: %zu bytes\n", in, input.size(), out, result.size());
  return 0;
}
