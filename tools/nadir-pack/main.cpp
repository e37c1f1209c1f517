// nadir-pack: packs a file into the game's packed format, or expands one.
//   nadir-pack pack IN OUT
//   nadir-pack unpack IN OUT
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "game/app/arguments.h"

// Works wholly in memory: the input is read up to a size limit, packed or expanded into a second
// buffer, and written out only once that has succeeded. A failure to read, expand or write returns
// 1.
int main(int argc, char** argv) {
  ArgumentProgram program;
  program.name = "nadir-pack";
  program.forms = {"pack IN OUT", "unpack IN OUT"};
  program.summary =
      "Packs the file IN into the game's packed format as OUT, or expands the packed file IN "
      "into OUT (a picture .PIC unpacks to a BMP, a sound .snd to a WAV, a .MUS to a MIDI file).";
  // Both bounds are three because operands[0] to operands[2] are used below with no size check.
  program.minOperands = 3;
  program.maxOperands = 3;
  std::vector<std::string> operands;
  const int read = ReadArguments(program, argc, argv, &operands);
  if (read != ArgumentsRun) return read;
  const std::string& verb = operands[0];
  // These pointers borrow from the strings in operands, so the vector must stay unchanged until
  // the last message is printed.
  const char* in = operands[1].c_str();
  const char* out = operands[2].c_str();
  // With other verbs turned away here, a false pack below can only mean unpack.
  if (verb != "pack" && verb != "unpack") return UsageError(program.name, "unknown command " + verb);
  if (operands[1] == operands[2]) return UsageError(program.name, "IN and OUT must be different files");
  std::vector<std::uint8_t> input;
  const bool pack = verb == "pack";
  // The limit depends on the direction: packing bounds the plain input, unpacking the packed file.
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
  if (WriteWholeFile(out, result) != 0) {
    std::fprintf(stderr, "nadir-pack: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s: %zu bytes -> %s: %zu bytes\n", in, input.size(), out, result.size());
  return 0;
}
