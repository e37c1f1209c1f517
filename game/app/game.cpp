// The Game: construction and destruction in their orders, the mode machine
// between the title menu and a stage, the frame dispatch, and what the
// application's activation changes do.
#include "game/app/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/files/asset_problems.h"
#include "engine/files/packed_file.h"
#include "engine/files/user_folders.h"
#include "engine/timing/clock.h"
#include "game/app/application.h"
#include "game/netplay/online_game.h"
#include "game/playback/playback.h"
#include "game/screens/title_menu.h"
#include "game/objects/game_object.h"
#include "game/objects/player_ship.h"
#include "game/scores/score_screen.h"
#include "game/stage/stage.h"
#include "game/stage/stage_script.h"
#include "platform/files.h"
// The calendar seconds seed the random generator; the replay runner sets
// them, which is what makes a run repeatable.

Game* theGame = nullptr;

namespace {

// The one script the game plays.

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int BitsPerPixel = 8;

std::string ScreenshotFolder() {
  const std::string data = SavedDataFolder();
  return data.empty() ? "" : data + "/screenshots";
}

void RestoreSet(SpriteSet* set, int count) {
  if (!set) return;
  for (int i = 0; i < count && i < set->count; ++i) (*set)[i].Restore();
}

void RestoreOne(Sprite* sprite) {
  if (sprite) sprite->Restore();
}

// A restore reloads a variant's picture file into it, so every variant is
// drawn again from its restored picture.
void RedrawSet(SpriteSet* pictures, SpriteSet* variants, VariantKind kind) {
  if (!pictures || !variants) return;
  for (int i = 0; i < pictures->count && i < variants->count; ++i) {
    (*variants)[i].Restore();
    DrawVariant((*pictures)[i], (*variants)[i], kind);
  }
}

void RedrawOne(Sprite* picture, Sprite* variant, VariantKind kind) {
  if (!picture || !variant) return;
  variant->Restore();
  DrawVariant(*picture, *variant, kind);
}

// A new file in the player's screenshot folder, named after the local time
// (of the calendar the game seeds its random numbers with); empty when the
// folder cannot be made.
std::string ScreenshotFile(std::string* reason) {
  std::string folder = ScreenshotFolder();
  if (folder.empty()) {
    *reason = "there is no folder for pictures";
    return "";
  }
  if (!platform::MakeFolders(folder, reason)) return "";
  const std::time_t now = static_cast<std::time_t>(CalendarSecondsNow());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string file = folder + "/nadir-blaze-" + stamp + ".png";
  // Two in one second: the second gets a number.
  for (int n = 2; platform::PathExists(file) && n < 1000; ++n)
    file = folder + "/nadir-blaze-" + stamp + "-" + std::to_string(n) + ".png";
  return file;
}

}  // namespace

Game::Game(platform::WindowHandle gameWindow, void* instance, const Settings& chosen)
    : window(gameWindow), settings(chosen) {
  // input is constructed with the Game, its key tables cleared.
  display = std::make_unique<Display>(window, ScreenWidth, ScreenHeight, BitsPerPixel);
  display->LoadPalette(PaletteFile, 1);
  display->primary->Fill(0);
  display->backBuffer->Fill(0);

  input.Init(instance, window);
  input.UsePads(settings);
  showFps = settings.showFps ? 1 : 0;

  soundDevice = std::make_unique<SoundDevice>();
  soundDevice->Init(window);
  music = std::make_unique<MusicPlayer>(window);
  soundDevice->SetLevel(settings.effectsVolume);
  music->SetLevel(settings.musicVolume);

  stage = nullptr;
  titleMenu = nullptr;
  players = nullptr;
  scriptReader = std::make_unique<StageScript>();
  playerCount = 0;
  mode = ModeMenu;

  seed = CalendarSecondsNow();
  SeedRandom(static_cast<unsigned>(seed));

  LoadImages();
  LoadSounds();
}

Game::~Game() {
  // The partner hears that this side leaves.
  online.reset();
  ReleaseImages();
  ReleaseSounds();
  if (stage) {
    stage->End();
    stage.reset();
  }
  if (titleMenu) {
    titleMenu->End();
    titleMenu.reset();
  }
  if (scoreScreen) {
    scoreScreen->End();
    scoreScreen.reset();
  }
  scriptReader.reset();
  players.reset();
  playerCount = 0;
  music.reset();
  soundDevice.reset();
  display.reset();
  // input releases its devices in its own destructor.
}

