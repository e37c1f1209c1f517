// The mix as a player hears it, measured on SDL's disk audio driver (the
// real mixer, no sound card needed):
//   - heavy fire: the normal shot started every 4 frames (ten a second, as
//     rapid fire shoots) over the stage music, and every so often a hit, an
//     enemy's explosion, an item, a bomb, "Win" and "Lose"; each event's
//     loudest 50 ms against the 50 ms windows of firing before it;
//   - the firing alone against the music alone, and the peaks and clipping;
//   - the ducking: the music with a silent "Win" and the bomb against the
//     same stretch of music alone;
//   - the integrated loudness (ITU-R BS.1770, gated) of the title and the
//     stage music over a full pass, and the quietest 50 ms window around
//     the restart of each loop.
// Exits 1 when a figure misses what the game wants of it.
//
//   bench_mix_levels [DATADIR]   (else NADIR_DATA_DIR, else build/data)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

constexpr int Rate = platform::sdl::MixerRate;
constexpr int WindowMs = 50;

using Samples = std::vector<std::int16_t>;  // stereo
platform::sdl::LimiterFigures lastLimiter;   // what the limiter did in the last recording

struct Bank {
  SoundDevice device;
  std::unique_ptr<SoundEffect> shot, hit, explode, item, bomb, win, lose;
  Bank() {
    device.Init(nullptr);
    auto load = [&](std::unique_ptr<SoundEffect>& e, const char* file, int copies) {
      e = std::make_unique<SoundEffect>();
      e->Load(&device, file, copies, 1);
    };
    load(shot, "Ournormalshoot.snd", 2);
    load(hit, "Ourhit.snd", 2);
    load(explode, "Enemyexplode.snd", 2);
    load(item, "Item.snd", 2);
    load(bomb, "Bombexplode.snd", 1);
    load(win, "Win.snd", 1);
    load(lose, "Lose.snd", 1);
    // As the game marks them.
    bomb->DuckMusic();
    win->DuckMusic();
    lose->DuckMusic();
  }
};

