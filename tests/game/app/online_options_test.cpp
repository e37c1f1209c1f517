// --host [PORT] and --join HOST[:PORT] as the command line reads them: the
// port may be left out, an IPv6 address comes in brackets, and a bad port
// or host is a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/command_line.h"

namespace {

// Feeds each row's words to ParseCommandLine as a whole argument list and compares the role, host
// and port it stores. Rows with read false expect a refusal, and their other columns are
// placeholders that are not compared.
TEST(OnlineOptions, HostAndJoinTakeTheirPortsOrTheDefault) {
  struct Case {
    std::vector<const char*> words;
    bool read;
    OnlineRole role;
    const char* host;
    // Without a port 7475 is expected. The bare ::1 is all host, while [::1]:7001 splits into ::1
    // and 7001. Port 0 is accepted for --host but refused for --join.
    int port;
  } cases[] = {
      {{"--host"}, true, OnlineHost, "", 7475},
      {{"--host", "8000"}, true, OnlineHost, "", 8000},
      {{"--host=0"}, true, OnlineHost, "", 0},
      {{"--host", "127.0.0.1:9000"}, true, OnlineHost, "127.0.0.1", 9000},
      {{"--host", "70000"}, false, OnlineNone, "", 0},
      {{"--join", "example.org"}, true, OnlineJoin, "example.org", 7475},
      {{"--join", "192.168.1.20:7000"}, true, OnlineJoin, "192.168.1.20", 7000},
      {{"--join", "[::1]:7001"}, true, OnlineJoin, "::1", 7001},
      {{"--join", "::1"}, true, OnlineJoin, "::1", 7475},
      {{"--join", "host:0"}, false, OnlineNone, "", 0},
      {{"--join", "host:port"}, false, OnlineNone, "", 0},
      {{"--join", ":7000"}, false, OnlineNone, "", 0},
      {{"--join", "[::1"}, false, OnlineNone, "", 0},
      {{"--join"}, false, OnlineNone, "", 0},
  };
  for (const Case& c : cases) {
    // The parser expects the program's name as the first argument, as main receives it.
    std::vector<const char*> argv = {"nadir-blaze"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    CommandLine line;
    std::string error;
    const std::string what = c.words.size() > 1 ? std::string(c.words[0]) + " " + c.words[1] : c.words[0];
    const bool read = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), ProgramGame, &line, &error);
    EXPECT_EQ(read, c.read) << what << ": " << error;
    // EXPECT_EQ does not end the test, so a row that was refused, or wrongly accepted, must skip
    // the field checks here.
    if (!read || !c.read) continue;
    EXPECT_EQ(line.online, c.role) << what;
    EXPECT_EQ(line.joinHost, c.host) << what;
    EXPECT_EQ(line.onlinePort, c.port) << what;
  }
}

}  // namespace
