// The stage's lifecycle: construction, the frame in its fixed order, the
// controls, the two endings and the teardown.
#include "game/stage/stage.h"

#include <string>

#include "engine/audio/music_player.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "engine/timing/clock.h"
#include "game/playback/playback.h"
#include "game/app/game.h"
#include "game/netplay/online_game.h"
#include "game/objects/bomb.h"
#include "game/objects/player_ship.h"
#include "game/stage/background.h"
#include "game/stage/status_panel.h"
#include "platform/colour.h"

FrameRateCounter frameRate;

void FrameRateCounter::Count(std::uint32_t now) {
  elapsed += now - lastTime;
  lastTime = now;
  ++frames;
  if (elapsed > 1000) {
    value = frames;
    frames = 0;
    elapsed = 0;
  }
  text = "FPS: " + std::to_string(value);
}

namespace {

constexpr double SpeedUp = -4.0;
constexpr double SpeedDown = 2.0;
constexpr double SpeedSideways = 3.0;
constexpr int ScvFrame = 3;
constexpr int DemoTextX = 224;
constexpr int DemoTextY = 60;

// A text with a dark shadow below and to the right, straight onto the
// screen, in the default font.
void PrintOnScreen(Sprite* primary, int x, int y, std::uint32_t shadow, std::uint32_t colour,
                   const char* text) {
  if (primary == nullptr) return;
  primary->BeginText();
  primary->PrintText(x + 3, y + 3, shadow, text);
  primary->PrintText(x, y, colour, text);
  primary->EndText();
}

}  // namespace

Stage::Stage() = default;

Stage::Stage(Game* owner, const char* path, const char* music) : game(owner) {
  scriptEnded = 0;
  frame = -LeadInFrames;
  eventCount = 0;
  nextEvent = 0;
  Display* display = game != nullptr ? game->display.get() : nullptr;
  Sprite* primary = display != nullptr ? display->primary.get() : nullptr;
  PrintOnScreen(primary, 240, 220, platform::Rgb(50, 50, 50), platform::Rgb(255, 255, 255),
                "INIT STAGE...");

  // A script that cannot be read leaves the stage with what was read before
  // the error, and the report for the game to show.
  StageScript local;
  StageScript* reader = (game != nullptr && game->scriptReader) ? game->scriptReader.get() : &local;
  if (reader->Read(path, this) == 0) {
    scriptError = std::string(path != nullptr ? path : "(no script)") + ":" +
                  std::to_string(reader->error.line) + ":" + std::to_string(reader->error.column) +
                  ": " + reader->error.Message();
  } else if (reader->cutOffSeen) {
    scriptWarning = std::string(path) + ":" + std::to_string(reader->cutOff.line) + ":" +
                    std::to_string(reader->cutOff.column) + ": the file ends inside " + reader->cutOff.keyword;
  }

  CreateLists();
  for (int i = 0; i < eventCount && events; ++i) {
    if (events[i].type == EventBoss) {
      overlays.bossFrame = events[i].frame;
      break;
    }
  }
  if (scriptError.empty() && game != nullptr && game->music) game->music->Play(music, 1);
  if (primary != nullptr) primary->Fill(0);
  // The time spent in the menu and in loading is not played back as frames.
  if (display != nullptr) display->timer.Restart();
}

Stage::~Stage() {
  if (!ended) ClearLists();
}

int Stage::ShipCount() const {
  return (game != nullptr && game->players) ? game->playerCount : 0;
}

int Stage::AllShipsOut() const {
  for (int i = 0; i < ShipCount(); ++i) {
    if (game->players[i].state != Out) return 0;
  }
  return 1;
}

int Stage::RunFrame() {
  if (game == nullptr || ended) return 0;
  if (paused) return RunPausedFrame();
  frameRate.Count(ClockMilliseconds());
  if (frame == ScvFrame) PlaySound(SoundScv);
  ReadControls();
  FireDueEvents();
  UpdatePass();
  CollisionPass();
  if (game->display && game->display->timer.PaceFrame(StageFramesPerSecond) == 1) DrawPass();
  overlays.Tick();
  if (AllShipsOut()) {
    ShowEnding(1);
    return 0;
  }
  if (scriptEnded == 1 && enemies.Empty()) {
    ShowEnding(0);
    return 0;
  }
  ++frame;
  if (pauseAsked) BeginPause();
  return 1;
}

namespace {

bool PausePressed(const InputDevice& input) {
  return input.pressed[platform::KeyP] || input.pressed[platform::KeyPause] ||
         input.pressed[platform::KeyPadStart];
}

}  // namespace

int Stage::RunPausedFrame() {
  game->input.Poll();
  if (PausePressed(game->input)) {
    EndPause();
    return 1;
  }
  switch (pauseMenu.RunFrame(*game)) {
    case PauseGoesOn: EndPause(); return 1;
    case PauseQuits: quitAsked = 1; return 1;
    case PauseRedraw: ShowPaused(); break;
    case PauseStays: break;
  }
  // Nothing runs: wait out a frame's time rather than spin.
  PauseMilliseconds(1000 / StageFramesPerSecond);
  return 1;
}

