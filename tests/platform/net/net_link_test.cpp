// The network link on 127.0.0.1: a host on a free port, a joiner, and what
// passes between them; a second joiner, a partner that leaves, a message too
// large either way, a caller of another kind, a shower of random datagrams,
// and the failures a user meets.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/native/net_wire.h"
#include "platform/net.h"
#include "tests/platform/net/link_sides.h"

using namespace platform;

namespace {

// The text's closing zero is left out, so "host, reliable" becomes 14 bytes and compares equal to
// what a NetMessage event carries.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Four sends, one for each direction and kind of delivery, each finished before the next begins.
TEST(NetLink, CarriesMessagesEachWayReliableAndNot) {
  Side host, joiner;
  Connect(&host, &joiner);
  struct Case {
    Side* from;
    Side* to;
    bool reliable;
    const char* text;
  };
  for (const Case& c : {Case{&host, &joiner, true, "host, reliable"}, Case{&host, &joiner, false, "host, unreliable"},
                        Case{&joiner, &host, true, "joiner, reliable"}, Case{&joiner, &host, false, "joiner, unreliable"}}) {
    const std::vector<std::uint8_t> sent = Bytes(c.text);
    ASSERT_EQ(NetSend(c.from->link, sent.data(), sent.size(), c.reliable), NetOk) << c.text;
    // Only PumpUntil adds events, so the message just sent cannot be lost here. Without the
    // clearing, the second case would be satisfied at once by the message left from the first.
    c.to->events.clear();
    ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return c.to->Has(NetMessage); })) << c.text;
    EXPECT_EQ(c.to->Last(NetMessage)->bytes, sent) << c.text;
  }
  // The partner was heard from just now, and the round trip is measured.
  EXPECT_LT(NetQuietMilliseconds(host.link), 1000);
  EXPECT_GT(NetRoundTripMilliseconds(joiner.link), 0);
  EXPECT_LT(NetRoundTripMilliseconds(joiner.link), 500);
}

TEST(NetLink, TurnsASecondJoinerAwayAndKeepsThePartner) {
  Side host, joiner, late;
  Connect(&host, &joiner);
  // NetOk from the join means only that the attempt has begun; the refusal comes later, as a
  // NetGone event while all three sides are polled.
  Join(&late, host);
  ASSERT_TRUE(PumpUntil({&host, &joiner, &late}, [&] { return late.Has(NetGone); }));
  EXPECT_FALSE(late.Has(NetConnected));
  EXPECT_EQ(late.Last(NetGone)->reason, "The host already has a partner");
  EXPECT_EQ(host.events.size(), 1u);  // only the partner's NetConnected

  const std::vector<std::uint8_t> sent = Bytes("still here");
  ASSERT_EQ(NetSend(joiner.link, sent.data(), sent.size(), false), NetOk);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Has(NetMessage); }));
}

TEST(NetLink, APartnerThatClosesIsGoneAndTheLinkStaysClosed) {
  Side host, joiner;
  Connect(&host, &joiner);
  NetClose(joiner.link);
  // Side's destructor closes whatever link it still holds, so the pointer must be cleared or the
  // same link would be closed twice. PumpUntil also skips a side without a link.
  joiner.link = nullptr;
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Has(NetGone); }));
  EXPECT_EQ(host.Last(NetGone)->reason, "The partner left the game");
  NetEvent event;
  // NetGone has been delivered by now, so a further poll and a send both answer NetClosed, not the
  // NetFailed of a host still waiting for its partner.
  EXPECT_EQ(NetPoll(host.link, 0, &event), NetClosed);
  const std::uint8_t byte = 1;
  EXPECT_EQ(NetSend(host.link, &byte, 1, true), NetClosed);
}

TEST(NetLink, RefusesToSendAMessageTooLargeAndBeforeThePartnerIsThere) {
  Side host, joiner;
  Host(&host);
  // The limit is 1200 bytes, so these are 1200 and 1201: the last size that passes and the first
  // that does not.
  const std::vector<std::uint8_t> largest(NetMaxMessageBytes, 7), tooLarge(NetMaxMessageBytes + 1, 7);
  EXPECT_EQ(NetSend(host.link, largest.data(), largest.size(), true), NetFailed);  // nobody yet
  Join(&joiner, host);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Has(NetConnected) && joiner.Has(NetConnected); }));
  for (bool reliable : {true, false}) {
    EXPECT_EQ(NetSend(joiner.link, tooLarge.data(), tooLarge.size(), reliable), NetFailed);
  }
  // The refused sends above must leave the link usable: the largest message still goes through
  // whole, and the host hears of no departure.
  ASSERT_EQ(NetSend(joiner.link, largest.data(), largest.size(), true), NetOk);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Has(NetMessage); }));
  EXPECT_EQ(host.Last(NetMessage)->bytes, largest);
  EXPECT_FALSE(host.Has(NetGone));
}

// A partner that breaks the rules, played with ENet itself.
struct RawCaller {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool disconnected = false;
  // The number the other side gave with its disconnect. ENet reports 0 when the connection merely
  // timed out.
  std::uint32_t why = 0;

  RawCaller(std::uint16_t port, std::uint32_t number) {
    host = enet_host_create(nullptr, 1, native::NetChannelCount, 0, 0);
    // ENet drops datagrams whose checksum does not agree, so this must be set before the first one
    // leaves and must match what the link uses.
    host->checksum = enet_crc32;
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    // ENet takes the port in the machine's own byte order, unlike the sockaddr_in further down,
    // which needs htons.
    to.port = port;
    // This only queues the request; the handshake proceeds as Poll services the host. The number
    // travels with the request and tells the link what kind of caller this is.
    peer = enet_host_connect(host, &to, native::NetChannelCount, number);
  }
  ~RawCaller() { enet_host_destroy(host); }
  void Poll() {
    ENetEvent event;
    // A timeout of 0 never waits, and the loop drains what is ready, so Poll can run inside a
    // PumpUntil condition.
    while (enet_host_service(host, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      // A received packet belongs to the receiver, which must free it.
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        why = event.data;
      }
    }
  }
};

