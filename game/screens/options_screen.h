// The options screen, over the title picture as the high-score table is:
// a list of pages (Controls, Sound, Display, Game), each a list of the
// settings shown on it with their values. Up and Down choose a line, Left
// and Right (or Return) change its value, which is applied at once; a
// control's line waits for the next key (or, for a pad's button, the next
// button) and binds it, swapping with a control that had it. Leaving a
// page writes the settings file, changing only the values that changed;
// a file that cannot be written is named on the screen with the reason.
// The pages list the settings of the defaults table, so a new setting
// shows on its page by itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/settings.h"

class Game;
class Sprite;

class OptionsScreen {
 public:
  enum Page : int { PageList, PageControls, PageSound, PageDisplay, PageGame };

  explicit OptionsScreen(Game* owner);
  ~OptionsScreen();
  OptionsScreen(const OptionsScreen&) = delete;
  OptionsScreen& operator=(const OptionsScreen&) = delete;

  // 1 while the screen stays, 0 when the title menu is next.
  int RunFrame();
  // Escape: stops waiting for a key, or leaves the page (saving it); false
  // on the list of pages, which Escape leaves.
  bool Escape();
  // Saves the page open (the menu is going away).
  void Leave();
  void Resume();

  // "pages", "controls", "sound", "display", "game": the trace's page.
  const char* PageName() const;

  Game* game = nullptr;
  std::unique_ptr<Sprite> backdrop;
  Page page = PageList;
  int selected = 0;
  bool waiting = false;   // for the key or button of the selected control
  std::string message;    // what the last act did, or why the file was not written
  bool messageIsError = false;

 private:
  enum LineKind { LinePage, LineSetting, LineKey, LinePad, LineDefaults, LineBack };
  struct Line {
    LineKind kind = LineBack;
    Page page = PageList;             // LinePage
    const SettingRow* row = nullptr;  // LineSetting
    int player = 0;                   // LineKey
    int control = 0;                  // LineKey, LinePad
  };
  std::vector<Line> Lines() const;
  std::string LineText(const Line& line) const;
  std::string LineValue(const Line& line) const;
  void Choose(const Line& line);
  void Change(const Line& line, int direction);
  void TakeBinding(const Line& line);
  void BindKey(int player, int control, int key);
  void BindPad(int control, std::uint32_t button);
  // Puts in force what differs from before.
  void Apply(const Settings& before);
  void LeavePage();
  void Save();
  void Draw();
};
