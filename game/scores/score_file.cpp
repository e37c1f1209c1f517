// Reading, checking and safely replacing the high-score file.
#include "game/scores/score_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/files.h"

namespace {

// Turns the score table into text and back, and moves that text to and from the disk. Loading runs
// ReadWhole and then ParseScoreFile, which passes the lines after the version to ParseEntry and
// fills the caller's table only when the whole text is good. When that fails for a reason other
// than a missing file, the old file is renamed out of the way. Saving writes the formatted text to
// a temporary file, flushes it and renames it, in that order. Nothing is kept between calls:
// results and reasons go back through the pointers passed in.
constexpr const char* VersionLine = "nadir-blaze scores 1";
// A score file is a few hundred bytes; anything far beyond is not one.
constexpr std::size_t LargestFile = 64 * 1024;
constexpr std::size_t LongestStageName = 64;
constexpr int HighestScore = 999999999;

bool AllDigits(const std::string& s) {
  // The loop finds nothing wrong with an empty string, so without this line it would pass and stoi
  // would throw on it.
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ValidDate(const std::string& d) {
  // The length is tested first because the two indexes need characters at 4 and 7.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  if (!AllDigits(d.substr(0, 4)) || !AllDigits(d.substr(5, 2)) || !AllDigits(d.substr(8, 2))) return false;
  int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The stage's name as one line of printable text.
std::string CleanStageName(const std::string& name) {
  std::string out;
  // Read as unsigned char, bytes from 0x80 up are not negative and stay, while control characters
  // become blanks. A line break left in would split the entry in two.
  for (unsigned char c : name) out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  // The cut comes before the trimming, since it can leave a blank at the new end.
  if (out.size() > LongestStageName) out.resize(LongestStageName);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool ParseEntry(const std::string& line, ScoreEntry* entry) {
  std::istringstream in(line);
  std::string score, name, date, players;
  if (!(in >> score >> name >> date >> players)) return false;
  if (!AllDigits(score) || score.size() > 9 || !ValidScoreName(name) || !ValidDate(date)) return false;
  // A game played easy or hard ends in "e" or "h" ("1e", "2+h"); a game
  // that used a continue is marked with a plus: "1+" or "2+".
  int difficulty = 1;
  if (players.size() >= 2 && (players.back() == 'e' || players.back() == 'h')) {
    difficulty = players.back() == 'e' ? 0 : 2;
    players.pop_back();
  }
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
  entry->difficulty = difficulty;
  entry->stage = CleanStageName(rest);
  return true;
}

// The lock beside the table.
std::string LockFileOf(const std::string& path) { return path + ".lock"; }

// Temporary files of saves killed before their rename, left for a day in
// case a save is still writing one.
constexpr long StaleTemporarySeconds = 24 * 60 * 60;

}  // namespace

std::string FormatScoreFile(const ScoreTable& table) {
  std::string out = std::string(VersionLine) + "\n";
  for (const ScoreEntry& e : table.Entries()) {
    out += std::to_string(e.score) + " " + e.name + " " + e.date + " " + std::to_string(e.players) + (e.continued ? "+" : "") +
           (e.difficulty == 0 ? "e" : e.difficulty == 2 ? "h" : "");
    std::string stage = CleanStageName(e.stage);
    if (!stage.empty()) out += " " + stage;
    out += "\n";
  }
  return out;
}

bool ParseScoreFile(const std::string& text, ScoreTable* table, std::string* why) {
  // Filled in place of the caller's table, which stays untouched on every false return.
  ScoreTable read;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool versionSeen = false;
  while (std::getline(in, line)) {
    // Counts the version line and blank lines too, so the number in a message matches a text
    // editor's.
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
  switch (platform::ReadWholeFile(path, LargestFile, &text, &why)) {
    case platform::FileOk:
      if (ParseScoreFile(text, table, &why)) return;
      *table = ScoreTable();
      break;
    case platform::FileMissing:
      return;
    default:
      break;
  }
  // Moved aside, never over an earlier broken file.
  const std::string folder = platform::FolderOf(path);
  std::string bad = folder + "/scores.bad";
  for (int n = 2; platform::PathExists(bad) && n < 1000; ++n) bad = folder + "/scores.bad." + std::to_string(n);
  if (!platform::PathExists(bad) && platform::MoveAside(path, bad)) {
    *warning = "the high-score file " + path + " cannot be read (" + why + "); it is kept as " + bad +
               " and a new table starts";
  } else {
    *warning = "the high-score file " + path + " cannot be read (" + why +
               ") nor moved aside; a new table starts and the file is left as it is";
  }
}

bool SaveScoreFile(const std::string& path, const ScoreTable& table, std::string* why) {
  return platform::ReplaceFile(path, FormatScoreFile(table), why);
}

bool MergeScoreFile(const std::string& path, const std::vector<ScoreEntry>& entries, ScoreTable* merged,
                    std::string* why, std::string* warning) {
  std::string lockWhy;
  platform::FileLock lock;
  // Without a lock (a file system that has none) the save still goes ahead:
  // the merge then only narrows the race.
  const bool locked = lock.Lock(LockFileOf(path), &lockWhy);
  std::string readWarning;
  ScoreTable table;
  LoadScoreFile(path, &table, &readWarning);
  for (const ScoreEntry& entry : entries) table.Insert(entry);
  const bool saved = SaveScoreFile(path, table, why);
  platform::RemoveOldTemporaryFiles(path, StaleTemporarySeconds);
  lock.Unlock();
  if (warning) {
    *warning = readWarning;
    if (!locked) *warning += (warning->empty() ? "" : "; ") + lockWhy;
  }
  if (merged) *merged = table;
  return saved;
}
