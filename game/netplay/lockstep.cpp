// The handshake and the lockstep of an online game: the hellos and their
// checks, the inputs sent ahead and taken in, the input delay the host
// chooses from the round trip, the checksums compared, and the ways a game
// ends (refused, out of step, the partner left or gone).
#include "game/netplay/lockstep.h"

#include <algorithm>

namespace {

// Unanswered, the inputs are sent again this often (real time), so that a
// run of lost packets costs a few milliseconds, not a stall.
constexpr std::uint64_t ResendMilliseconds = 30;
// The host lowers the delay after it could have been lower for this many
// ticks (5 seconds), and raises it at once.
constexpr int LowerAfterTicks = 200;
// The partner's inputs and checksums are kept only this far ahead of ours:
// an honest partner is never more than two delays ahead.
constexpr std::uint32_t AheadTicks = 2 * MaxInputDelay + MaxInputTicks + ChecksumTicks;
// A message handled per Service at most, so that a flood cannot hold the game.
constexpr int EventsPerService = 64;

std::string SettingsWords(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string words;
  for (const auto& [name, value] : pairs) words += (words.empty() ? "" : ", ") + name + " " + value;
  return words;
}

// The play settings that cross, in their names and words.
std::vector<std::pair<std::string, std::string>> OnlineSettings(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  const auto& names = OnlineSettingNames();
  for (const auto& pair : PlaySettings(settings)) {
    if (std::find(names.begin(), names.end(), pair.first) != names.end()) out.push_back(pair);
  }
  return out;
}

std::string SameGameNeeded(const std::string& hostVersion, std::uint64_t hostHash, const std::string& joinerVersion,
                           std::uint64_t joinerHash) {
  if (hostVersion != joinerVersion)
    return "The host plays version " + hostVersion + " and the joiner version " + joinerVersion +
           ": both need the same version";
  if (hostHash != joinerHash) return "The host's and the joiner's game data differ: both need the same data folder";
  return "";
}

}  // namespace

Message MakeHello(bool host, const HelloFacts& facts) {
  Message hello;
  hello.kind = PacketHello;
  hello.version = facts.version;
  hello.dataHash = facts.dataHash;
  hello.fromHost = host;
  if (host) {
    hello.seed = facts.seed;
    hello.settings = OnlineSettings(facts.settings);
  }
  return hello;
}

std::string CheckJoinerHello(const HelloFacts& host, const Message& joiner) {
  if (joiner.fromHost) return "Both sides host: one of them must join";
  return SameGameNeeded(host.version, host.dataHash, joiner.version, joiner.dataHash);
}

std::string TakeHostHello(const HelloFacts& joiner, const Message& host, long long* seed, Settings* settings) {
  if (!host.fromHost) return "Both sides join: one of them must host";
  std::string differs = SameGameNeeded(host.version, host.dataHash, joiner.version, joiner.dataHash);
  if (!differs.empty()) return differs;
  Settings agreed = joiner.settings;
  for (const std::string& name : OnlineSettingNames()) {
    auto found = std::find_if(host.settings.begin(), host.settings.end(),
                              [&](const auto& pair) { return pair.first == name; });
    if (found == host.settings.end()) return "The host did not say its setting " + name;
    const std::string why = ApplyPlaySetting(name, found->second, &agreed);
    if (!why.empty()) return "The host plays with " + name + " " + found->second + ", which this game cannot take: " + why;
  }
  *seed = host.seed;
  *settings = agreed;
  return "";
}

int DelayForRoundTrip(int roundTripMilliseconds) {
  constexpr int TickMilliseconds = 25;
  constexpr int MarginMilliseconds = 15;
  const int oneWay = std::max(0, roundTripMilliseconds) / 2 + MarginMilliseconds;
  const int ticks = (oneWay + TickMilliseconds - 1) / TickMilliseconds;
  return std::clamp(ticks, MinInputDelay, MaxInputDelay);
}

Lockstep::Lockstep(NetplayLink* link, bool host, const HelloFacts& mine) : link_(link), host_(host), mine_(mine) {
  // Nobody has played the first ticks of the delay: they hold no keys.
  inputs_[0].assign(MinInputDelay, 0);
  inputs_[1].assign(MinInputDelay, 0);
  lastHeard_ = link_->Milliseconds();
}

void Lockstep::Finish(LockstepEnd end, const std::string& text) {
  if (phase_ == LockstepEnded) return;
  phase_ = LockstepEnded;
  end_ = end;
  endText_ = text;
}

