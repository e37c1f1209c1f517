// nadir-pack: packs a file into the game's packed format, or expands one.
//   nadir-pack pack IN OUT
//   nadir-pack unpack IN OUT
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/packed_file.h"

namespace {

// Answers the exit code, so main can print the help and leave in one statement.
int Usage() {
  std::fprintf(stderr,
               "usage: nadir-pack pack IN OUT    pack IN into OUT\n"
               "       nadir-pack unpack IN OUT  expand the packed file IN into OUT\n");
  return 1;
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
  // The verb is settled before IN is read; from here on, whatever is not "pack" must be "unpack".
  if (std::strcmp(verb, "pack") != 0 && std::strcmp(verb, "unpack") != 0) return Usage();
  const bool pack = std::strcmp(verb, "pack") == 0;
  // Each direction has its own ceiling on the size of IN, and the too-large message prints the one
  // that was used.
  const std::size_t limit = pack ? MaxPackInput : MaxPackedSize;
  switch (ReadWholeFile(in, input, limit)) {
    case FileReadOk:
      break;
    case FileReadFailed:
      std::fprintf(stderr, "nadir-pack: cannot read %s\n", in);
      return 1;
    case FileReadTooLarge:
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
  // The result is complete in memory before OUT is touched. Success is 0 here, while
  // ExpandPackedBytes answers true for success, so the two tests must not be written alike.
  if (WriteWholeFile(out, result) != 0) {
    std::fprintf(stderr, "nadir-pack: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s: %zu bytes -> %s: %zu bytes\n", in, input.size(), out, result.size());
  return 0;
}