TEST(NetLink, EndsTheLinkWhenAMessageTooLargeArrives) {
  Side host;
  Host(&host);
  RawCaller caller(NetBoundPort(host.link), native::NetConnectNumber);
  // PumpUntil polls only Sides, so the raw caller is serviced from within the condition, once a
  // round.
  ASSERT_TRUE(PumpUntil({&host}, [&] { caller.Poll(); return caller.connected && host.Has(NetConnected); }));
  // 1200 + 300 gives the 1500 bytes named in the reason below. NetSend would refuse this size,
  // hence the send through ENet itself.
  const std::vector<std::uint8_t> large(NetMaxMessageBytes + 300, 1);
  enet_peer_send(caller.peer, native::NetChannelReliable, enet_packet_create(large.data(), large.size(), ENET_PACKET_FLAG_RELIABLE));
  enet_host_flush(caller.host);
  ASSERT_TRUE(PumpUntil({&host}, [&] { caller.Poll(); return host.Has(NetGone) && caller.disconnected; }));
  EXPECT_EQ(host.Last(NetGone)->reason, "The partner sent a message of 1500 bytes, more than 1200");
  EXPECT_FALSE(host.Has(NetMessage));
  EXPECT_EQ(caller.why, native::NetEndUnreadable);
}

TEST(NetLink, TurnsAwayACallerOfAnotherKindAndWaitsOn) {
  Side host, joiner;
  Host(&host);
  RawCaller stranger(NetBoundPort(host.link), 12345);
  ASSERT_TRUE(PumpUntil({&host}, [&] { stranger.Poll(); return stranger.disconnected; }));
  EXPECT_EQ(stranger.why, native::NetEndStranger);
  // The host is told nothing of a stranger, so its first event can still be the real partner's
  // NetConnected.
  EXPECT_TRUE(host.events.empty());
  Join(&joiner, host);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Has(NetConnected) && joiner.Has(NetConnected); }));
}

TEST(NetLink, AHostShoweredWithRandomDatagramsTellsNothingAndTakesItsPartner) {
  Side host, joiner;
  Host(&host);
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(NetBoundPort(host.link));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A fixed seed gives the same datagrams on every run, so a failure can be repeated.
  std::mt19937 random(32);
  for (int i = 0; i < 2000; ++i) {
    // Sizes run from 1 to 1500 bytes, never empty.
    std::vector<std::uint8_t> junk(1 + random() % 1500);
    for (std::uint8_t& byte : junk) byte = static_cast<std::uint8_t>(random());
    // Now and then with the first bytes of a real ENet header (no checksum).
    if (i % 4 == 0 && junk.size() > 4) junk[0] = 0x80, junk[1] = 0xff, junk[2] = 0, junk[3] = 0;
    ::sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // The condition never holds, so this simply polls the host for about 5 ms, twenty times over
    // the 2000 datagrams. Otherwise the socket's receive buffer could fill and the system would
    // drop the rest unread.
    if (i % 100 == 0) PumpUntil({&host}, [] { return false; }, 5);
  }
  ::close(fd);
  PumpUntil({&host}, [] { return false; }, 200);
  EXPECT_TRUE(host.events.empty());
  Join(&joiner, host);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Has(NetConnected) && joiner.Has(NetConnected); }));
}

TEST(NetLink, SaysWhyItCannotStart) {
  Side first;
  Host(&first);
  // The first side stays open to the end of the test, which keeps this port occupied for the case
  // that needs it.
  const std::uint16_t taken = NetBoundPort(first.link);
  struct Case {
    const char* what;
    std::function<NetStatus(NetLink**, std::string*)> start;
    // A part of the expected reason is enough, as it is searched for, so the wording around it may
    // vary.
    const char* reason;
  };
  for (const Case& c : {
           Case{"a name that does not resolve",
                [](NetLink** link, std::string* reason) { return NetJoin("nowhere.invalid", 7475, link, reason); },
                "The name \"nowhere.invalid\" does not resolve"},
           Case{"no name", [](NetLink** link, std::string* reason) { return NetJoin("", 7475, link, reason); },
                "No host to join"},
           Case{"an IPv6 address", [](NetLink** link, std::string* reason) { return NetJoin("::1", 7475, link, reason); },
                "\"::1\" is an IPv6 address: online play goes over IPv4"},
           Case{"a port taken",
                [taken](NetLink** link, std::string* reason) { return NetHostAt("127.0.0.1", taken, link, reason); },
                "is taken or cannot be opened"},
           Case{"not an address",
                [](NetLink** link, std::string* reason) { return NetHostAt("here", 0, link, reason); },
                "\"here\" is not an address of this machine"},
       }) {
    NetLink* link = nullptr;
    std::string reason;
    EXPECT_EQ(c.start(&link, &reason), NetFailed) << c.what;
    // A failed start must leave no link behind; nothing here would close one.
    EXPECT_EQ(link, nullptr) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST(NetLink, ListsThisMachinesAddressesLoopbackLast) {
  const std::vector<std::string> addresses = NetLocalAddresses();
  // Asserted, not merely expected, because back() on an empty vector is undefined.
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ(addresses.back(), "127.0.0.1");
}

}  // namespace
