// The desktop's network link (net.h) over ENet: a host of two peer slots,
// one for the partner and one to turn a later caller away at once; three
// channels (net_wire.h); packets checksummed, so that stray datagrams are
// dropped before ENet reads them; ENet's throttle held open, because the
// game sends its inputs again anyway and a dropped one only costs a wait.
// Nothing received is logged or shown: a reason says what was wrong, never
// what came.
#include "platform/net.h"

#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

#include "platform/native/net_wire.h"

namespace platform {

using namespace platform::native;

struct NetLink {
  ENetHost* host = nullptr;
  ENetPeer* partner = nullptr;  // the one peer of the link (the host, for a joiner)
  bool hosting = false;
  bool connected = false;       // NetConnected was told
  bool gone = false;            // NetGone was told, or is queued
  std::string joined;           // "HOST:PORT", for the joiner's reasons
  std::uint64_t joinedAt = 0;   // when the joiner called (NetRealMilliseconds)
  std::deque<NetEvent> queued;  // told before anything new is read
};

namespace {

// The largest packet ENet reassembles: a message a little over the limit
// arrives whole and is refused by its size, a larger one never arrives.
constexpr std::size_t MaxPacketBytes = 4 * NetMaxMessageBytes;
// What ENet may hold for a peer, waiting to be read in order.
constexpr std::size_t MaxWaitingBytes = 256 * 1024;
// NetClose waits at most this long for the partner to hear of it.
constexpr std::uint32_t CloseWaitMilliseconds = 250;
// Events NetPoll handles without anything to tell (a caller turned away)
// before it returns, so that a flood of callers never holds it.
constexpr int MaxQuietEvents = 64;
constexpr std::uint64_t SliceMilliseconds = 100;

bool StartEnet(std::string* reason) {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = enet_initialize() == 0; });
  if (!started && reason) *reason = "The network could not be started";
  return started;
}

