// The online game inside the Game: starting the link, the waiting screens,
// the gate before every tick, the key filter, the checksums, and what is
// kept and written for a bug report when the two games went out of step.
#include "game/netplay/online_game.h"

#include <cstring>
#include <ctime>

#include "engine/files/user_folders.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "engine/timing/clock.h"
#include "game/app/application.h"
#include "game/app/arguments.h"
#include "game/app/game.h"
#include "game/netplay/online_input.h"
#include "game/objects/game_object.h"
#include "game/objects/player_ship.h"
#include "game/playback/trace_writer.h"
#include "game/stage/stage.h"
#include "game/stage/stage_overlays.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/key_codes.h"

namespace {

// A bug report keeps the trace of the last minute of play.
constexpr std::size_t TraceTailTicks = 2400;
// The largest file the data hash reads; the data folder's are far smaller.
constexpr std::size_t MaxHashedFile = std::size_t{64} << 20;

constexpr std::uint64_t FnvOffset = 1469598103934665603ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

void Mix(std::uint64_t* hash, const void* bytes, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    *hash ^= at[i];
    *hash *= FnvPrime;
  }
}

void MixText(std::uint64_t* hash, const std::string& text) {
  Mix(hash, text.data(), text.size());
  Mix(hash, "", 1);  // the end of a name, so that names and contents never run together
}

std::string KeysText(const std::uint8_t keys[256]) {
  std::string names;
  for (int code = 0; code < 256; ++code) {
    if (keys[code] == 0) continue;
    const char* name = platform::KeyName(code);
    if (name == nullptr) continue;
    names += (names.empty() ? "" : " ") + std::string(name);
  }
  return names.empty() ? "-" : names;
}

// The online game's screens are drawn across the whole screen, status
// panel and all: a dark band with up to three centred lines, the first
// large, straight onto the screen.
constexpr const char* NoticeFace = "Arial Bold Italic";
constexpr int ScreenWidth = 640;

void PrintCentredLine(Sprite* target, int height, int y, std::uint32_t colour, const std::string& text) {
  platform::Font* saved = target->font;
  platform::Font* font = target->MakeFont(NoticeFace, 0, height, 700);
  target->font = font;
  const int x = ScreenWidth / 2 - Sprite::TextWidth(font, text.c_str()) / 2;
  target->BeginText();
  if (font != nullptr) target->SelectFont();
  target->PrintText(x + 2, y + 2, platform::Rgb(0, 0, 0), text.c_str());
  target->PrintText(x, y, colour, text.c_str());
  target->EndText();
  target->font = saved;
}

}  // namespace

void DrawOnlineNotice(Sprite* target, const std::string& first, std::uint32_t colour, const std::string& second,
                      const std::string& third) {
  if (target == nullptr) return;
  const int top = 170, bottom = 310;
  target->FillArea(0, top, ScreenWidth, bottom, NearestIndex(target, 12, 12, 24));
  target->FillArea(0, top, ScreenWidth, top + 2, NearestIndex(target, 200, 200, 220));
  target->FillArea(0, bottom - 2, ScreenWidth, bottom, NearestIndex(target, 200, 200, 220));
  PrintCentredLine(target, 30, top + 22, colour, first);
  if (!second.empty()) PrintCentredLine(target, 18, top + 76, platform::Rgb(220, 220, 230), second);
  if (!third.empty()) PrintCentredLine(target, 18, top + 104, platform::Rgb(160, 160, 180), third);
}

std::uint64_t DataHash(const std::string& stageScript) {
  std::uint64_t hash = FnvOffset;
  std::vector<std::string> names;
  platform::OrdinaryFilesIn(".", &names);
  bool scriptSeen = false;
  for (const std::string& name : names) {
    std::string bytes;
    if (platform::ReadWholeFile(name, MaxHashedFile, &bytes) != platform::FileOk) continue;
    MixText(&hash, name);
    MixText(&hash, bytes);
    scriptSeen = scriptSeen || name == stageScript;
  }
  // A stage named on the command line lies anywhere; its name is the
  // player's, only its contents count.
  if (!scriptSeen) {
    std::string bytes;
    if (platform::ReadWholeFile(stageScript, MaxHashedFile, &bytes) == platform::FileOk) MixText(&hash, bytes);
  }
  return hash;
}

