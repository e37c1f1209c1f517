// How much room the mix leaves, measured on SDL's disk audio driver with the
// busiest input there is: every copy of every effect the game loads, started
// together and again every 0.4 s, over the stage music. Three recordings of
// the same stretch: the music alone, the effects alone, and both. Prints
// the peaks, what the limiter had to do, and the level of the music against
// the effects; exits 1 when a sample reaches full scale or the music is
// below a quarter of the effects in RMS (the effects that matter are
// levelled to stand out over the music; bench_mix_levels measures the mix
// as it is played).
//
//   bench_headroom [DATADIR]   (else NADIR_DATA_DIR, else build/data)
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_run.h"
#include "engine/audio/music_player.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_effect.h"
#include "platform/music.h"
#include "platform/sdl/audio_mixer.h"

namespace {

// The music is measured from its first loud section on.
constexpr int LeadInMilliseconds = 14000;
constexpr int MeasuredMilliseconds = 16000;
constexpr int BarrageMilliseconds = 400;

struct Effect {
  const char* file;
  int copies;
};
// As the game loads them: the bank with one copy each, five with two.
const Effect kEffects[] = {
    {"Button.snd", 1},         {"Error.snd", 1},          {"Bombexplode.snd", 1}, {"Win.snd", 1},
    {"Lose.snd", 1},           {"Battle.snd", 1},         {"Scv.snd", 1},         {"Ournormalshoot.snd", 2},
    {"Ourguidedshoot.snd", 2}, {"Enemyexplode.snd", 2},   {"Item.snd", 2},        {"Ourhit.snd", 2},
};

struct Recording {
  std::vector<std::int16_t> samples;  // the measured stretch, stereo
  platform::sdl::LimiterFigures limiter;
};

void WaitForMixed(std::uint64_t milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (platform::sdl::MixedMilliseconds() < milliseconds && std::chrono::steady_clock::now() < deadline) {
    platform::PollAudioEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Recording Record(const std::string& file, bool music, bool effects) {
  std::remove(file.c_str());
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::uint64_t start = 0;
  {
    SoundDevice device;
    device.Init(nullptr);
    std::vector<std::unique_ptr<SoundEffect>> loaded;
    for (const Effect& e : kEffects) {
      loaded.push_back(std::make_unique<SoundEffect>());
      loaded.back()->Load(&device, e.file, e.copies, 1);
    }
    MusicPlayer player(nullptr);
    start = platform::sdl::MixedMilliseconds();
    if (music) player.Play("STAGE1.MUS", 1);
    WaitForMixed(start + LeadInMilliseconds);
    for (int at = 0; at < MeasuredMilliseconds; at += BarrageMilliseconds) {
      if (effects) {
        for (std::size_t i = 0; i < loaded.size(); ++i)
          for (int c = 0; c < kEffects[i].copies; ++c) loaded[i]->Play(0, 0);
      }
      WaitForMixed(start + LeadInMilliseconds + at + BarrageMilliseconds);
    }
    player.CloseAll();
  }
  Recording r;
  r.limiter = platform::sdl::MixerLimiterFigures();
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f != nullptr) {
    std::vector<std::int16_t> all;
    std::int16_t block[4096];
    std::size_t n;
    while ((n = std::fread(block, sizeof block[0], 4096, f)) > 0) all.insert(all.end(), block, block + n);
    std::fclose(f);
    std::size_t from = static_cast<std::size_t>(LeadInMilliseconds) * platform::sdl::MixerRate / 1000 * 2;
    std::size_t count = static_cast<std::size_t>(MeasuredMilliseconds) * platform::sdl::MixerRate / 1000 * 2;
    if (from < all.size()) r.samples.assign(all.begin() + from, all.begin() + std::min(all.size(), from + count));
  }
  std::remove(file.c_str());
  return r;
}

double Rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

int Peak(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
  return peak;
}

double Dbfs(double level) { return level > 0 ? 20 * std::log10(level / 32768.0) : -999; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) setenv("NADIR_DATA_DIR", argv[1], 1);
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_headroom: no data folder (give DATADIR or set NADIR_DATA_DIR)\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "4", 1);  // faster than real time; timed on the mixer's clock
  char folder[] = "/tmp/nadir-headroom-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  std::string base = folder;
  Recording music = Record(base + "/music.raw", true, false);
  Recording effects = Record(base + "/effects.raw", false, true);
  Recording both = Record(base + "/both.raw", true, true);
  rmdir(folder);
  if (music.samples.empty() || effects.samples.empty() || both.samples.empty()) {
    std::fprintf(stderr, "bench_headroom: the disk driver recorded nothing\n");
    return 2;
  }
  auto line = [](const char* what, const Recording& r) {
    std::printf("%-22s rms %6.0f (%6.1f dBFS)  peak %5d (%5.1f dBFS)  before the limiter: peak %5d, %llu samples at full scale, %llu of %llu frames turned down\n",
                what, Rms(r.samples), Dbfs(Rms(r.samples)), Peak(r.samples), Dbfs(Peak(r.samples)), r.limiter.peakIn,
                static_cast<unsigned long long>(r.limiter.samplesAtFullScaleIn),
                static_cast<unsigned long long>(r.limiter.framesTurnedDown),
                static_cast<unsigned long long>(r.limiter.frames));
  };
  std::printf("%d s of the stage music from %d s on, every copy of every effect started every %d ms\n",
              MeasuredMilliseconds / 1000, LeadInMilliseconds / 1000, BarrageMilliseconds);
  line("music alone", music);
  line("effects alone", effects);
  line("music and effects", both);
  int fullScale = 0;
  for (std::int16_t v : both.samples) fullScale += (v >= 32767 || v <= -32768);
  double ratio = Rms(music.samples) / std::max(1.0, Rms(effects.samples));
  std::printf("samples at full scale in the output: %d\n", fullScale);
  std::printf("music rms / effects rms: %.2f (at least 0.25 wanted)\n", ratio);
  bool ok = fullScale == 0 && Peak(both.samples) < 32767 && ratio >= 0.25;
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
