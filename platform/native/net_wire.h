// What the desktop's network link (net.cpp) puts on the wire besides the
// game's own messages: its channels, the number a joiner connects with, the
// host's welcome and the reasons a link is ended with. The transport's tests
// speak it too, to play a partner that breaks the rules.
#pragma once
#include <cstdint>

namespace platform::native {

// The game's unreliable messages (inputs, checksums), its reliable ones, and
// the link's own (the host's welcome).
constexpr std::uint8_t NetChannelUnreliable = 0;
constexpr std::uint8_t NetChannelReliable = 1;
constexpr std::uint8_t NetChannelLink = 2;
constexpr std::uint8_t NetChannelCount = 3;

// A joiner connects with this number ("NBL" and the link's version); the
// host turns away any other.
constexpr std::uint32_t NetConnectNumber = 0x4E424C01;
// The host's welcome, sent to the partner it takes: the joiner is connected
// when it arrives, so that a joiner turned away never seems connected.
constexpr std::uint8_t NetWelcome = 'W';

// Why a side ended the link, sent with the disconnection (0 is ENet's own:
// nothing was heard for too long).
enum NetEndReason : std::uint32_t {
  NetEndSilence = 0,
  NetEndLeft = 1,       // the partner closed the link
  NetEndBusy = 2,       // the host already has a partner
  NetEndStranger = 3,   // not this game's link, or another version of it
  NetEndUnreadable = 4, // the other side sent what this side could not read
};

// ENet's own timeout of a partner that has gone quiet: the game ends an online
// game after 10 seconds of silence, so ENet waits a keep-alive's interval
// longer and never ends the link first.
constexpr std::uint32_t NetSilenceLimitMilliseconds = 10500;

}  // namespace platform::native
