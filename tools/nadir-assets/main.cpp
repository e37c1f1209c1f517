// nadir-assets: makes every picture, sound and piece of music the game reads,
// from code alone, into a data folder; each is stored packed. With --sheet it
// also writes one unpacked contact sheet of every picture for review; with
// --icons the desktop icons, in the folders an icon theme keeps them in.
//
//   nadir-assets OUTDIR
//   nadir-assets --sheet FILE.bmp OUTDIR
//   nadir-assets --icons DIR
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "assets.h"
#include "file_writers.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: nadir-assets [--sheet FILE.bmp] OUTDIR\n"
               "       nadir-assets --icons DIR   (DIR/hicolor/SIZExSIZE/apps/%s.png)\n",
               IconName);
  return 2;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheet;
  std::string outDir;
  std::string iconDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sheet") {
      if (i + 1 >= argc) return Usage();
      sheet = argv[++i];
    } else if (a == "--icons") {
      if (i + 1 >= argc) return Usage();
      iconDir = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (outDir.empty()) {
      outDir = a;
    } else {
      return Usage();
    }
  }
  if (!iconDir.empty()) {
    if (!outDir.empty() || !sheet.empty()) return Usage();
    if (!WriteIcons(iconDir)) {
      std::fprintf(stderr, "nadir-assets: cannot write the icons into %s\n", iconDir.c_str());
      return 1;
    }
    return 0;
  }
  if (outDir.empty()) return Usage();
  if (!IsFolder(outDir) && mkdir(outDir.c_str(), 0777) != 0) {
    std::fprintf(stderr, "nadir-assets: cannot make the folder %s\n", outDir.c_str());
    return 1;
  }

  std::vector<NamedPicture> pictures;
  MakePaletteAndShips(pictures);
  MakeEffects(pictures);
  MakePanelAndTitle(pictures);
  MakeEnemies(pictures);
  MakeEnemyShots(pictures);
  MakeBackground(pictures);
  std::vector<NamedFile> files;
  MakeSounds(files);
  MakeMusic(files);

  // Packing is the slow step: files are packed side by side, each on its own,
  // so the bytes do not depend on how the work was shared out.
  struct Job {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Job> jobs;
  for (const NamedPicture& p : pictures) jobs.push_back({p.name, EncodeBmp(p.picture)});
  for (NamedFile& f : files) jobs.push_back({f.name, std::move(f.bytes)});
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (!WritePacked(outDir + "/" + jobs[i].name, jobs[i].bytes)) {
        std::fprintf(stderr, "nadir-assets: cannot write %s/%s\n", outDir.c_str(), jobs[i].name.c_str());
        ++failures;
      }
    }
  };
  unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  if (!sheet.empty() && !WriteBytes(sheet, EncodeBmp(MakeContactSheet(pictures)))) {
    std::fprintf(stderr, "nadir-assets: cannot write the sheet %s\n", sheet.c_str());
    ++failures;
  }
  return failures.load() ? 1 : 0;
}
