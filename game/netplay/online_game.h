// The online game as the Game plays it: the link to the partner, the
// waiting screens, the key filter that puts both players' inputs of a tick
// in place of the keyboard's, the checksums of the game's state every 40
// ticks and what is kept for a bug report. The Game's loop asks Holds()
// before every tick: no tick runs until both players' inputs of it are
// here, and while it waits the game's clock is never read, so an online
// game's ticks and traces are those of a local two-player game.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/settings/settings.h"
#include "game/netplay/link.h"
#include "game/netplay/lockstep.h"

class Game;
class Sprite;

// How long one wait of the loop for the partner lasts at most (real time),
// so that the window keeps answering.
constexpr int OnlineWaitMilliseconds = 10;

// A hash of what makes the game play as it does: every ordinary file of the
// data folder (the current folder) and the stage script the game plays.
std::uint64_t DataHash(const std::string& stageScript);
// A checksum of the game's state: the ships, every object, the stage's
// clock and the random generator.
std::uint32_t StateChecksum(Game* game);

// A dark band across the screen with a large first line and up to two
// smaller ones, straight onto target: the online game's waiting screens and
// its end.
void DrawOnlineNotice(Sprite* target, const std::string& first, std::uint32_t colour, const std::string& second,
                      const std::string& third);

class OnlineGame {
 public:
  // Hosts on port (host) or joins address at port; false with the reason
  // when the link cannot start.
  bool Start(Game* game, bool host, const std::string& address, std::uint16_t port, std::string* reason);
  // The same over a link of the caller's (the tests' in-memory one).
  void StartOver(Game* game, bool host, NetplayLink* link);
  ~OnlineGame();

  // Before every tick of the loop: true while the tick may not run yet.
  bool Holds();
  // After the frame of a tick.
  void TickDone();
  // A stage begins (start) or has ended in this tick's frame: both sides
  // wait for each other there before the next tick.
  void NoteStage(bool start, int stage);
  // The local player leaves (Escape, the window closed).
  void Leave();
  // The window lost the foreground: a pause, for both.
  void WindowLost() { pauseWanted_ = true; }
  // Over: the Game lets go of it (and the endText says why, or nothing).
  bool Over() const { return over_; }
  const std::string& EndText() const { return endText_; }
  // Out of step: the folder the recording and trace were written to
  // (empty: none could be).
  const std::string& ReportFolder() const { return reportFolder_; }
  bool Playing() const { return started_; }
  // The tick of the online game the next frame runs, counted from 0.
  std::uint32_t Tick() const { return tick_; }
  // The keys the game read in this tick's frame: both players', and this
  // screen's F1 and F12.
  const std::uint8_t* Keys() const { return held_; }
  // "delay 2, round trip 35 ms", for F1's frame-rate text.
  std::string StatusText() const;
  Lockstep* Session() { return lockstep_.get(); }
  // The player's own settings, as they were when the game began.
  const Settings& OwnSettings() const { return own_; }

  // The input device's key filter.
  static void Filter(void* context, std::uint8_t keys[256]);

 private:
  void Begin();
  void Finish(const std::string& text);
  void DrawConnecting();
  void DrawWaiting();
  void NoteForReport();
  std::string WriteReport();

  Game* game_ = nullptr;
  std::unique_ptr<NetplayLink> ownLink_;
  NetplayLink* link_ = nullptr;
  std::unique_ptr<Lockstep> lockstep_;
  bool host_ = false;
  std::string address_;
  std::string hostAddress_;  // the one address hosted on (empty: every one)
  std::string turnedAway_;   // why the last caller was turned away
  std::uint64_t dataHash_ = 0;
  bool dataHashed_ = false;
  std::uint16_t port_ = 0;
  bool started_ = false;
  bool over_ = false;
  std::string endText_;
  std::string reportFolder_;
  std::uint32_t tick_ = 0;
  std::uint64_t waitingSince_ = 0;
  bool waitShown_ = false;
  bool connectingDrawn_ = false;
  bool pauseWanted_ = false;
  Settings own_;                 // the player's own settings, given back after
  std::uint8_t ownKeys_[ControlCount] = {};
  std::uint8_t keys_[256] = {};  // both players' keys of this tick
  std::uint8_t held_[256] = {};  // and what the game read, F1 and F12 with them
  std::uint8_t lastKeys_[256] = {};
  // For a bug report: the recording of the game so far, and the trace of
  // its last ticks.
  std::string recording_;
  std::deque<std::string> traceTail_;
};
