// The handshake and the lockstep over the in-memory link pair: refusals
// (version, data, settings), both sides running the same inputs tick for
// tick under delays and losses, the input delay chosen from the round trip,
// checksums that differ, and a partner who leaves or goes silent.
#include "game/netplay/lockstep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

HelloFacts Facts(const char* version, std::uint64_t hash) {
  HelloFacts facts;
  facts.version = version;
  facts.dataHash = hash;
  facts.seed = 1767225600;
  return facts;
}

// The two sides of one online game, and a clock that moves in steps of a
// millisecond; each side runs a tick every 25 ms when it may.
struct Pair {
  MemoryLinkPair links;
  std::unique_ptr<Lockstep> side[2];
  std::uint32_t tick[2] = {0, 0};
  std::uint64_t due[2] = {0, 0};
  int waited[2] = {0, 0};  // ticks begun late because an input was missing
  std::uint32_t stopAt = ~0u;
  std::vector<std::vector<TickInput>> ran[2];  // the inputs each tick ran with

  Pair(const HelloFacts& host, const HelloFacts& joiner) {
    side[0] = std::make_unique<Lockstep>(links.End(0), true, host);
    side[1] = std::make_unique<Lockstep>(links.End(1), false, joiner);
  }

  // The player's input at a tick: a pattern of its own for each player.
  static TickInput Scripted(int player, std::uint32_t tick) {
    return static_cast<TickInput>(((tick / (3 + player)) * (player + 5)) & 0x1ff);
  }

  void Step() {
    for (int s = 0; s < 2; ++s) {
      Lockstep& me = *side[s];
      me.Service(0);
      if (me.Phase() != LockstepPlaying || links.now < due[s] || tick[s] >= stopAt) continue;
      if (!me.Ready(tick[s])) {
        if (links.now == due[s]) ++waited[s];
        continue;
      }
      me.Sample(tick[s], Scripted(s, tick[s]));
      ran[s].push_back({me.Input(0, tick[s]), me.Input(1, tick[s])});
      ++tick[s];
      due[s] = std::max(due[s] + 25, links.now);
    }
    ++links.now;
  }

  void RunUntil(std::uint32_t ticks, std::uint64_t limit = 600000) {
    stopAt = ticks;
    while ((tick[0] < ticks || tick[1] < ticks) && links.now < limit &&
           side[0]->Phase() != LockstepEnded && side[1]->Phase() != LockstepEnded)
      Step();
  }
};

TEST(NetplayHandshake, AMismatchIsRefusedOnBothSidesSayingWhatDiffers) {
  struct Case {
    const char* name;
    HelloFacts host, joiner;
    const char* text;
  } cases[] = {
      {"version", Facts("1.2.0", 7), Facts("1.3.0", 7),
       "The host plays version 1.2.0 and the joiner version 1.3.0: both need the same version"},
      {"data", Facts("1.2.0", 7), Facts("1.2.0", 8),
       "The host's and the joiner's game data differ: both need the same data folder"},
  };
  for (const Case& c : cases) {
    Pair pair(c.host, c.joiner);
    pair.RunUntil(1, 5000);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(pair.side[s]->Phase(), LockstepEnded) << c.name << " side " << s;
      EXPECT_EQ(pair.side[s]->End(), EndRefused) << c.name << " side " << s;
      EXPECT_EQ(pair.side[s]->EndText(), c.text) << c.name << " side " << s;
    }
  }
}

