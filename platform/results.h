// Result codes the engine tests, with the numbers it was written against.
// 0 is success everywhere; the failure codes keep their historic values so
// that the error reporter can name them.
#pragma once
#include <cstdint>

namespace platform {

using Result = std::int32_t;

constexpr Result ResultOk = 0;
constexpr Result ResultFail = static_cast<Result>(0x80004005);          // E_FAIL
constexpr Result ResultNotImplemented = static_cast<Result>(0x80004001);
constexpr Result ResultOutOfMemory = static_cast<Result>(0x8007000E);
constexpr Result ResultInvalidArgument = static_cast<Result>(0x80070057);

// Video results.
constexpr Result ResultSurfaceLost = static_cast<Result>(0x887601C2);    // DDERR_SURFACELOST
constexpr Result ResultWasStillDrawing = static_cast<Result>(0x8876021C);
constexpr Result ResultInvalidRect = static_cast<Result>(0x88760096);    // DDERR_INVALIDRECT
constexpr Result ResultNotLocked = static_cast<Result>(0x88760248);    // DDERR_NOTLOCKED
constexpr Result ResultSurfaceBusy = static_cast<Result>(0x887601AE);    // DDERR_SURFACEBUSY
constexpr Result ResultCantCreateDc = static_cast<Result>(0x88760249);   // DDERR_CANTCREATEDC
constexpr Result ResultNoPaletteAttached = static_cast<Result>(0x8876023C); // DDERR_NOPALETTEATTACHED

// Input results.
constexpr Result ResultInputLost = static_cast<Result>(0x8007001E);      // DIERR_INPUTLOST
constexpr Result ResultNotAcquired = static_cast<Result>(0x8007000C);    // DIERR_NOTACQUIRED

// Sound results.
constexpr Result ResultBufferLost = static_cast<Result>(0x88780096);     // DSERR_BUFFERLOST
constexpr Result ResultSoundInvalidCall = static_cast<Result>(0x88780032);
constexpr Result ResultNoDriver = static_cast<Result>(0x88780078);

}  // namespace platform
