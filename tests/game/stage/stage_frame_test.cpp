// A stage run frame by frame on the headless backend: the order of work in
// one frame, the controls, the clock, the two endings and the teardown.
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/objects/item_box.h"
#include "platform/clock.h"
#include "stage_world.h"

namespace stage_test {
namespace {

// A short script: no pictures, one definition, the events given.
std::string Script(const std::string& events, int count) {
  return "Nadir Blaze Script File\nStage Number, 2\nStage Name, Test\n"
         "Count, 0\nCount, 0\nCount, 0\nCount, 0\n"
         "ENEMY\nCount, 1\n1, NORMAL, 0, 1, 1, 100, 0, 100, 480, 2, AIR, 0\n"
         "Count, " + std::to_string(count) + "\n" + events;
}

std::vector<std::string> journal;

// Sits in the enemies list (as an enemy, since ships test enemies) and
// writes down what it sees when it is called.
class Witness : public Enemy {
 public:
  explicit Witness(Stage* s) : stage(s) {}
  ~Witness() override { journal.push_back("delete"); }
  int Update() override {
    PlayerShip& ship = theGame->players[0];
    journal.push_back("update: ship vx " + std::to_string(static_cast<int>(ship.vx)) + " x " +
                      std::to_string(static_cast<int>(ship.x)) + ", items " +
                      std::to_string(stage->items.count) + ", box y " + BoxY());
    return stay;
  }
  int CheckCollisions() override {
    journal.push_back("collide: ship x " + std::to_string(static_cast<int>(theGame->players[0].x)));
    return 1;
  }
  void DrawShadow() override { journal.push_back("shadow"); }
  void Draw() override { journal.push_back("draw"); }
  std::string BoxY() {
    if (stage->items.Empty()) return "none";
    return std::to_string(static_cast<ItemBox*>(stage->items.Head())->y);
  }
  Stage* stage;
  int stay = 1;
};

TEST_F(StageWorld, OneFrameRunsItsWorkInOrder) {
  Stage& stage = MakeStage(Script("-300, ITEM, 2\n1000, END, 0\n", 2));
  stage.enemies.Add(new Witness(&stage));
  platform::headless::SetKeysHeld({platform::KeyRight});
  journal.clear();
  EXPECT_EQ(stage.RunFrame(), 1);
  // Controls, then the event (the box is made and has moved once before the
  // enemies are updated), then the ships' update between the two passes,
  // then the drawing, shadows first.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "update: ship vx 3 x 310, items 1, box y 0.500000", "collide: ship x 313",
                         "shadow", "draw"}));
  EXPECT_EQ(stage.frame, -299);
  EXPECT_EQ(game->players[0].tilt, 2);
}

TEST_F(StageWorld, TheClockRunsFromTheLeadInAndEndClearsTheStage) {
  Stage& stage = MakeStage(Script("-300, SCROLL, 0\n-298, END, 0\n", 2));
  EXPECT_EQ(stage.number, 2);
  EXPECT_EQ(stage.frame, -300);
  Witness* enemy = new Witness(&stage);
  stage.enemies.Add(enemy);
  EXPECT_EQ(stage.RunFrame(), 1);
  EXPECT_EQ(stage.RunFrame(), 1);
  EXPECT_EQ(stage.RunFrame(), 1);  // END has fired, but an enemy is left
  EXPECT_EQ(stage.scriptEnded, 1);
  EXPECT_EQ(stage.frame, 1);  // END was the last event: the clock wrapped to 0
  enemy->stay = 0;  // it leaves in the next update pass
  std::uint64_t before = platform::headless::VirtualMicroseconds();
  EXPECT_EQ(stage.RunFrame(), 0);
  EXPECT_GE(platform::headless::VirtualMicroseconds() - before, 2000000u);
  EXPECT_EQ(SoundsPlayed("Win.snd"), 1);
  EXPECT_EQ(SoundsPlayed("Lose.snd"), 0);
  EXPECT_EQ(stage.frame, 1) << "the ending frame does not advance the clock";
}

TEST_F(StageWorld, GameOverComesBeforeStageClearAndNeedsEveryShipOut) {
  Stage& stage = MakeStage(Script("-300, END, 0\n", 1));
  game->players[0].state = Out;
  stage.frame = -300;
  // One ship still flying: the stage goes on; an enemy holds Stage Clear off.
  Witness* enemy = new Witness(&stage);
  stage.enemies.Add(enemy);
  EXPECT_EQ(stage.RunFrame(), 1);
  game->players[1].state = Out;
  enemy->stay = 0;
  EXPECT_EQ(stage.RunFrame(), 0);
  EXPECT_EQ(SoundsPlayed("Lose.snd"), 1);
  EXPECT_EQ(SoundsPlayed("Win.snd"), 0);
}

