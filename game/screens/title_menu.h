// The title menu: the screen shown at start-up and after every stage. Over
// a full-screen picture it lists "1 Player Game", "2 Player Game",
// "Options", "High Scores", "How to Play" and "Quit Game", moves a red
// highlight with Up and Down, chooses with Return and plays the menu music.
// Options, High Scores and How to Play are screens of their own shown over
// the menu, the music playing on; Escape (or a pad's B) brings the menu back.
// The menu also makes the font that all later text on the back buffer uses
// (the status panel and the frame-rate text).
#pragma once
#include <memory>
#include <string>

class Game;
class Sprite;
class OptionsScreen;
class ScoreScreen;
class HelpScreen;

// The menu's picture and music (both packed), which the application reads
// ahead.
constexpr const char* TitleMenuPicture = "STARWAR.PIC";
constexpr const char* TitleMenuMusic = "MENU.MUS";

enum TitleEntry : int {
  EntryOnePlayer, EntryTwoPlayers, EntryOptions, EntryHighScores, EntryHowToPlay, EntryQuit,
  TitleEntryCount,
};

// What the menu shows now: itself, or one of the screens over it.
enum MenuScreen : int { ScreenTitle, ScreenOptions, ScreenScores, ScreenHelp };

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
  // game, posts a close and answers 4 for Quit, opens its screen and
  // answers 1 for Options, High Scores and How to Play.
  int Choose();
  // Escape: a screen over the menu goes back (a step at a time); false on
  // the menu itself, which Escape closes.
  bool Escape();
  // Opens one of the screens over the menu.
  void Show(MenuScreen which);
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
  MenuScreen screen = ScreenTitle;
  std::unique_ptr<OptionsScreen> options;
  std::unique_ptr<ScoreScreen> scores;
  std::unique_ptr<HelpScreen> help;
  // A line under the entries (what the settings file had wrong), shown
  // until a game starts.
  std::string notice;

 private:
  void DrawTitle();
};
