// The link over the network service (platform/net.h), as the lockstep
// sees it.
#include "game/netplay/link.h"
#include "platform/net.h"

namespace {

// How long a closing link still sends what it had queued.
constexpr std::uint64_t FlushMilliseconds = 50;

// Owns one open platform link from construction until the destructor closes it, and turns the
// platform's statuses and events into the LinkEvent values the lockstep reads.
class NetworkLink : public NetplayLink {
 public:
  explicit NetworkLink(platform::NetLink* link) : link_(link) {}
  ~NetworkLink() override {
    // What was queued last (a refusal, the leaving) goes out before the
    // link closes, which would drop it.
    const std::uint64_t until = platform::NetRealMilliseconds() + FlushMilliseconds;
    platform::NetEvent ignored;
    // Polls in steps of up to 5 ms and drops whatever arrives. A quiet link keeps the loop going
    // for the full 50 ms, while a poll that fails ends it at once.
    while (platform::NetRealMilliseconds() < until && platform::NetPoll(link_, 5, &ignored) == platform::NetOk) {
    }
    platform::NetClose(link_);
  }

  LinkEvent Poll(int waitMilliseconds) override {
    LinkEvent event;
    platform::NetEvent got;
    // A failed poll returns the event just as constructed, the same as a quiet one; only NetGone
    // becomes LinkGone with a reason.
    if (platform::NetPoll(link_, waitMilliseconds, &got) != platform::NetOk) return event;
    switch (got.kind) {
      case platform::NetNothing: break;
      case platform::NetConnected: event.kind = LinkConnected; break;
      case platform::NetMessage:
        event.kind = LinkMessage;
        event.bytes = std::move(got.bytes);
        break;
      case platform::NetGone:
        event.kind = LinkGone;
        event.reason = got.reason;
        break;
    }
    return event;
  }

  bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) override {
    return platform::NetSend(link_, bytes.data(), bytes.size(), reliable) == platform::NetOk;
  }

  int RoundTripMilliseconds() const override { return platform::NetRoundTripMilliseconds(link_); }
  std::uint64_t Milliseconds() const override { return platform::NetRealMilliseconds(); }
  std::uint16_t Port() const { return platform::NetBoundPort(link_); }

 private:
  // Not null when it comes from HostLink or JoinLink, which both test the handle first.
  platform::NetLink* link_;
};

}  // namespace

std::unique_ptr<NetplayLink> HostLink(const std::string& address, std::uint16_t port, std::uint16_t* bound,
                                      std::string* reason) {
  platform::NetLink* link = nullptr;
  // An empty address hosts by port alone, otherwise on that one address.
  const platform::NetStatus status =
      address.empty() ? platform::NetHost(port, &link, reason) : platform::NetHostAt(address, port, &link, reason);
  if (status != platform::NetOk || link == nullptr) return nullptr;
  // Written only on success, so a caller presets it; OnlineGame shows this port while waiting and
  // hosts on it again after turning a caller away.
  if (bound) *bound = platform::NetBoundPort(link);
  return std::make_unique<NetworkLink>(link);
}

std::unique_ptr<NetplayLink> JoinLink(const std::string& host, std::uint16_t port, std::string* reason) {
  platform::NetLink* link = nullptr;
  if (platform::NetJoin(host, port, &link, reason) != platform::NetOk || link == nullptr) return nullptr;
  return std::make_unique<NetworkLink>(link);
}

std::vector<std::string> LocalAddresses() { return platform::NetLocalAddresses(); }
