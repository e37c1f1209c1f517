// The music player: three command strings to start a piece, one each to
// close, stop, resume and restart it.
#include "engine/audio/music_player.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/audio_activity.h"
#include "engine/files/packed_file.h"
#include "platform/music.h"

namespace {

constexpr int CommandSize = 260;

int Send(const char* command, platform::WindowHandle notify) {
  NoteMusicCommand(command);
  return platform::SendMusicCommand(command, notify) == platform::ResultOk ? 1 : 0;
}

}  // namespace

MusicPlayer::MusicPlayer(platform::WindowHandle notifyWindow) : window(notifyWindow) {}

int MusicPlayer::Play(const char* fileName, int packed) {
  if (fileName == nullptr) return 0;
  const char* opened = fileName;
  if (packed == 1) {
    // The sequencer finds the bare name in the scratch folder: the command
    // names no folder, so it reads the same in every run.
    ExpandPackedFile(fileName, TempFilePath());
    opened = TempFileName;
  }
  // A longer name would not fit the open command.
  if (std::strlen(opened) > static_cast<std::size_t>(MusicFileNameLimit)) return 0;
  char open[CommandSize];
  std::snprintf(open, sizeof open, "open %s type sequencer alias MUSIC", opened);
  if (!Send("close all", nullptr)) return 0;
  if (!Send(open, nullptr)) return 0;
  if (!Send("play MUSIC from 0 notify", window)) return 0;
  return 1;
}

int MusicPlayer::CloseAll() { return Send("close all", nullptr); }

int MusicPlayer::Stop() { return Send("stop MUSIC", nullptr); }

int MusicPlayer::Resume() { return Send("play MUSIC notify", window); }

int MusicPlayer::Restart() { return Send("play MUSIC from 0 notify", window); }
