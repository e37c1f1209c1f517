// The music player: three command strings to start a piece, one each to
// close, stop, resume and restart it.
#include "engine/audio/music_player.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/graphics/activity_log.h"
#include "engine/files/asset_problems.h"
#include "engine/files/packed_file.h"
#include "platform/music.h"
#include "platform/music_command.h"

namespace {

constexpr int CommandSize = 260;

// A piece that is no MIDI file is named, as a picture or sound would be.
void NoteIfNotMusic(const char* fileName, const char* path) {
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path, bytes, platform::MaxMidiBytes) == FileReadTooLarge) {
    ReportAssetProblem(fileName, "too large");
  } else if (!platform::LooksLikeMidi(bytes.data(), bytes.size())) {
    ReportAssetProblem(fileName, "not music");
  }
}

int Send(const char* command, platform::WindowHandle notify) {
  NoteMusicCommand(command);
  return platform::SendMusicCommand(command, notify) == platform::ResultOk ? 1 : 0;
}

}  // namespace

MusicPlayer::MusicPlayer(platform::WindowHandle notifyWindow) : window(notifyWindow) {}

void MusicPlayer::ReadAhead(const char* fileName, int packed) {
  if (fileName == nullptr) return;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(fileName, bytes, packed == 1 ? MaxPackedSize : platform::MaxMidiBytes) != FileReadOk) return;
  if (packed == 1) {
    std::vector<std::uint8_t> expanded;
    if (!ExpandPackedBytes(bytes.data(), bytes.size(), expanded)) return;
    bytes.swap(expanded);
  }
  platform::ReadMusicAhead(std::move(bytes));
}

int MusicPlayer::Play(const char* fileName, int packed) {
  if (fileName == nullptr) return 0;
  const char* opened = fileName;
  if (packed == 1) {
    // The sequencer finds the bare name in the scratch folder: the command
    // names no folder, so it reads the same in every run.
    if (ExpandAsset(fileName)) NoteIfNotMusic(fileName, TempFilePath());
    opened = TempFileName;
  } else if (CheckAssetReadable(fileName)) {
    NoteIfNotMusic(fileName, fileName);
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

void MusicPlayer::SetLevel(int percent) { platform::SetMusicLevel(percent); }
