// The link through the test relay: what the relay does to the datagrams
// (held for the delay, dropped at the rate), what the link still carries
// whole (every reliable message, in order), a partner whose line is cut,
// gone after the 10 seconds of silence and not before, and a host that
// never answers its joiner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/net.h"
#include "tests/platform/net/link_sides.h"
#include "tests/support/udp_relay.h"

using namespace platform;

namespace {

void ConnectThrough(relay::UdpRelay* line, const relay::Conditions& conditions, Side* host, Side* joiner) {
  Host(host);
  std::string reason;
  ASSERT_TRUE(line->Start(0, NetBoundPort(host->link), conditions, &reason)) << reason;
  JoinAt(joiner, line->Port());
  ASSERT_TRUE(PumpUntil({host, joiner}, [&] { return host->Has(NetConnected) && joiner->Has(NetConnected); }, 8000));
}

TEST(Relay, DelaysAndDropsAndTheLinkStillCarriesEveryReliableMessageInOrder) {
  for (const relay::Conditions& c : {relay::Conditions{0, 0, 0, 1}, relay::Conditions{25, 10, 2, 2},
                                     relay::Conditions{75, 30, 10, 3}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delayMilliseconds) + " jitter " + std::to_string(c.jitterMilliseconds) +
                 " drop " + std::to_string(c.dropPercent));
    relay::UdpRelay line;
    Side host, joiner;
    ConnectThrough(&line, c, &host, &joiner);
    constexpr int Count = 40;
    const std::uint64_t sent = NetRealMilliseconds();
    for (int i = 0; i < Count; ++i) {
      const std::uint8_t number = static_cast<std::uint8_t>(i);
      ASSERT_EQ(NetSend(host.link, &number, 1, true), NetOk);
      ASSERT_EQ(NetSend(joiner.link, &number, 1, true), NetOk);
    }
    host.events.clear();
    joiner.events.clear();
    auto messages = [](const Side& side) {
      std::vector<int> numbers;
      for (const NetEvent& event : side.events) {
        if (event.kind == NetMessage) numbers.push_back(event.bytes.at(0));
      }
      return numbers;
    };
    ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return messages(host).size() == Count && messages(joiner).size() == Count; }, 8000));
    // The first of them came no sooner than the delay allows.
    EXPECT_GE(NetRealMilliseconds() - sent, static_cast<std::uint64_t>(c.delayMilliseconds));
    for (const Side* side : {&host, &joiner}) {
      const std::vector<int> numbers = messages(*side);
      for (int i = 0; i < Count; ++i) ASSERT_EQ(numbers[i], i);
    }
    // The round trip is twice the delay, give or take the jitter and ENet's
    // own smoothing of what it measured.
    EXPECT_GE(NetRoundTripMilliseconds(joiner.link), 2 * c.delayMilliseconds * 3 / 4);
    EXPECT_LE(NetRoundTripMilliseconds(joiner.link), 2 * (c.delayMilliseconds + c.jitterMilliseconds) + 100);
    EXPECT_EQ(line.Passed().dropped > 0, c.dropPercent > 0);
    EXPECT_GT(line.Passed().passed, 2u * Count);
  }
}

TEST(Relay, APartnerWhoseLineIsCutIsGoneAfterTenSecondsOfSilence) {
  relay::UdpRelay line;
  Side host, joiner;
  ConnectThrough(&line, {}, &host, &joiner);
  // While neither sends, the link's keep-alive is heard: no silence.
  int quietest = 0;
  PumpUntil({&host, &joiner}, [&] {
    quietest = std::max(quietest, NetQuietMilliseconds(host.link));
    return false;
  }, 2500);
  EXPECT_LT(quietest, 1200);
  EXPECT_TRUE(host.events.size() == 1 && joiner.events.size() == 1);

  // Meanwhile a joiner calls a port where nobody answers.
  Side nobody, caller;
  Host(&nobody);
  const std::uint16_t empty = NetBoundPort(nobody.link);
  NetClose(nobody.link);
  nobody.link = nullptr;
  JoinAt(&caller, empty);

  line.Cut();
  quietest = 0;
  const std::uint64_t cut = NetRealMilliseconds();
  ASSERT_TRUE(PumpUntil({&host, &joiner, &caller}, [&] {
    quietest = std::max(quietest, NetQuietMilliseconds(host.link));
    return host.Has(NetGone) && joiner.Has(NetGone) && caller.Has(NetGone);
  }, 14000));
  EXPECT_EQ(caller.Last(NetGone)->reason, "No answer from 127.0.0.1:" + std::to_string(empty));
  EXPECT_FALSE(caller.Has(NetConnected));
  const std::uint64_t gone = NetRealMilliseconds() - cut;
  // Ten seconds after the last thing heard, which may have come up to a
  // keep-alive's interval (half a second) before the cut.
  EXPECT_GE(gone, 9400u);
  EXPECT_LE(gone, 10500u);
  EXPECT_GE(quietest, 9900);  // the silence the game's own rule reads
  EXPECT_EQ(host.Last(NetGone)->reason, "The partner was not heard from for 10 seconds");
  EXPECT_EQ(joiner.Last(NetGone)->reason, "The partner was not heard from for 10 seconds");
}

}  // namespace
