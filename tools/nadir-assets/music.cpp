// The menu and stage music, composed here as General MIDI Standard MIDI
// Files. A piece is a list of sections; each has a chord per bar (scale
// degrees of a minor key), an accompaniment style and a melody built from
// motifs written in degrees above the chord's root, so that a motif follows
// the harmony wherever it is repeated.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets.h"

namespace {

const int kTicks = 480;         // per quarter note
const int kBar = 4 * kTicks;    // 4/4 throughout
const int kScale[7] = {0, 2, 3, 5, 7, 8, 10};  // natural minor

struct Note {
  int tick;
  int length;
  int channel;
  int key;
  int velocity;
};

// A motif note: start and length in eighths, degree above the chord root.
struct MotifNote {
  int start;
  int length;
  int degree;
};
using Motif = std::vector<MotifNote>;  // one bar

enum Style { StyleCalm, StyleDrive, StyleHalfTime, StyleBoss, StyleOutro };

struct Section {
  std::vector<int> chords;  // one chord root degree per bar
  Style style;
  int motifSeed;            // 0: no melody
  int transpose;            // semitones added to the key
};

struct Piece {
  int key;      // MIDI note of the tonic, around the bass octave
  int bpm;
  int programs[4];  // lead, bass, pad, arpeggio
  std::vector<Section> sections;
  bool loops = false;  // ends on its last bar, which leads back into the first
  double liftDb = 0;   // played this much louder than the channel volumes below
};

int Pitch(int key, int degree, int octaveBase) {
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - oct * 7;
  return key + octaveBase + 12 * oct + kScale[d];
}

// Writes a bar-long motif in eighths: strong beats land on chord tones.
Motif MakeMotif(Rng& rng, bool busy) {
  static const int rhythms[6][8] = {
      {2, 1, 1, 2, 2, 0, 0, 0}, {1, 1, 1, 1, 2, 2, 0, 0}, {3, 1, 2, 2, 0, 0, 0, 0},
      {1, 1, 2, 1, 1, 2, 0, 0}, {4, 2, 2, 0, 0, 0, 0, 0}, {2, 2, 1, 1, 1, 1, 0, 0},
  };
  const int* r = rhythms[busy ? rng.Below(4) : 2 + rng.Below(4)];
  static const int chordTones[3] = {0, 2, 4};
  Motif m;
  int at = 0, degree = chordTones[rng.Below(3)] + 7;
  for (int i = 0; i < 8 && r[i] > 0 && at < 8; ++i) {
    if (at % 4 == 0) {
      // Strong beat: the nearest chord tone to where the line is.
      int best = 7, dist = 99;
      for (int o = 0; o < 3; ++o)
        for (int c : chordTones) {
          int cand = c + 7 * o;
          if (std::abs(cand - degree) < dist && cand != degree) {
            dist = std::abs(cand - degree);
            best = cand;
          }
        }
      degree = best;
    } else {
      degree += rng.Below(2) ? 1 : -1;
      if (rng.Below(5) == 0) degree += rng.Below(2) ? 2 : -2;
    }
    degree = std::max(3, std::min(13, degree));
    m.push_back({at, r[i], degree});
    at += r[i];
  }
  return m;
}

class Composer {
 public:
  explicit Composer(const Piece& p) : piece(p) {}

  std::vector<Note> notes;
  int endTick = 0;

