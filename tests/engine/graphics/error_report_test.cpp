// Error reports: every row of both code tables, the codes the two tables
// share under different names, unknown codes, and the box and quit request.
#include "engine/graphics/error_report.h"

#include <set>
#include <string>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// The published codes, as hexadecimal numbers.
const ErrorName VideoCodes[] = {
    {0x88760005, "DDERR_ALREADYINITIALIZED"}, {0x8876000A, "DDERR_CANNOTATTACHSURFACE"},
    {0x88760014, "DDERR_CANNOTDETACHSURFACE"}, {0x88760028, "DDERR_CURRENTLYNOTAVAIL"},
    {0x88760037, "DDERR_EXCEPTION"}, {0x80004005, "DDERR_GENERIC"},
    {0x8876005A, "DDERR_HEIGHTALIGN"}, {0x8876005F, "DDERR_INCOMPATIBLEPRIMARY"},
    {0x88760064, "DDERR_INVALIDCAPS"}, {0x8876006E, "DDERR_INVALIDCLIPLIST"},
    {0x88760078, "DDERR_INVALIDMODE"}, {0x88760082, "DDERR_INVALIDOBJECT"},
    {0x80070057, "DDERR_INVALIDPARAMS"}, {0x88760091, "DDERR_INVALIDPIXELFORMAT"},
    {0x88760096, "DDERR_INVALIDRECT"}, {0x887600A0, "DDERR_LOCKEDSURFACES"},
    {0x887600AA, "DDERR_NO3D"}, {0x887600B4, "DDERR_NOALPHAHW"},
    {0x887600CD, "DDERR_NOCLIPLIST"}, {0x887600D2, "DDERR_NOCOLORCONVHW"},
    {0x887600D4, "DDERR_NOCOOPERATIVELEVELSET"}, {0x887600D7, "DDERR_NOCOLORKEY"},
    {0x887600DC, "DDERR_NOCOLORKEYHW"}, {0x887600DE, "DDERR_NODIRECTDRAWSUPPORT"},
    {0x887600E1, "DDERR_NOEXCLUSIVEMODE"}, {0x887600E6, "DDERR_NOFLIPHW"},
    {0x887600F0, "DDERR_NOGDI"}, {0x887600FA, "DDERR_NOMIRRORHW"},
    {0x887600FF, "DDERR_NOTFOUND"}, {0x88760104, "DDERR_NOOVERLAYHW"},
    {0x88760118, "DDERR_NORASTEROPHW"}, {0x88760122, "DDERR_NOROTATIONHW"},
    {0x88760136, "DDERR_NOSTRETCHHW"}, {0x8876013C, "DDERR_NOT4BITCOLOR"},
    {0x8876013D, "DDERR_NOT4BITCOLORINDEX"}, {0x88760140, "DDERR_NOT8BITCOLOR"},
    {0x8876014A, "DDERR_NOTEXTUREHW"}, {0x8876014F, "DDERR_NOVSYNCHW"},
    {0x88760154, "DDERR_NOZBUFFERHW"}, {0x8876015E, "DDERR_NOZOVERLAYHW"},
    {0x88760168, "DDERR_OUTOFCAPS"}, {0x8007000E, "DDERR_OUTOFMEMORY"},
    {0x8876017C, "DDERR_OUTOFVIDEOMEMORY"}, {0x8876017E, "DDERR_OVERLAYCANTCLIP"},
    {0x88760180, "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"}, {0x88760183, "DDERR_PALETTEBUSY"},
    {0x88760190, "DDERR_COLORKEYNOTSET"}, {0x8876019A, "DDERR_SURFACEALREADYATTACHED"},
    {0x887601A4, "DDERR_SURFACEALREADYDEPENDENT"}, {0x887601AE, "DDERR_SURFACEBUSY"},
    {0x887601B3, "DDERR_CANTLOCKSURFACE"}, {0x887601B8, "DDERR_SURFACEISOBSCURED"},
    {0x887601C2, "DDERR_SURFACELOST"}, {0x887601CC, "DDERR_SURFACENOTATTACHED"},
    {0x887601D6, "DDERR_TOOBIGHEIGHT"}, {0x887601E0, "DDERR_TOOBIGSIZE"},
    {0x887601EA, "DDERR_TOOBIGWIDTH"}, {0x80004001, "DDERR_UNSUPPORTED"},
    {0x887601FE, "DDERR_UNSUPPORTEDFORMAT"}, {0x88760208, "DDERR_UNSUPPORTEDMASK"},
    {0x88760219, "DDERR_VERTICALBLANKINPROGRESS"}, {0x8876021C, "DDERR_WASSTILLDRAWING"},
    {0x88760230, "DDERR_XALIGN"}, {0x88760231, "DDERR_INVALIDDIRECTDRAWGUID"},
    {0x88760232, "DDERR_DIRECTDRAWALREADYCREATED"}, {0x88760233, "DDERR_NODIRECTDRAWHW"},
    {0x88760234, "DDERR_PRIMARYSURFACEALREADYEXISTS"}, {0x88760235, "DDERR_NOEMULATION"},
    {0x88760236, "DDERR_REGIONTOOSMALL"}, {0x88760237, "DDERR_CLIPPERISUSINGHWND"},
    {0x88760238, "DDERR_NOCLIPPERATTACHED"}, {0x88760239, "DDERR_NOHWND"},
    {0x8876023A, "DDERR_HWNDSUBCLASSED"}, {0x8876023B, "DDERR_HWNDALREADYSET"},
    {0x8876023C, "DDERR_NOPALETTEATTACHED"}, {0x8876023D, "DDERR_NOPALETTEHW"},
    {0x8876023E, "DDERR_BLTFASTCANTCLIP"}, {0x8876023F, "DDERR_NOBLTHW"},
    {0x88760240, "DDERR_NODDROPSHW"}, {0x88760241, "DDERR_OVERLAYNOTVISIBLE"},
    {0x88760242, "DDERR_NOOVERLAYDEST"}, {0x88760243, "DDERR_INVALIDPOSITION"},
    {0x88760244, "DDERR_NOTAOVERLAYSURFACE"}, {0x88760245, "DDERR_EXCLUSIVEMODEALREADYSET"},
    {0x88760246, "DDERR_NOTFLIPPABLE"}, {0x88760247, "DDERR_CANTDUPLICATE"},
    {0x88760248, "DDERR_NOTLOCKED"}, {0x88760249, "DDERR_CANTCREATEDC"},
    {0x8876024A, "DDERR_NODC"}, {0x8876024B, "DDERR_WRONGMODE"},
    {0x8876024C, "DDERR_IMPLICITLYCREATED"}, {0x8876024D, "DDERR_NOTPALETTIZED"},
    {0x8876024E, "DDERR_UNSUPPORTEDMODE"}, {0x8876024F, "DDERR_NOMIPMAPHW"},
    {0x88760250, "DDERR_INVALIDSURFACETYPE"}, {0x8876026C, "DDERR_DCALREADYCREATED"},
    {0x88760280, "DDERR_CANTPAGELOCK"}, {0x88760294, "DDERR_CANTPAGEUNLOCK"},
    {0x887602A8, "DDERR_NOTPAGELOCKED"}, {0x800401F0, "DDERR_NOTINITIALIZED"},
};

