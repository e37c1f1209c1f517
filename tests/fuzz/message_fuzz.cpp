// The online game's message reader on any bytes a partner could send: a
// message it takes is written back byte for byte as it came (the reader
// takes one spelling of each message, so nothing it lets through can mean
// two things), never holds more than its limits allow, and a message it
// refuses has a short reason in plain words. Run with NADIR_FUZZ_SEEDS set
// to a folder, it writes its seeds there instead: one message of each kind,
// made by the game's own writer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/netplay/messages.h"

namespace {

// The longest reason: its fixed words and the texts a message may hold.
constexpr std::size_t LongestReason = 160 + MaxReasonText;

void WriteSeeds(const char* folder) {
  std::vector<Message> seeds;
  Message hello;
  hello.kind = PacketHello;
  hello.version = "1.2.0";
  hello.dataHash = 0x1234567890abcdefull;
  hello.fromHost = true;
  hello.seed = 20270103;
  hello.settings = {{"autofire", "on"}, {"autofire_frames", "4"}, {"difficulty", "normal"}};
  seeds.push_back(hello);
  Message joiner = hello;
  joiner.fromHost = false;
  joiner.seed = 0;
  joiner.settings.clear();
  seeds.push_back(joiner);
  Message inputs;
  inputs.kind = PacketInputs;
  inputs.tick = 400;
  inputs.inputs = {0, 1, 0x101, InputAllBits, 0x20, 0x20, 0x3};
  inputs.needed = 398;
  seeds.push_back(inputs);
  for (PacketKind kind : {PacketRefusal, PacketReady, PacketChecksum, PacketPause, PacketResume, PacketStageStart,
                          PacketStageEnd, PacketDelay, PacketLeaving}) {
    Message m;
    m.kind = kind;
    m.reason = "The games use different data";
    m.tick = 1200;
    m.checksum = 0xdeadbeef;
    m.stage = 2;
    m.delay = 3;
    m.leaving = LeavingOutOfStep;
    seeds.push_back(m);
  }
  int number = 0;
  for (const Message& m : seeds) {
    const std::vector<std::uint8_t> bytes = WriteMessage(m);
    const std::string path = std::string(folder) + "/message-" + std::to_string(++number);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("NADIR_FUZZ_SEEDS")) {
    WriteSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Message message;
  std::string reason;
  if (!ReadMessage(data, size, &message, &reason)) {
    if (reason.empty() || reason.size() > LongestReason) std::abort();
    return 0;
  }
  if (message.inputs.size() > MaxInputTicks || message.tick > MaxTick || message.settings.size() > MaxHelloSettings ||
      message.reason.size() > MaxReasonText || message.version.size() > MaxVersionText)
    std::abort();
  const std::vector<std::uint8_t> written = WriteMessage(message);
  if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
  return 0;
}
