// The high-score table: the ten best scores, best first, each with the
// three-letter name typed for it, the date, the stage's name and whether it
// was a one- or two-player game, and at which difficulty. A score enters when it beats the last of a
// full table (or the table has room); a score equal to one already in it goes
// below it, since the older one got there first.
#pragma once
#include <string>
#include <vector>

struct ScoreEntry {
  int score = 0;
  std::string name = "???";  // three letters A to Z, or "???" when none was typed
  std::string date;          // YYYY-MM-DD
  std::string stage;         // the stage's name from its script
  int players = 1;           // 1 or 2
  bool continued = false;    // the game used a continue ("1+" in the file, "1P+" on the screen)
  int difficulty = 1;        // DifficultyLevel: 0 easy, 1 normal, 2 hard ("1e", "1h" in the file)
};

class ScoreTable {
 public:
  static constexpr int Size = 10;
  static constexpr int NameLength = 3;

  // True when the score would enter the table. Nothing is scored for 0.
  bool Qualifies(int score) const;
  // Puts the entry in its place and answers its row (0 the best), or -1 when
  // it does not enter; the row of an entry pushed out of the table is gone.
  int Insert(const ScoreEntry& entry);

  const std::vector<ScoreEntry>& Entries() const { return entries_; }
  std::vector<ScoreEntry>& Entries() { return entries_; }

 private:
  std::vector<ScoreEntry> entries_;
};

// A name as the table keeps it: three letters A to Z, or "???".
bool ValidScoreName(const std::string& name);
