// Reading the sequencer's command strings.
#include "platform/music_command.h"
#include "platform/paths.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// Turns command strings into a MusicCommand, and loads and measures the MIDI files those commands
// name. Parsing works on an upper-case copy of the line, so verbs and aliases match in any case,
// while the file name is cut from the original. For the length of a piece, MidiDurationSeconds
// walks each track through a MidiReader, gathers the tempo changes of all tracks by tick, and then
// adds up the time between them. Bad input shows as false, or as -1 for a duration.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Six digits at most keep the value at 999999 or less, well inside an int. A sign is refused, and
// on failure the value is left as it was.
bool ReadCount(const std::string& word, int* value) {
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *value = std::atoi(word.c_str());
  return true;
}

}  // namespace

bool ParseMusicCommand(const char* text, MusicCommand* command) {
  if (text == nullptr || command == nullptr) return false;
  *command = MusicCommand();
  std::string line(text);
  std::string upper = Upper(line);
  std::vector<std::string> words = Words(upper);
  if (words.empty()) return false;

  if (words[0] == "OPEN") {
    static const char* const tail = " TYPE SEQUENCER ALIAS ";
    std::size_t start = upper.find("OPEN");
    // Upper keeps the length, so positions found in the upper-case copy hold for the original
    // line. Searching from the end lets a file name contain these same words. In "open a.mid type
    // sequencer alias m" the tail is at 10, and the 5 characters from 5 on give "a.mid".
    std::size_t at = upper.rfind(tail);
    if (at == std::string::npos || at < start + 5) return false;
    std::string file = line.substr(start + 5, at - (start + 5));
    while (!file.empty() && file.front() == ' ') file.erase(file.begin());
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
      file = file.substr(1, file.size() - 2);
    }
    std::vector<std::string> alias = Words(upper.substr(at + std::strlen(tail)));
    if (file.empty() || alias.size() != 1) return false;
    command->verb = MusicVerbOpen;
    command->file = file;
    command->alias = alias[0];
    return true;
  }
  if (words[0] == "CLOSE") {
    if (words.size() != 2) return false;
    // ALL is taken as the word for every piece, so a piece opened under that alias cannot be
    // closed by itself.
    command->verb = words[1] == "ALL" ? MusicVerbCloseAll : MusicVerbClose;
    if (command->verb == MusicVerbClose) command->alias = words[1];
    return true;
  }
  if (words[0] == "STOP") {
    if (words.size() != 2) return false;
    command->verb = MusicVerbStop;
    command->alias = words[1];
    return true;
  }
  if (words[0] == "PLAY") {
    if (words.size() < 2) return false;
    command->verb = MusicVerbPlay;
    command->alias = words[1];
    // The options may come in any order, but one word that is not understood refuses the whole
    // command. The fields set before it keep their values, so a caller must look at the result
    // first.
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "NOTIFY") {
        command->notify = true;
      } else if (words[i] == "FROM" && i + 1 < words.size() && words[i + 1] == "0") {
        command->fromStart = true;
        ++i;
      } else if (words[i] == "REPEAT" && i + 1 < words.size() &&
                 ReadCount(words[i + 1], &command->repeats)) {
        ++i;
      } else {
        return false;
      }
    }
    return true;
  }
  return false;
}

// The smallest header is 14 bytes: the 4-byte tag, a 4-byte length and three 2-byte fields.
bool LooksLikeMidi(const unsigned char* data, std::size_t size) {
  return data != nullptr && size >= 14 && std::memcmp(data, "MThd", 4) == 0;
}

namespace {

// Bounded big-endian reading over the file's bytes.
struct MidiReader {
  const unsigned char* p;
  std::size_t left;
  // Once false it stays false, and reads past the end give 0. A caller can therefore make several
  // reads and test once after them.
  bool ok = true;
  unsigned Byte() {
    if (left == 0) {
      ok = false;
      return 0;
    }
    --left;
    return *p++;
  }
  std::uint32_t Number(int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Each byte gives seven bits, the highest first, and a set top bit means another follows: 0x81
  // 0x48 is 1 * 128 + 72 = 200. A fourth byte that still asks for more is an error.
  std::uint32_t Variable() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      unsigned b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return v;
  }
  void Skip(std::uint32_t n) {
    if (n > left) {
      ok = false;
      left = 0;
      return;
    }
    p += n;
    left -= n;
  }
};

}  // namespace