void Game::SetMode(GameMode target) {
  if (target == mode) return;
  if (mode == ModeConnect && target == ModeMenu) {
    // The title menu waited under the waiting screen.
    mode = target;
    if (!titleMenu) titleMenu = std::make_unique<TitleMenu>(this);
    titleMenu->Resume();
  } else if (mode == ModeScores && target == ModeMenu) {
    if (scoreScreen) {
      scoreScreen->End();
      scoreScreen.reset();
    }
    mode = target;
    titleMenu = std::make_unique<TitleMenu>(this);
  } else if ((mode == ModeStage || mode == ModeContinue) && target == ModeMenu) {
    mode = target;
    if (stage) {
      stage->End();
      stage.reset();
    }
    titleMenu = std::make_unique<TitleMenu>(this);
  } else if (mode == ModeMenu && (target == ModeStage || target == ModeQuit)) {
    if (titleMenu) {
      titleMenu->End();
      titleMenu.reset();
    }
    mode = target;
    if (target == ModeStage) StartGame();
  }
  // No other transition exists: a stage only asks for the menu (or the
  // scores, through ShowScores), and nothing leaves ModeQuit.
}

void Game::ShowScores(const GameResult& given) {
  if (mode != ModeStage && mode != ModeContinue) return;
  GameResult result = given;
  // Online, each machine's high scores are its own player's: the partner's
  // name is typed, and kept, on the partner's machine.
  if (online && online->Playing() && online->Session() && result.playerCount == 2) {
    result.scores[0] = result.scores[online->Session()->LocalPlayer()];
    result.scores[1] = 0;
    result.playerCount = 1;
  }
  mode = ModeScores;
  if (stage) {
    stage->End();
    stage.reset();
  }
  scoreScreen = std::make_unique<ScoreScreen>(this, result, scoresFile, CalendarDate(CalendarSecondsNow()));
}

void Game::RunFrame() {
  const GameMode running = mode;
  switch (mode) {
    case ModeStage:
      if (stage && stage->RunFrame() == 0) {
        StageEnded();
      } else if (stage && stage->quitAsked) {
        // The pause menu's "Quit to title menu": the teardown Escape makes.
        if (demo) EndDemo();
        else SetMode(ModeMenu);
      }
      break;
    case ModeContinue:
      RunContinueFrame();
      break;
    case ModeScores:
      if (scoreScreen && scoreScreen->RunFrame() == 0) SetMode(ModeMenu);
      break;
    case ModeMenu:
      if (titleMenu) {
        int result = titleMenu->RunFrame();
        if (result != 1) {
          SetMode(static_cast<GameMode>(result));
        } else if (!demo && titleMenu->idleTicks >= AttractTicks && !StartDemo(AttractDemoFile)) {
          titleMenu->idleTicks = 0;  // no demo to show: the menu simply stays
        }
      }
      break;
    case ModeConnect:
    case ModeQuit:
      break;
  }
  if (online) online->TickDone();
  // The frame polled the keys; a screen that is gone by now took it along.
  if (running != ModeQuit && input.pressed[platform::KeyF12]) TakeScreenshot();
  if (demo && (demo->finished || demo->endRequested)) EndDemo();
}

void Game::MusicEnded() {
  if (!settings.loopMusic || !music) return;
  // A paused stage has stopped its piece; it cannot have ended since.
  if (mode == ModeMenu || mode == ModeConnect || (mode == ModeStage && stage && !stage->paused)) music->Restart();
}

void Game::TakeScreenshot() {
  input.pressed[platform::KeyF12] = 0;
  std::string why;
  const std::string file = ScreenshotFile(&why);
  if (file.empty() || !display || !display->SaveScreenshot(file.c_str(), &why)) {
    // Said where it is seen, for a few seconds, and kept in debug.log.
    ReportWarning("the screenshot is not saved: " + (why.empty() ? file : why));
    // The system's words, without the long path before them.
    const std::string::size_type colon = why.rfind(": ");
    if (display) display->ShowNotice("SCREENSHOT NOT SAVED: " + (colon == std::string::npos ? why : why.substr(colon + 2)));
  }
  PlaySound(SoundButton);
}