  void Compose() {
    int bar = 0;
    for (size_t s = 0; s < piece.sections.size(); ++s) {
      const Section& sec = piece.sections[s];
      Rng rng(static_cast<std::uint32_t>(sec.motifSeed * 977 + 11));
      // Two motifs per section: the phrase is A A' A B, the second bar of each
      // pair answering the first.
      Motif a = MakeMotif(rng, sec.style == StyleDrive || sec.style == StyleBoss);
      Motif b = MakeMotif(rng, sec.style == StyleDrive || sec.style == StyleBoss);
      Motif c = MakeMotif(rng, false);
      int n = static_cast<int>(sec.chords.size());
      for (int i = 0; i < n; ++i) {
        int tick = (bar + i) * kBar;
        int key = piece.key + sec.transpose;
        int root = sec.chords[i];
        bool last = i == n - 1;
        Accompany(sec.style, tick, key, root, i, last, i == 0);
        if (sec.motifSeed) {
          const Motif& m = (i % 4 == 3) ? c : (i % 2 ? b : a);
          int velocity = sec.style == StyleCalm ? 78 : 96;
          for (const MotifNote& mn : m) {
            int shift = (i % 8 >= 4 && mn.start == 0) ? 1 : 0;  // the second phrase rises
            Add(tick + mn.start * kTicks / 2, mn.length * kTicks / 2 - 20, 0, Pitch(key, root + mn.degree + shift, 24), velocity);
          }
        }
      }
      bar += n;
    }
    endTick = bar * kBar;
    if (piece.loops) return;
    // A final chord, held.
    const Section& lastSec = piece.sections.back();
    int key = piece.key + lastSec.transpose;
    for (int d : {0, 2, 4, 7}) Add(endTick, kBar * 2, 2, Pitch(key, d, 12), 80);
    Add(endTick, kBar * 2, 1, Pitch(key, 0, 0), 100);
    Add(endTick, kTicks, 9, 49, 110);
    endTick += kBar * 2;
  }

 private:
  const Piece& piece;

  void Add(int tick, int length, int channel, int key, int velocity) {
    notes.push_back({tick, std::max(10, length), channel, std::min(127, std::max(0, key)), velocity});
  }