// A name given by the user, shortened for a message.
std::string Shown(const std::string& name) {
  constexpr std::size_t MaxShown = 80;
  std::string text;
  for (char c : name) {
    if (text.size() == MaxShown) {
      text += "...";
      break;
    }
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

std::string Joined(const std::string& host, std::uint16_t port) {
  return Shown(host) + ":" + std::to_string(port);
}

void Configure(ENetHost* host) {
  host->checksum = enet_crc32;
  host->maximumPacketSize = MaxPacketBytes;
  host->maximumWaitingData = MaxWaitingBytes;
}

void WaitLong(ENetPeer* peer) {
  enet_peer_timeout(peer, 0, NetEnetTimeoutMinimum, NetEnetTimeoutMaximum);
}

// Once connected: no acceleration and no deceleration, so that the throttle
// stays fully open on both sides.
void HoldOpen(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

std::string ReasonFor(const NetLink& link, std::uint32_t code) {
  switch (code) {
    case NetEndLeft:
      return "The partner left the game";
    case NetEndBusy:
      return "The host already has a partner";
    case NetEndStranger:
      return "The other side is not this version of Nadir Blaze";
    case NetEndUnreadable:
      return "The partner could not read what was sent";
    default:
      break;
  }
  if (!link.connected && !link.hosting) return "No answer from " + link.joined;
  return "The partner was not heard from for 10 seconds";
}

// Ends the link from this side: the partner hears why, the caller is told.
void EndLink(NetLink* link, NetEndReason code, const std::string& reason) {
  if (link->partner) {
    enet_peer_disconnect_now(link->partner, code);
    link->partner = nullptr;
  }
  link->queued.clear();
  NetEvent gone;
  gone.kind = NetGone;
  gone.reason = reason;
  link->queued.push_back(std::move(gone));
  link->gone = true;
}

// The partner's silence, and a host that never answers, end the link.
void CheckSilence(NetLink* link) {
  if (link->gone) return;
  if (link->connected) {
    if (NetQuietMilliseconds(link) >= NetSilenceMilliseconds)
      EndLink(link, NetEndSilence, "The partner was not heard from for 10 seconds");
  } else if (!link->hosting && NetRealMilliseconds() - link->joinedAt >= static_cast<std::uint64_t>(NetSilenceMilliseconds)) {
    EndLink(link, NetEndSilence, "No answer from " + link->joined);
  }
}

void TellConnected(NetLink* link) {
  link->connected = true;
  NetEvent event;
  event.kind = NetConnected;
  link->queued.push_back(std::move(event));
}

void OnConnect(NetLink* link, ENetPeer* peer, std::uint32_t number) {
  if (!link->hosting) {
    // The host has taken the call; connected when its welcome comes.
    if (peer == link->partner) HoldOpen(peer);
    return;
  }
  if (number != NetConnectNumber) {
    enet_peer_disconnect_now(peer, NetEndStranger);
    return;
  }
  if (link->partner) {
    enet_peer_disconnect_now(peer, NetEndBusy);
    return;
  }
  link->partner = peer;
  WaitLong(peer);
  HoldOpen(peer);
  ENetPacket* welcome = enet_packet_create(&NetWelcome, 1, ENET_PACKET_FLAG_RELIABLE);
  if (!welcome || enet_peer_send(peer, NetChannelLink, welcome) != 0) {
    if (welcome) enet_packet_destroy(welcome);
    EndLink(link, NetEndLeft, "The partner could not be answered");
    return;
  }
  enet_host_flush(link->host);
  TellConnected(link);
}

void OnReceive(NetLink* link, ENetPeer* peer, std::uint8_t channel, const ENetPacket* packet) {
  if (peer != link->partner) return;  // a caller being turned away
  if (channel == NetChannelLink) {
    if (!link->hosting && !link->connected && packet->dataLength == 1 && packet->data[0] == NetWelcome) {
      TellConnected(link);
      return;
    }
    EndLink(link, NetEndUnreadable, "The partner sent something this game does not know");
    return;
  }
  if (packet->dataLength > NetMaxMessageBytes) {
    EndLink(link, NetEndUnreadable,
            "The partner sent a message of " + std::to_string(packet->dataLength) + " bytes, more than " +
                std::to_string(NetMaxMessageBytes));
    return;
  }
  // The host's messages may overtake its welcome on their own channels.
  if (!link->connected) TellConnected(link);
  NetEvent event;
  event.kind = NetMessage;
  event.bytes.assign(packet->data, packet->data + packet->dataLength);
  link->queued.push_back(std::move(event));
}

void OnDisconnect(NetLink* link, ENetPeer* peer, std::uint32_t code) {
  if (peer != link->partner) return;
  link->partner = nullptr;  // ENet has let go of it
  EndLink(link, NetEndLeft, ReasonFor(*link, code));
}

void Handle(NetLink* link, const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      OnConnect(link, event.peer, event.data);
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      OnReceive(link, event.peer, event.channelID, event.packet);
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      OnDisconnect(link, event.peer, event.data);
      break;
    default:
      break;
  }
}

NetStatus StartHost(const ENetAddress* address, std::size_t peers, NetLink** link, std::string* failure,
                    std::string* reason) {
  ENetHost* host = enet_host_create(address, peers, NetChannelCount, 0, 0);
  if (!host) {
    if (reason) *reason = *failure;
    return NetFailed;
  }
  Configure(host);
  *link = new NetLink;
  (*link)->host = host;
  return NetOk;
}

}  // namespace

NetStatus NetHost(std::uint16_t port, NetLink** link, std::string* reason) {
  return NetHostAt("", port, link, reason);
}

NetStatus NetHostAt(const std::string& address, std::uint16_t port, NetLink** link, std::string* reason) {
  *link = nullptr;
  if (!StartEnet(reason)) return NetFailed;
  ENetAddress at;
  at.host = ENET_HOST_ANY;
  at.port = port;
  if (!address.empty() && enet_address_set_host_ip(&at, address.c_str()) != 0) {
    if (reason) *reason = "\"" + Shown(address) + "\" is not an address of this machine";
    return NetFailed;
  }
  std::string failure = "Port " + std::to_string(port) + " is taken or cannot be opened";
  if (!address.empty()) failure = "Port " + std::to_string(port) + " of " + Shown(address) + " is taken or cannot be opened";
  const NetStatus status = StartHost(&at, 2, link, &failure, reason);
  if (status == NetOk) (*link)->hosting = true;
  return status;
}

NetStatus NetJoin(const std::string& host, std::uint16_t port, NetLink** link, std::string* reason) {
  *link = nullptr;
  if (!StartEnet(reason)) return NetFailed;
  if (host.empty()) {
    if (reason) *reason = "No host to join";
    return NetFailed;
  }
  if (host.find(':') != std::string::npos) {
    if (reason) *reason = "\"" + Shown(host) + "\" is an IPv6 address: online play goes over IPv4";
    return NetFailed;
  }
  ENetAddress to;
  if (enet_address_set_host(&to, host.c_str()) != 0) {
    if (reason) *reason = "The name \"" + Shown(host) + "\" does not resolve";
    return NetFailed;
  }
  to.port = port;
  std::string failure = "No port could be opened to join from";
  const NetStatus status = StartHost(nullptr, 1, link, &failure, reason);
  if (status != NetOk) return status;
  NetLink* joining = *link;
  joining->joined = Joined(host, port);
  joining->joinedAt = NetRealMilliseconds();
  joining->partner = enet_host_connect(joining->host, &to, NetChannelCount, NetConnectNumber);
  if (!joining->partner) {
    NetClose(joining);
    *link = nullptr;
    if (reason) *reason = "Could not call " + Joined(host, port);
    return NetFailed;
  }
  WaitLong(joining->partner);
  enet_host_flush(joining->host);
  return NetOk;
}

NetStatus NetPoll(NetLink* link, int waitMilliseconds, NetEvent* event) {
  *event = NetEvent();
  if (!link) return NetFailed;
  const std::uint64_t deadline = NetRealMilliseconds() + static_cast<std::uint64_t>(waitMilliseconds > 0 ? waitMilliseconds : 0);
  for (int quiet = 0; link->queued.empty(); ++quiet) {
    if (link->gone) return NetClosed;
    CheckSilence(link);
    if (!link->queued.empty()) break;
    const std::uint64_t now = NetRealMilliseconds();
    if (quiet > 0 && (now >= deadline || quiet >= MaxQuietEvents)) return NetOk;
    ENetEvent happened;
    // In slices, so that the partner's silence is seen within a long wait.
    const std::uint64_t slice = std::min<std::uint64_t>(deadline > now ? deadline - now : 0, SliceMilliseconds);
    const int result = enet_host_service(link->host, &happened, static_cast<enet_uint32>(slice));
    if (result < 0) {
      EndLink(link, NetEndLeft, "The network failed");
      break;
    }
    if (result == 0) {
      if (NetRealMilliseconds() >= deadline) return NetOk;
      continue;
    }
    Handle(link, happened);
  }
  *event = std::move(link->queued.front());
  link->queued.pop_front();
  return NetOk;
}

NetStatus NetSend(NetLink* link, const std::uint8_t* bytes, std::size_t size, bool reliable) {
  if (!link) return NetFailed;
  if (link->gone) return NetClosed;
  if (size > NetMaxMessageBytes || !link->connected || !link->partner) return NetFailed;
  ENetPacket* packet = enet_packet_create(bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return NetFailed;
  if (enet_peer_send(link->partner, reliable ? NetChannelReliable : NetChannelUnreliable, packet) != 0) {
    enet_packet_destroy(packet);
    return NetFailed;
  }
  enet_host_flush(link->host);
  return NetOk;
}

int NetRoundTripMilliseconds(const NetLink* link) {
  if (!link || !link->connected || !link->partner) return 0;
  return static_cast<int>(link->partner->roundTripTime);
}

int NetQuietMilliseconds(const NetLink* link) {
  if (!link || !link->connected || !link->partner) return 0;
  const enet_uint32 now = enet_time_get();
  const enet_uint32 heard = link->partner->lastReceiveTime;
  return heard == 0 || now < heard ? 0 : static_cast<int>(now - heard);
}

std::uint16_t NetBoundPort(const NetLink* link) {
  return link && link->host ? link->host->address.port : 0;
}

std::uint64_t NetRealMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void NetClose(NetLink* link) {
  if (!link) return;
  if (link->partner && !link->gone) {
    enet_peer_disconnect(link->partner, NetEndLeft);
    const std::uint64_t deadline = NetRealMilliseconds() + CloseWaitMilliseconds;
    ENetEvent happened;
    bool heard = false;
    while (!heard) {
      const std::uint64_t now = NetRealMilliseconds();
      if (now >= deadline) break;
      const int result = enet_host_service(link->host, &happened, static_cast<enet_uint32>(deadline - now));
      if (result <= 0) break;
      if (happened.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(happened.packet);
      if (happened.type == ENET_EVENT_TYPE_DISCONNECT && happened.peer == link->partner) heard = true;
    }
    if (!heard) enet_peer_reset(link->partner);
  }
  enet_host_destroy(link->host);
  delete link;
}

std::vector<std::string> NetLocalAddresses() {
  std::vector<std::string> found;
  std::vector<std::string> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
    std::vector<std::string>& into = (entry->ifa_flags & IFF_LOOPBACK) ? loopback : found;
    bool known = false;
    for (const std::string& seen : into) known = known || seen == text;
    if (!known) into.push_back(text);
  }
  freeifaddrs(list);
  found.insert(found.end(), loopback.begin(), loopback.end());
  return found;
}

}  // namespace platform