std::uint32_t StateChecksum(Game* game) {
  std::uint64_t hash = FnvOffset;
  // Every object of the stage as the trace lists it, the mode and the
  // clock; F1's frame rate is each screen's own.
  const int showFps = game->showFps;
  game->showFps = 0;
  MixText(&hash, TraceWriter::Line(0, game, true, "[]", "[]", "", ""));
  game->showFps = showFps;
  // The ships in whole, whatever the mode shows of them.
  for (int i = 0; i < game->playerCount && game->players; ++i) {
    const PlayerShip& ship = game->players[i];
    const std::int32_t numbers[] = {ship.state,       ship.energy,      ship.explosionFrame, ship.bombRequest,
                                    ship.fireRequest, ship.damageHalfOwed, ship.bombs,       ship.tilt,
                                    ship.score,       ship.normalLevel, ship.guidedLevel,    ship.missileLevel,
                                    ship.weapon,      ship.activeBomb ? 1 : 0};
    Mix(&hash, numbers, sizeof numbers);
    const double place[] = {ship.x, ship.y, ship.vx, ship.vy};
    Mix(&hash, place, sizeof place);
  }
  if (game->stage) Mix(&hash, &game->stage->frame, sizeof game->stage->frame);
  const RandomState random = SavedRandom();
  Mix(&hash, random.words, sizeof random.words);
  Mix(&hash, &random.front, sizeof random.front);
  Mix(&hash, &random.rear, sizeof random.rear);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

OnlineGame::~OnlineGame() {
  if (lockstep_ && !over_) lockstep_->Leave(LeavingQuit, tick_);
  if (lockstep_) lockstep_->Service(0);
  lockstep_.reset();
  ownLink_.reset();
}

bool OnlineGame::Start(Game* game, bool host, const std::string& address, std::uint16_t port, std::string* reason) {
  std::uint16_t bound = port;
  std::unique_ptr<NetplayLink> link = host ? HostLink(address, port, &bound, reason) : JoinLink(address, port, reason);
  if (!link) return false;
  ownLink_ = std::move(link);
  address_ = address;
  if (host) hostAddress_ = address;
  port_ = host ? bound : port;
  StartOver(game, host, ownLink_.get());
  return true;
}

void OnlineGame::StartOver(Game* game, bool host, NetplayLink* link) {
  game_ = game;
  host_ = host;
  link_ = link;
  HelloFacts mine;
  mine.version = NadirVersion;
  // Read once: a host that turned a caller away waits on with the same.
  if (!dataHashed_) {
    dataHash_ = DataHash(game->stageScript);
    dataHashed_ = true;
  }
  mine.dataHash = dataHash_;
  mine.seed = game->seed;
  mine.settings = game->settings;
  lockstep_ = std::make_unique<Lockstep>(link_, host, mine);
}

std::string OnlineGame::StatusText() const {
  if (!lockstep_) return "";
  return "delay " + std::to_string(lockstep_->Delay()) + ", round trip " +
         std::to_string(lockstep_->RoundTripMilliseconds()) + " ms";
}

void OnlineGame::DrawConnecting() {
  if (connectingDrawn_ || !game_->display || !game_->display->primary) return;
  connectingDrawn_ = true;
  Sprite* primary = game_->display->primary.get();
  primary->Fill(0);
  if (host_) {
    // Hosted on one address, only that one can be joined.
    std::string addresses = hostAddress_;
    if (addresses.empty()) {
      for (const std::string& address : LocalAddresses()) addresses += (addresses.empty() ? "" : ", ") + address;
    }
    DrawOnlineNotice(primary, "Waiting for a partner on port " + std::to_string(port_), platform::Rgb(255, 255, 255),
                     addresses.empty() ? "" : "This machine: " + addresses,
                     turnedAway_.empty() ? "Escape goes back" : "Turned away: " + turnedAway_);
  } else {
    DrawOnlineNotice(primary, "Joining " + address_ + " on port " + std::to_string(port_), platform::Rgb(255, 255, 255),
               "", "Escape goes back");
  }
}

void OnlineGame::DrawWaiting() {
  if (!game_->display || !game_->display->primary) return;
  DrawOnlineNotice(game_->display->primary.get(), "Waiting for partner", platform::Rgb(255, 220, 90),
             "The game goes on when the partner's keys arrive", "");
}

void OnlineGame::Begin() {
  started_ = true;
  tick_ = 0;
  own_ = game_->settings;
  std::memcpy(ownKeys_, own_.keys[0], sizeof ownKeys_);
  // Both machines play with the host's play settings and read the two
  // players on the default keys; each player's own keys and pad steer
  // their own ship.
  Settings play = lockstep_->AgreedSettings();
  for (int p = 0; p < SettingsPlayers; ++p) std::memcpy(play.keys[p], DefaultControlKeys(p), ControlCount);
  for (int c = 0; c < ControlCount; ++c) play.padButtons[c] = DefaultPadButtons()[c];
  CopyPlaySettings(play, &game_->settings);
  game_->input.UsePads(own_.gamepads, own_.keys);
  game_->input.keyFilter = &OnlineGame::Filter;
  game_->input.keyFilterContext = this;
  std::memset(game_->input.previous, 0, sizeof game_->input.previous);
  game_->seed = lockstep_->Seed();
  recording_ = "seed " + std::to_string(game_->seed) + "\nplayers 2\n";
  for (const auto& [name, value] : PlaySettings(game_->settings)) recording_ += "setting " + name + " " + value + "\n";
  recording_ += "# an online game, as the game on this side played it\n";
  std::memset(lastKeys_, 0xff, sizeof lastKeys_);
  game_->StartGameAtOnce(2);
  // The joiner hears which of its own settings the host's changed.
  const std::string& notice = lockstep_->SettingsNotice();
  if (!notice.empty()) {
    ReportWarning(notice);
    if (game_->display) game_->display->ShowNotice(notice);
  }
}

void OnlineGame::Finish(const std::string& text) {
  over_ = true;
  endText_ = text;
  if (lockstep_ && lockstep_->End() == EndOutOfStep) reportFolder_ = WriteReport();
}

bool OnlineGame::Holds() {
  if (over_) return false;
  Lockstep& session = *lockstep_;
  if (!started_) {
    session.Service(OnlineWaitMilliseconds);
    if (session.Phase() == LockstepPlaying) {
      Begin();
      return false;
    }
    if (session.Phase() == LockstepEnded && host_ && ownLink_ && session.End() != EndLeft) {
      // A caller this game cannot play with (another version or data, or no
      // game at all) is turned away, and the host waits on for another.
      turnedAway_ = session.EndText();
      ReportWarning("turned away a caller: " + turnedAway_);
      lockstep_.reset();
      ownLink_.reset();
      std::string reason;
      std::uint16_t bound = port_;
      ownLink_ = HostLink(hostAddress_, port_, &bound, &reason);
      if (!ownLink_) {
        Finish(turnedAway_ + "; " + reason);
        return false;
      }
      StartOver(game_, true, ownLink_.get());
      connectingDrawn_ = false;
      DrawConnecting();
      return true;
    }
    if (session.Phase() == LockstepEnded) {
      Finish(session.EndText());
      return false;
    }
    DrawConnecting();
    return true;
  }
  // The game left the stages on both sides at this tick (the high scores,
  // or the pause menu's quit): the online game is over.
  if (game_->mode != ModeStage && game_->mode != ModeContinue) {
    session.Leave(LeavingGameOver, tick_);
    session.Service(0);
    Finish("");
    return false;
  }
  session.Service(0);
  if (session.Ready(tick_) && session.BarriersPassed()) {
    waitingSince_ = 0;
    waitShown_ = false;
    return false;
  }
  if (session.Phase() == LockstepPlaying && session.PartnerLeft()) session.EndForPartner();
  if (session.Phase() == LockstepEnded) {
    Finish(session.EndText());
    return false;
  }
  if (waitingSince_ == 0) waitingSince_ = session.Now() + 1;
  session.Service(OnlineWaitMilliseconds);
  if (!waitShown_ && session.Now() + 1 - waitingSince_ >= WaitShownMilliseconds) {
    waitShown_ = true;
    DrawWaiting();
  }
  return true;
}

void OnlineGame::Filter(void* context, std::uint8_t keys[256]) {
  auto* self = static_cast<OnlineGame*>(context);
  if (!self->started_ || self->over_) return;
  TickInput local = InputFromKeys(keys, self->ownKeys_);
  if (self->pauseWanted_) {
    self->pauseWanted_ = false;
    if (self->game_->stage && !self->game_->stage->paused) local |= static_cast<TickInput>(1u << InputPauseBit);
  }
  self->lockstep_->Sample(self->tick_, local);
  const TickInput both[2] = {self->lockstep_->Input(0, self->tick_), self->lockstep_->Input(1, self->tick_)};
  KeysFromInputs(both, self->keys_);
  // F1's frame rate and F12's screenshot are this screen's only.
  const std::uint8_t f1 = keys[platform::KeyF1], f12 = keys[platform::KeyF12];
  std::memcpy(keys, self->keys_, sizeof self->keys_);
  keys[platform::KeyF1] = f1;
  keys[platform::KeyF12] = f12;
  // What the recording keeps, F1 too: its replay shows what this screen did.
  std::memcpy(self->held_, keys, sizeof self->held_);
}

void OnlineGame::TickDone() {
  if (!started_ || over_) return;
  NoteForReport();
  if (tick_ % ChecksumTicks == 0) lockstep_->NoteChecksum(tick_, StateChecksum(game_));
  if (lockstep_->Phase() == LockstepEnded) Finish(lockstep_->EndText());
  ++tick_;
}

void OnlineGame::NoteStage(bool start, int stage) {
  if (started_ && !over_ && lockstep_) lockstep_->NoteStage(start, stage, tick_);
}

void OnlineGame::Leave() {
  if (over_ || !lockstep_) return;
  lockstep_->Leave(LeavingQuit, tick_);
  lockstep_->Service(0);
  over_ = true;
}

void OnlineGame::NoteForReport() {
  if (std::memcmp(held_, lastKeys_, sizeof held_) != 0) {
    std::memcpy(lastKeys_, held_, sizeof held_);
    recording_ += std::to_string(tick_) + " " + KeysText(held_) + "\n";
  }
  traceTail_.push_back(TraceWriter::Line(static_cast<int>(tick_), game_, true, "[]", "[]", "", ""));
  if (traceTail_.size() > TraceTailTicks) traceTail_.pop_front();
}

std::string OnlineGame::WriteReport() {
  std::string folder = SavedStateFolder();
  if (folder.empty()) return "";
  const std::time_t now = static_cast<std::time_t>(CalendarSecondsNow());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/out-of-step-" + stamp + (host_ ? "-host" : "-joiner");
  std::string trace;
  for (const std::string& line : traceTail_) trace += line + "\n";
  const std::string recording = recording_ + std::to_string(tick_) + " " + KeysText(held_) + "\n";
  if (!platform::SaveNewFile(base + ".rec", recording.data(), recording.size()) ||
      !platform::SaveNewFile(base + ".trace", trace.data(), trace.size()))
    return "";
  return folder;
}
