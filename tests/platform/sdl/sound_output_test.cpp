// The look for something to play sound on, in a folder made to stand for
// the machine: only a machine with nothing at all is taken for silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/sound_output.h"

namespace fs = std::filesystem;

namespace {

// Checks platform::sdl::NothingToPlaySoundOn against a table of imaginary machines. Each case
// describes a machine by its files, folders and environment; Silent builds that as a directory
// tree under a temporary root and asks the function about it, with a lookup into the case's own
// variables in place of getenv. The tree is rebuilt for each case, so the order of the cases does
// not matter.
struct Machine {
  std::vector<std::string> files;                 // made empty, with their folders
  std::vector<std::string> folders;
  std::map<std::string, std::string> variables;   // the environment
  std::map<std::string, std::string> written;     // files made with these texts
};

bool Silent(const Machine& machine, const fs::path& root) {
  // Clears what the case before left behind; a leftover sound device would make a silent machine
  // look able to play.
  fs::remove_all(root);
  fs::create_directories(root / "dev");
  fs::create_directories(root / "tmp");
  // The leading slash is cut off because joining a path with an absolute one drops the left side:
  // root / "/dev/dsp" would be the real /dev/dsp.
  for (const std::string& folder : machine.folders) fs::create_directories(root / folder.substr(1));
  for (const std::string& file : machine.files) {
    fs::create_directories((root / file.substr(1)).parent_path());
    std::ofstream(root / file.substr(1)).put('\n');
  }
  for (const auto& [file, text] : machine.written) {
    fs::create_directories((root / file.substr(1)).parent_path());
    std::ofstream(root / file.substr(1)) << text;
  }
  // The lookup answers null for a variable that is not set, which keeps it distinct from one set
  // to an empty text. The pointers it gives belong to machine, which outlives the call.
  return platform::sdl::NothingToPlaySoundOn(root.string(), [&machine](const char* name) -> const char* {
    auto it = machine.variables.find(name);
    return it == machine.variables.end() ? nullptr : it->second.c_str();
  });
}

TEST(SoundOutput, OnlyAMachineWithNothingToPlayOnIsTakenForSilent) {
  // The process id keeps test runs going on at the same time out of each other's trees.
  const fs::path root = fs::temp_directory_path() / ("nadir-sound-output-" + std::to_string(getpid()));
  const std::string home = "/home/p", runtime = "/run/user/1000";
  const std::map<std::string, std::string> user = {{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}};
  auto with = [&user](std::map<std::string, std::string> more) {
    // insert leaves keys that are already there alone, so a case's own value would win over the
    // usual one.
    more.insert(user.begin(), user.end());
    return more;
  };
  // Several cases come in pairs that differ in one detail. A pcmC0D0c node is for capture and
  // leaves the machine silent, while pcmC0D0p is for playback and does not. A pulse folder alone
  // is silent, but with native inside it is not. An empty PULSE_SERVER counts as unset, while
  // tcp:host names a server. In client.conf a default-server line behind a semicolon is ignored,
  // and an indented one without it counts.
  struct Case {
    const char* what;
    Machine machine;
    bool silent;
  } cases[] = {
      {"nothing at all", {{}, {home, runtime}, user, {}}, true},
      {"only the folders PulseAudio's clients make", {{}, {runtime + "/pulse", "/tmp/pulse-abc"}, user, {}}, true},
      {"a card that only records", {{"/dev/snd/pcmC0D0c", "/dev/snd/controlC0"}, {}, user, {}}, true},
      {"an empty variable", {{}, {}, with({{"PULSE_SERVER", ""}}), {}}, true},
      {"a sound card", {{"/dev/snd/pcmC0D0p"}, {}, user, {}}, false},
      {"an OSS device", {{"/dev/dsp"}, {}, user, {}}, false},
      {"PulseAudio in the runtime folder", {{runtime + "/pulse/native"}, {}, user, {}}, false},
      {"PipeWire in the runtime folder", {{runtime + "/pipewire-0"}, {}, user, {}}, false},
      {"PipeWire where the system keeps the runtime folder",
       {{"/run/user/" + std::to_string(getuid()) + "/pipewire-0"}, {}, {{"HOME", home}}, {}},
       false},
      {"a system-wide PulseAudio", {{"/run/pulse/native"}, {}, user, {}}, false},
      {"PulseAudio's socket where its configuration folder links",
       {{home + "/.config/pulse/abc-runtime/native"}, {}, {{"HOME", home}}, {}},
       false},
      {"sndio", {{}, {"/tmp/sndio"}, user, {}}, false},
      {"JACK", {{"/dev/shm/jack_default_0_0"}, {}, user, {}}, false},
      {"the user's ALSA configuration", {{home + "/.asoundrc"}, {}, user, {}}, false},
      {"the user's ALSA configuration under .config", {{home + "/.config/alsa/asoundrc"}, {}, user, {}}, false},
      {"the system's ALSA configuration", {{"/etc/asound.conf"}, {}, user, {}}, false},
      {"an ALSA configuration piece", {{"/usr/share/alsa/alsa.conf.d/99-pulse.conf"}, {}, user, {}}, false},
      {"an audio driver asked for", {{}, {}, with({{"SDL_AUDIODRIVER", "alsa"}}), {}}, false},
      {"a PulseAudio server named", {{}, {}, with({{"PULSE_SERVER", "tcp:host"}}), {}}, false},
      {"an ALSA device named", {{}, {}, with({{"AUDIODEV", "hw:1"}}), {}}, false},
      {"PulseAudio's configuration as it comes",
       {{}, {"/etc/pulse/client.conf.d"}, user, {{"/etc/pulse/client.conf", "; default-server =\n"}}},
       true},
      {"a PulseAudio server in its configuration",
       {{}, {}, user, {{"/etc/pulse/client.conf", "; comment\n  default-server = tcp:host\n"}}},
       false},
      {"a PulseAudio server in the user's configuration",
       {{}, {}, user, {{home + "/.config/pulse/client.conf", "default-server = unix:/s\n"}}},
       false},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch, so the cleanup below is still
  // reached.
  for (const Case& c : cases) EXPECT_EQ(Silent(c.machine, root), c.silent) << c.what;
  fs::remove_all(root);
}

}  // namespace
