// The campaign: the Game going from stage to stage, the ships carried over,
// the "Continue?" countdown, and the end of a game (Game Over, or the last
// stage cleared with "All Clear!!") before the high-score screen.
#include "game/app/campaign.h"


#include <string>
#include <utility>
#include <vector>

#include "engine/files/asset_problems.h"
#include "engine/files/assets_ahead.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/application.h"
#include "game/app/game.h"
#include "game/netplay/online_game.h"
#include "game/objects/player_ship.h"
#include "game/scores/score_screen.h"
#include "game/stage/stage.h"
#include "game/stage/stage_script.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "engine/graphics/error_report.h"

namespace {

constexpr const char* AllClearText = "All Clear!!";

GameResult ResultOf(const Game& game) {
  GameResult result;
  result.playerCount = game.playerCount;
  for (int i = 0; i < game.playerCount && i < 2 && game.players; ++i) result.scores[i] = game.players[i].score;
  if (game.stage) result.stage = game.stage->name;
  result.continued = game.continued;
  return result;
}

// "Game Over!!" and the countdown's number over the last picture of the
// stage, straight onto the screen.
void ShowContinue(Game& game, int number) {
  if (!game.display || !game.display->primary) return;
  if (game.stage) game.stage->DrawPass();
  Sprite* primary = game.display->primary.get();
  const std::string text = "Continue? " + std::to_string(number);
  DrawPlate(primary, "Game Over!!", platform::Rgb(255, 60, 40), text.c_str());
}

}  // namespace

std::string StageScriptName(int number) { return "STAGE" + std::to_string(number) + ".SRT"; }

std::string StageMusicName(int number) { return "STAGE" + std::to_string(number) + ".MUS"; }

bool DataFileExists(const std::string& name) { return platform::OrdinaryFile(name) == platform::FileOk; }

void Game::TakeCarry(ShipCarry carry[2]) const {
  for (int i = 0; i < 2; ++i) {
    carry[i] = ShipCarry();
    if (!players || i >= playerCount) continue;
    const PlayerShip& ship = players[i];
    carry[i].inGame = ship.state != Out;
    carry[i].score = ship.score;
    carry[i].normalLevel = ship.normalLevel;
    carry[i].guidedLevel = ship.guidedLevel;
    carry[i].missileLevel = ship.missileLevel;
    carry[i].bombs = ship.bombs;
    carry[i].weapon = ship.weapon;
  }
}

void Game::MakeShips(const ShipCarry carry[2]) {
  CreatePlayers(playerCount);
  for (int i = 0; i < playerCount && i < 2; ++i) {
    PlayerShip& ship = players[i];
    ship.score = carry[i].score;
    ship.normalLevel = carry[i].normalLevel;
    ship.guidedLevel = carry[i].guidedLevel;
    ship.missileLevel = carry[i].missileLevel;
    ship.bombs = carry[i].bombs;
    ship.weapon = carry[i].weapon;
    // A ship that is out never comes back within the game.
    if (!carry[i].inGame) ship.state = Out;
  }
}

void Game::StartGame() {
  stageNumber = 1;
  continuesLeft = ContinuesPerGame;
  continued = false;
  StartStage(1);
}

bool Game::HasNextStage() const {
  return !singleStage && stageNumber < MostStages && DataFileExists(StageScriptName(stageNumber + 1));
}

bool Game::StartStage(int number) {
  stageNumber = number;
  // Online, neither side plays the stage's first tick before both have it.
  if (online) online->NoteStage(true, number);
  TakeCarry(stageStart);
  // The first stage is the command line's when it names one.
  const std::string script = number == 1 ? stageScript : StageScriptName(number);
  std::string music = StageMusicName(1);
  if (!singleStage && number > 1 && DataFileExists(StageMusicName(number))) music = StageMusicName(number);
  stage = std::make_unique<Stage>(this, script.c_str(), music.c_str());
  SayUnnamedAssetProblems();
  // What was read ahead for it has been taken.
  ForgetAssetsReadAhead();
  if (!singleStage && number > 1 && !HasNextStage()) stage->clearText = AllClearText;
  // A script that cannot be read would be an empty stage that never ends:
  // say why and go back to the title menu.
  if (!stage->scriptWarning.empty()) ReportWarning(stage->scriptWarning);
  if (!stage->scriptError.empty()) {
    ReportWarning(stage->scriptError);
    ShowReport(window, stage->scriptError.c_str(), "Nadir Blaze");
    SetMode(ModeMenu);
    return false;
  }
  return true;
}

void Game::ReadNextStageAhead() {
  if (!HasNextStage()) return;
  const int next = stageNumber + 1;
  // A stage read without a game loads no picture: only their names are taken.
  Stage names;
  StageScript reader;
  if (reader.Read(StageScriptName(next).c_str(), &names) == 0) return;
  std::vector<std::string> pictures;
  for (const std::vector<std::string>& set : names.pictureFiles) pictures.insert(pictures.end(), set.begin(), set.end());
  std::vector<std::string> others;
  if (DataFileExists(StageMusicName(next))) others.push_back(StageMusicName(next));
  ReadAssetsAhead(std::move(pictures), std::move(others));
}

void Game::StageEnded() {
  if (!stage) return;
  if (online) online->NoteStage(false, stageNumber);
  const bool over = stage->AllShipsOut() != 0;
  if (!over && HasNextStage()) {
    // The screen fades, and the next stage's lead-in begins.
    stage->gameGoesOn = 1;
    stage->End();
    stage.reset();
    ShipCarry carry[2];
    TakeCarry(carry);
    MakeShips(carry);
    StartStage(stageNumber + 1);
    return;
  }
  if (over && !singleStage && stageNumber > 1 && continuesLeft > 0) {
    mode = ModeContinue;
    continuePrompt = ContinuePrompt();
    return;
  }
  // A demo's game ends on the title menu, its scores kept nowhere.
  if (demo) {
    EndDemo();
    return;
  }
  ShowScores(ResultOf(*this));
}

void Game::RunContinueFrame() {
  input.Poll();
  const auto pressed = [&](int key) { return key > 0 && key < 256 && input.pressed[key] != 0; };
  bool accept = pressed(platform::KeyReturn) || pressed(platform::KeyPadStart);
  // Either fire key of each player: a pad's A is its rapid fire.
  for (int i = 0; i < playerCount && i < 2; ++i)
    accept = accept || pressed(settings.keys[i][ControlFire]) || pressed(settings.keys[i][ControlRapid]);
  if (accept) {
    // The stage again, with fresh ships carrying what they had at its start.
    PlaySound(SoundButton);
    --continuesLeft;
    continued = true;
    if (stage) {
      stage->gameGoesOn = 1;
      stage->End();
      stage.reset();
    }
    const ShipCarry atStart[2] = {stageStart[0], stageStart[1]};
    MakeShips(atStart);
    mode = ModeStage;
    StartStage(stageNumber);
    return;
  }
  if (continuePrompt.ticks % ContinueTicksPerNumber == 0) ShowContinue(*this, continuePrompt.Number());
  ++continuePrompt.ticks;
  if (!continuePrompt.Expired()) return;
  if (demo) {
    EndDemo();
    return;
  }
  ShowScores(ResultOf(*this));
}
