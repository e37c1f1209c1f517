// The browser's network link (net.h): there is none, since a page cannot
// open a UDP port. Every call says NetUnavailable, so the game offers no
// online play there; the real clock still answers.
#include "platform/net.h"

#include <chrono>

namespace platform {

namespace {
NetStatus Unavailable(NetLink** link, std::string* reason) {
  if (link) *link = nullptr;
  if (reason) *reason = "Online play needs the desktop game";
  return NetUnavailable;
}
}  // namespace

NetStatus NetHost(std::uint16_t, NetLink** link, std::string* reason) { return Unavailable(link, reason); }
NetStatus NetHostAt(const std::string&, std::uint16_t, NetLink** link, std::string* reason) {
  return Unavailable(link, reason);
}
NetStatus NetJoin(const std::string&, std::uint16_t, NetLink** link, std::string* reason) {
  return Unavailable(link, reason);
}
std::uint16_t NetBoundPort(const NetLink*) { return 0; }
NetStatus NetPoll(NetLink*, int, NetEvent* event) {
  *event = NetEvent();
  return NetUnavailable;
}
NetStatus NetSend(NetLink*, const std::uint8_t*, std::size_t, bool) { return NetUnavailable; }
int NetRoundTripMilliseconds(const NetLink*) { return 0; }
int NetQuietMilliseconds(const NetLink*) { return 0; }
std::uint64_t NetRealMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
void NetClose(NetLink*) {}
std::vector<std::string> NetLocalAddresses() { return {}; }

}  // namespace platform