void Stage::BeginPause() {
  pauseAsked = 0;
  if (paused || game == nullptr) return;
  paused = 1;
  pauseMenu.Reset();
  if (game->music) game->music->Stop();
  ShowPaused();
}

void Stage::EndPause() {
  if (!paused || game == nullptr) return;
  paused = 0;
  if (game->music) game->music->Resume();
  // The time spent paused is not played back as frames.
  if (game->display) game->display->timer.Restart();
}

void Stage::ShowPaused() {
  Sprite* primary = (game != nullptr && game->display) ? game->display->primary.get() : nullptr;
  DrawPlate(primary, "PAUSED", platform::Rgb(255, 255, 255), "P, Pause or Start plays on; Escape leaves the stage");
  if (game != nullptr) pauseMenu.Draw(*game, primary);
}

void Stage::BlockingPause(std::uint32_t milliseconds) {
  if (WindowCloseRequested()) return;
  StartDroppingInput();
  PauseMilliseconds(milliseconds);
  StopDroppingInput();
}

void Stage::ReadControls() {
  InputDevice& input = game->input;
  input.Poll();
  if (input.pressed[platform::KeyF1]) game->showFps = game->showFps ? 0 : 1;
  if (PausePressed(input)) pauseAsked = 1;

  // The keypad steers player one as well.
  const std::uint8_t keypad[4] = {platform::KeyNumpad8, platform::KeyNumpad2, platform::KeyNumpad4,
                                  platform::KeyNumpad6};
  const std::uint8_t arrows[4] = {platform::KeyUp, platform::KeyDown, platform::KeyLeft,
                                  platform::KeyRight};
  for (int k = 0; k < 4; ++k) {
    if (input.held[keypad[k]]) input.held[arrows[k]] = input.held[keypad[k]];
  }

  for (int i = 0; i < ShipCount() && i < 2; ++i) {
    PlayerShip& ship = game->players[i];
    if (ship.state == Out) continue;
    const std::uint8_t* keys = game->settings.keys[i];
    // Tested in this order, so Down and Right win over Up and Left.
    if (input.held[keys[ControlUp]]) ship.vy = SpeedUp;
    if (input.held[keys[ControlDown]]) ship.vy = SpeedDown;
    if (input.held[keys[ControlLeft]]) ship.vx = -SpeedSideways;
    if (input.held[keys[ControlRight]]) ship.vx = SpeedSideways;
    ship.tilt = ship.vx < 0.0 ? 0 : (ship.vx > 0.0 ? 2 : 1);
    bool fire = input.pressed[keys[ControlFire]] != 0;
    if (game->settings.autofire)
      fire = autoFire[i].Press(input.held[keys[ControlFire]] != 0, fire, game->settings.autofireFrames);
    if (rapidFire[i].Press(input.held[keys[ControlRapid]] != 0, input.pressed[keys[ControlRapid]] != 0,
                           game->settings.autofireFrames))
      fire = true;
    if (fire) ship.fireRequest = 1;
    if (input.pressed[keys[ControlBomb]]) ship.bombRequest = 1;
    if (input.pressed[keys[ControlSwitch]]) {
      if (ship.weapon == PlayerShip::WeaponNormal) {
        if (ship.guidedLevel != 0) {
          ship.weapon = PlayerShip::WeaponGuided;
          PlaySound(SoundButton);
        } else {
          PlaySound(SoundError);
        }
      } else if (ship.weapon == PlayerShip::WeaponGuided) {
        if (ship.normalLevel != 0) {
          ship.weapon = PlayerShip::WeaponNormal;
          PlaySound(SoundButton);
        } else {
          PlaySound(SoundError);
        }
      }
    }
  }
}

void Stage::UpdatePass() {
  background.UpdateAll();
  items.UpdateAll();
  coins.UpdateAll();
  enemyShots.UpdateAll();
  playerShots.UpdateAll();
  enemies.UpdateAll();
  for (int i = 0; i < ShipCount(); ++i) game->players[i].Update();
}

void Stage::CollisionPass() {
  // Shots are not walked: what they can hit tests them.
  items.CollideAll();
  enemies.CollideAll();
  coins.CollideAll();
  for (int i = 0; i < ShipCount(); ++i) game->players[i].CheckCollisions();
}