void Lockstep::SendMessage(const Message& message, bool reliable) { link_->Send(WriteMessage(message), reliable); }

// Tells the partner what differs, and ends the game with it on this side too.
void Lockstep::Refuse(const std::string& differs) {
  Message refusal;
  refusal.kind = PacketRefusal;
  refusal.reason = differs;
  SendMessage(refusal, true);
  Finish(EndRefused, differs);
}

void Lockstep::Service(int waitMilliseconds) {
  if (phase_ == LockstepEnded) return;
  for (int handled = 0; handled < EventsPerService && phase_ != LockstepEnded; ++handled) {
    LinkEvent event = link_->Poll(handled == 0 ? waitMilliseconds : 0);
    if (event.kind == LinkNothing) break;
    lastHeard_ = link_->Milliseconds();
    if (event.kind == LinkConnected) {
      if (phase_ != LockstepConnecting) continue;
      phase_ = LockstepHandshake;
      if (!host_) {
        helloSentAt_ = link_->Milliseconds();
        SendMessage(MakeHello(false, mine_), true);
      }
    } else if (event.kind == LinkGone) {
      partnerLeft_ = true;
      partnerEnd_ = EndPartnerGone;
      partnerEndText_ = "The partner has gone";
      if (phase_ != LockstepPlaying)
        Finish(EndPartnerGone, phase_ == LockstepConnecting && !host_
                                   ? (event.reason.empty() ? std::string("No game answered") : event.reason)
                                   : "The partner has gone");
    } else {
      Message message;
      std::string why;
      if (!ReadMessage(event.bytes.data(), event.bytes.size(), &message, &why)) {
        Finish(EndMalformed, "The partner sent " + why + ": the game is over");
      } else {
        Handle(message);
      }
    }
  }
  if (phase_ == LockstepEnded) return;
  const std::uint64_t now = link_->Milliseconds();
  if (phase_ != LockstepConnecting && now - lastHeard_ > PartnerGoneMilliseconds) {
    Finish(EndPartnerGone, "The partner has gone");
    return;
  }
  if (phase_ == LockstepPlaying && now - lastSent_ >= ResendMilliseconds) SendInputs();
}

void Lockstep::Handle(const Message& message) {
  auto unexpected = [&](const char* when) {
    Finish(EndMalformed, "The partner sent a message no game sends " + std::string(when) + ": the game is over");
  };
  // A refusal answers a hello; in the game it is no answer to anything.
  if (message.kind == PacketRefusal && phase_ != LockstepPlaying) {
    Finish(EndRefused, message.reason);
    return;
  }
  if (message.kind == PacketLeaving) {
    if (message.leaving == LeavingOutOfStep) {
      outOfStepTick_ = message.tick;
      Finish(EndOutOfStep, "The games went out of step at tick " + std::to_string(message.tick));
      return;
    }
    partnerLeft_ = true;
    partnerEnd_ = EndPartnerLeft;
    partnerEndText_ = message.leaving == LeavingGameOver ? "" : "The partner has left the game";
    if (phase_ != LockstepPlaying) Finish(EndPartnerLeft, "The partner has left");
    return;
  }
  if (phase_ == LockstepHandshake) {
    if (host_ && message.kind == PacketHello && !helloSent_) {
      const std::string differs = CheckJoinerHello(mine_, message);
      if (!differs.empty()) {
        Refuse(differs);
        return;
      }
      SendMessage(MakeHello(true, mine_), true);
      helloSent_ = true;
    } else if (host_ && message.kind == PacketReady && helloSent_) {
      seed_ = mine_.seed;
      agreed_ = mine_.settings;
      phase_ = LockstepPlaying;
    } else if (!host_ && message.kind == PacketHello) {
      Settings agreed;
      long long seed = 0;
      const std::string differs = TakeHostHello(mine_, message, &seed, &agreed);
      if (!differs.empty()) {
        Refuse(differs);
        return;
      }
      std::vector<std::pair<std::string, std::string>> changed;
      const auto own = OnlineSettings(mine_.settings);
      for (const auto& pair : OnlineSettings(agreed)) {
        if (std::find(own.begin(), own.end(), pair) == own.end()) changed.push_back(pair);
      }
      settingsNotice_ = changed.empty() ? "" : "The host's settings: " + SettingsWords(changed);
      seed_ = seed;
      agreed_ = agreed;
      Message ready;
      ready.kind = PacketReady;
      SendMessage(ready, true);
      // The host's hello answered ours a round trip ago; the host begins
      // when our ready reaches it, half a round trip from now.
      const std::uint64_t now = link_->Milliseconds();
      playFrom_ = now + (now - helloSentAt_) / 2;
      phase_ = LockstepPlaying;
    } else if (host_ && message.kind == PacketInputs) {
      // The joiner's first inputs may overtake its ready: they come again.
    } else {
      unexpected("during the handshake");
    }
    return;
  }
  if (phase_ != LockstepPlaying) return;
  switch (message.kind) {
    case PacketInputs: TakeInputs(message); break;
    case PacketChecksum:
      if (message.tick <= sampledTick_ + AheadTicks) {
        checksums_[1][message.tick] = message.checksum;
        CompareChecksums(message.tick);
      }
      break;
    case PacketDelay:
      if (host_) {
        unexpected("(a delay from the joiner)");
      } else {
        pendingDelay_ = message.delay;
        pendingDelayTick_ = message.tick;
      }
      break;
    case PacketStageStart:
    case PacketStageEnd: {
      // An honest partner is never more than a barrier or two ahead.
      if (barriers_[1].size() > barriers_[0].size() + 2) {
        unexpected("(stages this game has not come to)");
        break;
      }
      barriers_[1].push_back(Barrier{message.kind == PacketStageStart, message.stage, message.tick});
      CompareBarrier(barriers_[1].size() - 1);
      break;
    }
    case PacketPause:
    case PacketResume:
      // Pauses go with the inputs, in step by themselves.
      break;
    default: unexpected("during the game"); break;
  }
}

