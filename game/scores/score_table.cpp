// The table's order: best first, and among equal scores the older first.
#include "game/scores/score_table.h"

bool ScoreTable::Qualifies(int score) const {
  if (score <= 0) return false;
  // Testing for room first keeps back() from being called on an empty table.
  return static_cast<int>(entries_.size()) < Size || score > entries_.back().score;
}

int ScoreTable::Insert(const ScoreEntry& entry) {
  if (!Qualifies(entry.score)) return -1;
  // Passing equal scores too puts a newcomer below them: a 300 meeting 500, 300, 200 gets row 2.
  std::size_t row = 0;
  while (row < entries_.size() && entries_[row].score >= entry.score) ++row;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(row), entry);
  // A full table briefly holds one entry too many; the last falls off, never the new one, which
  // Qualifies let in only above it.
  if (entries_.size() > static_cast<std::size_t>(Size)) entries_.resize(Size);
  return static_cast<int>(row);
}

bool ValidScoreName(const std::string& name) {
  if (name == "???") return true;
  if (name.size() != static_cast<std::size_t>(ScoreTable::NameLength)) return false;
  for (char c : name) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}
