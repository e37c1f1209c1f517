// nadir-relay: the test relay (udp_relay.h) as a program, for the online
// benchmark and for playing two games on one machine by hand over a slow,
// lossy network:
//   nadir-blaze --host 7475 &
//   nadir-relay --listen 7476 --to 7475 --delay 50 --jitter 20 --drop 2 &
//   nadir-blaze --join 127.0.0.1:7476
// It listens on 127.0.0.1 only, prints the port it listens on, and relays
// until it is interrupted (or for --seconds), then prints what it passed
// and dropped.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/udp_relay.h"

namespace {

volatile std::sig_atomic_t stop = 0;
void OnSignal(int) { stop = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: nadir-relay --to HOST_PORT [--listen PORT] [--delay MS] [--jitter MS] [--drop PERCENT]\n"
               "                   [--seed N] [--seconds N]\n"
               "Relays UDP between a joiner and a host on 127.0.0.1, each datagram delayed by MS and\n"
               "up to the jitter more, and dropped at the rate given, each way.\n");
  return 2;
}

bool Number(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  relay::Conditions conditions;
  long listen = 0, to = -1, seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    long number = 0;
    bool ok = true;
    if (option == "--listen") ok = Number(value, 0, 65535, &listen);
    else if (option == "--to") ok = Number(value, 1, 65535, &to);
    else if (option == "--delay" && (ok = Number(value, 0, 10000, &number))) conditions.delayMilliseconds = static_cast<int>(number);
    else if (option == "--jitter" && (ok = Number(value, 0, 10000, &number))) conditions.jitterMilliseconds = static_cast<int>(number);
    else if (option == "--drop" && (ok = Number(value, 0, 100, &number))) conditions.dropPercent = static_cast<double>(number);
    else if (option == "--seed" && (ok = Number(value, 0, 0x7fffffff, &number))) conditions.seed = static_cast<std::uint32_t>(number);
    else if (option == "--seconds") ok = Number(value, 1, 86400, &seconds);
    else if (option != "--delay" && option != "--jitter" && option != "--drop" && option != "--seed") return Usage();
    if (!ok) {
      std::fprintf(stderr, "nadir-relay: %s wants a number in its range\n", option.c_str());
      return 2;
    }
  }
  if (to < 0) return Usage();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  relay::UdpRelay relay;
  std::string reason;
  if (!relay.Start(static_cast<std::uint16_t>(listen), static_cast<std::uint16_t>(to), conditions, &reason)) {
    std::fprintf(stderr, "nadir-relay: %s\n", reason.c_str());
    return 1;
  }
  std::printf("nadir-relay: listening on 127.0.0.1:%u, relaying to 127.0.0.1:%ld\n", relay.Port(), to);
  std::fflush(stdout);
  for (long tenths = 0; !stop && (seconds == 0 || tenths < seconds * 10); ++tenths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  relay.Stop();
  const relay::Counts counts = relay.Passed();
  std::printf("nadir-relay: passed %llu datagrams, dropped %llu\n", static_cast<unsigned long long>(counts.passed),
              static_cast<unsigned long long>(counts.dropped));
  return 0;
}
