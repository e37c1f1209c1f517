// The high-score file: a version line, then one line per entry, best first:
//
//   nadir-blaze scores 1
//   12340 ABC 2026-12-18 1 The first stage
//
// (score, name, date, players, and the rest of the line the stage's name).
// It is written only through a temporary file in the same folder that is
// flushed to the disk and renamed over the old one, so a crash or a full disk
// at any moment leaves either the old table or the new one; games that end
// together each put their entries in under a lock, so none is lost. A file that
// cannot be read is moved aside as "scores.bad" and never deleted.
#pragma once
#include <string>
#include <vector>

#include "game/scores/score_table.h"

// The file's text for the table.
std::string FormatScoreFile(const ScoreTable& table);
// Reads a file's text; false with the reason when it is not a score file.
bool ParseScoreFile(const std::string& text, ScoreTable* table, std::string* why);

// The table from the file at path. A missing file is an empty table. A file
// that cannot be read is renamed to "scores.bad" beside it (or "scores.bad.2"
// and on when that is taken), the table starts empty, and warning says what
// happened; warning is empty otherwise.
void LoadScoreFile(const std::string& path, ScoreTable* table, std::string* warning);

// Writes the table to path through a temporary file and a rename. False with
// the reason when it could not; the old file is then as it was.
bool SaveScoreFile(const std::string& path, const ScoreTable& table, std::string* why);

// How a game's new entries are saved when other games may be saving too:
// under a lock on the table (the file path + ".lock" beside it) the table is
// read again, the entries are put in their places and the table is written
// as SaveScoreFile writes it. Temporary files of saves killed more than a day
// ago are removed. *merged gets the table as saved; false with the reason
// when it could not be written (*warning says what else went wrong: a file
// moved aside, no lock).
bool MergeScoreFile(const std::string& path, const std::vector<ScoreEntry>& entries, ScoreTable* merged,
                    std::string* why, std::string* warning = nullptr);
