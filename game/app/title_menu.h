// The title menu: the screen shown at start-up and after every stage. Over
// a full-screen picture it lists "1 Player Game", "2 Player Game" and
// "Quit Game", moves a red highlight with Up and Down, chooses with Return
// and plays the menu music. It also makes the font that all later text on
// the back buffer uses (the status panel and the frame-rate text).
#pragma once
#include <memory>

class Game;
class Sprite;

// The menu's picture and music (both packed), which the application reads
// ahead.
constexpr const char* TitleMenuPicture = "STARWAR.PIC";
constexpr const char* TitleMenuMusic = "MENU.MUS";

class TitleMenu {
 public:
  static constexpr int MaxEntries = 24;

  explicit TitleMenu(Game* owner);
  ~TitleMenu();
  TitleMenu(const TitleMenu&) = delete;
  TitleMenu& operator=(const TitleMenu&) = delete;

  // 1 while the menu stays; 0 when a game was chosen (the next mode is a
  // stage); 4 when "Quit Game" was chosen.
  int RunFrame();
  // What the highlighted entry does: builds the ships and answers 0 for a
  // game, posts a close and answers 4 for Quit, answers 1 for anything else.
  int Choose();
  void Resume();
  void Pause();
  // The teardown, called once before the menu is deleted.
  void End();

  Game* game = nullptr;
  std::unique_ptr<Sprite> backdrop;  // TitleMenuPicture, drawn without colour key
  int selected = 0;
  const char* entries[MaxEntries] = {};
  int entryCount = 0;
  // Frames in a row with no key down: the attract demo starts after 30 s.
  int idleTicks = 0;
};
