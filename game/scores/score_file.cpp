// Reading, checking and safely replacing the high-score file.
#include "game/scores/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* VersionLine = "nadir-blaze scores 1";
// A score file is a few hundred bytes; anything far beyond is not one.
constexpr std::size_t LargestFile = 64 * 1024;
constexpr std::size_t LongestStageName = 64;
constexpr int HighestScore = 999999999;

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ValidDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  if (!AllDigits(d.substr(0, 4)) || !AllDigits(d.substr(5, 2)) || !AllDigits(d.substr(8, 2))) return false;
  int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The stage's name as one line of printable text.
std::string CleanStageName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  if (out.size() > LongestStageName) out.resize(LongestStageName);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool ParseEntry(const std::string& line, ScoreEntry* entry) {
  std::istringstream in(line);
  std::string score, name, date, players;
  if (!(in >> score >> name >> date >> players)) return false;
  if (!AllDigits(score) || score.size() > 9 || !ValidScoreName(name) || !ValidDate(date)) return false;
  // A game that used a continue is marked with a plus: "1+" or "2+".
  const bool continued = players.size() == 2 && players[1] == '+';
  if (continued) players.pop_back();
  if (players != "1" && players != "2") return false;
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  entry->score = std::stoi(score);
  if (entry->score <= 0 || entry->score > HighestScore) return false;
  entry->name = name;
  entry->date = date;
  entry->players = players[0] - '0';
  entry->continued = continued;
  entry->stage = CleanStageName(rest);
  return true;
}

bool ReadWhole(const std::string& path, std::string* text, int* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    *error = EISDIR;
    return false;
  }
  text->clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = errno;
      close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<std::size_t>(n));
    if (text->size() > LargestFile) {
      *error = EFBIG;
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FormatScoreFile(const ScoreTable& table) {
  std::string out = std::string(VersionLine) + "\n";
  for (const ScoreEntry& e : table.Entries()) {
    out += std::to_string(e.score) + " " + e.name + " " + e.date + " " + std::to_string(e.players) + (e.continued ? "+" : "");
    std::string stage = CleanStageName(e.stage);
    if (!stage.empty()) out += " " + stage;
    out += "\n";
  }
  return out;
}

bool ParseScoreFile(const std::string& text, ScoreTable* table, std::string* why) {
  ScoreTable read;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool versionSeen = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!versionSeen) {
      if (line != VersionLine) {
        *why = "the first line is not \"" + std::string(VersionLine) + "\"";
        return false;
      }
      versionSeen = true;
      continue;
    }
    if (line.empty()) continue;
    ScoreEntry entry;
    if (!ParseEntry(line, &entry)) {
      *why = "line " + std::to_string(number) + " is not a score";
      return false;
    }
    if (static_cast<int>(read.Entries().size()) >= ScoreTable::Size) {
      *why = "more than " + std::to_string(ScoreTable::Size) + " scores";
      return false;
    }
    read.Entries().push_back(entry);
  }
  if (!versionSeen) {
    *why = "the file is empty";
    return false;
  }
  // Kept best first whatever order a hand-edited file has.
  std::stable_sort(read.Entries().begin(), read.Entries().end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
  *table = read;
  return true;
}

void LoadScoreFile(const std::string& path, ScoreTable* table, std::string* warning) {
  *table = ScoreTable();
  warning->clear();
  std::string text, why;
  int error = 0;
  if (ReadWhole(path, &text, &error)) {
    if (ParseScoreFile(text, table, &why)) return;
    *table = ScoreTable();
  } else if (error == ENOENT) {
    return;
  } else {
    why = std::strerror(error);
  }
  // Moved aside, never over an earlier broken file.
  std::string bad = FolderOf(path) + "/scores.bad";
  for (int n = 2; Exists(bad) && n < 1000; ++n) bad = FolderOf(path) + "/scores.bad." + std::to_string(n);
  if (!Exists(bad) && std::rename(path.c_str(), bad.c_str()) == 0) {
    *warning = "the high-score file " + path + " cannot be read (" + why + "); it is kept as " + bad +
               " and a new table starts";
  } else {
    *warning = "the high-score file " + path + " cannot be read (" + why +
               ") nor moved aside; a new table starts and the file is left as it is";
  }
}

bool SaveScoreFile(const std::string& path, const ScoreTable& table, std::string* why) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *why = "cannot make a file in " + FolderOf(path) + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = FormatScoreFile(table);
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) error = errno;
    unlink(temporary.c_str());  // our own half-written file, nothing else
    *why = "cannot write " + path + ": " + std::strerror(error);
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}