TEST_F(StageWorld, TheScvSoundPlaysWhenTheClockPassesThree) {
  Stage& stage = MakeStage(Script("", 0));
  stage.frame = 1;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stage.RunFrame(), 1);
  EXPECT_EQ(SoundsPlayed("Scv.snd"), 1);
  stage.frame = 3;
  stage.RunFrame();
  EXPECT_EQ(SoundsPlayed("Scv.snd"), 2);
}

TEST_F(StageWorld, ControlsSteerTheShipsByTheirBindings) {
  using namespace platform;
  Stage& stage = MakeStage(Script("", 0));
  struct Case {
    std::vector<int> keys;
    double vx0, vy0, vx1, vy1;
    int tilt0;
  } cases[] = {
      {{KeyUp}, 0, -4, 0, 0, 1},
      {{KeyUp, KeyDown}, 0, 2, 0, 0, 1},            // Down wins
      {{KeyLeft, KeyRight}, 3, 0, 0, 0, 2},         // Right wins
      {{KeyLeft}, -3, 0, 0, 0, 0},
      {{KeyNumpad8, KeyNumpad4}, -3, -4, 0, 0, 0},  // the keypad steers player one only
      {{KeyW, KeyD}, 0, 0, 3, -4, 1},
      {{KeyX, KeyA}, 0, 0, -3, 2, 1},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      game->players[i].vx = 0.0;
      game->players[i].vy = 0.0;
    }
    headless::SetKeysHeld(c.keys);
    stage.ReadControls();
    EXPECT_EQ(game->players[0].vx, c.vx0) << c.keys[0];
    EXPECT_EQ(game->players[0].vy, c.vy0) << c.keys[0];
    EXPECT_EQ(game->players[1].vx, c.vx1) << c.keys[0];
    EXPECT_EQ(game->players[1].vy, c.vy1) << c.keys[0];
    EXPECT_EQ(game->players[0].tilt, c.tilt0) << c.keys[0];
  }
  // A ship that is out is not steered.
  game->players[1].state = Out;
  game->players[1].vx = 0.0;
  headless::SetKeysHeld({KeyD});
  stage.ReadControls();
  EXPECT_EQ(game->players[1].vx, 0.0);
}

TEST_F(StageWorld, PressedKeysFireBombSwitchAndToggleTheRate) {
  using namespace platform;
  Stage& stage = MakeStage(Script("", 0));
  PlayerShip& ship = game->players[0];
  auto press = [&](int key) {
    Pause(100);  // the sound of the press before has ended
    headless::SetKeysHeld({});
    stage.ReadControls();
    headless::SetKeysHeld({key});
    stage.ReadControls();
  };
  press(KeyReturn);
  EXPECT_EQ(ship.fireRequest, 1);
  press(KeyRightShift);
  EXPECT_EQ(ship.bombRequest, 1);
  EXPECT_EQ(game->players[1].fireRequest, 0);
  stage.ReadControls();  // held, not pressed again: nothing changes
  EXPECT_EQ(game->showFps, 0);
  press(KeyF1);
  EXPECT_EQ(game->showFps, 1);
  press(KeyF1);
  EXPECT_EQ(game->showFps, 0);

  ship.guidedLevel = 0;
  press(KeyRightControl);
  EXPECT_EQ(ship.weapon, PlayerShip::WeaponNormal);
  EXPECT_EQ(SoundsPlayed("Error.snd"), 1);
  ship.guidedLevel = 1;
  press(KeyRightControl);
  EXPECT_EQ(ship.weapon, PlayerShip::WeaponGuided);
  press(KeyRightControl);
  EXPECT_EQ(ship.weapon, PlayerShip::WeaponNormal);
  EXPECT_EQ(SoundsPlayed("Button.snd"), 2);
  ship.weapon = 19;
  press(KeyRightControl);
  EXPECT_EQ(ship.weapon, 19);
  EXPECT_EQ(SoundsPlayed("Button.snd") + SoundsPlayed("Error.snd"), 3);
  game->players[1].guidedLevel = 2;
  press(KeyS);
  EXPECT_EQ(game->players[1].weapon, PlayerShip::WeaponGuided);
}

