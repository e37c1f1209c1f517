// The segment player: a piece from the current directory, opened on the
// sequencer under an alias of its own and played 1 + 64 times.
#include "engine/audio/segment_player.h"

#include <string>

#include "platform/files.h"
#include "platform/music.h"

// Holds no data: PlaySegment and StopSegment only test whether one exists, as the sign that Create
// has run.
struct SegmentPlayer::Performance {};

struct SegmentPlayer::Loader {
  std::string searchDirectory;
};

struct SegmentPlayer::Segment {
  std::string path;
};

namespace {

constexpr const char* SegmentAlias = "SEGMENT";

// Folds every refusal into ResultFail, and passes no window to be told when a piece ends.
platform::Result Send(const std::string& command) {
  return platform::SendMusicCommand(command.c_str(), nullptr) == platform::ResultOk
             ? platform::ResultOk
             : platform::ResultFail;
}

}  // namespace

// The deleters stand here because the header only declares the three structs, and delete needs
// them complete.
void SegmentPlayer::PerformanceRelease::operator()(Performance* p) const { delete p; }
void SegmentPlayer::LoaderRelease::operator()(Loader* p) const { delete p; }
// Owning a Segment means the alias is open, so reset, Close and the destructor all close it on the
// sequencer through here.
void SegmentPlayer::SegmentRelease::operator()(Segment* p) const {
  if (p == nullptr) return;
  Send(std::string("close ") + SegmentAlias);
  delete p;
}

SegmentPlayer::~SegmentPlayer() { Close(); }

// A second call renews these two but leaves an opened segment as it is.
platform::Result SegmentPlayer::Create() {
  performance.reset(new Performance);
  loader.reset(new Loader);
  return platform::ResultOk;
}

platform::Result SegmentPlayer::LoadSegment(const char* fileName) {
  // Refused here, the earlier piece stays open; once past the reset below, a failed open leaves
  // none.
  if (!loader || fileName == nullptr) return platform::ResultFail;
  const std::string directory = platform::CurrentFolder();
  loader->searchDirectory = directory;
  segment.reset();  // closes the piece opened before
  std::string path = directory + "/" + fileName;
  platform::Result result =
      Send("open " + path + " type sequencer alias " + SegmentAlias);
  if (result != platform::ResultOk) return result;
  // Made only after the open succeeded, so the deleter's close always has an open to match.
  segment.reset(new Segment{path});
  return platform::ResultOk;
}

platform::Result SegmentPlayer::PlaySegment() {
  if (!performance || !segment) return platform::ResultFail;
  return Send(std::string("play ") + SegmentAlias + " from 0 repeat " +
              std::to_string(SegmentRepeats));
}

platform::Result SegmentPlayer::LoadAndPlay(const char* fileName) {
  platform::Result result = LoadSegment(fileName);
  if (result < 0) return result;
  return PlaySegment();
}

platform::Result SegmentPlayer::StopSegment() {
  if (!performance) return platform::ResultFail;
  // The order matters: before Create this call fails, but after it a missing segment counts as
  // success.
  if (!segment) return platform::ResultOk;  // nothing is playing
  return Send(std::string("stop ") + SegmentAlias);
}

void SegmentPlayer::Close() {
  // Afterwards LoadSegment fails until Create is called again.
  segment.reset();
  performance.reset();
  loader.reset();
}