void Stage::DrawPass() {
  if (game == nullptr || !game->display || !game->display->backBuffer) return;
  Display* display = game->display.get();
  Sprite* back = display->backBuffer.get();
  background.DrawAll();
  overlays.DrawUnder(*this, back);
  // Every shadow lies below every object.
  enemyShots.DrawShadowAll();
  playerShots.DrawShadowAll();
  items.DrawShadowAll();
  coins.DrawShadowAll();
  enemies.DrawShadowAll();
  int ships = ShipCount();
  for (int i = 0; i < ships; ++i) game->players[i].DrawShadow();
  for (int i = 0; i < ships; ++i) {
    if (game->players[i].activeBomb) game->players[i].activeBomb->Draw();
  }
  enemyShots.DrawAll();
  playerShots.DrawAll();
  items.DrawAll();
  coins.DrawAll();
  enemies.DrawAll();
  for (int i = 0; i < ships; ++i) game->players[i].Draw();
  overlays.DrawOver(*this, back);
  if (game->statusImage) {
    game->statusImage->Blit(display->width - game->statusImage->width, 0, back);
  }
  for (int i = 0; i < ships; ++i) DrawStatus(game->players[i]);
  if (game->demo) {
    // A demo says so in the middle of the playfield's top.
    back->BeginText();
    back->SelectFont();
    back->PrintText(DemoTextX + 2, DemoTextY + 2, platform::Rgb(0, 0, 0), "DEMO");
    back->PrintText(DemoTextX, DemoTextY, platform::Rgb(255, 0, 0), "DEMO");
    back->EndText();
  }
  if (game->showFps == 1) {
    back->BeginText();
    back->SelectFont();
    // Online, with the input delay and the round trip.
    const std::string text = game->online ? frameRate.text + "  " + game->online->StatusText() : frameRate.text;
    back->PrintText(5, 5, platform::Rgb(255, 0, 0), text.c_str());
    back->EndText();
  }
  display->Flip();
}

void Stage::ShowEnding(int gameOver) {
  PlaySound(gameOver ? SoundLose : SoundWin);
  // While the plate stands and the screen fades, the next stage is read.
  if (!gameOver && game != nullptr) game->ReadNextStageAhead();
  Sprite* primary = (game != nullptr && game->display) ? game->display->primary.get() : nullptr;
  DrawPlate(primary, gameOver ? "Game Over!!" : clearText.c_str(),
            gameOver ? platform::Rgb(255, 60, 40) : platform::Rgb(255, 220, 90), "");
  BlockingPause(EndingPause);
}

void Stage::Resume() {
  SpriteSet* sets[4] = {&enemyImages, &enemyBlastImages, &enemyShotImages, &backgroundImages};
  for (SpriteSet* set : sets) {
    for (int i = 0; i < set->count; ++i) (*set)[i].Restore();
  }
  // The shadows and silhouettes have no file to reload from: a lost one
  // would stay blank, so each is drawn again from its restored picture.
  struct Derived {
    SpriteSet* pictures;
    SpriteSet* variants;
    VariantKind kind;
  } derived[3] = {{&enemyImages, &enemyShadows, VariantShadow},
                  {&enemyImages, &enemyFlashes, VariantFlash},
                  {&enemyShotImages, &enemyShotShadows, VariantShadow}};
  for (const Derived& d : derived) {
    for (int i = 0; i < d.pictures->count && i < d.variants->count; ++i) {
      Sprite& variant = (*d.variants)[i];
      if (!(*d.pictures)[i].surface || !variant.surface) continue;
      variant.Restore();
      DrawVariant((*d.pictures)[i], variant, d.kind);
    }
  }
  // Time spent in the background is not played back as frames.
  if (game != nullptr && game->display) game->display->timer.Restart();
  // A paused stage draws nothing by itself: show it as it stands again.
  if (paused && game != nullptr) {
    DrawPass();
    ShowPaused();
  }
}

void Stage::End() {
  if (ended) return;
  ended = 1;
  Display* display = (game != nullptr) ? game->display.get() : nullptr;
  // A stage whose script could not be read was never shown: no ending.
  const bool showEnding = scriptError.empty();
  if (game != nullptr && game->music) game->music->CloseAll();
  PaletteEntry saved[256] = {};
  if (display != nullptr) display->GetPaletteEntries(0, 256, saved);
  // A window that is closing skips what only a player watching would see.
  // Between two stages of a game the screen only fades. Keys pressed from
  // the first pause to the last are dropped, the fade between included.
  StartDroppingInput();
  if (showEnding && !WindowCloseRequested()) {
    if (display != nullptr && !gameGoesOn) {
      display->GreyPalette();
      BlockingPause(EndingPause);
    }
    if (display != nullptr && !WindowCloseRequested()) display->FadeToBlack(6);
  }

  enemyImages = SpriteSet();
  enemyBlastImages = SpriteSet();
  enemyShadows = SpriteSet();
  enemyFlashes = SpriteSet();
  enemyShotImages = SpriteSet();
  enemyShotShadows = SpriteSet();
  backgroundImages = SpriteSet();

  ClearLists();

  enemyDefs.reset();
  enemyDefCount = 0;
  events.reset();
  eventCount = 0;
  nextEvent = 0;

  if (display != nullptr) {
    if (display->backBuffer) display->backBuffer->Fill(0);
    if (display->primary) display->primary->Fill(0);
    display->SetPaletteEntries(0, 256, saved);
  }
  if (showEnding && !gameGoesOn) BlockingPause(EndingPause);
  StopDroppingInput();
  game = nullptr;
}
