// The game's twelve sound effects, synthesised: oscillators with pitch
// sweeps, filtered noise and envelopes, mixed and normalised to 16-bit mono.
// Each is levelled against the others and the music: the firing sits under
// the music, what matters (a hit, an explosion, an item) rises clearly over
// the firing, and the bomb is the loudest of all; the mixer's limiter
// catches what a pile-up of them would push over.
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "file_writers.h"

namespace {

const double kPi = 3.14159265358979;

enum Wave { WaveSine, WaveSquare, WaveSaw, WaveTriangle, WaveNoise };

class Track {
 public:
  // The length is fixed here, rounded down to whole samples; a voice that runs past it is cut off.
  explicit Track(double seconds) : samples(static_cast<size_t>(seconds * SampleRate), 0.0) {}
  std::vector<double> samples;

  // A voice from start for length seconds, its pitch gliding exponentially
  // from f0 to f1, its level rising over attack and then decaying with the
  // given time constant (0: held level, released over the last 10 ms).
  // Noise voices are low-passed at a cutoff that follows the pitch.
  void Voice(Wave wave, double start, double length, double f0, double f1, double level, double attack, double decay,
             double vibrato = 0.0, std::uint32_t seed = 1) {
    size_t first = static_cast<size_t>(start * SampleRate);
    size_t count = static_cast<size_t>(length * SampleRate);
    double phase = 0, low = 0, held = 0;
    Rng rng(seed);
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
      double t = static_cast<double>(i) / SampleRate;
      double u = t / length;
      // Equal times give equal pitch ratios: a glide from 70 to 28 Hz passes about 44 Hz halfway.
      // f0 must not be zero. Vibrato is a fraction of the pitch, swinging seven times a second.
      double f = f0 * std::pow(f1 / f0, u) * (1 + vibrato * std::sin(2 * kPi * 7 * t));
      // Summing small steps keeps the wave unbroken while f changes; the wrap that follows holds
      // phase between 0 and 1, as the wave formulas need.
      phase += f / SampleRate;
      phase -= std::floor(phase);
      double v;
      switch (wave) {
        case WaveSine: v = std::sin(2 * kPi * phase); break;
        case WaveSquare: v = phase < 0.5 ? 0.7 : -0.7; break;
        case WaveSaw: v = 2 * phase - 1; break;
        case WaveTriangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
        // Phase is smaller than one step only just after it wraps, so a new random value is drawn
        // once a cycle.
        default: {
          // Sample-and-hold noise at the pitch rate, then a one-pole filter.
          if (phase < f / SampleRate) held = rng.Unit() * 2 - 1;
          // Capped at 1, where the filter passes held straight through; a larger factor would
          // overshoot it.
          double a = std::min(1.0, 2 * kPi * f / SampleRate);
          low += (held - low) * a;
          v = low * 1.6;
        }
      }
      double env = attack > 0 && t < attack ? t / attack : 1.0;
      if (decay > 0) env *= std::exp(-t / decay);
      // Decaying voices get this release too, so that they do not stop with a click: 4 ms before
      // the end the factor is 0.4.
      double tail = length - t;
      if (tail < 0.01) env *= tail / 0.01;
      // Adding lets overlapping voices mix; the sum may exceed 1 here because Wav scales it
      // afterwards.
      samples[first + i] += v * env * level;
    }
  }

  // The peak level an effect is normalised to unless it says otherwise
  // (about -20.8 dBFS).
  static constexpr double PeakLevel = 3000;

  std::vector<std::uint8_t> Wav(double PeakLevel = Track::PeakLevel) const {
    double peak = 1e-9;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lround(samples[i] / peak * PeakLevel));
    return EncodeWav(pcm);
  }
};

// Equal-tempered pitch of a MIDI note number: 69 is 440 Hz, and 12 more, 81, doubles it to 880.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::vector<std::uint8_t> Button() {
  Track t(0.07);
  t.Voice(WaveSquare, 0, 0.03, 1500, 1700, 0.5, 0.001, 0.02);
  t.Voice(WaveSine, 0.02, 0.05, 2200, 2000, 0.6, 0.001, 0.02);
  return t.Wav();
}

std::vector<std::uint8_t> Error() {
  Track t(0.32);
  t.Voice(WaveSquare, 0, 0.13, 196, 190, 0.6, 0.003, 0);
  t.Voice(WaveSquare, 0.15, 0.16, 147, 140, 0.6, 0.003, 0);
  // Runs under both square tones and fills the 20 ms gap between them.
  t.Voice(WaveSaw, 0, 0.31, 98, 70, 0.3, 0.003, 0.2);
  return t.Wav();
}

std::vector<std::uint8_t> BombExplode() {
  Track t(1.8);
  t.Voice(WaveNoise, 0, 1.8, 5000, 300, 1.0, 0.002, 0.45, 0, 3);
  t.Voice(WaveNoise, 0, 1.8, 900, 80, 0.9, 0.01, 0.7, 0, 4);
  t.Voice(WaveSine, 0, 1.6, 70, 28, 0.9, 0.005, 0.6);
  return t.Wav(26000);
}