bool Game::StartDemo(const std::string& path) {
  if (mode != ModeMenu || !titleMenu || demo) return false;
  auto player = std::make_unique<DemoPlayer>();
  std::string why;
  const bool loaded = player->Load(path, &why);
  // Named once, as a picture or sound that cannot be read would be; an empty
  // recording plays as before, showing nothing.
  if (!loaded || player->playback.Script().lines.empty()) {
    std::string problem = FileOpenProblem(path.c_str());
    if (problem.empty()) {
      problem = loaded ? "empty" : why.rfind(path + ": ", 0) == 0 ? why.substr(path.size() + 2) : why;
    }
    ReportAssetProblem(path.c_str(), problem);
  }
  if (!loaded) return false;
  player->input = &input;
  // Return and each player's fire and rapid-fire keys; a pad's A and X come
  // in as those keys.
  player->endKeys[0] = platform::KeyReturn;
  for (int p = 0; p < SettingsPlayers; ++p) {
    player->endKeys[1 + 2 * p] = settings.keys[p][ControlFire];
    player->endKeys[2 + 2 * p] = settings.keys[p][ControlRapid];
  }
  // The recording plays with the settings it was played with (the defaults
  // where it names none); the player's own come back when it ends.
  settingsBeforeDemo = settings;
  CopyPlaySettings(Settings(), &settings);
  for (const auto& [name, value] : player->playback.Script().settings) ApplyPlaySetting(name, value, &settings);
  input.UsePads(settings);
  demo = std::move(player);
  entryBeforeDemo = titleMenu->selected;
  // As the recorded game began: the first entry, no key down before, the
  // random numbers seeded as they were.
  titleMenu->selected = 0;
  std::memset(input.previous, 0, sizeof input.previous);
  const InputScript& recorded = demo->playback.Script();
  randomBeforeDemo = SavedRandom();
  SeedRandom(static_cast<unsigned>(recorded.hasSeed ? recorded.seed : 0));
  input.keyFilter = &DemoPlayer::Filter;
  input.keyFilterContext = demo.get();
  // An online game's recording begins at once with its ships.
  if (recorded.players > 0) {
    CreatePlayers(recorded.players);
    SetMode(ModeStage);
  }
  return true;
}

void Game::EndDemo() {
  if (!demo) return;
  input.keyFilter = nullptr;
  input.keyFilterContext = nullptr;
  CopyPlaySettings(settingsBeforeDemo, &settings);
  input.UsePads(settings);
  RestoreRandom(randomBeforeDemo);
  // The keys the player holds now are not taken for new presses.
  std::memcpy(input.previous, input.read, sizeof input.previous);
  demo.reset();
  if (mode == ModeStage || mode == ModeContinue) SetMode(ModeMenu);
  if (mode == ModeMenu && titleMenu) {
    titleMenu->selected = entryBeforeDemo;
    titleMenu->idleTicks = 0;
  }
}

void Game::Resume() {
  display->RestorePrimary();

  // Every picture of the catalogue comes back with its file: player two's
  // frames, the coin and the status backdrop as well as the rest.
  RestoreSet(playerImages.get(), 6);
  RestoreSet(playerBlastImages.get(), 5);
  RestoreOne(bombImage.get());
  RestoreSet(bombBlastImages.get(), 5);
  RestoreSet(itemImages.get(), 6);
  RestoreOne(boxImage.get());
  RestoreSet(bulletImages.get(), 6);
  RestoreOne(coinImage.get());
  RestoreOne(statusImage.get());

  RedrawSet(playerImages.get(), playerShadows.get(), VariantShadow);
  RedrawSet(playerImages.get(), playerFlashes.get(), VariantFlash);
  RedrawOne(bombImage.get(), bombShadow.get(), VariantShadow);
  RedrawSet(itemImages.get(), itemShadows.get(), VariantShadow);
  RedrawOne(boxImage.get(), boxShadow.get(), VariantShadow);
  RedrawOne(coinImage.get(), coinShadow.get(), VariantShadow);
  RedrawSet(bulletImages.get(), bulletShadows.get(), VariantShadow);

  switch (mode) {
    case ModeStage:
      if (stage) stage->Resume();
      break;
    case ModeContinue:
      // The countdown's picture is drawn again at its next number.
      if (stage) stage->Resume();
      break;
    case ModeMenu:
      if (titleMenu) titleMenu->Resume();
      break;
    case ModeScores:
      if (scoreScreen) scoreScreen->Resume();
      break;
    case ModeConnect:
    case ModeQuit:
      break;
  }
}

void Game::Pause() {
  // Online, losing the window pauses both games, in step.
  if (online) online->WindowLost();
  // A stage's music keeps playing; its frames simply stop.
  if (mode == ModeMenu && titleMenu) titleMenu->Pause();
}

std::string CalendarDate(long long seconds) {
  std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[16] = "1970-01-01";
  if (localtime_r(&when, &parts) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

void PlaySound(SoundBankEntry entry) {
  if (!theGame || !theGame->soundBank || entry < 0 || entry >= SoundBankCount) return;
  theGame->soundBank[entry].Play(0, 0);
}

void PlaySound(SoundEffect* effect) {
  if (effect) effect->Play(0, 0);
}
