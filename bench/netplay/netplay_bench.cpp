// The online game's lockstep over the real link: two sides, each on a thread
// of its own running the game's 40 ticks a second of real time, joined
// through the test relay on 127.0.0.1 at a round trip of 50, 100 and 150 ms
// (half of it each way). Each side plays a scripted input and runs a tick
// only when both players' inputs of it are here, as the game does; a tick
// that is due but must wait for the partner's input is a tick waited. For
// each round trip it prints the input delay the host chose (at the start
// and at the end), the round trip the link measured, and a minute's ticks
// waited at all, ticks waited longer than a tenth of a tick (2.5 ms) and
// milliseconds waited, each the more of the two sides:
//   netplay rtt_ms=50 jitter_ms=0 drop_percent=0 delay=2 delay_end=2 measured_rtt_ms=51
//           waited_per_minute=1566.0 long_waits_per_minute=12.0 waited_ms_per_minute=1290
// (one line) and each side's counts on standard error.
//   bench_netplay [SECONDS] [JITTER_MS] [DROP_PERCENT]
// (default 30 seconds of play a round trip, no jitter, nothing dropped).
// The three round trips run at once, on threads of their own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/netplay/link.h"
#include "game/netplay/lockstep.h"
#include "platform/net.h"
#include "tests/support/udp_relay.h"

namespace {

constexpr std::uint64_t TickMilliseconds = 25;

// The game's link over the network service, hosting on 127.0.0.1 only.
class LoopbackLink : public NetplayLink {
 public:
  explicit LoopbackLink(platform::NetLink* link) : link_(link) {}
  ~LoopbackLink() override { platform::NetClose(link_); }
  LinkEvent Poll(int waitMilliseconds) override {
    platform::NetEvent event;
    platform::NetPoll(link_, waitMilliseconds, &event);
    LinkEvent out;
    switch (event.kind) {
      case platform::NetConnected: out.kind = LinkConnected; break;
      case platform::NetMessage: out.kind = LinkMessage; break;
      case platform::NetGone: out.kind = LinkGone; break;
      default: out.kind = LinkNothing; break;
    }
    out.bytes = std::move(event.bytes);
    out.reason = std::move(event.reason);
    return out;
  }
  bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) override {
    return platform::NetSend(link_, bytes.data(), bytes.size(), reliable) == platform::NetOk;
  }
  int RoundTripMilliseconds() const override { return platform::NetRoundTripMilliseconds(link_); }
  std::uint64_t Milliseconds() const override { return platform::NetRealMilliseconds(); }
  platform::NetLink* Link() const { return link_; }

 private:
  platform::NetLink* link_;
};

struct SideResult {
  int waited = 0;
  int waitedLong = 0;           // ticks that waited more than a tenth of a tick
  std::uint64_t waitedMs = 0;
  int firstDelay = 0;
  int lastDelay = 0;
  int roundTrip = 0;
  std::uint32_t ticks = 0;
  std::string ended;
};

TickInput Scripted(int player, std::uint32_t tick) {
  return static_cast<TickInput>(((tick / (3 + player)) * (player + 5)) & 0xff);
}

// One side's game: ticks at 40 a second of real time, each run only when
// it is Ready; a late tick shifts the ticks after it (no catching up).
void Play(NetplayLink* link, bool host, std::uint32_t ticks, SideResult* result) {
  HelloFacts facts;
  facts.version = "bench";
  facts.dataHash = 1;
  facts.seed = 1;
  Lockstep side(link, host, facts);
  const std::uint64_t limit = link->Milliseconds() + ticks * TickMilliseconds * 3 + 20000;
  std::uint32_t tick = 0;
  std::uint64_t due = 0;
  bool counted = false;  // this tick's wait is counted
  std::uint64_t waitFrom = 0;
  std::uint32_t sum = 0;
  while (tick < ticks && side.Phase() != LockstepEnded && link->Milliseconds() < limit) {
    const std::uint64_t now = link->Milliseconds();
    if (side.Phase() != LockstepPlaying || now < due) {
      side.Service(side.Phase() == LockstepPlaying ? static_cast<int>(std::min<std::uint64_t>(due - now, 5)) : 5);
      continue;
    }
    if (tick == 0 && due == 0) {
      due = now;
      result->firstDelay = side.Delay();
    }
    side.Service(0);
    if (!side.Ready(tick)) {
      if (!counted) {
        ++result->waited;
        waitFrom = now;
      }
      counted = true;
      side.Service(1);
      continue;
    }
    if (counted) {
      const std::uint64_t waited = link->Milliseconds() - waitFrom;
      result->waitedMs += waited;
      if (waited * 10 > TickMilliseconds) ++result->waitedLong;
    }
    side.Sample(tick, Scripted(side.LocalPlayer(), tick));
    sum = sum * 31 + side.Input(0, tick) * 7 + side.Input(1, tick);
    ++tick;
    if (tick % ChecksumTicks == 0) side.NoteChecksum(tick, sum);
    due = std::max(due + TickMilliseconds, counted ? link->Milliseconds() : 0);
    counted = false;
  }
  result->ticks = tick;
  result->lastDelay = side.Delay();
  result->roundTrip = link->RoundTripMilliseconds();
  result->ended = side.Phase() == LockstepEnded ? side.EndText() : "";
  // Both sides play to the end before either leaves.
  for (int i = 0; i < 40; ++i) side.Service(5);
  side.Leave(LeavingGameOver, tick);
  side.Service(50);
}

