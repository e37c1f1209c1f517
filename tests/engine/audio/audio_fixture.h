// Small WAV and MIDI files made in code, in a scratch folder of their own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/headless/control.h"

struct WaveSpec {
  int channels = 1;
  int rate = 22050;
  int bits = 8;
  int blockAlign = 1;
  std::uint32_t averageField = 22050;  // what the file claims
  std::uint32_t dataSize = 2205;       // the header's data size (100 ms here)
  long sampleBytes = -1;               // bytes really after the header; -1 = dataSize
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 44-byte header and its samples (a rising ramp, so the bytes can be told apart).
inline std::vector<std::uint8_t> MakeWave(const WaveSpec& s) {
  std::vector<std::uint8_t> out;
  long samples = s.sampleBytes < 0 ? static_cast<long>(s.dataSize) : s.sampleBytes;
  PutTag(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(36 + samples));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(s.channels));
  Put32(out, static_cast<std::uint32_t>(s.rate));
  Put32(out, s.averageField);
  Put16(out, static_cast<std::uint32_t>(s.blockAlign));
  Put16(out, static_cast<std::uint32_t>(s.bits));
  PutTag(out, "data");
  Put32(out, s.dataSize);
  for (long i = 0; i < samples; ++i) out.push_back(static_cast<std::uint8_t>(i * 7 + 1));
  return out;
}

// A format-0 MIDI file: one track, one note of the given length in ticks
// (96 ticks a quarter note at 120 beats a minute: 96 ticks = 0.5 s).
inline std::vector<std::uint8_t> MakeMidi(std::uint32_t noteTicks = 96, int program = 19) {
  std::vector<std::uint8_t> track = {0x00, 0xC0, static_cast<std::uint8_t>(program),
                                     0x00, 0x90, 60, 100};
  // Delta time as a variable-length number.
  std::vector<std::uint8_t> delta;
  std::uint32_t v = noteTicks;
  delta.insert(delta.begin(), static_cast<std::uint8_t>(v & 0x7F));
  while (v >>= 7) delta.insert(delta.begin(), static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
  track.insert(track.end(), delta.begin(), delta.end());
  const std::uint8_t tail[] = {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  track.insert(track.end(), tail, tail + sizeof tail);

  std::vector<std::uint8_t> out;
  auto put32be = [&](std::uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(x >> shift));
  };
  PutTag(out, "MThd");
  put32be(6);
  const std::uint8_t header[] = {0, 0, 0, 1, 0, 96};
  out.insert(out.end(), header, header + 6);
  PutTag(out, "MTrk");
  put32be(static_cast<std::uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

inline bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A scratch folder per test program, made the current directory so that
// "temp.$$$" lands there too.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* name) {
    before_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(before_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path before_;
  std::filesystem::path path_;
};
