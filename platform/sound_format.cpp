// The sound formats both backends accept.
#include "platform/sound.h"

namespace platform {

// Tests channels, sample width, block align and rate in turn, refusing at the first mismatch;
// 16-bit stereo, for one, needs a block align of 2 * 16 / 8 = 4.
Result CheckSoundFormat(const WaveFormat& format) {
  if (format.channels != 1 && format.channels != 2) return ResultSoundBadFormat;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return ResultSoundBadFormat;
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) return ResultSoundBadFormat;
  if (format.samplesPerSecond < 1000 || format.samplesPerSecond > 192000) return ResultSoundBadFormat;
  return ResultOk;
}

}  // namespace platform
