// "How to Play": pages over the title picture that say what a new player
// needs: each player's controls (as the settings bind them) and the pad's,
// what each item and the coins do (beside their own pictures), what the
// status panel's bars show and what a bomb does. Left and Right turn the
// pages, Return goes on (and leaves after the last), Escape or a pad's B
// leaves. The title menu shows it, and the game at its very first start.
#pragma once
#include <memory>

class Game;
class Sprite;

class HelpScreen {
 public:
  enum Page : int { PageControls, PageItems, PagePanel, PageCount };

  explicit HelpScreen(Game* owner);
  ~HelpScreen();
  HelpScreen(const HelpScreen&) = delete;
  HelpScreen& operator=(const HelpScreen&) = delete;

  // 1 while the pages stay, 0 when they are left.
  int RunFrame();
  void Resume();

  Game* game = nullptr;
  std::unique_ptr<Sprite> backdrop;
  int page = PageControls;

 private:
  void Draw();
  void DrawControls(Sprite* target);
  void DrawItems(Sprite* target);
  void DrawPanel(Sprite* target);
};

// The controls page's lines, drawn onto target between BeginText and
// EndText from top: each player's keys, the pad's buttons and the keys
// every screen has. The pause menu shows them too.
void DrawControlsList(const Game& game, Sprite* target, int top);