  void Accompany(Style style, int tick, int key, int root, int barInSection, bool lastBar, bool firstBar) {
    const int q = kTicks, e = kTicks / 2, s = kTicks / 4;
    // Pad: the triad held for the bar.
    if (style != StyleBoss)
      for (int d : {0, 2, 4}) Add(tick, kBar - 10, 2, Pitch(key, root + d, 12), style == StyleCalm ? 60 : 52);
    switch (style) {
      case StyleCalm:
        Add(tick, 2 * q - 10, 1, Pitch(key, root, 0), 90);
        Add(tick + 2 * q, 2 * q - 10, 1, Pitch(key, root + 4, 0), 80);
        for (int i = 0; i < 8; ++i) Add(tick + i * e, e - 10, 3, Pitch(key, root + (i % 4) * 2 % 7 + (i >= 4 ? 7 : 0), 24), 50);
        if (barInSection >= 4 || firstBar == false) {
          Add(tick, e, 9, 36, 70);
          Add(tick + 2 * q, e, 9, 37, 60);
          for (int i = 0; i < 4; ++i) Add(tick + i * q, e, 9, 42, 40);
        }
        break;
      case StyleDrive:
      case StyleBoss: {
        bool boss = style == StyleBoss;
        for (int i = 0; i < 8; ++i) {
          int deg = root + ((i % 4 == 3) ? 7 : 0);
          if (boss && i % 2) deg = root + (i % 4 == 1 ? 1 : 7);
          Add(tick + i * e, e - 30, 1, Pitch(key, deg, 0), i % 2 ? 88 : 110);
        }
        for (int i = 0; i < 16; ++i) {
          static const int arp[4] = {0, 2, 4, 7};
          Add(tick + i * s, s - 10, 3, Pitch(key, root + arp[(i + (i / 4)) % 4], boss ? 36 : 24), 56 + (i % 4 == 0 ? 16 : 0));
        }
        if (boss) {
          for (int i = 0; i < 8; ++i) Add(tick + i * e, e, 9, 36, 112);
          for (int d : {0, 4}) Add(tick, kBar / 2 - 10, 2, Pitch(key, root + d, 12), 70);
          for (int d : {0, 4}) Add(tick + kBar / 2, kBar / 2 - 10, 2, Pitch(key, root + d + 1, 12), 70);
        } else {
          Add(tick, e, 9, 36, 112);
          Add(tick + 3 * e, e, 9, 36, 90);
          Add(tick + 2 * q, e, 9, 36, 110);
        }
        Add(tick + q, e, 9, 38, 105);
        Add(tick + 3 * q, e, 9, 38, 110);
        for (int i = 0; i < 8; ++i) Add(tick + i * e, e, 9, i == 7 ? 46 : 42, i % 2 ? 55 : 75);
        break;
      }
      case StyleHalfTime:
        Add(tick, 3 * q, 1, Pitch(key, root, 0), 100);
        Add(tick + 3 * q, q - 20, 1, Pitch(key, root + 4, 0), 90);
        for (int i = 0; i < 8; ++i) Add(tick + i * e, e - 20, 3, Pitch(key, root + (i * 2) % 7, 24), 48);
        Add(tick, e, 9, 36, 110);
        Add(tick + 2 * q, e, 9, 38, 110);
        for (int i = 0; i < 4; ++i) Add(tick + i * q, e, 9, 51, 60);
        break;
      case StyleOutro:
        Add(tick, kBar - 10, 1, Pitch(key, root, 0), 90);
        Add(tick, e, 9, 36, 90);
        Add(tick + 2 * q, e, 9, 37, 60);
        break;
    }
    if (firstBar && style != StyleCalm) Add(tick, q, 9, 49, 100);
    // A tom fill leads into the next section.
    if (lastBar && style != StyleCalm && style != StyleOutro) {
      const int toms[4] = {50, 48, 45, 41};
      for (int i = 0; i < 8; ++i) Add(tick + 2 * q + i * s, s, 9, toms[i / 2], 100);
    }
  }
};

void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
  while (n) out.push_back(buf[--n]);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Event {
  int tick;
  int order;  // note-offs before note-ons at the same tick
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> TrackChunk(std::vector<Event> events, int endTick) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> body;
  int now = 0;
  for (const Event& ev : events) {
    PutVarLen(body, static_cast<std::uint32_t>(ev.tick - now));
    now = ev.tick;
    body.insert(body.end(), ev.bytes.begin(), ev.bytes.end());
  }
  PutVarLen(body, static_cast<std::uint32_t>(std::max(0, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
  Put32(chunk, static_cast<std::uint32_t>(body.size()));
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

// Channel volumes (controller 7) of lead, bass, pad, arpeggio and drums. They
// leave the music about 24 dB below full scale in RMS, so that it stays under
// full scale with every effect sounding over it, and loud enough to be heard
// through the firing.
// A piece's lift raises all five together (the synthesiser turns a channel
// volume v into 40 log10(v / 127) dB).
std::uint8_t ChannelVolume(int track, double liftDb) {
  const int volumes[5] = {58, 51, 40, 51, 54};
  const double v = volumes[track] * std::pow(10.0, liftDb / 40.0);
  return static_cast<std::uint8_t>(std::min(127L, std::lround(v)));
}

std::vector<std::uint8_t> WriteSmf(const Piece& piece) {
  Composer composer(piece);
  composer.Compose();
  const int channels[5] = {0, 1, 2, 3, 9};
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
  Put32(out, 6);
  out.insert(out.end(), {0x00, 0x01, 0x00, 0x06, static_cast<std::uint8_t>(kTicks >> 8), static_cast<std::uint8_t>(kTicks & 0xFF)});
  // Conductor track: tempo and metre.
  std::uint32_t usPerQuarter = 60000000u / static_cast<std::uint32_t>(piece.bpm);
  std::vector<Event> conductor = {
      {0, 0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(usPerQuarter >> 16), static_cast<std::uint8_t>(usPerQuarter >> 8), static_cast<std::uint8_t>(usPerQuarter)}},
      {0, 1, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
  };
  std::vector<std::uint8_t> t0 = TrackChunk(conductor, composer.endTick);
  out.insert(out.end(), t0.begin(), t0.end());
  for (int k = 0; k < 5; ++k) {
    int ch = channels[k];
    std::vector<Event> events;
    if (ch != 9) events.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(piece.programs[k])}});
    events.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, ChannelVolume(k, piece.liftDb)}});
    for (const Note& n : composer.notes) {
      if (n.channel != ch) continue;
      events.push_back({n.tick, 2, {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(n.key), static_cast<std::uint8_t>(n.velocity)}});
      events.push_back({n.tick + n.length, 1, {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(n.key), 0}});
    }
    std::vector<std::uint8_t> t = TrackChunk(events, composer.endTick);
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

std::vector<int> Repeat(std::vector<int> chords, int times) {
  std::vector<int> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), chords.begin(), chords.end());
  return out;
}