void Lockstep::TakeInputs(const Message& message) {
  std::vector<TickInput>& theirs = inputs_[1 - LocalPlayer()];
  const std::size_t ours = inputs_[LocalPlayer()].size();
  partnerNeeds_ = std::max(partnerNeeds_, std::min<std::uint32_t>(message.needed, static_cast<std::uint32_t>(ours)));
  for (std::size_t i = 0; i < message.inputs.size(); ++i) {
    const std::uint32_t tick = message.tick + static_cast<std::uint32_t>(i);
    if (tick < theirs.size()) {
      if (theirs[tick] != message.inputs[i]) {
        Finish(EndMalformed, "The partner sent two inputs for tick " + std::to_string(tick) + ": the game is over");
        return;
      }
      continue;
    }
    if (tick > theirs.size() || tick > sampledTick_ + AheadTicks) break;
    theirs.push_back(message.inputs[i]);
  }
}

void Lockstep::SendInputs(bool reliable) {
  const std::vector<TickInput>& ours = inputs_[LocalPlayer()];
  const std::uint32_t size = static_cast<std::uint32_t>(ours.size());
  std::uint32_t first = std::max<std::uint32_t>(partnerNeeds_, size > MaxInputTicks ? size - MaxInputTicks : 0);
  if (first >= size) first = size - 1;
  const std::uint32_t count = std::min<std::uint32_t>(MaxInputTicks, size - first);
  Message message;
  message.kind = PacketInputs;
  message.tick = first;
  message.inputs.assign(ours.begin() + first, ours.begin() + first + count);
  message.needed = static_cast<std::uint32_t>(inputs_[1 - LocalPlayer()].size());
  SendMessage(message, reliable);
  lastSent_ = link_->Milliseconds();
}

void Lockstep::ChooseDelay() {
  const int roundTrip = link_->RoundTripMilliseconds();
  if (roundTrip <= 0) return;
  const int wanted = DelayForRoundTrip(roundTrip);
  int next = delay_;
  if (wanted > delay_) {
    next = wanted;
    lowerTicks_ = 0;
  } else if (wanted < delay_) {
    if (++lowerTicks_ >= LowerAfterTicks) {
      next = delay_ - 1;
      lowerTicks_ = 0;
    }
  } else {
    lowerTicks_ = 0;
  }
  if (next == delay_) return;
  delay_ = next;
  Message message;
  message.kind = PacketDelay;
  message.delay = delay_;
  message.tick = sampledTick_;
  SendMessage(message, true);
}

