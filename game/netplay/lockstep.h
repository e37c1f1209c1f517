// One online game between two machines, as each side runs it: the
// handshake (same version, same data, the host's seed and play settings),
// then the lockstep. Each side samples its own player's input once a tick
// and sends it ahead for the tick `delay` ticks later; a tick runs only when
// both players' inputs of it are known here, so both machines run the same
// ticks with the same inputs. Every 40 ticks the two compare a checksum of
// the game's state. Silence, waits and the round trip are measured on the
// link's real clock, never the game's, so an online game's ticks are those
// of a local one.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings/settings.h"
#include "game/netplay/link.h"
#include "game/netplay/messages.h"

enum LockstepPhase {
  LockstepConnecting,  // waiting for the partner to connect
  LockstepHandshake,   // hellos under way
  LockstepPlaying,     // the game runs
  LockstepEnded,       // over: endText says why
};

enum LockstepEnd {
  EndNone,
  EndRefused,      // the handshake failed (either side)
  EndMalformed,    // the partner sent something no game sends
  EndPartnerGone,  // the partner was not heard from for PartnerGoneMilliseconds
  EndPartnerLeft,  // the partner left the game
  EndOutOfStep,    // the checksums differ
  EndLeft,         // this side left
};

// After this long without a packet the partner is taken as gone.
constexpr std::uint64_t PartnerGoneMilliseconds = 10000;
// After this long waiting for the partner's input, the screen says so.
constexpr std::uint64_t WaitShownMilliseconds = 500;

// What a side says of itself in its hello.
struct HelloFacts {
  std::string version;
  std::uint64_t dataHash = 0;
  long long seed = 0;   // the host's
  Settings settings;    // the host's play settings; the joiner's own settings
};

// The hello a side sends.
Message MakeHello(bool host, const HelloFacts& facts);
// The host's check of the joiner's hello: empty, or what differs.
std::string CheckJoinerHello(const HelloFacts& host, const Message& joiner);
// The joiner's check of the host's hello: empty, with the host's seed and
// play settings put into *settings (over the joiner's own), or what differs.
std::string TakeHostHello(const HelloFacts& joiner, const Message& host, long long* seed, Settings* settings);

// The input delay a round trip needs: the partner's input of a tick must
// arrive within the delay's ticks, with a margin for the jitter.
int DelayForRoundTrip(int roundTripMilliseconds);

class Lockstep {
 public:
  // link is borrowed and outlives this.
  Lockstep(NetplayLink* link, bool host, const HelloFacts& mine);

  // Handles what the link brings within waitMilliseconds of real time (0:
  // only what is there), sends again what the partner lacks, ends the game
  // when the partner has been silent too long.
  void Service(int waitMilliseconds);

  // The local player's input, sampled in the frame of tick (once; a second
  // sampling in the same tick changes nothing): it is the input of tick +
  // delay, sent at once.
  void Sample(std::uint32_t tick, TickInput input);
  // Both players' inputs of tick are known.
  bool Ready(std::uint32_t tick) const;
  // Player 0 is the host's, player 1 the joiner's.
  TickInput Input(int player, std::uint32_t tick) const;
  // The state's checksum after tick (a multiple of ChecksumTicks).
  void NoteChecksum(std::uint32_t tick, std::uint32_t value);
  // A barrier: this side has begun (start) or ended a stage in the frame
  // of tick. The game runs no further tick until the partner says the
  // same; a partner that says it of another tick is out of step.
  void NoteStage(bool start, int stage, std::uint32_t tick);
  // Every barrier noted here the partner has passed too.
  bool BarriersPassed() const;
  // This side leaves; the partner is told why.
  void Leave(LeavingReason reason, std::uint32_t tick = 0);
  // The partner has left (or gone): the ticks whose inputs are here still
  // run, but the game ends at the first it would wait for.
  bool PartnerLeft() const { return partnerLeft_; }
  // Ends the game now with the reason the partner's leaving gave.
  void EndForPartner();

  LockstepPhase Phase() const { return phase_; }
  LockstepEnd End() const { return end_; }
  const std::string& EndText() const { return endText_; }
  std::uint32_t OutOfStepTick() const { return outOfStepTick_; }
  bool IsHost() const { return host_; }
  int LocalPlayer() const { return host_ ? 0 : 1; }
  int Delay() const { return delay_; }
  int RoundTripMilliseconds() const { return link_->RoundTripMilliseconds(); }
  std::uint64_t Now() const { return link_->Milliseconds(); }
  // The game's seed and the play settings both sides use (the host's),
  // known once the phase is LockstepPlaying.
  long long Seed() const { return seed_; }
  const Settings& AgreedSettings() const { return agreed_; }
  // The joiner's settings the host's changed, for the screen ("difficulty
  // hard"); empty when none.
  const std::string& SettingsNotice() const { return settingsNotice_; }

 private:
  void Handle(const Message& message);
  void Finish(LockstepEnd end, const std::string& text);
  void SendMessage(const Message& message, bool reliable);
  void Refuse(const std::string& differs);
  void SendInputs(bool reliable = false);
  void TakeInputs(const Message& message);
  void CompareChecksums(std::uint32_t tick);
  void GoOutOfStep(std::uint32_t tick);
  void ChooseDelay();

  NetplayLink* link_;
  bool host_;
  HelloFacts mine_;
  LockstepPhase phase_ = LockstepConnecting;
  LockstepEnd end_ = EndNone;
  std::string endText_;
  long long seed_ = 0;
  Settings agreed_;
  std::string settingsNotice_;
  bool helloSent_ = false;

  // inputs_[player][tick]: known from tick 0 without a gap.
  std::vector<TickInput> inputs_[2];
  std::uint32_t sampledTick_ = 0;  // the tick after the last sampling
  bool sampledAny_ = false;
  std::uint32_t partnerNeeds_ = 0;  // the first of our ticks the partner lacks
  std::uint64_t lastSent_ = 0;
  std::uint64_t lastHeard_ = 0;
  // The joiner's first ticks wait until half a round trip after its ready,
  // when the host begins: the two then start together, and the margin the
  // input delay leaves for the line's jitter is not spent before the game.
  std::uint64_t playFrom_ = 0;
  std::uint64_t helloSentAt_ = 0;  // the joiner: its hello's round trip is the line's
  int delay_ = MinInputDelay;
  int pendingDelay_ = 0;             // the joiner: the host's next delay
  std::uint32_t pendingDelayTick_ = 0;
  int lowerTicks_ = 0;               // the host: ticks the delay could have been lower
  std::map<std::uint32_t, std::uint32_t> checksums_[2];  // [0] ours, [1] the partner's
  // The stage barriers in their order (a stage played again after a
  // continue is one more): [0] ours, [1] the partner's.
  struct Barrier {
    bool start;
    int stage;
    std::uint32_t tick;
  };
  std::vector<Barrier> barriers_[2];
  void CompareBarrier(std::size_t index);
  std::uint32_t outOfStepTick_ = 0;
  bool partnerLeft_ = false;
  LockstepEnd partnerEnd_ = EndNone;
  std::string partnerEndText_;
};