// About a minute: a calm piece in A minor at 100 beats a minute, 24 bars.
// It plays round and round: its last bar, on the seventh degree, leads back
// into the tonic of its first, and nothing rings on past the end.
Piece MenuPiece() {
  Piece p{45, 100, {73, 33, 89, 46}, {}, true};
  p.liftDb = 8;  // as loud as the stage's
  p.sections = {
      {{0, 5, 2, 6}, StyleCalm, 0, 0},
      {Repeat({0, 5, 2, 6}, 2), StyleCalm, 3, 0},
      {{3, 0, 6, 2, 5, 3, 4, 4}, StyleCalm, 5, 0},
      {{0, 5, 2, 6}, StyleCalm, 3, 0},
  };
  return p;
}

// The stage: 144 bars at 140 beats a minute (about four minutes), the
// dreadnought's own section starting at bar 104 (stage frame 6832), as it
// arrives.
Piece StagePiece() {
  Piece p{40, 140, {81, 38, 91, 81}, {}};
  p.liftDb = 3;
  const std::vector<int> a = {0, 5, 2, 6};
  const std::vector<int> b = {3, 4, 0, 0, 5, 6, 4, 4};
  p.sections = {
      {Repeat(a, 2), StyleHalfTime, 0, 0},
      {Repeat(a, 4), StyleDrive, 7, 0},
      {Repeat(b, 2), StyleDrive, 9, 0},
      {Repeat(a, 4), StyleDrive, 7, 0},
      {Repeat({5, 3, 0, 4}, 4), StyleHalfTime, 12, 0},
      {Repeat(b, 2), StyleDrive, 14, 2},
      {Repeat(a, 4), StyleDrive, 7, 2},
      {Repeat({0, 0, 5, 4, 0, 0, 3, 4}, 4), StyleBoss, 21, 1},
      {Repeat(a, 2), StyleOutro, 0, 0},
  };
  return p;
}

// A later stage's piece, which plays round and round: a calm opening, the
// build-up in half time and then driving, the boss's own section from bar
// bossBar (as the boss arrives), and a calm bar or four whose last chord
// leads back into the opening.
Piece CampaignPiece(int key, int bpm, const int (&programs)[4], int bossBar, int seed, int lift) {
  Piece p{key, bpm, {programs[0], programs[1], programs[2], programs[3]}, {}, true};
  const std::vector<int> a = {0, 3, 5, 4};
  const std::vector<int> b = {5, 3, 0, 4, 5, 6, 4, 4};
  p.sections = {
      {Repeat({0, 5, 3, 4}, 2), StyleCalm, seed, 0},
      {Repeat(a, 2), StyleHalfTime, seed + 1, 0},
  };
  int bars = 16;
  // The build-up, driving more as it goes, then half time for a breath.
  const Section cycle[] = {{Repeat(a, 4), StyleDrive, seed + 2, 0},
                           {Repeat(b, 2), StyleDrive, seed + 3, lift},
                           {Repeat({3, 4, 0, 0}, 2), StyleHalfTime, seed + 4, 0}};
  for (int i = 0; bars < bossBar; ++i) {
    Section next = cycle[i % 3];
    while (bars + static_cast<int>(next.chords.size()) > bossBar) next.chords.pop_back();
    bars += static_cast<int>(next.chords.size());
    p.sections.push_back(next);
  }
  p.sections.push_back({Repeat({0, 0, 5, 4, 0, 0, 3, 4}, 3), StyleBoss, seed + 5, lift});
  p.sections.push_back({{0, 5, 3, 6}, StyleCalm, 0, 0});
  return p;
}

}  // namespace

void MakeMusic(std::vector<NamedFile>& out) {
  out.push_back({"MENU.MUS", WriteSmf(MenuPiece())});
  out.push_back({"STAGE1.MUS", WriteSmf(StagePiece())});
  // Stage 2 in D minor with guitars, its sand crawler at stage frame 6300;
  // stage 3 in G minor with brass and strings, its battleship at 6900;
  // stage 4 in B minor with synthesisers, the citadel at 7500.
  const int desert[4] = {30, 33, 89, 46};
  const int ocean[4] = {61, 32, 49, 11};
  const int night[4] = {84, 38, 94, 98};
  out.push_back({"STAGE2.MUS", WriteSmf(CampaignPiece(38, 126, desert, 87, 31, 2))});
  out.push_back({"STAGE3.MUS", WriteSmf(CampaignPiece(43, 132, ocean, 99, 41, 1))});
  out.push_back({"STAGE4.MUS", WriteSmf(CampaignPiece(47, 144, night, 117, 51, 2))});
}
