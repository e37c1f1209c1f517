// The one link between two online games as the lockstep sees it: events in,
// messages out, a round trip and a real clock. The game's link goes over
// the network service (NetworkLink); the tests' is an in-memory pair whose
// delays and losses are set by the test (MemoryLinkPair), so a test plays
// both sides in one thread and gets the same run every time.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

enum LinkEventKind {
  LinkNothing = 0,  // nothing came within the wait
  LinkConnected,    // the partner is there (once)
  LinkMessage,      // bytes from the partner
  LinkGone,         // the partner left or was not heard from (reason says)
};

struct LinkEvent {
  LinkEventKind kind = LinkNothing;
  std::vector<std::uint8_t> bytes;
  std::string reason;
};

class NetplayLink {
 public:
  virtual ~NetplayLink() = default;
  // The next event, waiting up to waitMilliseconds of real time for it.
  virtual LinkEvent Poll(int waitMilliseconds) = 0;
  // False when it cannot be sent (too large, nobody connected).
  virtual bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) = 0;
  virtual int RoundTripMilliseconds() const = 0;
  // Real milliseconds, never the game's clock.
  virtual std::uint64_t Milliseconds() const = 0;
};

// The link over the network service: hosting on port (0: a free one; the
// port taken is put in *bound) of every address of this machine, or of
// address only when one is given, or joining host at port. Null with the
// reason when it cannot start (no network in the browser, the port taken,
// a name that does not resolve).
std::unique_ptr<NetplayLink> HostLink(const std::string& address, std::uint16_t port, std::uint16_t* bound,
                                      std::string* reason);
std::unique_ptr<NetplayLink> JoinLink(const std::string& host, std::uint16_t port, std::string* reason);
// This machine's addresses a partner could join ("192.168.1.20", ...).
std::vector<std::string> LocalAddresses();

// Two ends of a link in memory, sharing one clock that only a wait moves.
// Every message takes delayMilliseconds (plus jitter that is a fixed function
// of its number) to arrive; the unreliable ones whose number drop() picks
// are lost. The reliable ones are never lost and arrive in order.
class MemoryLinkPair {
 public:
  struct Direction {
    int delayMilliseconds = 0;
    int jitterMilliseconds = 0;
    int dropEvery = 0;  // every n-th unreliable message is lost (0: none)
    int dropFirst = 0;  // and so are the first n after the start
  };
  MemoryLinkPair();
  ~MemoryLinkPair();
  NetplayLink* End(int side) const;
  Direction direction[2];  // [0]: from end 0 to end 1
  // The shared clock.
  std::uint64_t now = 0;
  // End `side` stops: the other hears LinkGone after the timeout, as a
  // machine that was switched off would be (0: at once, as a clean close).
  void Cut(int side, int goneAfterMilliseconds);

  struct Packet {
    std::uint64_t due;
    std::vector<std::uint8_t> bytes;
  };
  struct Queue {
    std::deque<Packet> packets;
    int sent = 0;
    std::uint64_t reliableDue = 0;  // in order: none arrives before the one before
    bool connectedTold = false;
    bool cut = false;
    std::uint64_t goneAt = 0;
    bool goneTold = false;
  };
  Queue queue[2];  // [1]: what end 1 receives

 private:
  std::unique_ptr<NetplayLink> ends_[2];
};
