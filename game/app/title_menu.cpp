// The title menu: its picture, the three entries with their highlight, the
// keys that move and choose, and the fade that hands over to a stage or to
// the desktop.
#include "game/app/title_menu.h"

#include "engine/audio/music_player.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/playback/playback.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"

namespace {

constexpr int Packed = 1;

constexpr int EntryX = 400;
constexpr int EntryTop = 100;
constexpr int EntrySpacing = 30;
constexpr int EntryShadowOffset = 2;

// 0x00BBGGRR text colours.
constexpr std::uint32_t ColourBlack = 0x000000;
constexpr std::uint32_t ColourRed = 0x0000FF;
constexpr std::uint32_t ColourWhite = 0xFFFFFF;

constexpr int MenuFadeDelay = 3;

const char* const EntryTexts[] = {"1 Player Game", "2 Player Game", "Quit Game"};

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

int TitleMenu::RunFrame() {
  InputDevice& input = game->input;
  input.Poll();
  ++idleTicks;
  for (int k = 0; k < 256; ++k) {
    if (input.held[k] || input.pressed[k]) idleTicks = 0;
  }

  if (input.pressed[platform::KeyUp]) {
    if (--selected < 0) selected = entryCount - 1;
    PlaySound(SoundButton);
  }
  if (input.pressed[platform::KeyDown]) {
    if (++selected >= entryCount) selected = 0;
    PlaySound(SoundButton);
  }
  // A pad's Start chooses as Return does.
  if (input.pressed[platform::KeyReturn] || input.pressed[platform::KeyPadStart]) {
    // A recording that chose "Quit Game" ends its demo, not the game.
    if (game->demo && selected != 0 && selected != 1) {
      game->demo->finished = true;
      return 1;
    }
    game->music->CloseAll();
    PlaySound(SoundButton);
    return Choose();
  }

  // The menu keeps to the stage's rate through its ticks, which last a
  // 40th of a second each (see RunProgram), vsync or not.
  Display* display = game->display.get();
  Sprite* target = display->backBuffer.get();
  backdrop->Blit(0, 0, target);
  target->BeginText();
  target->SelectFont();
  for (int i = 0; i < entryCount; ++i) {
    int y = EntryTop + EntrySpacing * i;
    target->PrintText(EntryX + EntryShadowOffset, y + EntryShadowOffset, ColourBlack, entries[i]);
    target->PrintText(EntryX, y, i == selected ? ColourRed : ColourWhite, entries[i]);
  }
  target->EndText();
  display->Flip();
  return 1;
}

int TitleMenu::Choose() {
  if (selected == 0 || selected == 1) {
    Display* display = game->display.get();
    display->FadeToBlack(MenuFadeDelay);
    display->backBuffer->Fill(0);
    display->primary->Fill(0);
    display->LoadPalette("BAE.PIC", Packed);
    game->CreatePlayers(selected + 1);
    return ModeStage;
  }
  if (selected == 2) {
    platform::PostMessage(game->window, platform::MessageClose, 0);
    return ModeQuit;
  }
  return 1;
}

void TitleMenu::Resume() {
  if (backdrop) backdrop->Restore();
  game->music->Resume();
}

void TitleMenu::Pause() { game->music->Stop(); }

void TitleMenu::End() {
  Display* display = game->display.get();
  PaletteEntry saved[256];
  display->GetPaletteEntries(0, 256, saved);
  // A window that is closing skips the fade only a player watching would see.
  if (!platform::CloseRequested()) display->FadeToBlack(MenuFadeDelay);
  backdrop.reset();
  display->backBuffer->Fill(0);
  display->primary->Fill(0);
  display->SetPaletteEntries(0, 256, saved);
  game = nullptr;
}
