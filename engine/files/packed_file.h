// Packed asset files: the game's pictures, sounds and music are stored in
// an LZSS format (4096-byte ring addressed by absolute positions, copies of 3
// to 18 bytes, one flag bit per token, most significant bit first) behind a
// 4-byte little-endian expanded length. Every loader expands its packed file
// into the one temporary file "temp.$$$" and reads that.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The temporary file every packed asset is expanded into.
extern const char* const TempFileName;  // "temp.$$$"

// Expands packedName into outputName (created or truncated). 0 on success.
// Non-zero, with the output left empty, when the packed file cannot be
// opened, is shorter than its length field, or ends before the length is
// produced, or when the output cannot be written. A last copy token that runs
// past the length is still carried out whole.
int ExpandPackedFile(const char* packedName, const char* outputName);

// Expands a packed image held in memory; false on the same faults.
bool ExpandPackedBytes(const std::uint8_t* packed, std::size_t size, std::vector<std::uint8_t>& out);

// Packs bytes into the same format (optimal parse); ExpandPackedBytes gives
// them back exactly.
std::vector<std::uint8_t> PackBytes(const std::uint8_t* data, std::size_t size);
inline std::vector<std::uint8_t> PackBytes(const std::vector<std::uint8_t>& data) {
  return PackBytes(data.data(), data.size());
}

// Packs the file inName into outName. 0 on success, non-zero when a file
// cannot be read or written.
int PackFile(const char* inName, const char* outName);