void Lockstep::Sample(std::uint32_t tick, TickInput input) {
  if (phase_ != LockstepPlaying) return;
  if (sampledAny_ && tick < sampledTick_) return;
  sampledAny_ = true;
  sampledTick_ = tick + 1;
  if (host_) {
    ChooseDelay();
  } else if (pendingDelay_ != 0 && tick >= pendingDelayTick_) {
    delay_ = pendingDelay_;
    pendingDelay_ = 0;
  }
  std::vector<TickInput>& ours = inputs_[LocalPlayer()];
  const std::size_t target = static_cast<std::size_t>(tick) + static_cast<std::size_t>(delay_);
  if (target > MaxTick) return;
  // A delay made shorter: that tick's input is already sent, and this one
  // is not taken. A delay made longer: the ticks between hold what was held.
  if (target < ours.size()) return;
  const TickInput held = ours.empty() ? 0 : ours.back();
  while (ours.size() < target) ours.push_back(held);
  ours.push_back(input & InputAllBits);
  SendInputs();
}

bool Lockstep::Ready(std::uint32_t tick) const {
  if (playFrom_ != 0 && link_->Milliseconds() < playFrom_) return false;
  return phase_ == LockstepPlaying && tick < inputs_[0].size() && tick < inputs_[1].size();
}

TickInput Lockstep::Input(int player, std::uint32_t tick) const {
  const std::vector<TickInput>& inputs = inputs_[player == 0 ? 0 : 1];
  return tick < inputs.size() ? inputs[tick] : 0;
}

void Lockstep::NoteChecksum(std::uint32_t tick, std::uint32_t value) {
  if (phase_ != LockstepPlaying) return;
  checksums_[0][tick] = value;
  Message message;
  message.kind = PacketChecksum;
  message.tick = tick;
  message.checksum = value;
  SendMessage(message, true);
  CompareChecksums(tick);
}

// The two games differ from tick on: the partner is told, and both end.
void Lockstep::GoOutOfStep(std::uint32_t tick) {
  outOfStepTick_ = tick;
  Message message;
  message.kind = PacketLeaving;
  message.leaving = LeavingOutOfStep;
  message.tick = tick;
  SendMessage(message, true);
  Finish(EndOutOfStep, "The games went out of step at tick " + std::to_string(tick));
}

void Lockstep::CompareChecksums(std::uint32_t tick) {
  auto ours = checksums_[0].find(tick);
  auto theirs = checksums_[1].find(tick);
  if (ours == checksums_[0].end() || theirs == checksums_[1].end()) return;
  const bool same = ours->second == theirs->second;
  checksums_[0].erase(ours);
  checksums_[1].erase(theirs);
  if (same) return;
  GoOutOfStep(tick);
}

void Lockstep::NoteStage(bool start, int stage, std::uint32_t tick) {
  if (phase_ != LockstepPlaying || stage < 1 || stage > MaxStageNumber) return;
  barriers_[0].push_back(Barrier{start, stage, tick});
  Message message;
  message.kind = start ? PacketStageStart : PacketStageEnd;
  message.stage = stage;
  message.tick = tick;
  SendMessage(message, true);
  CompareBarrier(barriers_[0].size() - 1);
}

void Lockstep::CompareBarrier(std::size_t index) {
  if (index >= barriers_[0].size() || index >= barriers_[1].size()) return;
  const Barrier& ours = barriers_[0][index];
  const Barrier& theirs = barriers_[1][index];
  if (ours.start == theirs.start && ours.stage == theirs.stage && ours.tick == theirs.tick) return;
  const std::uint32_t tick = std::min(ours.tick, theirs.tick);
  GoOutOfStep(tick);
}

bool Lockstep::BarriersPassed() const { return barriers_[1].size() >= barriers_[0].size(); }

void Lockstep::Leave(LeavingReason reason, std::uint32_t tick) {
  if (phase_ == LockstepEnded) return;
  // The last inputs go once more the reliable way, before the leaving, so
  // that the partner plays every tick this side played.
  if (phase_ == LockstepPlaying) {
    SendInputs(true);
  }
  if (phase_ != LockstepConnecting) {
    Message message;
    message.kind = PacketLeaving;
    message.leaving = reason;
    message.tick = tick;
    SendMessage(message, true);
  }
  Finish(EndLeft, "");
}

void Lockstep::EndForPartner() {
  Finish(partnerEnd_ == EndNone ? EndPartnerLeft : partnerEnd_,
         partnerEndText_.empty() ? "The partner has left the game" : partnerEndText_);
}
