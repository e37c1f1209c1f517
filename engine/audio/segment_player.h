// A second music player that plays a piece as a segment repeated 64 times,
// on the same sequencer as MusicPlayer (the game does not use it). Its
// pieces are found in the current directory. Results are the platform's:
// 0 success, negative failure.
#pragma once
#include <memory>
#include <string>

#include "platform/results.h"

class SegmentPlayer {
 public:
  SegmentPlayer() = default;
  ~SegmentPlayer();
  SegmentPlayer(const SegmentPlayer&) = delete;
  SegmentPlayer& operator=(const SegmentPlayer&) = delete;

  platform::Result Create();
  platform::Result LoadSegment(const char* fileName);
  platform::Result PlaySegment();
  platform::Result LoadAndPlay(const char* fileName);
  platform::Result StopSegment();
  // Releases what Create and LoadSegment made; nothing on an empty player.
  void Close();

  struct Performance;  // the sequencer, as this player drives it
  struct Loader;       // where pieces are looked for
  struct Segment;      // the piece opened on the sequencer
  struct PerformanceRelease { void operator()(Performance* p) const; };
  struct LoaderRelease { void operator()(Loader* p) const; };
  struct SegmentRelease { void operator()(Segment* p) const; };

  std::unique_ptr<Performance, PerformanceRelease> performance;
  std::unique_ptr<Loader, LoaderRelease> loader;
  std::unique_ptr<Segment, SegmentRelease> segment;
};

// How often PlaySegment repeats the piece after its first time.
constexpr int SegmentRepeats = 64;
