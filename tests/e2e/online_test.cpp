// Online games end to end, over real sockets: two nadir-replay games, a host
// and a joiner on 127.0.0.1, through the test relay (udp_relay.h), each
// playing one player's keys from an input script. Under every row of the
// table (delays, jitter, losses) their traces are byte for byte the same,
// and the same as the replay of the host's recording (both players' keys as
// each tick ran with them) and, where the input delay stays at its first 2
// ticks, as a local two-player replay of both scripts' keys 2 ticks later. A joiner killed mid-game is gone on
// the host's side ten seconds later; random datagrams and a partner that
// sends nonsense are turned away, and the host waits on for a game to join.
//
// The keys are those of the title's demo (the bot's game that clears the
// first stage): the host plays them, the joiner the same five ticks later,
// so that the two ships fly apart and both clear the stage today.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/netplay/messages.h"
#include "platform/native/net_wire.h"
#include "tests/e2e/replay_harness.h"
#include "tests/support/udp_relay.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The demo's seed: its keys clear the first stage with it.
constexpr int DemoSeed = 11;
// The whole first stage and the start of the second.
constexpr int WholeStageTicks = 8700;
// The first stage's lead-in and its first 20 seconds.
constexpr int ShortTicks = 1100;

// --- the players' keys ------------------------------------------------------

struct KeyLine {
  int tick;
  std::vector<std::string> keys;  // empty: none held
};

// The demo's key lines, moved so that its first stage frame is tick 0 (an
// online game's, and a "players 2" recording's, first tick), and later by
// lateBy.
std::vector<KeyLine> DemoKeys(int lateBy) {
  std::istringstream text(ReadTextFile(std::string(NADIR_DATA_DIR) + "/DEMO1.REC"));
  std::vector<KeyLine> lines;
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first.find_first_not_of("0123456789") != std::string::npos) continue;
    KeyLine key{std::max(0, std::stoi(first) - 1) + lateBy, {}};
    for (std::string word; words >> word;) {
      if (word != "-") key.keys.push_back(word);
    }
    if (!lines.empty() && lines.back().tick == key.tick) lines.pop_back();
    lines.push_back(key);
  }
  return lines;
}

std::string Script(const std::vector<KeyLine>& lines, const std::string& header = "") {
  std::string text = header;
  for (const KeyLine& line : lines) {
    text += std::to_string(line.tick);
    if (line.keys.empty()) text += " -";
    for (const std::string& key : line.keys) text += " " + key;
    text += "\n";
  }
  return text;
}

// Both players' keys as one local two-player game plays them: the joiner's
// player-one keys become player two's (the default bindings), and both come
// the input delay later, as a key pressed online takes effect then.
std::string LocalGame(const std::vector<KeyLine>& one, const std::vector<KeyLine>& two, int delay) {
  const std::map<std::string, std::string> second = {
      {"UP", "W"},          {"DOWN", "X"},       {"LEFT", "A"},    {"RIGHT", "D"},
      {"RETURN", "LCONTROL"}, {"RSHIFT", "LSHIFT"}, {"RCONTROL", "S"}, {"SPACE", "TAB"}};
  std::map<int, int> ticks;  // tick: which of the two changes there (bits)
  for (const KeyLine& line : one) ticks[line.tick] |= 1;
  for (const KeyLine& line : two) ticks[line.tick] |= 2;
  std::vector<KeyLine> both;
  std::vector<std::string> heldOne, heldTwo;
  std::size_t a = 0, b = 0;
  for (const auto& [tick, which] : ticks) {
    if (which & 1) heldOne = one[a++].keys;
    if (which & 2) {
      heldTwo.clear();
      for (const std::string& key : two[b++].keys) heldTwo.push_back(second.at(key));
    }
    KeyLine line{tick + delay, heldOne};
    line.keys.insert(line.keys.end(), heldTwo.begin(), heldTwo.end());
    both.push_back(line);
  }
  return Script(both, "seed " + std::to_string(DemoSeed) + "\nplayers 2\n0 -\n");
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A trace a game wrote (or is writing), read back.
ReplayRun ReadTrace(const std::string& path) {
  ReplayRun run;
  run.traceText = ReadTextFile(path);
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) {
    run.ticks.emplace_back();
    if (!ParseJson(line, &run.ticks.back())) run.traceValid = false;
  }
  return run;
}

// --- the games as processes -------------------------------------------------