TEST(FrameRate, CountsFramesOverMoreThanASecond) {
  FrameRateCounter counter;
  struct Step {
    std::uint32_t now;
    int value, frames;
    const char* text;
  } steps[] = {
      {400, 0, 1, "FPS: 0"},  {800, 0, 2, "FPS: 0"},
      {1000, 0, 3, "FPS: 0"},  // a second exactly is not yet over it
      {1001, 4, 0, "FPS: 4"},  {1500, 4, 1, "FPS: 4"},
  };
  for (const Step& s : steps) {
    counter.Count(s.now);
    EXPECT_EQ(counter.value, s.value) << s.now;
    EXPECT_EQ(counter.frames, s.frames) << s.now;
    EXPECT_EQ(counter.text, s.text) << s.now;
  }
  // The millisecond clock wrapping round still counts the time between.
  FrameRateCounter wrapping;
  wrapping.lastTime = 0xFFFFFF00u;
  wrapping.Count(0x100u);
  EXPECT_EQ(wrapping.elapsed, 0x200u);
}

TEST_F(StageWorld, TheRateTextShowsInRedAtTheTopLeftOfDrawnFrames) {
  Stage& stage = MakeStage(Script("", 0));
  PaletteEntry black[256] = {};
  display->SetPaletteEntries(0, 256, black);
  display->SetPaletteEntry(200, 255, 0, 0);
  // Red pixels where the text goes: x from 5, y from 5.
  auto redPixels = [&]() {
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!platform::headless::ReadFrontSurface(&pixels, &w, &h)) return -1;
    int red = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (pixels[static_cast<size_t>(y) * w + x] != 200) continue;
        if (x < 5 || y < 5) return -2;
        ++red;
      }
    }
    return red;
  };
  frameRate.value = 37;
  game->showFps = 0;
  ASSERT_EQ(stage.RunFrame(), 1);
  EXPECT_EQ(redPixels(), 0);
  game->showFps = 1;
  ASSERT_EQ(stage.RunFrame(), 1);
  EXPECT_GT(redPixels(), 0);
}

TEST_F(StageWorld, ABrokenScriptIsReportedAndTheStageGoesOn) {
  platform::headless::ClearLogs();
  Stage& stage = MakeStage(Replaced(Script("", 0), "AIR", "SKY"));
  EXPECT_EQ(stage.scriptError.rfind("STAGE1.SRT:10:42: expected \"LAND\" or \"AIR\", found \"SKY\"", 0), 0u)
      << stage.scriptError;
  EXPECT_EQ(stage.name, "Test");
  ASSERT_NE(stage.Background(), nullptr);
  EXPECT_EQ(stage.eventCount, 0);
  EXPECT_EQ(stage.RunFrame(), 1);
}

TEST_F(StageWorld, PacingStartsAfreshWhenBuiltAndResumed) {
  display->timer.budget = 1000000;
  Stage& stage = MakeStage(Script("", 0));
  EXPECT_EQ(display->timer.budget, 0);
  display->timer.budget = 1000000;
  stage.Resume();
  EXPECT_EQ(display->timer.budget, 0);
  // A frame right after it is on time, so it is drawn (and flipped).
  int presented = platform::headless::PresentCount();
  stage.RunFrame();
  EXPECT_GT(platform::headless::PresentCount(), presented);
}

TEST_F(StageWorld, TheTeardownPausesFadesAndPutsThePaletteBack) {
  Stage& stage = MakeStage(Script("", 0));
  for (int i = 1; i < 256; ++i) display->SetPaletteEntry(i, i, 255 - i, i / 2);
  PaletteEntry before[256];
  display->GetPaletteEntries(0, 256, before);
  stage.items.Add(new ItemBox(1));
  platform::headless::ClearLogs();
  std::uint64_t start = platform::headless::VirtualMicroseconds();
  stage.End();
  EXPECT_GE(platform::headless::VirtualMicroseconds() - start, 4000000u);
  ASSERT_FALSE(platform::headless::MusicLog().empty());
  EXPECT_EQ(platform::headless::MusicLog().front(), "close all");
  PaletteEntry after[256];
  display->GetPaletteEntries(0, 256, after);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(after[i].red, before[i].red) << i;
    ASSERT_EQ(after[i].green, before[i].green) << i;
    ASSERT_EQ(after[i].blue, before[i].blue) << i;
  }
  EXPECT_EQ(stage.items.count, 0);
  EXPECT_EQ(stage.background.count, 0);
  EXPECT_EQ(stage.game, nullptr);
  EXPECT_EQ(stage.RunFrame(), 0);
}

