// The messages' reader: every kind read back as written, and a table of
// malformed messages, each refused with its reason.
#include "game/netplay/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The host's hello carries a seed and settings; the joiner's leaves both at their defaults,
// because the reader refuses a joiner's hello that has either. The five characters of the version
// matter too: the role case below counts them to find the byte it changes.
Message Hello(bool host) {
  Message m;
  m.kind = PacketHello;
  m.version = "1.2.0";
  m.dataHash = 0x0123456789abcdefull;
  m.fromHost = host;
  if (host) {
    m.seed = 1767225600;
    m.settings = {{"autofire", "true"}, {"difficulty", "hard"}};
  }
  return m;
}

// The inputs belong to consecutive ticks starting at tick. The needed tick is a separate field
// with its own limit, so its default of 7 stays out of the way unless a case sets it.
Message Inputs(std::uint32_t tick, std::vector<TickInput> inputs, std::uint32_t needed = 7) {
  Message m;
  m.needed = needed;
  m.kind = PacketInputs;
  m.tick = tick;
  m.inputs = std::move(inputs);
  return m;
}

Bytes Written(const Message& m) { return WriteMessage(m); }

// The list is kept by hand, so a new kind has to be added here to be covered.
TEST(NetplayMessages, EveryKindReadsBackAsWritten) {
  // The last message sits right on the limits: 16 inputs starting at MaxTick - 15 end exactly at
  // MaxTick, and 16 is the largest number a message may hold.
  std::vector<Message> messages = {Hello(false), Hello(true), Inputs(0, {0x1ff}), Inputs(MaxTick - 15, std::vector<TickInput>(16, 5))};
  Message m;
  m.kind = PacketRefusal;
  m.reason = "the partner's data differ";
  messages.push_back(m);
  // Starting from a fresh message keeps the fields of the previous kind from leaking into the next
  // one.
  m = Message();
  m.kind = PacketChecksum;
  // Checksums are accepted only at multiples of 40, and 80 is one.
  m.tick = 80;
  m.checksum = 0xdeadbeef;
  messages.push_back(m);
  for (PacketKind kind : {PacketPause, PacketResume}) {
    m = Message();
    m.kind = kind;
    m.tick = 1234;
    messages.push_back(m);
  }
  for (PacketKind kind : {PacketStageStart, PacketStageEnd}) {
    m = Message();
    m.kind = kind;
    m.stage = 3;
    m.tick = 4000;
    messages.push_back(m);
  }
  m = Message();
  m.kind = PacketDelay;
  // The longest input delay the reader accepts; 7 is refused below.
  m.delay = 6;
  m.tick = 99;
  messages.push_back(m);
  m = Message();
  m.kind = PacketLeaving;
  m.leaving = LeavingOutOfStep;
  m.tick = 120;
  messages.push_back(m);
  m = Message();
  m.kind = PacketReady;
  messages.push_back(m);

  // Messages are compared by their bytes: what was read is written again, so a written field that
  // is lost or altered in reading makes the two differ.
  for (const Message& sent : messages) {
    const Bytes bytes = Written(sent);
    Message got;
    std::string why;
    ASSERT_TRUE(ReadMessage(bytes.data(), bytes.size(), &got, &why)) << int(sent.kind) << ": " << why;
    EXPECT_EQ(Written(got), bytes) << int(sent.kind);
  }
}

// A message changed after it was written.
Bytes Edited(const Message& m, void (*edit)(Bytes&)) {
  // For damage a Message cannot express, such as a missing last byte or a role that is neither
  // side. The edit is a plain function pointer, so the lambdas passed in cannot capture anything.
  Bytes bytes = Written(m);
  edit(bytes);
  return bytes;
}

