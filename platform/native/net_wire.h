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

// A partner not heard from for this long is gone: the link ends itself then,
// as the game's own rule of 10 seconds of silence says, and a joiner the
// host has not answered gives up as soon. ENet's own timeout comes later
// (it is checked only when a packet is due to be sent again, so it would
// end a link at some moment between its two limits): it never ends a link
// first.
constexpr int NetSilenceMilliseconds = 10000;
constexpr std::uint32_t NetEnetTimeoutMinimum = 15000;
constexpr std::uint32_t NetEnetTimeoutMaximum = 20000;

}  // namespace platform::native
