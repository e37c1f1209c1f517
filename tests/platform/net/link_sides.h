// The two (or three) sides of a link in one test: each side's link and what
// it was told, polled in turn until what the test waits for has happened.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net.h"

namespace platform {

struct Side {
  NetLink* link = nullptr;
  std::vector<NetEvent> events;
  bool closed = false;  // NetPoll answered NetClosed

  ~Side() { NetClose(link); }
  bool Has(NetEventKind kind) const {
    for (const NetEvent& event : events) {
      if (event.kind == kind) return true;
    }
    return false;
  }
  const NetEvent* Last(NetEventKind kind) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }
};

// Polls every side in turn until done() holds or a few seconds have gone.
inline bool PumpUntil(std::vector<Side*> sides, const std::function<bool()>& done, int milliseconds = 3000) {
  const std::uint64_t until = NetRealMilliseconds() + milliseconds;
  while (!done()) {
    if (NetRealMilliseconds() > until) return false;
    for (Side* side : sides) {
      if (!side->link || side->closed) continue;
      NetEvent event;
      const NetStatus status = NetPoll(side->link, 2, &event);
      if (status == NetClosed) side->closed = true;
      if (event.kind != NetNothing) side->events.push_back(event);
    }
  }
  return true;
}

inline void Host(Side* host) {
  std::string reason;
  ASSERT_EQ(NetHostAt("127.0.0.1", 0, &host->link, &reason), NetOk) << reason;
  ASSERT_NE(NetBoundPort(host->link), 0);
}

inline void JoinAt(Side* joiner, std::uint16_t port) {
  std::string reason;
  ASSERT_EQ(NetJoin("127.0.0.1", port, &joiner->link, &reason), NetOk) << reason;
}

inline void Join(Side* joiner, const Side& host) { JoinAt(joiner, NetBoundPort(host.link)); }

inline void Connect(Side* host, Side* joiner) {
  Host(host);
  Join(joiner, *host);
  ASSERT_TRUE(PumpUntil({host, joiner}, [&] { return host->Has(NetConnected) && joiner->Has(NetConnected); }));
}

}  // namespace platform
