// Packed files: expanding a 300 KB picture through the file as the loaders
// do, and the packer's speed and ratio on the same picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/files/packed_file.h"

namespace {

// A picture-like 640 x 480 block: a tiled background with a few shaded
// shapes and noise, so that both literals and copies appear.
std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> p(640 * 480);
  std::uint32_t seed = 12345;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      std::uint8_t v = static_cast<std::uint8_t>(16 + ((x / 8 + y / 8) & 7));
      if ((x - 320) * (x - 320) + (y - 240) * (y - 240) < 90 * 90) v = static_cast<std::uint8_t>(40 + (x + y) / 40);
      if ((seed >> 24) < 40) v = static_cast<std::uint8_t>(seed >> 16);
      p[y * 640 + x] = v;
    }
  return p;
}

void BM_ExpandPackedFile(benchmark::State& state) {
  const auto picture = Picture();
  const auto packed = PackBytes(picture);
  std::FILE* f = std::fopen("bench_packed.pic", "wb");
  std::fwrite(packed.data(), 1, packed.size(), f);
  std::fclose(f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExpandPackedFile("bench_packed.pic", "bench_temp.$$$"));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * picture.size());
  std::remove("bench_packed.pic");
  std::remove("bench_temp.$$$");
}
BENCHMARK(BM_ExpandPackedFile)->Unit(benchmark::kMicrosecond);

// The expansion alone, in memory, to tell decoding from file traffic.
void BM_ExpandPackedBytes(benchmark::State& state) {
  const auto picture = Picture();
  const auto packed = PackBytes(picture);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExpandPackedBytes(packed.data(), packed.size(), out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * picture.size());
}
BENCHMARK(BM_ExpandPackedBytes)->Unit(benchmark::kMicrosecond);

void BM_PackBytes(benchmark::State& state) {
  const auto picture = Picture();
  std::size_t packedSize = 0;
  for (auto _ : state) {
    auto packed = PackBytes(picture);
    packedSize = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * picture.size());
  state.counters["ratio"] = static_cast<double>(packedSize) / picture.size();
}
BENCHMARK(BM_PackBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
