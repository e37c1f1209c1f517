// The in-memory pair of links the tests play both sides of an online game
// over: one clock, delays, jitter and losses fixed by each message's number.
#include "game/netplay/link.h"

#include <algorithm>

namespace {

// Joins the two ends of a pair through two queues and one shared clock. Send puts a packet into
// the other side's queue, sorted by due time, and Poll takes from its own side's queue. A waiting
// Poll moves the clock forward itself, so no real time passes. Cut stops a side: its Poll and Send
// then do nothing, and the other side still gets what was queued until it is told that the partner
// has gone.
class MemoryLink : public NetplayLink {
 public:
  MemoryLink(MemoryLinkPair* pair, int side) : pair_(pair), side_(side) {}

  LinkEvent Poll(int waitMilliseconds) override {
    LinkEvent event;
    MemoryLinkPair::Queue& in = pair_->queue[side_];
    if (in.cut || pair_->queue[1 - side_].cut) {
      // This end stopped: nothing more comes to it.
      if (in.cut) return event;
    }
    if (!in.connectedTold) {
      in.connectedTold = true;
      event.kind = LinkConnected;
      return event;
    }
    const std::uint64_t until = pair_->now + static_cast<std::uint64_t>(std::max(0, waitMilliseconds));
    // The clock jumps to the first thing that happens, not to the end of the wait: at 100 with a
    // wait of 50 and a packet due at 120, it stops at 120.
    std::uint64_t next = in.packets.empty() ? until : std::min(until, in.packets.front().due);
    const MemoryLinkPair::Queue& other = pair_->queue[1 - side_];
    if (other.cut && !in.goneTold) next = std::min(next, std::max(other.goneAt, pair_->now));
    pair_->now = std::max(pair_->now, next);
    if (!in.packets.empty() && in.packets.front().due <= pair_->now) {
      event.kind = LinkMessage;
      event.bytes = std::move(in.packets.front().bytes);
      in.packets.pop_front();
      return event;
    }
    if (other.cut && !in.goneTold && other.goneAt <= pair_->now) {
      in.goneTold = true;
      event.kind = LinkGone;
      event.reason = "the partner was not heard from";
    }
    return event;
  }

  bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) override {
    if (pair_->queue[side_].cut) return false;
    MemoryLinkPair::Queue& out = pair_->queue[1 - side_];
    const MemoryLinkPair::Direction& way = pair_->direction[side_];
    const int number = ++out.sent;
    // A lost message still reports true, as a sender cannot see a loss. With dropEvery 3, messages
    // 3, 6 and 9 are lost unless reliable.
    if (!reliable && ((way.dropEvery > 0 && number % way.dropEvery == 0) || number <= way.dropFirst)) return true;
    // Repeatable scatter from the number alone: with a jitter of 10, message 1 gets 10 and message
    // 2 gets 9.
    const int jitter = way.jitterMilliseconds > 0 ? (number * 7919) % (way.jitterMilliseconds + 1) : 0;
    std::uint64_t due = pair_->now + static_cast<std::uint64_t>(way.delayMilliseconds + jitter);
    if (reliable) {
      // A reliable packet is never due before the one sent before it, and upper_bound puts equal
      // times in sending order. Unreliable ones may overtake.
      due = std::max(due, out.reliableDue);
      out.reliableDue = due;
    }
    auto at = std::upper_bound(out.packets.begin(), out.packets.end(), due,
                               [](std::uint64_t d, const MemoryLinkPair::Packet& p) { return d < p.due; });
    out.packets.insert(at, MemoryLinkPair::Packet{due, bytes});
    return true;
  }

  int RoundTripMilliseconds() const override {
    return pair_->direction[0].delayMilliseconds + pair_->direction[1].delayMilliseconds;
  }

  std::uint64_t Milliseconds() const override { return pair_->now; }

 private:
  MemoryLinkPair* pair_;
  int side_;
};

}  // namespace

MemoryLinkPair::MemoryLinkPair() {
  ends_[0] = std::make_unique<MemoryLink>(this, 0);
  ends_[1] = std::make_unique<MemoryLink>(this, 1);
}

MemoryLinkPair::~MemoryLinkPair() = default;

NetplayLink* MemoryLinkPair::End(int side) const { return ends_[side == 0 ? 0 : 1].get(); }

void MemoryLinkPair::Cut(int side, int goneAfterMilliseconds) {
  Queue& stopped = queue[side == 0 ? 0 : 1];
  stopped.cut = true;
  stopped.goneAt = now + static_cast<std::uint64_t>(std::max(0, goneAfterMilliseconds));
}
