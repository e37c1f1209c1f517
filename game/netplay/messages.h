// What two online games say to each other, and the one strict reader of it.
// A message is a byte string: its kind in the first byte, then its fields,
// numbers little-endian, texts as a length byte and that many printable
// characters. The partner is a stranger: ReadMessage checks every field
// (the size, counts, tick ranges, input bits, text lengths and characters,
// the names of the settings) and refuses anything else with the reason,
// without touching anything but *out. Only inputs, checksums and the few
// words of the handshake ever cross: never a file, a path or a command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The kinds, as the first byte says them. Their numbers never change.
// Pauses are in step through the inputs themselves (a pause is a key of the
// input): their kinds are read and checked like the others, and need no
// answer. A stage's start and end are barriers: each side says so at its
// tick, and waits for the partner to say the same.
enum PacketKind : std::uint8_t {
  PacketHello = 1,       // version, data hash, (from the host) seed and play settings
  PacketRefusal = 2,     // the handshake failed: why
  PacketReady = 3,       // the joiner took the host's hello: the game starts
  PacketInputs = 4,      // a player's inputs of consecutive ticks
  PacketChecksum = 5,    // the game's state after a tick
  PacketPause = 6,       // a player paused at a tick
  PacketResume = 7,      // and played on
  PacketStageStart = 8,  // a stage begins (the barrier at its start)
  PacketStageEnd = 9,    // a stage ended (the barrier after its end)
  PacketDelay = 10,      // the input delay both sides use from a tick on
  PacketLeaving = 11,    // the partner goes, and why
  PacketKindLast = PacketLeaving,
};

// Why a player leaves.
enum LeavingReason : std::uint8_t {
  LeavingQuit = 0,      // the player left the game (Escape, the window closed)
  LeavingGameOver = 1,  // the game ended on this side as it did on the other
  LeavingOutOfStep = 2, // this side found the checksums differ
  LeavingReasonLast = LeavingOutOfStep,
};

// One tick of a player's input: a bit per control (engine/settings'
// Control order), and the pause key.
using TickInput = std::uint16_t;
constexpr int InputPauseBit = 8;  // after ControlCount (8) control bits
constexpr TickInput InputAllBits = (1u << (InputPauseBit + 1)) - 1;

// The protocol's own number: two games that speak differently never start.
constexpr std::uint8_t ProtocolVersion = 1;
// An input message carries at most this many ticks (the last several, so
// that one lost packet costs nothing).
constexpr std::size_t MaxInputTicks = 16;
// Ticks count from the online game's first; a day of play is far more than
// any game lasts.
constexpr std::uint32_t MaxTick = 40u * 60 * 60 * 24;
// Checksums are taken after every this many ticks.
constexpr std::uint32_t ChecksumTicks = 40;
// The input delay in ticks: at least, by default, and at most.
constexpr int MinInputDelay = 2;
constexpr int MaxInputDelay = 6;
// A campaign has at most this many stages.
constexpr int MaxStageNumber = 99;
// Texts: the version, a setting's name and value, a refusal's reason.
constexpr std::size_t MaxVersionText = 32;
constexpr std::size_t MaxSettingText = 32;
constexpr std::size_t MaxReasonText = 200;
constexpr std::size_t MaxHelloSettings = 8;

struct Message {
  PacketKind kind = PacketLeaving;
  // Hello.
  std::uint8_t protocol = ProtocolVersion;
  std::string version;
  std::uint64_t dataHash = 0;
  bool fromHost = false;
  std::int64_t seed = 0;  // the host's; 0 from the joiner
  std::vector<std::pair<std::string, std::string>> settings;  // the host's play settings
  // Refusal.
  std::string reason;
  // Inputs: the first tick; checksum, pause, resume, stage, delay: the tick.
  std::uint32_t tick = 0;
  std::vector<TickInput> inputs;
  // Inputs: the first tick of the receiver's inputs the sender still lacks
  // (it has all before), so that what a run of lost packets took is sent again.
  std::uint32_t needed = 0;
  std::uint32_t checksum = 0;
  int stage = 0;   // stage start and end: the stage's number
  int delay = 0;   // delay: the ticks
  LeavingReason leaving = LeavingQuit;  // leaving: why (its tick: where, out of step)
};

// The names of the settings a hello may carry: those that change play and
// are the same for both players (auto-fire, its cadence, the difficulty).
// The bindings and the pads are each player's own and never cross.
const std::vector<std::string>& OnlineSettingNames();

// Reads one message. False with the reason (said to the player, so plain
// words) when anything in it is out of place; *out is then unspecified.
bool ReadMessage(const std::uint8_t* bytes, std::size_t size, Message* out, std::string* reason);
// The bytes of a message ReadMessage takes back as it is (a message that
// breaks a limit above is written as it stands, and refused when read).
std::vector<std::uint8_t> WriteMessage(const Message& message);