// Four of these codes also stand in VideoCodes under other names: 0x80070057, 0x80004005,
// 0x8007000E and 0x80004001. The other eleven belong to sound alone, so a code by itself doesn't
// tell which table it came from; the caller has to pick the right name function.
const ErrorName SoundCodes[] = {
    {0x8878000A, "DSERR_ALLOCATED"},      {0x8878001E, "DSERR_CONTROLUNAVAIL"},
    {0x80070057, "DSERR_INVALIDPARAM"},   {0x88780032, "DSERR_INVALIDCALL"},
    {0x80004005, "DSERR_GENERIC"},        {0x88780046, "DSERR_PRIOLEVELNEEDED"},
    {0x8007000E, "DSERR_OUTOFMEMORY"},    {0x88780064, "DSERR_BADFORMAT"},
    {0x80004001, "DSERR_UNSUPPORTED"},    {0x88780078, "DSERR_NODRIVER"},
    {0x88780082, "DSERR_ALREADYINITIALIZED"}, {0x80040110, "DSERR_NOAGGREGATION"},
    {0x88780096, "DSERR_BUFFERLOST"},     {0x887800A0, "DSERR_OTHERAPPHASPRIO"},
    {0x887800AA, "DSERR_UNINITIALIZED"},
};

// The tables hold codes as unsigned 32-bit numbers, while the name functions take the platform's
// result type. The cast is kept in this one place.
platform::Result Code(std::uint32_t code) { return static_cast<platform::Result>(code); }

// Three checks work together: the engine's own counts, the name found for each row listed here,
// and the number of distinct codes. As long as the counts give the true table lengths, 100
// different codes with the right names leave no room for a missing or an extra row.
TEST(ErrorNames, EveryRowOfBothTables) {
  ASSERT_EQ(DirectDrawErrorCount, 100);
  ASSERT_EQ(DirectSoundErrorCount, 15);
  // These two look at the lists in this test, not at the engine's, and fail at compile time if a
  // row is added or dropped here without changing the number.
  static_assert(sizeof VideoCodes / sizeof VideoCodes[0] == 100);
  static_assert(sizeof SoundCodes / sizeof SoundCodes[0] == 15);
  std::set<std::uint32_t> codes;
  for (const ErrorName& row : VideoCodes) {
    // Compares the characters, not the pointers. The code is streamed in hexadecimal so that a
    // failure shows it as the table spells it.
    EXPECT_STREQ(DirectDrawErrorName(Code(row.code)), row.name) << std::hex << row.code;
    codes.insert(row.code);
  }
  EXPECT_EQ(codes.size(), 100u);  // every code listed once
  // The shared codes make this necessary: without the clear, the set would end with 100 + 11 = 111
  // codes instead of 15.
  codes.clear();
  for (const ErrorName& row : SoundCodes) {
    EXPECT_STREQ(DirectSoundErrorName(Code(row.code)), row.name) << std::hex << row.code;
    codes.insert(row.code);
  }
  EXPECT_EQ(codes.size(), 15u);
}