struct Row {
  int roundTrip;
  SideResult sides[2];
  std::string failure;
};

void RunRow(Row* row, std::uint32_t ticks, int jitter, double drop) {
  platform::NetLink* hostLink = nullptr;
  platform::NetLink* joinLink = nullptr;
  std::string reason;
  if (platform::NetHostAt("127.0.0.1", 0, &hostLink, &reason) != platform::NetOk) {
    row->failure = reason;
    return;
  }
  LoopbackLink host(hostLink);
  relay::UdpRelay line;
  relay::Conditions conditions{row->roundTrip / 2, jitter, drop, static_cast<std::uint32_t>(row->roundTrip)};
  if (!line.Start(0, platform::NetBoundPort(hostLink), conditions, &reason) ||
      platform::NetJoin("127.0.0.1", line.Port(), &joinLink, &reason) != platform::NetOk) {
    row->failure = reason;
    return;
  }
  LoopbackLink joiner(joinLink);
  std::thread other([&] { Play(&joiner, false, ticks, &row->sides[1]); });
  Play(&host, true, ticks, &row->sides[0]);
  other.join();
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const int jitter = argc > 2 ? std::atoi(argv[2]) : 0;
  const double drop = argc > 3 ? std::atof(argv[3]) : 0;
  if (seconds < 1 || jitter < 0 || drop < 0 || drop > 100) {
    std::fprintf(stderr, "usage: bench_netplay [SECONDS] [JITTER_MS] [DROP_PERCENT]\n");
    return 2;
  }
  const std::uint32_t ticks = static_cast<std::uint32_t>(seconds) * 40;
  std::vector<Row> rows = {{50, {}, ""}, {100, {}, ""}, {150, {}, ""}};
  std::vector<std::thread> threads;
  for (Row& row : rows) threads.emplace_back(RunRow, &row, ticks, jitter, drop);
  for (std::thread& thread : threads) thread.join();
  int status = 0;
  for (const Row& row : rows) {
    const SideResult& host = row.sides[0];
    const SideResult& joiner = row.sides[1];
    if (!row.failure.empty() || host.ticks < ticks || joiner.ticks < ticks) {
      std::fprintf(stderr, "netplay rtt_ms=%d failed: %s%s (ticks %u and %u of %u)\n", row.roundTrip, row.failure.c_str(),
                   host.ended.empty() ? joiner.ended.c_str() : host.ended.c_str(), host.ticks, joiner.ticks, ticks);
      status = 1;
      continue;
    }
    const double minutes = seconds / 60.0;
    std::printf("netplay rtt_ms=%d jitter_ms=%d drop_percent=%g delay=%d delay_end=%d measured_rtt_ms=%d "
                "waited_per_minute=%.1f long_waits_per_minute=%.1f waited_ms_per_minute=%.0f\n",
                row.roundTrip, jitter, drop, host.firstDelay, host.lastDelay, host.roundTrip,
                std::max(host.waited, joiner.waited) / minutes, std::max(host.waitedLong, joiner.waitedLong) / minutes,
                std::max(host.waitedMs, joiner.waitedMs) / minutes);
    for (int s = 0; s < 2; ++s)
      std::fprintf(stderr, "  %s: waited %d ticks, %d of them longer than 2.5 ms, %llu ms in all\n", s ? "joiner" : "host",
                   row.sides[s].waited, row.sides[s].waitedLong, static_cast<unsigned long long>(row.sides[s].waitedMs));
  }
  return status;
}