TEST(NetplayHandshake, TheJoinerTakesTheHostsSeedAndSettingsOrRefusesThoseItCannotTake) {
  HelloFacts host = Facts("1.2.0", 7);
  host.settings.autofire = true;
  host.settings.difficulty = DifficultyHard;
  HelloFacts joiner = Facts("1.2.0", 7);
  joiner.seed = 0;
  joiner.settings.keys[0][ControlFire] = 0x10;  // Q: the joiner's own keys stay its own
  long long seed = 0;
  Settings agreed;
  EXPECT_EQ(TakeHostHello(joiner, MakeHello(true, host), &seed, &agreed), "");
  EXPECT_EQ(seed, 1767225600);
  EXPECT_TRUE(agreed.autofire);
  EXPECT_EQ(agreed.difficulty, DifficultyHard);
  EXPECT_EQ(agreed.keys[0][ControlFire], 0x10);

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    const char* text;
  } cases[] = {
      {"a value this game cannot take", {{"autofire", "true"}, {"autofire_frames", "4"}, {"difficulty", "extreme"}},
       "The host plays with difficulty extreme, which this game cannot take: "},
      {"a setting left out", {{"autofire", "true"}, {"difficulty", "hard"}}, "The host did not say its setting autofire_frames"},
  };
  for (const Case& c : cases) {
    Message hello = MakeHello(true, host);
    hello.settings = c.settings;
    const std::string why = TakeHostHello(joiner, hello, &seed, &agreed);
    EXPECT_EQ(why.substr(0, std::string(c.text).size()), c.text) << c.name;
  }

  // Over the link, the joiner is told which of its settings the host's changed.
  Pair pair(host, joiner);
  pair.RunUntil(1, 5000);
  EXPECT_EQ(pair.side[1]->Phase(), LockstepPlaying);
  EXPECT_EQ(pair.side[1]->SettingsNotice(), "The host's settings: autofire true, difficulty hard");
  EXPECT_EQ(pair.side[1]->Seed(), 1767225600);
}

TEST(NetplayLockstep, BothSidesRunEveryTickWithTheSameInputsUnderDelayAndLoss) {
  struct Case {
    const char* name;
    int delay, jitter, dropEvery, dropFirst;
    int chosenDelay;  // the input delay both use at the end
  } cases[] = {
      {"no delay", 0, 0, 0, 0, 2},
      {"25 ms each way, a third lost", 25, 0, 3, 0, 2},
      {"50 ms each way with jitter, one in ten lost", 50, 25, 10, 0, 3},
      {"75 ms each way, the first second lost", 75, 0, 0, 40, 4},
      {"150 ms each way", 150, 10, 5, 0, 6},
  };
  for (const Case& c : cases) {
    Pair pair(Facts("1", 1), Facts("1", 1));
    for (auto& way : pair.links.direction) {
      way.delayMilliseconds = c.delay;
      way.jitterMilliseconds = c.jitter;
      way.dropEvery = c.dropEvery;
      way.dropFirst = c.dropFirst;
    }
    pair.RunUntil(800);
    ASSERT_EQ(pair.tick[0], 800u) << c.name;
    ASSERT_EQ(pair.tick[1], 800u) << c.name;
    EXPECT_EQ(pair.side[0]->Phase(), LockstepPlaying) << c.name;
    EXPECT_EQ(pair.ran[0], pair.ran[1]) << c.name;
    EXPECT_EQ(pair.side[0]->Delay(), c.chosenDelay) << c.name;
    EXPECT_EQ(pair.side[1]->Delay(), c.chosenDelay) << c.name;
    // Each player's inputs arrive in their order, none made up: every
    // scripted input of the last ticks is there, delay ticks late.
    for (int player = 0; player < 2; ++player) {
      for (std::uint32_t t = 700; t < 800; ++t)
        EXPECT_EQ(pair.ran[0][t][player], Pair::Scripted(player, t - c.chosenDelay)) << c.name << " tick " << t;
    }
  }
}

TEST(NetplayLockstep, ChecksumsThatDifferStopBothSidesAtTheirTick) {
  Pair pair(Facts("1", 1), Facts("1", 1));
  pair.RunUntil(100);
  pair.side[0]->NoteChecksum(40, 0x1234);
  pair.side[0]->NoteChecksum(80, 0x5678);
  pair.side[1]->NoteChecksum(40, 0x1234);
  pair.side[1]->NoteChecksum(80, 0x5679);
  pair.stopAt = ~0u;
  for (int i = 0; i < 100; ++i) pair.Step();
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(pair.side[s]->End(), EndOutOfStep) << s;
    EXPECT_EQ(pair.side[s]->EndText(), "The games went out of step at tick 80") << s;
  }
}