// The first four rows are the shared codes, which each function must name in its own table's way.
// Then come a code in neither table, one known to sound only, two known to video only, and zero,
// which has no name in either.
TEST(ErrorNames, SharedAndUnknownCodes) {
  struct Case {
    std::uint32_t code;
    const char* video;
    const char* sound;
  } cases[] = {
      {0x80004005, "DDERR_GENERIC", "DSERR_GENERIC"},
      {0x80070057, "DDERR_INVALIDPARAMS", "DSERR_INVALIDPARAM"},
      {0x8007000E, "DDERR_OUTOFMEMORY", "DSERR_OUTOFMEMORY"},
      {0x80004001, "DDERR_UNSUPPORTED", "DSERR_UNSUPPORTED"},
      {0x88760001, "Unknown Error", "Unknown Error"},
      {0x88780096, "Unknown Error", "DSERR_BUFFERLOST"},
      {0x887601C2, "DDERR_SURFACELOST", "Unknown Error"},
      {0x800401F0, "DDERR_NOTINITIALIZED", "Unknown Error"},
      {0, "Unknown Error", "Unknown Error"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(DirectDrawErrorName(Code(c.code)), c.video) << std::hex << c.code;
    EXPECT_STREQ(DirectSoundErrorName(Code(c.code)), c.sound) << std::hex << c.code;
  }
}

// Ties the platform's constants to the published codes through their names. If a constant had
// another value, the lookup would give a different name or "Unknown Error", and code comparing
// results with that constant would no longer agree with the reports.
TEST(ErrorNames, ThePlatformsResultsCarryTheirNames) {
  struct Case {
    platform::Result result;
    const char* name;
  } cases[] = {
      {platform::ResultFail, "DDERR_GENERIC"},
      {platform::ResultNotImplemented, "DDERR_UNSUPPORTED"},
      {platform::ResultOutOfMemory, "DDERR_OUTOFMEMORY"},
      {platform::ResultInvalidArgument, "DDERR_INVALIDPARAMS"},
      {platform::ResultSurfaceLost, "DDERR_SURFACELOST"},
      {platform::ResultWasStillDrawing, "DDERR_WASSTILLDRAWING"},
      {platform::ResultInvalidRect, "DDERR_INVALIDRECT"},
      {platform::ResultNotLocked, "DDERR_NOTLOCKED"},
      {platform::ResultSurfaceBusy, "DDERR_SURFACEBUSY"},
      {platform::ResultCantCreateDc, "DDERR_CANTCREATEDC"},
      {platform::ResultNoPaletteAttached, "DDERR_NOPALETTEATTACHED"},
  };
  for (const Case& c : cases) EXPECT_STREQ(DirectDrawErrorName(c.result), c.name);
  // These three need the sound function. The video one doesn't know a code such as 0x88780096, as
  // the case table above shows.
  EXPECT_STREQ(DirectSoundErrorName(platform::ResultBufferLost), "DSERR_BUFFERLOST");
  EXPECT_STREQ(DirectSoundErrorName(platform::ResultSoundInvalidCall), "DSERR_INVALIDCALL");
  EXPECT_STREQ(DirectSoundErrorName(platform::ResultNoDriver), "DSERR_NODRIVER");
}

// The first quit request waiting in the queue, or -1.
int PendingQuit() {
  platform::Message message;
  // GetMessage is called only after PeekMessage has found something, and the loop ends once
  // nothing is waiting. Messages ahead of the quit are taken out and dropped.
  while (platform::PeekMessage(&message)) {
    platform::GetMessage(&message);
    // The quit message carries the exit code in its parameter. An exit code of -1 would look the
    // same as no request at all.
    if (message.kind == platform::MessageQuit) return static_cast<int>(message.param);
  }
  return -1;
}

TEST(ErrorReports, ShowABoxThenAskTheLoopToQuit) {
  // Must come before the reports, since the test counts the boxes in the log from the start.
  platform::headless::Reset();
  ReportDirectDrawError(Code(0x887601C2), TestWindow());
  // A shared code on purpose: reported as a sound error it must read DSERR_INVALIDPARAM, not the
  // video table's DDERR_INVALIDPARAMS.
  ReportDirectSoundError(Code(0x80070057), TestWindow());
  ReportDirectDrawError(Code(0x88760001), TestWindow());
  const auto& boxes = platform::headless::MessageBoxLog();
  // An ASSERT, because the lines below index three boxes and would read past the end of a shorter
  // log.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "DirectDraw Error DDERR_SURFACELOST");
  EXPECT_EQ(boxes[1].text, "DirectSound Error DSERR_INVALIDPARAM");
  EXPECT_EQ(boxes[2].text, "DirectDraw Error Unknown Error");
  for (const auto& box : boxes) EXPECT_EQ(box.caption, "Error");
  // Zero is the exit code asked for, and -1 would mean that no quit was queued. PendingQuit stops
  // at the first request, so this doesn't tell how many of the three reports made one.
  EXPECT_EQ(PendingQuit(), 0);
}

}  // namespace
}  // namespace graphics_test
