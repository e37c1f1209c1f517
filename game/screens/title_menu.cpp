// The title menu: its picture, the six entries with their highlight, the
// keys that move and choose, the screens shown over it, and the fade that
// hands over to a stage or to the desktop.
#include "game/screens/title_menu.h"

#include "engine/audio/music_player.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/playback/playback.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"
#include "game/scores/score_screen.h"
#include "game/screens/help_screen.h"
#include "game/screens/list_menu.h"
#include "game/screens/options_screen.h"
#include "platform/colour.h"

namespace {

constexpr int Packed = 1;

constexpr int EntryX = 400;
constexpr int EntryTop = 100;
constexpr int EntrySpacing = 30;

// The line of the settings file's problems, under the entries.
constexpr int NoticeX = 20;
constexpr int NoticeY = 448;
constexpr int NoticeWidth = 600;
constexpr int NoticeLine = 24;

constexpr int MenuFadeDelay = 3;

// The notice in two lines when one is wider than NoticeWidth: cut at the
// last space that leaves a first line that fits (inside a word when a word
// is wider than the line); a second line still too wide ends in "...".
void SplitNotice(platform::Font* font, const std::string& notice, std::string* first, std::string* second) {
  auto fits = [font](const std::string& text) { return Sprite::TextWidth(font, text.c_str()) <= NoticeWidth; };
  *first = notice;
  second->clear();
  if (fits(notice)) return;
  // The longest head that fits (widths grow with the text).
  std::size_t low = 1, high = notice.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(notice.substr(0, middle))) low = middle;
    else high = middle - 1;
  }
  const std::size_t space = notice.rfind(' ', low);
  const bool atSpace = space != std::string::npos && space > 0;
  const std::size_t cut = atSpace ? space : low;
  *first = notice.substr(0, cut);
  *second = notice.substr(atSpace ? cut + 1 : cut);
  if (fits(*second)) return;
  while (second->size() > 1 && !fits(*second + "...")) second->pop_back();
  *second += "...";
}

// The High Scores view stays 10 seconds, or until a key.
constexpr int ScoresViewTicks = 400;

const char* const EntryTexts[TitleEntryCount] = {"1 Player Game", "2 Player Game", "Options",
                                                 "High Scores",   "How to Play",   "Quit Game"};

}  // namespace

TitleMenu::TitleMenu(Game* owner) : game(owner) {
  Display* display = game->display.get();
  backdrop = std::make_unique<Sprite>(display, TitleMenuPicture, Packed);
  // The font of every later text on the back buffer: the status panel and
  // the frame-rate text use it too.
  display->backBuffer->MakeFont("Arial Bold Italic", 10, 20, 400);
  selected = 0;
  entryCount = 0;
  for (const char* text : EntryTexts) entries[entryCount++] = text;
  game->music->Play(TitleMenuMusic, Packed);
}

TitleMenu::~TitleMenu() = default;

void TitleMenu::Show(MenuScreen which) {
  options.reset();
  scores.reset();
  help.reset();
  screen = which;
  switch (which) {
    case ScreenOptions: options = std::make_unique<OptionsScreen>(game); break;
    case ScreenScores: {
      // The table as the high-score screen shows it, with nobody's score to enter.
      GameResult none;
      none.playerCount = 0;
      scores = std::make_unique<ScoreScreen>(game, none, game->scoresFile, "");
      scores->showTicks = ScoresViewTicks;
      break;
    }
    case ScreenHelp: help = std::make_unique<HelpScreen>(game); break;
    case ScreenTitle: break;
  }
}

bool TitleMenu::Escape() {
  switch (screen) {
    case ScreenTitle: return false;
    case ScreenOptions:
      if (options && options->Escape()) return true;
      break;
    case ScreenScores:
    case ScreenHelp: break;
  }
  PlaySound(SoundButton);
  Show(ScreenTitle);
  return true;
}