double MidiDurationSeconds(const unsigned char* data, std::size_t size) {
  if (!LooksLikeMidi(data, size)) return -1;
  MidiReader file{data, size};
  file.Skip(4);
  std::uint32_t headerLength = file.Number(4);
  if (headerLength < 6) return -1;
  file.Number(2);  // format
  unsigned tracks = file.Number(2);
  unsigned division = file.Number(2);
  file.Skip(headerLength - 6);
  if (!file.ok || division == 0) return -1;

  // Tempo changes apply to all tracks whichever one holds them, so they share one map sorted by
  // tick. For two at the same tick, the one read last stands.
  std::map<std::uint64_t, std::uint32_t> tempos;  // tick -> microseconds a quarter note
  std::uint64_t endTick = 0;
  for (unsigned t = 0; t < tracks && file.ok && file.left >= 8; ++t) {
    bool isTrack = std::memcmp(file.p, "MTrk", 4) == 0;
    file.Skip(4);
    std::uint32_t length = file.Number(4);
    // Checked before the track's own reader is made, so that reader can never run past the file's
    // bytes.
    if (!file.ok || length > file.left) return -1;
    MidiReader track{file.p, length};
    file.Skip(length);
    if (!isTrack) continue;
    std::uint64_t tick = 0;
    unsigned status = 0;
    while (track.ok && track.left > 0) {
      tick += track.Variable();
      unsigned b = track.Byte();
      if (b == 0xFF) {
        unsigned type = track.Byte();
        std::uint32_t n = track.Variable();
        if (type == 0x51 && n == 3) {
          tempos[tick] = track.Number(3);
        } else {
          track.Skip(n);
        }
        // Leaving here passes over the endTick update, so the time before the end-of-track mark
        // adds nothing to the duration.
        if (type == 0x2F) break;
      } else if (b == 0xF0 || b == 0xF7) {
        track.Skip(track.Variable());
      } else {
        // Without the top bit, this byte is already the first data byte and the previous status
        // applies again.
        if (b & 0x80) {
          status = b;
          track.Byte();  // the first data byte
        } else if (status == 0) {
          return -1;  // running status with nothing to run on
        }
        unsigned kind = status & 0xF0;
        // Program change and channel pressure carry a single data byte; the other channel messages
        // carry two.
        if (kind != 0xC0 && kind != 0xD0) track.Byte();
      }
      if (!track.ok) return -1;
      if (tick > endTick) endTick = tick;
    }
  }
  if (!file.ok) return -1;
  // With the top bit set, ticks count film frames and the tempos play no part. For 0xE728 the high
  // byte is -25 and the low byte 40, so a second has 25 * 40 = 1000 ticks.
  if (division & 0x8000) {
    int framesPerSecond = -static_cast<signed char>(division >> 8);
    int ticksPerFrame = static_cast<int>(division & 0xFF);
    if (framesPerSecond <= 0 || ticksPerFrame <= 0) return -1;
    return static_cast<double>(endTick) / (framesPerSecond * ticksPerFrame);
  }
  double seconds = 0;
  std::uint64_t at = 0;
  std::uint32_t tempo = 500000;  // 120 beats a minute until told otherwise
  // Each stretch is timed at the tempo in force before the change. With 480 ticks a quarter, 1920
  // ticks in all and a change to 1000000 at tick 960, the first half takes 1 second and the rest
  // 2.
  for (const auto& [tick, value] : tempos) {
    if (tick >= endTick) break;
    seconds += static_cast<double>(tick - at) * tempo / (1e6 * division);
    at = tick;
    tempo = value;
  }
  seconds += static_cast<double>(endTick - at) * tempo / (1e6 * division);
  return seconds;
}

bool ReadMidiFile(const std::string& name, std::vector<unsigned char>* data) {
  data->clear();
  std::FILE* file = std::fopen(FindInScratchFolder(name).c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char chunk[16384];
  std::size_t got;
  // Reading stops once the limit is passed, so an oversized file costs at most about one chunk
  // more than MaxMidiBytes before it is refused.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && data->size() <= MaxMidiBytes) {
    data->insert(data->end(), chunk, chunk + got);
  }
  const bool read = std::ferror(file) == 0 && data->size() <= MaxMidiBytes;
  std::fclose(file);
  return read && LooksLikeMidi(data->data(), data->size());
}

}  // namespace platform
