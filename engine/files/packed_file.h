// Packed asset files: the game's pictures, sounds and music are stored in
// an LZSS format (4096-byte ring addressed by absolute positions, copies of 3
// to 18 bytes, one flag bit per token, most significant bit first) behind a
// 4-byte little-endian expanded length. Every loader expands its packed file
// into the one temporary file "temp.$$$" and reads that. The file lives in
// the program's private scratch folder (platform/paths.h), never in the data
// folder, so that a read-only data folder plays and two copies of the game
// do not read each other's pictures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The temporary file every packed asset is expanded into: its name, as the
// music commands give it, and its path in the scratch folder.
extern const char* const TempFileName;  // "temp.$$$"
const char* TempFilePath();

// Expands packedName into outputName (created or truncated). 0 on success.
// Non-zero, with the output left empty, when the packed file cannot be
// opened, is shorter than its length field, ends before the length is
// produced or is larger than MaxPackedSize, or when the output cannot be
// written. A last copy token that runs
// past the length is still carried out whole.
int ExpandPackedFile(const char* packedName, const char* outputName);
// The same; when the packed file does not expand, *problem says why
// ("missing", "cannot be read: ...", "empty", "too short", "too large", "not a
// packed file"), else it is left empty.
int ExpandPackedFile(const char* packedName, const char* outputName, std::string* problem);
// Why a file cannot be opened ("missing", "cannot be read: ..."), or "" when
// it can.
std::string FileOpenProblem(const char* name);

// Expands a packed image held in memory; false on the same faults.
bool ExpandPackedBytes(const std::uint8_t* packed, std::size_t size, std::vector<std::uint8_t>& out);
// The first `want` bytes of the expansion (fewer when the file is shorter)
// from the first `size` bytes of a packed file: a picture's headers, read
// without expanding the rest. False when it is too short to be packed.
bool ExpandPackedHead(const std::uint8_t* packed, std::size_t size, std::size_t want,
                      std::vector<std::uint8_t>& out);
// The expanded length a packed file's first four bytes give (0 when fewer).
std::uint32_t PackedLength(const std::uint8_t* packed, std::size_t size);

// Largest input the packer takes (256 MB, far beyond any asset): the length
// field has 32 bits and the packer's search memory grows with the input.
constexpr std::size_t MaxPackInput = std::size_t{1} << 28;
// The largest packed file the packer can make (every byte a literal); the
// expander refuses a longer one.
constexpr std::size_t MaxPackedSize = 4 + MaxPackInput + MaxPackInput / 8 + 1;

// Packs bytes into the same format (optimal parse); ExpandPackedBytes gives
// them back exactly. size must not exceed MaxPackInput.
std::vector<std::uint8_t> PackBytes(const std::uint8_t* data, std::size_t size);
inline std::vector<std::uint8_t> PackBytes(const std::vector<std::uint8_t>& data) {
  return PackBytes(data.data(), data.size());
}

// Packs the file inName into outName. 0 on success, non-zero when a file
// cannot be read or written, or is larger than MaxPackInput.
int PackFile(const char* inName, const char* outName);

// Whole-file reading and writing, as the expander and the packer do it.
enum FileReadResult { FileReadOk, FileReadFailed, FileReadTooLarge };
// Reads the whole file into out, but never more than limit bytes.
FileReadResult ReadWholeFile(const char* name, std::vector<std::uint8_t>& out, std::size_t limit);
// Writes bytes as the whole content of a new or existing file; 0 on success.
int WriteWholeFile(const char* name, const std::vector<std::uint8_t>& bytes);