int TitleMenu::RunFrame() {
  if (screen != ScreenTitle) {
    // No attract demo over a screen the player is reading.
    idleTicks = 0;
    int stays = 0;
    switch (screen) {
      case ScreenOptions: stays = options ? options->RunFrame() : 0; break;
      case ScreenScores: stays = scores ? scores->RunFrame() : 0; break;
      case ScreenHelp: stays = help ? help->RunFrame() : 0; break;
      case ScreenTitle: break;
    }
    if (stays) return 1;
    Show(ScreenTitle);
    // The menu is drawn at once, with the keys of this poll already spent.
    DrawTitle();
    return 1;
  }

  InputDevice& input = game->input;
  input.Poll();
  ++idleTicks;
  for (int k = 0; k < 256; ++k) {
    if (input.held[k] || input.pressed[k]) idleTicks = 0;
  }

  MoveInList(&selected, entryCount, input.pressed[platform::KeyUp] != 0, input.pressed[platform::KeyDown] != 0);
  // A pad's Start chooses as Return does.
  if (input.pressed[platform::KeyReturn] || input.pressed[platform::KeyPadStart]) {
    // A recording that chose "Quit Game" ends its demo, not the game; nor
    // does a demo open the other screens.
    if (game->demo && selected != EntryOnePlayer && selected != EntryTwoPlayers) {
      game->demo->finished = true;
      return 1;
    }
    if (selected == EntryOnePlayer || selected == EntryTwoPlayers || selected == EntryQuit)
      game->music->CloseAll();
    PlaySound(SoundButton);
    return Choose();
  }

  // The menu keeps to the stage's rate through its ticks, which last a
  // 40th of a second each (see RunProgram), vsync or not.
  DrawTitle();
  return 1;
}

void TitleMenu::DrawTitle() {
  Display* display = game->display.get();
  Sprite* target = display->backBuffer.get();
  backdrop->Blit(0, 0, target);
  target->BeginText();
  target->SelectFont();
  ListLayout layout;
  layout.x = EntryX;
  layout.top = EntryTop;
  layout.spacing = EntrySpacing;
  std::vector<ListLine> lines;
  for (int i = 0; i < entryCount; ++i) lines.push_back({entries[i], "", 0});
  DrawList(target, layout, lines, selected);
  if (!notice.empty()) {
    std::string first, second;
    SplitNotice(target->font, notice, &first, &second);
    PrintShadowed(target, NoticeX, second.empty() ? NoticeY : NoticeY - NoticeLine, MenuYellow, first);
    if (!second.empty()) PrintShadowed(target, NoticeX, NoticeY, MenuYellow, second);
  }
  target->EndText();
  display->Flip();
}

int TitleMenu::Choose() {
  switch (selected) {
    case EntryOnePlayer:
    case EntryTwoPlayers: {
      Display* display = game->display.get();
      display->FadeToBlack(MenuFadeDelay);
      display->backBuffer->Fill(0);
      display->primary->Fill(0);
      display->LoadPalette("BAE.PIC", Packed);
      game->CreatePlayers(selected + 1);
      return ModeStage;
    }
    case EntryOptions:
      notice.clear();  // it sent the player here
      Show(ScreenOptions);
      return 1;
    case EntryHighScores: Show(ScreenScores); return 1;
    case EntryHowToPlay: Show(ScreenHelp); return 1;
    case EntryQuit:
      RequestWindowClose(game->window);
      return ModeQuit;
    default: return 1;
  }
}

void TitleMenu::Resume() {
  if (backdrop) backdrop->Restore();
  if (options) options->Resume();
  if (scores) scores->Resume();
  if (help) help->Resume();
  game->music->Resume();
}

void TitleMenu::Pause() { game->music->Stop(); }

void TitleMenu::End() {
  // Settings changed on a page still open are kept.
  if (options) options->Leave();
  Display* display = game->display.get();
  PaletteEntry saved[256];
  display->GetPaletteEntries(0, 256, saved);
  // A window that is closing skips the fade only a player watching would see.
  if (!WindowCloseRequested()) display->FadeToBlack(MenuFadeDelay);
  backdrop.reset();
  options.reset();
  scores.reset();
  help.reset();
  display->backBuffer->Fill(0);
  display->primary->Fill(0);
  display->SetPaletteEntries(0, 256, saved);
  game = nullptr;
}