// Closing the window from the desktop skips the pauses and the fade: the
// teardown takes no time a player would have to watch, and still puts the
// palette back and empties the lists.
TEST_F(StageWorld, ADesktopCloseSkipsTheTeardownsPausesAndFade) {
  Stage& stage = MakeStage(Script("", 0));
  stage.items.Add(new ItemBox(1));
  platform::headless::QueueWindowEvent(platform::headless::WindowEventClose);
  ASSERT_TRUE(platform::CloseRequested());
  const int presented = platform::headless::PresentCount();
  std::uint64_t start = platform::headless::VirtualMicroseconds();
  stage.End();
  EXPECT_LT(platform::headless::VirtualMicroseconds() - start, 100000u);
  EXPECT_LE(platform::headless::PresentCount() - presented, 3);  // no fade steps shown
  EXPECT_EQ(stage.items.count, 0);
  EXPECT_EQ(stage.game, nullptr);
}

// Rapid fire held down fires on the frame it goes down and then on every
// autofire_frames-th frame; released, it stops. Fire fires once a press,
// and with auto-fire on behaves as rapid fire does.
TEST_F(StageWorld, RapidFireAndAutoFireFireEveryFewFramesWhileHeld) {
  const struct {
    int key;
    bool autofire;
    int frames;
    std::vector<bool> held;
    std::vector<int> fires;
  } cases[] = {
      {platform::KeyReturn, false, 4, {1, 1, 1, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1}},
      {platform::KeyReturn, true, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1}},
      {platform::KeyReturn, true, 1, {1, 1, 1, 0, 1}, {1, 1, 1, 0, 1}},
      {platform::KeyReturn, true, 3, {1, 1, 1, 1, 0, 0, 1, 1}, {1, 0, 0, 1, 0, 0, 1, 0}},
      {platform::KeySpace, false, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1}},
      {platform::KeySpace, false, 2, {1, 1, 1, 1, 1, 0, 0, 1, 1}, {1, 0, 1, 0, 1, 0, 0, 1, 0}},
      {platform::KeySpace, true, 1, {1, 1, 0, 1}, {1, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    Stage& stage = MakeStage(Script("", 0));
    theGame->settings.autofire = c.autofire;
    theGame->settings.autofireFrames = c.frames;
    std::vector<int> fires;
    for (bool down : c.held) {
      platform::headless::SetKeysHeld(down ? std::vector<int>{c.key} : std::vector<int>{});
      theGame->players[0].fireRequest = 0;
      stage.ReadControls();
      fires.push_back(theGame->players[0].fireRequest);
    }
    EXPECT_EQ(fires, c.fires) << platform::KeyName(c.key) << " autofire " << c.autofire << " every " << c.frames;
  }
}

}  // namespace
}  // namespace stage_test

namespace stage_test {
namespace {

TEST_F(StageWorld, AScriptedStagePlaysToItsClear) {
  // One enemy picture (its file is missing: an empty picture) and an enemy
  // flying straight down from the top at 2 pixels a frame.
  std::string script =
      "Nadir Blaze Script File\nStage Number, 1\nStage Name, Run\n"
      "Count, 1\nE1.PIC\nCount, 0\nCount, 0\nCount, 0\n"
      "ENEMY\nCount, 1\n1, NORMAL, 0, 1, 1, 100, 0, 100, 480, 2, AIR, 0\n"
      "Count, 3\n-300, ENEMY, 1\n-300, ENEMY, 7\n-200, END, 0\n";
  Stage& stage = MakeStage(script);
  for (auto& ship : {&game->players[0], &game->players[1]}) ship->x = 400;  // out of its way
  int frames = 0;
  int enemiesAfterFirst = -1;
  while (stage.RunFrame() == 1 && frames < 2000) {
    if (frames == 0) enemiesAfterFirst = stage.enemies.count;
    ++frames;
  }
  EXPECT_EQ(enemiesAfterFirst, 1);  // definition 7 does not exist
  EXPECT_EQ(stage.scriptEnded, 1);
  EXPECT_TRUE(stage.enemies.Empty());
  // The enemy needs 240 frames to fall from 0 below 480.
  EXPECT_GT(frames, 230);
  EXPECT_LT(frames, 260);
  EXPECT_EQ(SoundsPlayed("Win.snd"), 1);
}

}  // namespace
}  // namespace stage_test
