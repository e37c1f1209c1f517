// A UDP relay of the tests' own, between an online game's joiner and its
// host on 127.0.0.1: the joiner sends to the relay's port, the relay sends
// on to the host from a port of its own, and the host's answers go back the
// same way. Each datagram, either way, is held for the delay and a random
// part of the jitter, and dropped at the rate given, by a random generator
// of the seed given, so that a run can be told again. Jitter lets a packet
// overtake the one before it, as on a real network.
//
// It serves one joiner (the last address that sent to its port) and runs
// on a thread of its own from Start() until Stop() or its destruction.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace relay {

struct Conditions {
  int delayMilliseconds = 0;   // each way
  int jitterMilliseconds = 0;  // up to this much more, each datagram its own
  double dropPercent = 0;      // of the datagrams, each way
  std::uint32_t seed = 1;
};

struct Counts {
  std::uint64_t passed = 0;
  std::uint64_t dropped = 0;
};

class UdpRelay {
 public:
  UdpRelay() = default;
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  // Listens on 127.0.0.1 at listenPort (0: a free port, see Port()) and
  // relays to 127.0.0.1 at hostPort. False with the reason when a socket
  // cannot be opened.
  bool Start(std::uint16_t listenPort, std::uint16_t hostPort, const Conditions& conditions, std::string* reason);
  void Stop();
  // From now on drops everything, both ways: the line is cut.
  void Cut() { cut_ = true; }
  std::uint16_t Port() const { return port_; }
  Counts Passed() const { return {passed_.load(), dropped_.load()}; }

 private:
  void Run();

  int joinerSide_ = -1;  // the socket the joiner sends to
  int hostSide_ = -1;    // the socket the relay sends to the host from
  std::uint16_t port_ = 0;
  std::uint16_t hostPort_ = 0;
  Conditions conditions_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> cut_{false};
  std::atomic<std::uint64_t> passed_{0};
  std::atomic<std::uint64_t> dropped_{0};
  std::thread thread_;
};

}  // namespace relay
