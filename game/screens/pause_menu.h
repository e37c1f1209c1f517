// The pause menu: under the "PAUSED" plate, "Resume", "Controls" and "Quit
// to title menu" in the list menu's look, Up and Down to move, Return (or a
// fire key, a pad's A) to choose. Controls shows the key list of How to
// Play until a key is pressed. The stage runs it while it is paused and
// does what it answers.
#pragma once

class Game;
class Sprite;

enum PauseEntry : int { PauseResume, PauseControls, PauseQuit, PauseEntryCount };

enum PauseAction : int {
  PauseStays,    // nothing changed
  PauseRedraw,   // the menu changed: draw it again
  PauseGoesOn,   // Resume was chosen
  PauseQuits,    // Quit to title menu was chosen
};

class PauseMenu {
 public:
  // Reads this poll's keys (the caller has polled).
  PauseAction RunFrame(const Game& game);
  // Onto the front surface, below the plate; the key list over the
  // playfield while it is shown.
  void Draw(const Game& game, Sprite* target) const;
  // Back to the first entry, for the next pause.
  void Reset() { selected = PauseResume, showingControls = false; }

  int selected = PauseResume;
  bool showingControls = false;
};