std::vector<std::uint8_t> Win() {
  Track t(2.2);
  const int notes[] = {72, 76, 79, 84, 79, 84};
  const double at[] = {0, 0.13, 0.26, 0.39, 0.6, 0.75};
  for (int i = 0; i < 6; ++i) {
    double len = i == 5 ? 1.4 : 0.2;
    t.Voice(WaveSquare, at[i], len, Note(notes[i]), Note(notes[i]), 0.35, 0.005, i == 5 ? 0.7 : 0.15, i == 5 ? 0.01 : 0);
    t.Voice(WaveTriangle, at[i], len, Note(notes[i] - 12), Note(notes[i] - 12), 0.4, 0.005, i == 5 ? 0.8 : 0.2);
  }
  t.Voice(WaveTriangle, 0.75, 1.4, Note(64), Note(64), 0.25, 0.02, 0.8);
  t.Voice(WaveTriangle, 0.75, 1.4, Note(67), Note(67), 0.25, 0.02, 0.8);
  return t.Wav(12000);
}

std::vector<std::uint8_t> Lose() {
  Track t(2.4);
  const int notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    double len = i == 3 ? 1.3 : 0.34;
    t.Voice(WaveSaw, i * 0.36, len, Note(notes[i]), Note(notes[i]) * (i == 3 ? 0.94 : 1), 0.3, 0.01, i == 3 ? 0.6 : 0.3, 0.012);
    t.Voice(WaveTriangle, i * 0.36, len, Note(notes[i] - 12), Note(notes[i] - 12), 0.45, 0.01, i == 3 ? 0.7 : 0.3);
  }
  return t.Wav(12000);
}

std::vector<std::uint8_t> Battle() {
  Track t(1.7);
  for (int i = 0; i < 4; ++i) {
    // Each 0.4 s turn of the siren is a rise and a mirrored fall, meeting at 900 Hz.
    t.Voice(WaveSquare, i * 0.4, 0.2, 620, 900, 0.45, 0.005, 0);
    t.Voice(WaveSquare, i * 0.4 + 0.2, 0.2, 900, 620, 0.45, 0.005, 0);
  }
  t.Voice(WaveSaw, 0, 1.6, 110, 110, 0.25, 0.05, 0);
  return t.Wav();
}

std::vector<std::uint8_t> Scv() {
  Track t(1.6);
  t.Voice(WaveNoise, 0, 0.25, 4000, 2000, 0.3, 0.01, 0.1, 0, 9);
  t.Voice(WaveSine, 0.05, 0.5, 300, 1200, 0.5, 0.02, 0);
  t.Voice(WaveSquare, 0.65, 0.14, Note(76), Note(76), 0.4, 0.004, 0);
  t.Voice(WaveSquare, 0.85, 0.14, Note(76), Note(76), 0.4, 0.004, 0);
  // Twelve semitones above the two short beeps, so an octave higher.
  t.Voice(WaveSquare, 1.05, 0.5, Note(88), Note(88), 0.45, 0.004, 0.25);
  return t.Wav();
}

std::vector<std::uint8_t> NormalShot() {
  Track t(0.14);
  t.Voice(WaveSquare, 0, 0.14, 1900, 420, 0.6, 0.001, 0.05);
  t.Voice(WaveNoise, 0, 0.05, 6000, 3000, 0.2, 0.001, 0.02, 0, 5);
  return t.Wav(2400);
}

std::vector<std::uint8_t> GuidedShot() {
  Track t(0.26);
  t.Voice(WaveSine, 0, 0.26, 480, 1500, 0.6, 0.005, 0.12, 0.06);
  t.Voice(WaveTriangle, 0, 0.2, 960, 3000, 0.3, 0.005, 0.08, 0.06);
  return t.Wav(2400);
}

std::vector<std::uint8_t> EnemyExplode() {
  Track t(0.46);
  t.Voice(WaveNoise, 0, 0.46, 3500, 250, 1.0, 0.001, 0.14, 0, 6);
  t.Voice(WaveSine, 0, 0.3, 120, 45, 0.7, 0.002, 0.1);
  return t.Wav(14500);
}

std::vector<std::uint8_t> Item() {
  Track t(0.3);
  t.Voice(WaveSine, 0, 0.1, Note(81), Note(81), 0.5, 0.002, 0.06);
  t.Voice(WaveSine, 0.07, 0.23, Note(88), Note(88), 0.5, 0.002, 0.09);
  t.Voice(WaveTriangle, 0.07, 0.23, Note(93), Note(93), 0.25, 0.002, 0.07);
  return t.Wav(14500);
}

std::vector<std::uint8_t> PlayerHit() {
  Track t(0.26);
  t.Voice(WaveSquare, 0, 0.26, 240, 70, 0.5, 0.001, 0.08);
  t.Voice(WaveNoise, 0, 0.2, 2500, 600, 0.7, 0.001, 0.06, 0, 8);
  return t.Wav(14500);
}

}  // namespace

void MakeSounds(std::vector<NamedFile>& out) {
  out.push_back({"Button.snd", Button()});
  out.push_back({"Error.snd", Error()});
  out.push_back({"Bombexplode.snd", BombExplode()});
  out.push_back({"Win.snd", Win()});
  out.push_back({"Lose.snd", Lose()});
  out.push_back({"Battle.snd", Battle()});
  out.push_back({"Scv.snd", Scv()});
  out.push_back({"Ournormalshoot.snd", NormalShot()});
  out.push_back({"Ourguidedshoot.snd", GuidedShot()});
  out.push_back({"Enemyexplode.snd", EnemyExplode()});
  out.push_back({"Item.snd", Item()});
  out.push_back({"Ourhit.snd", PlayerHit()});
}
