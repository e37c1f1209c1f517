// The high-score screen, shown after a stage ends in Game Over or Stage
// Clear: the table over the title picture with each player's final score.
// A player whose score enters the table types three letters arcade-style
// (Up and Down change the letter, Left and Right move between the letters,
// Return or fire confirms), player one first; the new entry blinks. Without a
// new entry (or once the names are in) it stays 5 seconds or until a key.
// The table stands on a dark panel that hides the title's menu plate.
#pragma once
#include <memory>
#include <string>

#include "game/scores/score_table.h"

class Game;
class Sprite;

// How a game ended, taken from the stage before its teardown.
struct GameResult {
  int playerCount = 1;
  int scores[2] = {0, 0};
  std::string stage;     // the stage the game ended in
  bool continued = false;  // the game used a continue
};

class ScoreScreen {
 public:
  static constexpr int ShowTicks = 200;  // 5 seconds of 40 ticks
  // For its first half second the screen takes no Return or fire (nor any
  // key that would leave it): a player still firing keeps the name entry.
  static constexpr int GuardTicks = 20;

  // Puts the players' scores in the table read from file (empty: none is
  // read or written) with the date given (YYYY-MM-DD).
  ScoreScreen(Game* owner, const GameResult& result, const std::string& file, const std::string& date);
  ~ScoreScreen();
  ScoreScreen(const ScoreScreen&) = delete;
  ScoreScreen& operator=(const ScoreScreen&) = delete;

  // 1 while the screen stays; 0 when the title menu is next.
  int RunFrame();
  void Resume();
  void Pause() {}
  // The teardown: what has not been named keeps "???", the table is saved,
  // the screen fades out.
  void End();

  // The keys of one name-entry tick for the player entering.
  void EnterName();
  void Draw();
  // Writes the table once the names are settled.
  void Save();

  Game* game = nullptr;
  std::unique_ptr<Sprite> backdrop;  // the title picture
  ScoreTable table;
  GameResult result;
  std::string file;
  int rows[2] = {-1, -1};  // each player's row in the table, -1 when not in it
  int entering = -1;       // the player typing a name, -1 when nobody is
  std::string name;        // the letters of the name being typed
  int letter = 0;          // which of them Up and Down change
  int ticks = 0;           // ticks shown, for the blink and the time-out
  int shownSince = 0;      // the tick from which the time-out counts
  int showTicks = ShowTicks;  // how long the table stays without a key
  bool saved = false;
  // Shown under the table when the save failed, with the reason.
  std::string saveProblem;
};