void WaitForMixed(std::uint64_t milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (platform::sdl::MixedMilliseconds() < milliseconds && std::chrono::steady_clock::now() < deadline) {
    platform::PollAudioEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs the script with the mixer's clock in milliseconds from the start
// (called every 5 ms of mixed sound until it answers false) and answers what
// the disk driver wrote, which begins as the script does.
Samples Record(const std::string& file, const std::function<bool(Bank&, MusicPlayer&, int)>& script) {
  std::remove(file.c_str());
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::uint64_t start = 0;
  {
    Bank bank;
    MusicPlayer player(nullptr);
    start = platform::sdl::MixedMilliseconds();
    for (int at = 0;; at += 5) {
      if (!script(bank, player, at)) break;
      WaitForMixed(start + at + 5);
    }
    player.CloseAll();
  }
  lastLimiter = platform::sdl::MixerLimiterFigures();
  Samples all;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::int16_t block[4096];
    std::size_t n;
    while ((n = std::fread(block, sizeof block[0], 4096, f)) > 0) all.insert(all.end(), block, block + n);
    std::fclose(f);
  }
  std::remove(file.c_str());
  return all;
}

double Dbfs(double rms) { return rms > 0 ? 20 * std::log10(rms / 32768.0) : -120; }

// RMS of the stretch [fromMs, fromMs + lengthMs).
double Rms(const Samples& s, int fromMs, int lengthMs) {
  std::size_t a = static_cast<std::size_t>(fromMs) * Rate / 1000 * 2;
  std::size_t b = std::min(s.size(), static_cast<std::size_t>(fromMs + lengthMs) * Rate / 1000 * 2);
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

// The loudest and the quietest 50 ms window in [fromMs, toMs), stepping 10 ms.
double LoudestWindow(const Samples& s, int fromMs, int toMs) {
  double best = 0;
  for (int t = fromMs; t + WindowMs <= toMs; t += 10) best = std::max(best, Rms(s, t, WindowMs));
  return best;
}
double QuietestWindow(const Samples& s, int fromMs, int toMs) {
  double best = 1e9;
  for (int t = fromMs; t + WindowMs <= toMs; t += 10) best = std::min(best, Rms(s, t, WindowMs));
  return best;
}
// The median 50 ms window: the firing's steady level.
double MedianWindow(const Samples& s, int fromMs, int toMs) {
  std::vector<double> w;
  for (int t = fromMs; t + WindowMs <= toMs; t += 10) w.push_back(Rms(s, t, WindowMs));
  if (w.empty()) return 0;
  std::sort(w.begin(), w.end());
  return w[w.size() / 2];
}

int FullScale(const Samples& s) {
  int n = 0;
  for (std::int16_t v : s) n += (v >= 32767 || v <= -32767);
  return n;
}
int Peak(const Samples& s) {
  int p = 0;
  for (std::int16_t v : s) p = std::max(p, std::abs(int{v}));
  return p;
}

// A biquad in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting of BS.1770 at the mixer's rate: a high shelf of +4 dB
// above about 1.7 kHz, then a high pass at 38 Hz.
void KWeighting(Biquad* shelf, Biquad* pass) {
  const double pi = 3.14159265358979;
  double k = std::tan(pi * 1681.974450955533 / Rate), q = 0.7071752369554196;
  double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  *shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(pi * 38.13547087602444 / Rate);
  q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  *pass = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Integrated loudness in LUFS: 400 ms blocks overlapping by three quarters,
// gated at -70 LUFS and then 10 LU under the ungated mean.
double IntegratedLoudness(const Samples& s) {
  std::vector<double> weighted[2];
  for (int c = 0; c < 2; ++c) {
    Biquad shelf, pass;
    KWeighting(&shelf, &pass);
    for (std::size_t i = c; i < s.size(); i += 2) {
      double v = pass.Step(shelf.Step(s[i] / 32768.0));
      weighted[c].push_back(v * v);
    }
  }
  const std::size_t block = Rate * 4 / 10, hop = block / 4, n = weighted[0].size();
  std::vector<double> powers;
  for (std::size_t at = 0; at + block <= n; at += hop) {
    double z = 0;
    for (int c = 0; c < 2; ++c) {
      double sum = 0;
      for (std::size_t i = at; i < at + block; ++i) sum += weighted[c][i];
      z += sum / block;
    }
    powers.push_back(z);
  }
  auto loudness = [](double z) { return -0.691 + 10 * std::log10(std::max(z, 1e-20)); };
  auto meanAbove = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : powers)
      if (loudness(z) > gate) sum += z, ++count;
    return count ? sum / count : 0.0;
  };
  double relative = loudness(meanAbove(-70.0)) - 10.0;
  return loudness(meanAbove(std::max(-70.0, relative)));
}

bool Check(bool ok, const char* what, int* misses) {
  if (!ok) {
    std::printf("  MISSED: %s\n", what);
    ++*misses;
  }
  return ok;
}

// The length of a piece: played once, from the start to where the mixer
// stops hearing it.
int PieceMs(const Samples& s) {
  int last = 0;
  for (int t = 0; t + WindowMs <= static_cast<int>(s.size() / 2 * 1000 / Rate); t += 10)
    if (Rms(s, t, WindowMs) > 3.0) last = t + WindowMs;
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) setenv("NADIR_DATA_DIR", argv[1], 1);
  if (!app_bench::EnterDataFolder()) {
    std::fprintf(stderr, "bench_mix_levels: no data folder (give DATADIR or set NADIR_DATA_DIR)\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // faster than real time; timed on the mixer's clock
  char folder[] = "/tmp/nadir-mix-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  const std::string base = folder;
  int misses = 0;

  // 1. Heavy fire over the stage music, with the events.
  constexpr int MusicFrom = 14000;  // the stage music's first loud section
  struct Event {
    const char* name;
    int at;  // ms after the firing starts
    std::unique_ptr<SoundEffect> Bank::*effect;
  } events[] = {{"hit", 2000, &Bank::hit},   {"enemy explosion", 4000, &Bank::explode},
                {"item", 6000, &Bank::item}, {"bomb", 8000, &Bank::bomb},
                {"Win", 11000, &Bank::win},  {"Lose", 15000, &Bank::lose}};
  constexpr int FiringMs = 19000;
  auto fire = [&](bool music, bool firing, bool withEvents) {
    return [=, &events](Bank& bank, MusicPlayer& player, int at) {
      if (at == 0 && music) player.Play("STAGE1.MUS", 1);
      const int t = at - MusicFrom;
      if (t >= FiringMs) return false;
      if (t >= 0 && firing && t % 100 == 0) bank.shot->Play(0, 0);
      if (withEvents)
        for (const Event& e : events)
          if (t == e.at) (bank.*e.effect)->Play(0, 0);
      return true;
    };
  };
  const Samples mix = Record(base + "/mix.raw", fire(true, true, true));
  const platform::sdl::LimiterFigures limiter = lastLimiter;
  const Samples musicAlone = Record(base + "/music.raw", fire(true, false, false));
  const Samples firingAlone = Record(base + "/firing.raw", fire(false, true, false));
  if (mix.empty() || musicAlone.empty() || firingAlone.empty()) {
    std::fprintf(stderr, "bench_mix_levels: the disk driver recorded nothing\n");
    return 2;
  }
  std::printf("heavy fire (a shot every 100 ms) over the stage music from %d s on:\n", MusicFrom / 1000);
  double bombRise = -200, loudestOther = -200;
  for (const Event& e : events) {
    const int at = MusicFrom + e.at;
    const double before = MedianWindow(mix, at - 1000, at);
    const double peak = LoudestWindow(mix, at, at + 400);
    const double rise = Dbfs(peak) - Dbfs(before);
    std::printf("  %-16s loudest 50 ms %6.1f dBFS, the firing before it %6.1f dBFS: %+5.1f dB\n", e.name,
                Dbfs(peak), Dbfs(before), rise);
    if (std::string(e.name) == "bomb") bombRise = Dbfs(peak);
    else loudestOther = std::max(loudestOther, Dbfs(peak));
    if (std::string(e.name) != "Win" && std::string(e.name) != "Lose")
      Check(rise >= 6.0, "an event at least 6 dB over the firing", &misses);
  }
  Check(bombRise > loudestOther, "the bomb the loudest event", &misses);
  const double firingLevel = Rms(firingAlone, MusicFrom, FiringMs);
  const double musicLevel = Rms(musicAlone, MusicFrom, FiringMs);
  std::printf("  firing alone %6.1f dBFS rms, music alone %6.1f dBFS rms: the firing %+.1f dB against the music\n",
              Dbfs(firingLevel), Dbfs(musicLevel), Dbfs(firingLevel) - Dbfs(musicLevel));
  Check(firingLevel < musicLevel, "the firing below the music", &misses);
  std::printf("  peak %d (%.1f dBFS), %d samples at full scale; before the limiter: peak %d, %llu samples at full"
              " scale; it turned down %llu of %llu frames\n",
              Peak(mix), Dbfs(Peak(mix)), FullScale(mix), limiter.peakIn,
              static_cast<unsigned long long>(limiter.samplesAtFullScaleIn),
              static_cast<unsigned long long>(limiter.framesTurnedDown),
              static_cast<unsigned long long>(limiter.frames));
  Check(FullScale(mix) == 0 && limiter.samplesAtFullScaleIn == 0, "no clipping", &misses);

  // 2. The ducking: the same music with "Win" and the bomb started silent.
  const int duckFrom = MusicFrom + 3000;
  const Samples ducked = Record(base + "/ducked.raw", [&](Bank& bank, MusicPlayer& player, int at) {
    if (at == 0) {
      player.Play("STAGE1.MUS", 1);
      bank.win->SetVolume(-10000);
      bank.bomb->SetVolume(-10000);
    }
    if (at == duckFrom) bank.win->Play(0, 0);
    if (at == duckFrom + 4000) bank.bomb->Play(0, 0);
    return at < duckFrom + 6000;
  });
  for (auto [name, from] : {std::pair{"Win", duckFrom}, std::pair{"the bomb", duckFrom + 4000}}) {
    const double drop = Dbfs(Rms(musicAlone, from + 100, 1000)) - Dbfs(Rms(ducked, from + 100, 1000));
    std::printf("  the music under %-8s %.1f dB lower\n", name, drop);
    Check(drop >= 9.0, "the music ducked by at least 9 dB", &misses);
  }

  // 3. The two pieces: loudness over a pass, and the restart of the loop.
  std::printf("music:\n");
  double loudness[2] = {0, 0};
  const char* pieces[2] = {"MENU.MUS", "STAGE1.MUS"};
  for (int p = 0; p < 2; ++p) {
    // Two passes through the sequencer's own repeat, which restarts the
    // piece as the game's loop does.
    int lengthMs = 0;
    const Samples looped = Record(base + "/loop.raw", [&](Bank&, MusicPlayer& player, int at) {
      if (at == 0) {
        player.Play(pieces[p], 1);
        platform::SendMusicCommand("play MUSIC from 0 repeat 1", nullptr);
      }
      return at < (p == 0 ? 130000 : 520000);
    });
    lengthMs = PieceMs(looped) / 2;
    const Samples pass(looped.begin(), looped.begin() + std::min(looped.size(), static_cast<std::size_t>(lengthMs) * Rate / 1000 * 2));
    loudness[p] = IntegratedLoudness(pass);
    const double gap = QuietestWindow(looped, lengthMs - 1000, lengthMs + 1000);
    std::printf("  %-10s a pass of %5.1f s, %6.1f LUFS integrated; quietest 50 ms around the restart %6.1f dBFS\n",
                pieces[p], lengthMs / 1000.0, loudness[p], Dbfs(gap));
    Check(loudness[p] >= -20.0 && loudness[p] <= -16.0, "between -20 and -16 LUFS", &misses);
    Check(Dbfs(gap) > -40.0, "no 50 ms window below -40 dBFS around the restart", &misses);
  }
  std::printf("  title against stage: %.1f LU apart\n", std::fabs(loudness[0] - loudness[1]));
  Check(std::fabs(loudness[0] - loudness[1]) <= 2.0, "the title and stage music within 2 LU", &misses);
  rmdir(folder);
  std::printf("%s\n", misses == 0 ? "ok" : "FAILED");
  return misses == 0 ? 0 : 1;
}