TEST(NetplayMessages, MalformedMessagesAreRefusedWithTheirReason) {
  Message longText;
  longText.kind = PacketRefusal;
  // Used twice below: whole, and cut to 20 bytes. Both give the same reason, so the length is
  // checked against its limit before the text's bytes are looked for.
  longText.reason = std::string(MaxReasonText + 1, 'x');
  Message control;
  control.kind = PacketRefusal;
  control.reason = "line\nbreak";
  Message unknownSetting = Hello(true);
  unknownSetting.settings = {{"p1_fire", "Q"}};
  Message twice = Hello(true);
  twice.settings = {{"autofire", "true"}, {"autofire", "false"}};
  Message joinerSeed = Hello(false);
  joinerSeed.seed = 5;
  Message tooMany = Hello(true);
  // Nine copies of one setting are refused for their number, not as a repeat, so the count has to
  // be checked first.
  tooMany.settings.assign(MaxHelloSettings + 1, {"autofire", "true"});
  Message oldProtocol = Hello(false);
  oldProtocol.protocol = ProtocolVersion + 1;
  Message checksum;
  checksum.kind = PacketChecksum;
  checksum.tick = 41;
  Message stage;
  stage.kind = PacketStageStart;
  stage.stage = 0;
  Message delay;
  delay.kind = PacketDelay;
  delay.delay = MaxInputDelay + 1;
  Message leaving;
  leaving.kind = PacketLeaving;
  // No named reason lies past the last one, so the cast makes the value.
  leaving.leaving = static_cast<LeavingReason>(LeavingReasonLast + 1);

  // The reasons spell the limits out as numbers, so changing a limit such as MaxTick means
  // changing its texts here. In the role case, index 2 + 1 + 5 + 8 = 16 steps over the version's
  // five characters and the hash's eight bytes, among others.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "an empty message"},
      {"unknown kind", {0}, "a message of unknown kind 0"},
      {"kind past the last", {PacketKindLast + 1}, "a message of unknown kind 12"},
      {"cut short", Edited(Hello(true), [](Bytes& b) { b.pop_back(); }), "a hello message cut short"},
      {"bytes after the end", Edited(Inputs(3, {1}), [](Bytes& b) { b.push_back(0); }),
       "an inputs message with bytes after its end"},
      {"no inputs", Written(Inputs(3, {})),
       "an inputs message with 0 ticks of inputs (1 to 16)"},
      {"too many inputs", Written(Inputs(3, std::vector<TickInput>(MaxInputTicks + 1, 0))),
       "an inputs message with 17 ticks of inputs (1 to 16)"},
      {"tick out of range", Written(Inputs(MaxTick + 1, {0})), "an inputs message with tick 3456001 (at most 3456000)"},
      {"inputs running past the last tick", Written(Inputs(MaxTick, {0, 0})),
       "an inputs message with inputs past tick 3456000"},
      {"a needed tick past the last", Written(Inputs(0, {0}, MaxTick + 2)),
       "an inputs message with a needed tick 3456002 past the last"},
      {"a key no player has", Written(Inputs(0, {0x200})), "an inputs message with an input with keys no player has"},
      {"text too long", Written(longText), "a refusal message with a text of 201 characters (at most 200)"},
      {"unprintable text", Written(control), "a refusal message with a text with an unprintable character"},
      {"text longer than the message", Edited(longText, [](Bytes& b) { b.resize(20); }),
       "a refusal message with a text of 201 characters (at most 200)"},
      {"unknown setting", Written(unknownSetting), "a hello message with a setting \"p1_fire\" that does not cross the network"},
      {"setting twice", Written(twice), "a hello message with the setting \"autofire\" twice"},
      {"joiner with a seed", Written(joinerSeed), "a hello message with a joiner's hello with a seed or settings"},
      {"too many settings", Written(tooMany), "a hello message with 9 settings (at most 8)"},
      {"role", Edited(Hello(false), [](Bytes& b) { b[2 + 1 + 5 + 8] = 2; }),
       "a hello message with a role that is neither host nor joiner"},
      {"other protocol", Written(oldProtocol), "a hello of protocol 2 (this game speaks 1)"},
      {"checksum off its ticks", Written(checksum), "a checksum message with a checksum at tick 41, not a multiple of 40"},
      {"stage 0", Written(stage), "a stage start message with stage 0 (1 to 99)"},
      {"delay too long", Written(delay), "a delay message with an input delay of 7 ticks (2 to 6)"},
      {"unknown leaving", Written(leaving), "a leaving message with an unknown reason for leaving"},
  };
  for (const Case& c : cases) {
    Message got;
    std::string why;
    // The empty case may pass a null pointer with size 0, so the reader must check the size before
    // it reads a byte.
    EXPECT_FALSE(ReadMessage(c.bytes.data(), c.bytes.size(), &got, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
  }
}

}  // namespace
