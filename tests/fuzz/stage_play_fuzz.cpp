// A stage built from any script, played: the script is read by the stage
// (with the built pictures of the data folder NADIR_FUZZ_DATA), and then 300
// frames run on the headless backend with two ships that fly, fire, switch
// weapons and drop bombs, so that what the timetable launches flies, fires,
// is hit and is bombed. The clock starts at the first event when that lies
// after the lead-in's start (and within the first 100,000 frames), so the
// frames play the timetable rather than an empty lead-in. Every frame plays
// its logic; one in thirty, and two frames of each bomb, come on time and
// are drawn, the rest come late (the pacing counter is the harness's), as
// the drawing is the same work in every frame.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz_file.h"
#include "engine/graphics/display.h"
#include "engine/timing/frame_timer.h"
#include "game/app/game.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

constexpr int Frames = 300;

int QuietWindowProc(platform::WindowHandle, const platform::Message&) { return 0; }

// The pacing counter moves by `step` units on every reading: 1 makes the
// frame on time, a whole frame (or more) late.
std::uint32_t counter = 0;
std::uint32_t step = 1;
std::uint32_t ReadPacingCounter() {
  counter += step;
  return counter << 2;
}
constexpr std::uint32_t LateStep = 250000 / 40;
bool DrawnFrame(int f) { return f % 30 == 0 || f % 60 == 31 || f % 60 == 34; }

// The keys held in frame f: both ships weave, fire every other frame,
// switch weapons now and then and drop a bomb every 60 frames.
std::vector<int> KeysOfFrame(int f) {
  using namespace platform;
  std::vector<int> keys;
  const bool left = (f / 40) % 2 == 0;
  keys.push_back(left ? KeyLeft : KeyRight);
  keys.push_back(left ? KeyD : KeyA);
  keys.push_back((f / 25) % 2 ? KeyUp : KeyDown);
  keys.push_back((f / 25) % 2 ? KeyX : KeyW);
  if (f % 2 == 0) {
    keys.push_back(KeyReturn);
    keys.push_back(KeyLeftControl);
  }
  if (f % 60 == 30) {
    keys.push_back(KeyRightShift);
    keys.push_back(KeyLeftShift);
  }
  if (f % 97 == 50) {
    keys.push_back(KeyRightControl);
    keys.push_back(KeyS);
  }
  return keys;
}

Game* MakeGame() {
  const char* data = std::getenv("NADIR_FUZZ_DATA");
  if (data == nullptr || chdir(data) != 0) {
    std::fprintf(stderr, "stage_play_fuzz: set NADIR_FUZZ_DATA to a built data folder\n");
    std::exit(2);
  }
  platform::headless::Reset();
  platform::RegisterWindowClass("Nadir Blaze", QuietWindowProc);
  platform::WindowHandle window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  theGame = new Game(window, nullptr);
  FrameTimer::SetCounterSource(&ReadPacingCounter);
  return theGame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game* game = MakeGame();
  static const fuzz::MemoryFile script("script");
  fuzz::StartRun();
  platform::headless::ReleaseAllKeys();
  std::srand(1);
  game->showFps = 0;
  if (!script.Write(data, size)) return 0;

  game->CreatePlayers(2);
  game->stage = std::make_unique<Stage>(game, script.Path());
  game->mode = ModeStage;
  Stage& stage = *game->stage;
  if (stage.eventCount > 0 && stage.events[0].frame > stage.frame && stage.events[0].frame < 100000) {
    stage.frame = stage.events[0].frame;
  }
  for (int f = 0; f < Frames; ++f) {
    platform::headless::SetKeysHeld(KeysOfFrame(f));
    game->display->timer.Restart();
    step = DrawnFrame(f) ? 1 : LateStep;
    if (stage.RunFrame() == 0) {
      // The ending greyed and faded the palette: the next stage starts with
      // the game's own again.
      game->display->LoadPalette("BAE.PIC", 1);
      break;
    }
    platform::headless::AdvanceFrame();
  }
  step = 1;
  game->stage.reset();
  game->mode = ModeMenu;
  fuzz::StartRun();
  return 0;
}
