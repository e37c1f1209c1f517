// The network, as online play needs it: one link between two machines over
// UDP through ENet. The host listens on a port and takes the first partner
// that connects (anyone after it is turned away); the other side joins by
// name or address. Messages are byte strings of at most NetMaxMessageBytes,
// sent unreliably (the inputs and checksums, which are sent again anyway) or
// reliably and in order (the handshake, pauses, stage changes, leaving).
//
// The link keeps its own real clock: waiting on it never moves the game's
// clock (which headless moves only when read), so an online game played on
// the deterministic backend runs tick for tick as a local one, and the
// partner's silence is measured in real seconds on every backend. The
// browser has no such link: every call there says NetUnavailable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::uint16_t NetDefaultPort = 7475;
constexpr std::size_t NetMaxMessageBytes = 1200;

enum NetStatus {
  NetOk = 0,
  NetUnavailable,  // no network on this backend (the browser)
  NetFailed,       // the port is taken, the name does not resolve ... (reason says)
  NetClosed,       // the link is gone: the partner left or was not heard from
};

enum NetEventKind {
  NetNothing = 0,   // nothing arrived within the wait
  NetConnected,     // the partner is connected (once per link)
  NetMessage,       // one message from the partner, in bytes
  NetGone,          // the partner left, timed out or was refused; reason says which
};

struct NetEvent {
  NetEventKind kind = NetNothing;
  std::vector<std::uint8_t> bytes;
  std::string reason;
};

struct NetLink;  // opaque; one per online game

// Listens on every address of this machine at port for one partner.
NetStatus NetHost(std::uint16_t port, NetLink** link, std::string* reason);
// Listens on one address only (an address of this machine, "127.0.0.1" for
// the tests); port 0 takes a free port, which NetBoundPort then tells.
NetStatus NetHostAt(const std::string& address, std::uint16_t port, NetLink** link, std::string* reason);
// The port a hosting link listens on (the joining side's own port otherwise).
std::uint16_t NetBoundPort(const NetLink* link);
// Starts connecting to host (a name or an address) at port; NetConnected
// follows when the partner has answered.
NetStatus NetJoin(const std::string& host, std::uint16_t port, NetLink** link, std::string* reason);
// Waits up to waitMilliseconds of real time (0: does not wait) for the next
// event, sending what is queued meanwhile. NetGone comes once, with NetOk;
// every call after it answers NetClosed.
NetStatus NetPoll(NetLink* link, int waitMilliseconds, NetEvent* event);
// Queues one message for the partner; larger than NetMaxMessageBytes, or
// with no partner connected, it is refused.
NetStatus NetSend(NetLink* link, const std::uint8_t* bytes, std::size_t size, bool reliable);
// The round trip the link has measured, in milliseconds (0 until known).
int NetRoundTripMilliseconds(const NetLink* link);
// Real milliseconds since anything (a message, an acknowledgement, the
// link's own keep-alive) was last heard from the partner: the partner's
// silence, which keeps counting while neither side sends messages (a pause).
// 0 until connected.
int NetQuietMilliseconds(const NetLink* link);
// Real milliseconds, from a clock of the link's own that only moves forward.
std::uint64_t NetRealMilliseconds();
// Tells the partner the link is closing (at most a short wait to send it)
// and lets go of everything; null does nothing.
void NetClose(NetLink* link);
// This machine's addresses that a partner could join, for the waiting screen
// ("192.168.1.20", ...), loopback last.
std::vector<std::string> NetLocalAddresses();

}  // namespace platform
