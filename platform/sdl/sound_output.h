// Whether this machine plainly has nothing to play sound on. SDL, left to
// itself there, starts ALSA, fails to open its default device, and takes a
// tenth of a second to let ALSA go before its silent driver can start (and
// ALSA fills the terminal with its errors meanwhile). With nothing to play
// on, the silent driver is started straight away.
#pragma once
#include <functional>
#include <string>

namespace platform::sdl {

// A variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// True only when none of these is there: an audio driver or device asked
// for in the environment; a sound card's playback device (/dev/snd/pcmC*p)
// or an OSS one (/dev/dsp); a PulseAudio, PipeWire, JACK or sndio server's
// socket, or a variable that points at one; a PulseAudio configuration that
// names a server; an ALSA configuration of the user's or the system's, which
// may send ALSA's default device anywhere.
// root is put before every path (a test's folder; "" for the machine).
bool NothingToPlaySoundOn(const std::string& root, const EnvironmentLookup& environment);

}  // namespace platform::sdl