TEST(NetplayLockstep, APartnerWhoLeavesOrGoesSilentEndsTheGame) {
  // Left: the ticks whose inputs are here still run; the end comes at the
  // first one that would wait.
  Pair left(Facts("1", 1), Facts("1", 1));
  left.RunUntil(100);
  left.side[1]->Leave(LeavingQuit, left.tick[1]);
  left.stopAt = ~0u;
  for (int i = 0; i < 50; ++i) left.Step();
  EXPECT_TRUE(left.side[0]->PartnerLeft());
  EXPECT_FALSE(left.side[0]->Ready(left.tick[0]));
  left.side[0]->EndForPartner();
  EXPECT_EQ(left.side[0]->EndText(), "The partner has left the game");

  // Silent: switched off with no word; 10 seconds on, the other ends.
  Pair silent(Facts("1", 1), Facts("1", 1));
  silent.RunUntil(100);
  const std::uint64_t cut = silent.links.now;
  silent.links.Cut(1, 60000);
  while (silent.side[0]->Phase() != LockstepEnded && silent.links.now < cut + 20000) {
    silent.side[0]->Service(0);
    ++silent.links.now;
  }
  EXPECT_EQ(silent.side[0]->End(), EndPartnerGone);
  EXPECT_EQ(silent.side[0]->EndText(), "The partner has gone");
  EXPECT_LE(silent.links.now - cut, PartnerGoneMilliseconds + 100);
}

}  // namespace

namespace {

TEST(NetplayLockstep, APartnerSendingWhatNoGameSendsInTheGameEndsIt) {
  Message hello = MakeHello(false, Facts("1", 1));
  Message refusal;
  refusal.kind = PacketRefusal;
  refusal.reason = "Your game is over";
  Message delay;
  delay.kind = PacketDelay;
  delay.delay = 5;
  Message rewritten;
  rewritten.kind = PacketInputs;
  rewritten.tick = 5;
  rewritten.inputs = {0x1ff};
  struct Case {
    const char* name;
    Message sent;
    const char* text;
  } cases[] = {
      {"a hello", hello, "The partner sent a message no game sends during the game: the game is over"},
      {"a refusal", refusal, "The partner sent a message no game sends during the game: the game is over"},
      {"a delay from the joiner", delay,
       "The partner sent a message no game sends (a delay from the joiner): the game is over"},
      {"another input for a tick played", rewritten, "The partner sent two inputs for tick 5: the game is over"},
  };
  for (const Case& c : cases) {
    Pair pair(Facts("1", 1), Facts("1", 1));
    pair.RunUntil(100);
    pair.links.End(1)->Send(WriteMessage(c.sent), true);
    pair.stopAt = ~0u;
    for (int i = 0; i < 50; ++i) pair.Step();
    EXPECT_EQ(pair.side[0]->End(), EndMalformed) << c.name;
    EXPECT_EQ(pair.side[0]->EndText(), c.text) << c.name;
  }
}

}  // namespace

namespace {

TEST(NetplayLockstep, AStageBarrierHoldsUntilThePartnerComesAndMustBeAtTheSameTick) {
  Pair pair(Facts("1", 1), Facts("1", 1));
  pair.RunUntil(100);
  pair.side[0]->NoteStage(true, 2, 100);
  for (int i = 0; i < 200; ++i) pair.Step();
  EXPECT_FALSE(pair.side[0]->BarriersPassed());  // the joiner is still loading
  pair.side[1]->NoteStage(true, 2, 100);
  for (int i = 0; i < 50; ++i) pair.Step();
  EXPECT_TRUE(pair.side[0]->BarriersPassed());
  EXPECT_TRUE(pair.side[1]->BarriersPassed());
  EXPECT_EQ(pair.side[0]->Phase(), LockstepPlaying);

  pair.side[0]->NoteStage(false, 2, 140);
  pair.side[1]->NoteStage(false, 2, 141);
  for (int i = 0; i < 50; ++i) pair.Step();
  for (int s = 0; s < 2; ++s) EXPECT_EQ(pair.side[s]->EndText(), "The games went out of step at tick 140") << s;
}

}  // namespace
