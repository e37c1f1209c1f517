// Packed files on the game's own pictures (the data folder's .PIC files):
// expanding the largest through the file as the loaders do, expanding every
// picture in memory, and the packer's speed and the ratio it reaches on
// them (packed size over expanded size).
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app_run.h"
#include "engine/files/packed_file.h"

namespace {

// Both forms of a picture are held in memory, so decoding and packing can be timed without reading
// files.
struct Picture {
  std::string name;
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> expanded;
};

// Every packed picture of the data folder, read and expanded once.
const std::vector<Picture>& Pictures() {
  // Built on the first call and kept until the program ends. That call also moves the process into
  // the data folder, which the relative file names used later depend on.
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> found;
    if (!app_bench::EnterDataFolder()) return found;
    DIR* folder = opendir(".");
    if (folder == nullptr) return found;
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      // The length test comes first because size() - 4 would wrap round for a shorter name.
      if (name.size() < 4 || name.substr(name.size() - 4) != ".PIC") continue;
      Picture picture;
      picture.name = name;
      // A file that can't be read or expanded is left out, so the list holds just pictures that
      // expanded once already.
      if (ReadWholeFile(name.c_str(), picture.packed, 64u << 20) != FileReadOk) continue;
      if (!ExpandPackedBytes(picture.packed.data(), picture.packed.size(), picture.expanded)) continue;
      found.push_back(std::move(picture));
    }
    closedir(folder);
    // readdir gives no fixed order; sorting by name makes each run visit the pictures alike.
    std::sort(found.begin(), found.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    return found;
  }();
  return pictures;
}

// Null when no picture was loaded. On equal sizes the strict comparison keeps the first by name.
const Picture* Largest() {
  const Picture* largest = nullptr;
  for (const Picture& p : Pictures())
    if (largest == nullptr || p.expanded.size() > largest->expanded.size()) largest = &p;
  return largest;
}

std::int64_t ExpandedBytes() {
  std::int64_t bytes = 0;
  for (const Picture& p : Pictures()) bytes += static_cast<std::int64_t>(p.expanded.size());
  return bytes;
}

void BM_ExpandLargestPictureThroughTheFile(benchmark::State& state) {
  const Picture* picture = Largest();
  if (picture == nullptr) {
    state.SkipWithError("no pictures (set NADIR_DATA_DIR)");
    return;
  }
  const char* out = TempFilePath();
  // Each pass expands to the same output path, which is removed once the loop is over.
  for (auto _ : state) benchmark::DoNotOptimize(ExpandPackedFile(picture->name.c_str(), out));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(picture->expanded.size()));
  state.SetLabel(picture->name);
  std::remove(out);
}
BENCHMARK(BM_ExpandLargestPictureThroughTheFile)->Unit(benchmark::kMicrosecond);

// Every picture, in memory: decoding alone, without file traffic.
void BM_ExpandEveryPicture(benchmark::State& state) {
  // This first use also loads the pictures if no earlier benchmark did, which keeps the reading
  // out of the timed loop.
  if (Pictures().empty()) {
    state.SkipWithError("no pictures (set NADIR_DATA_DIR)");
    return;
  }
  std::vector<std::uint8_t> out;
  for (auto _ : state)
    for (const Picture& p : Pictures()) benchmark::DoNotOptimize(ExpandPackedBytes(p.packed.data(), p.packed.size(), out));
  // Speed is counted in expanded bytes, here and for packing, so the two figures compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ExpandedBytes());
  state.counters["pictures"] = static_cast<double>(Pictures().size());
}
BENCHMARK(BM_ExpandEveryPicture)->Unit(benchmark::kMillisecond);

void BM_PackEveryPicture(benchmark::State& state) {
  if (Pictures().empty()) {
    state.SkipWithError("no pictures (set NADIR_DATA_DIR)");
    return;
  }
  std::size_t packed = 0;
  double smallest = 1, largest = 0;
  for (auto _ : state) {
    // Reset on each pass, so the total covers one pass however many are run.
    packed = 0;
    for (const Picture& p : Pictures()) {
      const auto bytes = PackBytes(p.expanded);
      packed += bytes.size();
      const double ratio = static_cast<double>(bytes.size()) / static_cast<double>(p.expanded.size());
      smallest = std::min(smallest, ratio);
      largest = std::max(largest, ratio);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ExpandedBytes());
  // Total over total, so large pictures weigh more: 100 of 1000 bytes and 90 of 100 give 190 /
  // 1100, about 0.17, where the mean of the two ratios would be 0.5.
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(ExpandedBytes());
  state.counters["ratio_min"] = smallest;
  state.counters["ratio_max"] = largest;
}
BENCHMARK(BM_PackEveryPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
