// nadir-assets: makes every picture, sound and piece of music the game reads,
// from code alone, into a data folder; each is stored packed. With --sheet it
// also writes one unpacked contact sheet of every picture for review; with
// --icons the desktop icons, in the folders an icon theme keeps them in.
//
//   nadir-assets [--sheet FILE.bmp] OUTDIR
//   nadir-assets --icons DIR
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "assets.h"
#include "game/app/arguments.h"
#include "campaign.h"
#include "file_writers.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  std::string sheet;
  std::string iconDir;
  ArgumentProgram program;
  program.name = "nadir-assets";
  program.forms = {"OUTDIR", "--icons DIR"};
  program.summary =
      "Makes every picture, sound and piece of music of the game's data folder from code, each "
      "stored packed, into OUTDIR; or the desktop icons into DIR.";
  program.options = {
      {"--sheet", "FILE.bmp", "a file", "also write a contact sheet of every picture with its name",
       [&sheet](const std::string& v) { return !(sheet = v).empty(); }},
      {"--icons", "DIR", "a folder",
       "write the desktop icons (DIR/hicolor/SIZExSIZE/apps/nadir-blaze.png)",
       [&iconDir](const std::string& v) { return !(iconDir = v).empty(); }},
  };
  program.maxOperands = 1;
  std::vector<std::string> operands;
  const int read = ReadArguments(program, argc, argv, &operands);
  if (read != ArgumentsRun) return read;
  const std::string outDir = operands.empty() ? std::string() : operands[0];
  if (!iconDir.empty()) {
    if (!outDir.empty() || !sheet.empty()) return UsageError(program.name, "--icons takes no OUTDIR or --sheet");
    if (!WriteIcons(iconDir)) {
      std::fprintf(stderr, "nadir-assets: cannot write the icons into %s\n", iconDir.c_str());
      return 1;
    }
    return 0;
  }
  if (outDir.empty()) return UsageError(program.name, "missing OUTDIR");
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
  MakeCampaignGrounds(pictures);
  MakeCampaignEnemies(pictures);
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