class Process {
 public:
  Process(const std::vector<std::string>& words, const std::string& errorFile) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      Wait(5000);
    }
  }
  // The exit code, or -1 when it was killed or did not end in time (it is
  // killed then).
  int Wait(int milliseconds) {
    if (pid_ <= 0) return -1;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (Clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void Kill() {
    if (pid_ > 0 && !ended_) ::kill(pid_, SIGKILL);
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// A port nobody uses on 127.0.0.1 just now.
std::uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::vector<std::string> Game(const std::string& role, const std::string& where, const std::string& name, int ticks,
                              const ReplayFolder& folder) {
  return {ReplayProgram(), role,      where,   "--seed",  std::to_string(DemoSeed), "--input", name + ".in",
          "--trace",       name + ".trace", "--ticks", std::to_string(ticks), folder.Path()};
}

// A host on a free port of 127.0.0.1 (another, should the port have been
// taken meanwhile).
struct Hosting {
  std::unique_ptr<Process> process;
  std::uint16_t port = 0;
};
Hosting StartHost(const std::string& name, int ticks, const ReplayFolder& folder, std::vector<std::string> more = {}) {
  Hosting host;
  for (int attempt = 0; attempt < 5; ++attempt) {
    host.port = FreePort();
    std::vector<std::string> words = Game("--host", "127.0.0.1:" + std::to_string(host.port), name, ticks, folder);
    words.insert(words.end() - 1, more.begin(), more.end());
    host.process = std::make_unique<Process>(words, name + ".errors");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (ReadTextFile(name + ".errors").find("is taken") == std::string::npos) break;
    host.process->Wait(5000);
  }
  return host;
}

// --- the table --------------------------------------------------------------

struct Row {
  const char* name;
  relay::Conditions line;  // each way
  int ticks;
  int delay;  // the input delay all through, or 0 where it may change
};

struct Outcome {
  int hostExit = -2, joinerExit = -2;
  std::string hostErrors, joinerErrors;
  ReplayRun host, joiner, local, recorded;
};

void PlayRow(const Row& row, Outcome* out) {
  const std::string name = std::string("row-") + std::to_string(row.line.seed);
  const std::vector<KeyLine> one = DemoKeys(0), two = DemoKeys(5);
  WriteFile(name + "-host.in", Script(one));
  WriteFile(name + "-joiner.in", Script(two));
  WriteFile(name + "-local.in", LocalGame(one, two, row.delay));
  ReplayFolder hostFolder, joinerFolder;  // the same data, each game its own
  relay::UdpRelay line;
  std::string reason;
  Hosting host = StartHost(name + "-host", row.ticks, hostFolder, {"--record", name + "-host.rec"});
  if (!line.Start(0, host.port, row.line, &reason)) {
    out->hostErrors = reason;
    return;
  }
  Process joiner(Game("--join", "127.0.0.1:" + std::to_string(line.Port()), name + "-joiner", row.ticks, joinerFolder),
                 name + "-joiner.errors");
  out->joinerExit = joiner.Wait(600000);
  out->hostExit = host.process->Wait(20000);
  out->hostErrors = ReadTextFile(name + "-host.errors");
  out->joinerErrors = ReadTextFile(name + "-joiner.errors");
  out->host = ReadTrace(name + "-host.trace");
  out->joiner = ReadTrace(name + "-joiner.trace");
  if (row.delay) out->local = hostFolder.Run(ReadTextFile(name + "-local.in"), {"--ticks", std::to_string(row.ticks)});
  out->recorded = hostFolder.Run(ReadTextFile(name + "-host.rec"), {"--ticks", std::to_string(row.ticks)});
}

TEST(OnlineGame, TwoGamesOverTheRelayPlayTickForTickTheLocalTwoPlayerGame) {
  // The whole first stage under every line. A game runs no faster than the
  // inputs cross, so the slow lines take a few minutes; the rows play at once.
  std::vector<Row> rows = {
      {"0 ms, none lost", {0, 0, 0, 1}, WholeStageTicks, MinInputDelay},
      {"25 ms with up to 10 more, 2 % lost", {25, 10, 2, 2}, WholeStageTicks, 0},
      {"100 ms with up to 50 more, 10 % lost", {100, 50, 10, 3}, WholeStageTicks, 0},
  };
  std::vector<Outcome> outcomes(rows.size());
  std::vector<std::thread> plays;
  for (std::size_t i = 0; i < rows.size(); ++i) plays.emplace_back(PlayRow, rows[i], &outcomes[i]);
  for (std::thread& play : plays) play.join();

  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const Outcome& o = outcomes[i];
    EXPECT_EQ(o.hostExit, 0) << o.hostErrors;
    EXPECT_EQ(o.joinerExit, 0) << o.joinerErrors;
    ASSERT_EQ(static_cast<int>(o.host.ticks.size()), rows[i].ticks) << o.hostErrors;
    EXPECT_TRUE(o.host.traceValid);
    EXPECT_TRUE(o.host.traceText == o.joiner.traceText) << "the host's and the joiner's traces differ";
    // The recording holds the keys each tick ran with, whatever the delay
    // was; where it stayed the same, the local game of both scripts' keys
    // that much later is the same game too.
    EXPECT_TRUE(o.host.traceText == o.recorded.traceText) << "the host's recording plays another game";
    if (rows[i].delay) {
      EXPECT_TRUE(o.host.traceText == o.local.traceText) << "the online game differs from the local one";
    }
    // Both ships flew: the keys of each reached its own ship.
    const Json& last = o.host.ticks.back();
    EXPECT_GT(last["players"][0]["score"].Int(), 0);
    EXPECT_GT(last["players"][1]["score"].Int(), 0);
    if (rows[i].ticks == WholeStageTicks) {
      EXPECT_EQ(last["stage"].Int(), 2) << "the first stage was not cleared";
    }
  }
}

TEST(OnlineGame, AJoinerKilledMidGameIsGoneOnTheHostsSideTenSecondsLater) {
  const std::vector<KeyLine> one = DemoKeys(0), two = DemoKeys(5);
  WriteFile("killed-host.in", Script(one));
  WriteFile("killed-joiner.in", Script(two));
  ReplayFolder hostFolder, joinerFolder;
  relay::UdpRelay line;  // a slow line, so that the game is still on when the joiner dies
  std::string reason;
  Hosting host = StartHost("killed-host", WholeStageTicks, hostFolder);
  ASSERT_TRUE(line.Start(0, host.port, {25, 0, 0, 5}, &reason)) << reason;
  Process joiner(Game("--join", "127.0.0.1:" + std::to_string(line.Port()), "killed-joiner", WholeStageTicks, joinerFolder),
                 "killed-joiner.errors");
  // Until the game has run a while (a second of it).
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (ReadTrace("killed-joiner.trace").ticks.size() < 40 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  joiner.Kill();
  const auto killed = Clock::now();
  while (ReadTextFile("killed-host.errors").find("The partner has gone") == std::string::npos &&
         Clock::now() - killed < std::chrono::seconds(15))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
  EXPECT_NE(ReadTextFile("killed-host.errors").find("The partner has gone"), std::string::npos);
  EXPECT_GE(after, 9000);  // the last inputs came just before the kill
  EXPECT_LE(after, 11000);
  // The host plays on, to the title menu and the end of its input.
  EXPECT_EQ(host.process->Wait(30000), 0) << ReadTextFile("killed-host.errors");
  const ReplayRun trace = ReadTrace("killed-host.trace");
  EXPECT_EQ(static_cast<int>(trace.ticks.size()), WholeStageTicks);
}

// A caller that speaks the link's protocol, then sends what no game sends.
struct Stranger {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  explicit Stranger(std::uint16_t port) {
    enet_initialize();
    host = enet_host_create(nullptr, 1, platform::native::NetChannelCount, 0, 0);
    host->checksum = enet_crc32;
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    peer = enet_host_connect(host, &to, platform::native::NetChannelCount, platform::native::NetConnectNumber);
  }
  ~Stranger() { enet_host_destroy(host); }
  void Service(int milliseconds) {
    ENetEvent event;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) {
      if (enet_host_service(host, &event, 5) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
};

TEST(OnlineGame, AHostRefusesRandomDatagramsAndAPartnerSendingNonsenseAndPlaysOn) {
  WriteFile("hostile-host.in", Script(DemoKeys(0)));
  WriteFile("hostile-joiner.in", Script(DemoKeys(5)));
  ReplayFolder folder;
  std::mt19937 random(32);
  struct Case {
    const char* what;
    bool reliable;
  };
  for (const Case& c : {Case{"unreliable nonsense", false}, Case{"reliable nonsense", true}}) {
    SCOPED_TRACE(c.what);
    Hosting host = StartHost("hostile-host", 400, folder);
    // A shower of random datagrams at the waiting host.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(host.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 500; ++i) {
      std::vector<std::uint8_t> junk(1 + random() % 1400);
      for (std::uint8_t& byte : junk) byte = static_cast<std::uint8_t>(random());
      ::sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    ::close(fd);
    // Then a caller that connects as a game would and sends random messages.
    Stranger stranger(host.port);
    stranger.Service(1000);
    ASSERT_TRUE(stranger.connected);
    for (int i = 0; i < 50; ++i) {
      std::vector<std::uint8_t> junk(1 + random() % 64);
      for (std::uint8_t& byte : junk) byte = static_cast<std::uint8_t>(random());
      enet_peer_send(stranger.peer, c.reliable ? platform::native::NetChannelReliable : platform::native::NetChannelUnreliable,
                     enet_packet_create(junk.data(), junk.size(), c.reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
    }
    stranger.Service(500);
    // The host turned it away and waits on: a game joins and the two play.
    Process joiner(Game("--join", "127.0.0.1:" + std::to_string(host.port), "hostile-joiner", 400, folder),
                   "hostile-joiner.errors");
    EXPECT_EQ(joiner.Wait(20000), 0);
    EXPECT_EQ(host.process->Wait(20000), 0);
    const std::string errors = ReadTextFile("hostile-host.errors");
    EXPECT_NE(errors.find("turned away a caller: The partner sent"), std::string::npos) << errors;
    EXPECT_EQ(ReadTrace("hostile-host.trace").ticks.size(), 400u);
    EXPECT_EQ(ReadTextFile("hostile-host.trace"), ReadTextFile("hostile-joiner.trace"));
  }
}

}  // namespace
