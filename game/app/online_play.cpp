// The Game's side of online play: starting it from the command line, the
// gate before every tick, and the end of an online game (back to the title
// menu saying why, or the high scores with the local player's score).
#include <cstring>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "engine/timing/clock.h"
#include "game/app/application.h"
#include "game/app/game.h"
#include "game/netplay/online_game.h"
#include "game/objects/player_ship.h"
#include "game/scores/score_screen.h"
#include "game/screens/title_menu.h"
#include "game/stage/stage.h"
#include "platform/colour.h"

namespace {

// How long the end of an online game stays on the screen.
constexpr std::uint32_t OnlineEndMilliseconds = 3000;

}  // namespace

void Game::StartGameAtOnce(int players) {
  if (mode == ModeConnect) mode = ModeMenu;
  if (mode != ModeMenu) return;
  SeedRandom(static_cast<unsigned>(seed));
  CreatePlayers(players);
  SetMode(ModeStage);
}

bool Game::StartOnline(bool host, const std::string& address, std::uint16_t port, std::string* why) {
  if (mode != ModeMenu || online) return false;
  auto game = std::make_unique<OnlineGame>();
  if (!game->Start(this, host, address, port, why)) return false;
  online = std::move(game);
  mode = ModeConnect;
  return true;
}

namespace {

// The player's own settings back, and no more filter on the keys.
void LetGoOfOnline(Game& game) {
  if (!game.online) return;
  if (game.input.keyFilterContext == game.online.get()) {
    game.input.keyFilter = nullptr;
    game.input.keyFilterContext = nullptr;
  }
  if (game.online->Playing()) {
    CopyPlaySettings(game.online->OwnSettings(), &game.settings);
    game.input.UsePads(game.settings);
    // The keys held now are not taken for new presses.
    std::memcpy(game.input.previous, game.input.read, sizeof game.input.previous);
  }
  game.online.reset();
}

}  // namespace

bool Game::OnlineHolds() {
  if (!online) return false;
  const bool holds = online->Holds();
  if (!online->Over()) return holds;
  const bool played = online->Playing();
  const LockstepEnd end = online->Session() ? online->Session()->End() : EndNone;
  const int local = online->Session() ? online->Session()->LocalPlayer() : 0;
  const std::string text = online->EndText();
  const std::string report = online->ReportFolder();
  LetGoOfOnline(*this);
  if (!played) {
    // It never began: the title menu says why.
    if (!text.empty()) ReportWarning(text);
    SetMode(ModeMenu);
    if (titleMenu) titleMenu->notice = text;
    return false;
  }
  // Ended in step on both sides (the high scores, the pause menu's quit).
  if (text.empty()) return false;
  const bool keepScore = end != EndOutOfStep && (mode == ModeStage || mode == ModeContinue) && players &&
                         local < playerCount;
  const std::string where = report.empty() ? "" : "The recording and the trace are in " + report;
  ReportWarning(where.empty() ? text : text + ". " + where);
  if (display && display->primary)
    DrawOnlineNotice(display->primary.get(), text, platform::Rgb(255, 90, 60),
                     keepScore ? "Your score goes to the high scores" : where, "");
  StartDroppingInput();
  PauseMilliseconds(OnlineEndMilliseconds);
  StopDroppingInput();
  if (keepScore) {
    GameResult result;
    result.playerCount = 1;
    result.scores[0] = players[local].score;
    if (stage) result.stage = stage->name;
    result.continued = continued;
    ShowScores(result);
  } else {
    SetMode(ModeMenu);
    if (titleMenu) titleMenu->notice = text;
  }
  return false;
}

void Game::LeaveOnline() {
  if (!online) return;
  online->Leave();
  LetGoOfOnline(*this);
  SetMode(ModeMenu);
}
