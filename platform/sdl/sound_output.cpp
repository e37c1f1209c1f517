// The look for something to play sound on: only names are looked at, no
// device or socket is opened.
#include "platform/sdl/sound_output.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace platform::sdl {

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Whether the folder holds an entry whose name starts with prefix and ends
// with suffix, and, if inside is given, that entry holds that. A folder that
// is there but cannot be read might hold one.
bool Holds(const std::string& folder, const std::string& prefix, const std::string& suffix = "",
           const std::string& inside = "") {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return Exists(folder);
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size() + suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        (inside.empty() || Exists(folder + "/" + name + "/" + inside))) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Whether a PulseAudio client configuration names a server of its own
// (a "default-server" line that is not a comment).
bool NamesAServer(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 14, "default-server") == 0) return true;
  }
  return false;
}

}  // namespace

bool NothingToPlaySoundOn(const std::string& root, const EnvironmentLookup& environment) {
  auto set = [&environment](const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
  };
  // Asked for by the player, or pointing at a server or a configuration.
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_AUDIO_DRIVER", "AUDIODEV", "PULSE_SERVER", "PULSE_RUNTIME_PATH",
                           "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "JACK_DEFAULT_SERVER", "AUDIODEVICE",
                           "ALSA_CONFIG_PATH"})
    if (set(name)) return false;

  // Sound cards, and OSS devices.
  if (Holds(root + "/dev/snd", "pcmC", "p") || Exists(root + "/dev/dsp")) return false;

  // Sound servers' sockets: the user's runtime folder (where the variable
  // says, else where the system keeps it), the system-wide servers', and
  // those in /tmp and /dev/shm. PulseAudio's clients make its folders
  // themselves, so only its socket counts; without a runtime folder its
  // socket is in /tmp, under a name its configuration folder links to.
  const std::string uid = std::to_string(::getuid());
  const std::string runtime =
      root + (set("XDG_RUNTIME_DIR") ? std::string(environment("XDG_RUNTIME_DIR")) : "/run/user/" + uid);
  const std::string home = set("HOME") ? root + environment("HOME") : std::string();
  const std::string config = set("XDG_CONFIG_HOME") ? root + environment("XDG_CONFIG_HOME")
                                                    : (home.empty() ? std::string() : home + "/.config");
  if (Exists(runtime + "/pulse/native") || Holds(runtime, "pipewire-")) return false;
  for (const char* socket : {"/run/pulse/native", "/var/run/pulse/native", "/run/pipewire/pipewire-0"})
    if (Exists(root + socket)) return false;
  if (!config.empty() && Holds(config + "/pulse", "", "-runtime", "native")) return false;
  if (!home.empty() && Holds(home + "/.pulse", "", "-runtime", "native")) return false;
  if (Exists(root + "/tmp/sndio") || Exists(root + "/tmp/sndio-" + uid) || Holds(root + "/dev/shm", "jack"))
    return false;

  // A PulseAudio server named in its clients' configuration, and ALSA's
  // own configuration beyond its defaults.
  if (NamesAServer(root + "/etc/pulse/client.conf") || Holds(root + "/etc/pulse/client.conf.d", "")) return false;
  if (!config.empty() && NamesAServer(config + "/pulse/client.conf")) return false;
  if (!home.empty() && NamesAServer(home + "/.pulse/client.conf")) return false;
  if (!home.empty() && Exists(home + "/.asoundrc")) return false;
  if (!config.empty() && Exists(config + "/alsa/asoundrc")) return false;
  if (Exists(root + "/etc/asound.conf")) return false;
  if (Holds(root + "/etc/alsa/conf.d", "") || Holds(root + "/usr/share/alsa/alsa.conf.d", "")) return false;
  return true;
}

}  // namespace platform::sdl
