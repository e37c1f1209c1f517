// The test relay (udp_relay.h): two sockets on 127.0.0.1, a queue of the
// datagrams held, ordered by when each is due, and one poll() that waits
// for whichever comes first, a datagram or the next one due.
#include "tests/support/udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <queue>
#include <random>
#include <vector>

namespace relay {
namespace {

using Clock = std::chrono::steady_clock;

// Polls at least this often, to see Stop().
constexpr int LongestWaitMilliseconds = 20;
// More than a UDP datagram over IPv4 can carry, so no read is cut short.
constexpr std::size_t LargestDatagram = 65536;

struct Held {
  Clock::time_point due;
  std::uint64_t order;  // datagrams due at the same moment keep their order
  bool toHost;
  std::vector<std::uint8_t> bytes;
  // With std::greater this puts the earliest due on top of the queue. At equal due times the lower
  // order wins: 4 leaves before 5.
  bool operator>(const Held& other) const { return due != other.due ? due > other.due : order > other.order; }
};

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int OpenSocket(std::uint16_t port, std::uint16_t* bound, std::string* reason) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *reason = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  sockaddr_in address = Loopback(port);
  socklen_t size = sizeof address;
  // Port 0 lets the kernel choose, so getsockname() reads back the port really bound. The reason
  // is built before close(), which may change errno.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    *reason = "port " + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  *bound = ntohs(address.sin_port);
  return fd;
}

}  // namespace

UdpRelay::~UdpRelay() { Stop(); }

bool UdpRelay::Start(std::uint16_t listenPort, std::uint16_t hostPort, const Conditions& conditions,
                     std::string* reason) {
  // Ends an earlier run first: assigning to a std::thread that is still joinable would terminate
  // the program.
  Stop();
  std::uint16_t unused = 0;
  joinerSide_ = OpenSocket(listenPort, &port_, reason);
  if (joinerSide_ < 0) return false;
  hostSide_ = OpenSocket(0, &unused, reason);
  if (hostSide_ < 0) {
    ::close(joinerSide_);
    joinerSide_ = -1;
    return false;
  }
  // Run() reads these without a lock, so they are set before the thread starts. stopping_ needs
  // clearing because Stop() above has just set it.
  hostPort_ = hostPort;
  conditions_ = conditions;
  stopping_ = false;
  cut_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

// The sockets are closed only after the join, since the thread uses them until it returns. Calling
// it again, or before Start(), does no harm. Datagrams still held are discarded.
void UdpRelay::Stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&joinerSide_, &hostSide_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void UdpRelay::Run() {
  std::mt19937 random(conditions_.seed);
  std::uniform_real_distribution<double> percent(0.0, 100.0);
  // A negative jitter counts as 0, as the distribution needs its lower bound no greater than its
  // upper.
  std::uniform_int_distribution<int> jitter(0, conditions_.jitterMilliseconds > 0 ? conditions_.jitterMilliseconds : 0);
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
  std::uint64_t order = 0;
  sockaddr_in joiner{};
  bool joinerKnown = false;
  const sockaddr_in host = Loopback(hostPort_);
  std::vector<std::uint8_t> buffer(LargestDatagram);

  while (!stopping_) {
    int wait = LongestWaitMilliseconds;
    if (!held.empty()) {
      // Rounded up, so that poll() does not wake just before the datagram is due and spin. Due in
      // 3.2 ms waits 4, due in 50 waits 20, overdue waits 0.
      const auto until = std::chrono::ceil<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
      wait = static_cast<int>(std::max<long long>(0, std::min<long long>(wait, until)));
    }
    pollfd sides[2] = {{joinerSide_, POLLIN, 0}, {hostSide_, POLLIN, 0}};
    ::poll(sides, 2, wait);
    for (int side = 0; side < 2; ++side) {
      if (!(sides[side].revents & POLLIN)) continue;
      // Empties the socket: it is non-blocking, so recvfrom() fails once nothing is left. A result
      // of 0 is an empty datagram and is relayed too.
      for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(sides[side].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) break;
        const bool toHost = side == 0;
        if (toHost) {
          // Answers already held also go to this newest address, as it is read when they are sent.
          joiner = from;
          joinerKnown = true;
        }
        // The draw lies in [0, 100), so 0 drops nothing and 100 everything. It comes before the
        // test of cut_, so each datagram uses one draw even when cut.
        if (percent(random) < conditions_.dropPercent || cut_) {
          ++dropped_;
          continue;
        }
        const auto due = Clock::now() + std::chrono::milliseconds(conditions_.delayMilliseconds + jitter(random));
        held.push(Held{due, order++, toHost, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got)});
      }
    }
    while (!held.empty() && held.top().due <= Clock::now()) {
      // A reference into the queue, valid only until the pop() below.
      const Held& next = held.top();
      if (next.toHost) {
        ::sendto(hostSide_, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
      } else if (joinerKnown) {
        ::sendto(joinerSide_, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
      }
      ++passed_;
      held.pop();
    }
  }
}

}  // namespace relay
