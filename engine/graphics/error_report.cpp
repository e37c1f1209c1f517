// The result-code tables of the video and sound devices and the two
// reporters built on them.
#include "engine/graphics/error_report.h"

#include <cstdio>

#include "engine/graphics/activity_log.h"
#include "platform/report.h"

namespace {

// Video codes are 0x88760000 plus the device's own number; a few general
// codes are used under the video device's names.
constexpr std::uint32_t Dd(std::uint32_t number) { return 0x88760000u + number; }
// Sound codes are built the same way on a base of their own, so equal device numbers do not
// collide: Ds(150) is 0x88780096, while Dd(150) is 0x88760096.
constexpr std::uint32_t Ds(std::uint32_t number) { return 0x88780000u + number; }

// These are the general COM result codes, written out whole because they carry neither device's
// base. Four of them stand in both tables under different names, so the name depends on the table
// searched: 0x80004005 is DDERR_GENERIC for video and DSERR_GENERIC for sound.
constexpr std::uint32_t GeneralFail = 0x80004005u;
constexpr std::uint32_t GeneralNotImplemented = 0x80004001u;
constexpr std::uint32_t GeneralOutOfMemory = 0x8007000Eu;
constexpr std::uint32_t GeneralInvalidArgument = 0x80070057u;
// Used by the video table only; the sound table has a number of its own for the uninitialized
// state, Ds(170).
constexpr std::uint32_t GeneralNotInitialized = 0x800401F0u;
constexpr std::uint32_t GeneralNoAggregation = 0x80040110u;

// The fallback for both tables. Like the names in the rows it is a string literal, so a returned
// pointer stays valid for the whole run and must not be freed.
const char* const UnknownError = "Unknown Error";

// Walks the rows from the top and stops at the first match, so the tables need no sorting, but a
// second row with the same code would never be found.
const char* Lookup(const ErrorName* table, int count, platform::Result result) {
  // The table codes are unsigned with the top bit set, so the result is brought to the same type
  // before comparing.
  const auto code = static_cast<std::uint32_t>(result);
  for (int i = 0; i < count; ++i) {
    if (table[i].code == code) return table[i].name;
  }
  return UnknownError;
}

void Report(const char* format, const char* name, platform::WindowHandle window) {
  char message[1024];
  std::snprintf(message, sizeof message, format, name);
  ShowReport(window, message, "Error");
  platform::PostQuitMessage(0);
}

}  // namespace

void ShowReport(platform::WindowHandle owner, const char* text, const char* caption) {
  NoteMessageBox(caption, text);
  platform::ShowMessageBox(owner, text, caption);
}

void DebugReport(const char* text) {
  if (text == nullptr) return;
  NoteDebugLine(text);
  platform::DebugOutput(text);
}

// A code absent from these rows is shown as "Unknown Error". The rows go roughly by number, with
// the general codes placed among them; the lookup does not depend on that order.
const ErrorName DirectDrawErrors[] = {
    {Dd(5), "DDERR_ALREADYINITIALIZED"},
    {Dd(10), "DDERR_CANNOTATTACHSURFACE"},
    {Dd(20), "DDERR_CANNOTDETACHSURFACE"},
    {Dd(40), "DDERR_CURRENTLYNOTAVAIL"},
    {Dd(55), "DDERR_EXCEPTION"},
    {GeneralFail, "DDERR_GENERIC"},
    {Dd(90), "DDERR_HEIGHTALIGN"},
    {Dd(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {Dd(100), "DDERR_INVALIDCAPS"},
    {Dd(110), "DDERR_INVALIDCLIPLIST"},
    {Dd(120), "DDERR_INVALIDMODE"},
    {Dd(130), "DDERR_INVALIDOBJECT"},
    {GeneralInvalidArgument, "DDERR_INVALIDPARAMS"},
    {Dd(145), "DDERR_INVALIDPIXELFORMAT"},
    {Dd(150), "DDERR_INVALIDRECT"},
    {Dd(160), "DDERR_LOCKEDSURFACES"},
    {Dd(170), "DDERR_NO3D"},
    {Dd(180), "DDERR_NOALPHAHW"},
    {Dd(205), "DDERR_NOCLIPLIST"},
    {Dd(210), "DDERR_NOCOLORCONVHW"},
    {Dd(212), "DDERR_NOCOOPERATIVELEVELSET"},
    {Dd(215), "DDERR_NOCOLORKEY"},
    {Dd(220), "DDERR_NOCOLORKEYHW"},
    {Dd(222), "DDERR_NODIRECTDRAWSUPPORT"},
    {Dd(225), "DDERR_NOEXCLUSIVEMODE"},
    {Dd(230), "DDERR_NOFLIPHW"},
    {Dd(240), "DDERR_NOGDI"},
    {Dd(250), "DDERR_NOMIRRORHW"},
    {Dd(255), "DDERR_NOTFOUND"},
    {Dd(260), "DDERR_NOOVERLAYHW"},
    {Dd(280), "DDERR_NORASTEROPHW"},
    {Dd(290), "DDERR_NOROTATIONHW"},
    {Dd(310), "DDERR_NOSTRETCHHW"},
    {Dd(316), "DDERR_NOT4BITCOLOR"},
    {Dd(317), "DDERR_NOT4BITCOLORINDEX"},
    {Dd(320), "DDERR_NOT8BITCOLOR"},
    {Dd(330), "DDERR_NOTEXTUREHW"},
    {Dd(335), "DDERR_NOVSYNCHW"},
    {Dd(340), "DDERR_NOZBUFFERHW"},
    {Dd(350), "DDERR_NOZOVERLAYHW"},
    {Dd(360), "DDERR_OUTOFCAPS"},
    {GeneralOutOfMemory, "DDERR_OUTOFMEMORY"},
    {Dd(380), "DDERR_OUTOFVIDEOMEMORY"},
    {Dd(382), "DDERR_OVERLAYCANTCLIP"},
    {Dd(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {Dd(387), "DDERR_PALETTEBUSY"},
    {Dd(400), "DDERR_COLORKEYNOTSET"},
    {Dd(410), "DDERR_SURFACEALREADYATTACHED"},
    {Dd(420), "DDERR_SURFACEALREADYDEPENDENT"},
    {Dd(430), "DDERR_SURFACEBUSY"},
    {Dd(435), "DDERR_CANTLOCKSURFACE"},
    {Dd(440), "DDERR_SURFACEISOBSCURED"},
    {Dd(450), "DDERR_SURFACELOST"},
    {Dd(460), "DDERR_SURFACENOTATTACHED"},
    {Dd(470), "DDERR_TOOBIGHEIGHT"},
    {Dd(480), "DDERR_TOOBIGSIZE"},
    {Dd(490), "DDERR_TOOBIGWIDTH"},
    {GeneralNotImplemented, "DDERR_UNSUPPORTED"},
    {Dd(510), "DDERR_UNSUPPORTEDFORMAT"},
    {Dd(520), "DDERR_UNSUPPORTEDMASK"},
    {Dd(537), "DDERR_VERTICALBLANKINPROGRESS"},
    {Dd(540), "DDERR_WASSTILLDRAWING"},
    {Dd(560), "DDERR_XALIGN"},
    {Dd(561), "DDERR_INVALIDDIRECTDRAWGUID"},
    {Dd(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {Dd(563), "DDERR_NODIRECTDRAWHW"},
    {Dd(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {Dd(565), "DDERR_NOEMULATION"},
    {Dd(566), "DDERR_REGIONTOOSMALL"},
    {Dd(567), "DDERR_CLIPPERISUSINGHWND"},
    {Dd(568), "DDERR_NOCLIPPERATTACHED"},
    {Dd(569), "DDERR_NOHWND"},
    {Dd(570), "DDERR_HWNDSUBCLASSED"},
    {Dd(571), "DDERR_HWNDALREADYSET"},
    {Dd(572), "DDERR_NOPALETTEATTACHED"},
    {Dd(573), "DDERR_NOPALETTEHW"},
    {Dd(574), "DDERR_BLTFASTCANTCLIP"},
    {Dd(575), "DDERR_NOBLTHW"},
    {Dd(576), "DDERR_NODDROPSHW"},
    {Dd(577), "DDERR_OVERLAYNOTVISIBLE"},
    {Dd(578), "DDERR_NOOVERLAYDEST"},
    {Dd(579), "DDERR_INVALIDPOSITION"},
    {Dd(580), "DDERR_NOTAOVERLAYSURFACE"},
    {Dd(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {Dd(582), "DDERR_NOTFLIPPABLE"},
    {Dd(583), "DDERR_CANTDUPLICATE"},
    {Dd(584), "DDERR_NOTLOCKED"},
    {Dd(585), "DDERR_CANTCREATEDC"},
    {Dd(586), "DDERR_NODC"},
    {Dd(587), "DDERR_WRONGMODE"},
    {Dd(588), "DDERR_IMPLICITLYCREATED"},
    {Dd(589), "DDERR_NOTPALETTIZED"},
    {Dd(590), "DDERR_UNSUPPORTEDMODE"},
    {Dd(591), "DDERR_NOMIPMAPHW"},
    {Dd(592), "DDERR_INVALIDSURFACETYPE"},
    {Dd(620), "DDERR_DCALREADYCREATED"},
    {Dd(640), "DDERR_CANTPAGELOCK"},
    {Dd(660), "DDERR_CANTPAGEUNLOCK"},
    {Dd(680), "DDERR_NOTPAGELOCKED"},
    {GeneralNotInitialized, "DDERR_NOTINITIALIZED"},
};
// The header declares the array without a size, so other files cannot use sizeof on it and need
// this count to walk the rows. The extern declaration there also gives this constant external
// linkage, which a const at namespace scope would not have by itself.
const int DirectDrawErrorCount = sizeof DirectDrawErrors / sizeof DirectDrawErrors[0];
// A row added or dropped stops the build until this number is changed too; the count noted in the
// header has to follow by hand.
static_assert(sizeof DirectDrawErrors / sizeof DirectDrawErrors[0] == 100);

// Kept apart from the video rows because the shared general codes need their DSERR names here.
const ErrorName DirectSoundErrors[] = {
    {Ds(10), "DSERR_ALLOCATED"},
    {Ds(30), "DSERR_CONTROLUNAVAIL"},
    {GeneralInvalidArgument, "DSERR_INVALIDPARAM"},
    {Ds(50), "DSERR_INVALIDCALL"},
    {GeneralFail, "DSERR_GENERIC"},
    {Ds(70), "DSERR_PRIOLEVELNEEDED"},
    {GeneralOutOfMemory, "DSERR_OUTOFMEMORY"},
    {Ds(100), "DSERR_BADFORMAT"},
    {GeneralNotImplemented, "DSERR_UNSUPPORTED"},
    {Ds(120), "DSERR_NODRIVER"},
    {Ds(130), "DSERR_ALREADYINITIALIZED"},
    {GeneralNoAggregation, "DSERR_NOAGGREGATION"},
    {Ds(150), "DSERR_BUFFERLOST"},
    {Ds(160), "DSERR_OTHERAPPHASPRIO"},
    {Ds(170), "DSERR_UNINITIALIZED"},
};
const int DirectSoundErrorCount = sizeof DirectSoundErrors / sizeof DirectSoundErrors[0];
// The same guard for the sound rows: 15 here and in the header's note.
static_assert(sizeof DirectSoundErrors / sizeof DirectSoundErrors[0] == 15);

// Expects a video code. A sound code built with Ds finds no row here, while a general code gets
// its video name even if the sound device returned it.
const char* DirectDrawErrorName(platform::Result result) {
  return Lookup(DirectDrawErrors, DirectDrawErrorCount, result);
}

// Success is in neither table, so it too would come out as "Unknown Error"; callers should pass
// only failures.
const char* DirectSoundErrorName(platform::Result result) {
  return Lookup(DirectSoundErrors, DirectSoundErrorCount, result);
}

// Each call shows its own box and posts its own quit request, so a caller that goes on after a
// failure, as the Display constructor does, can bring up several in a row. Code after the call
// still runs and must cope with whatever the device refused.
void ReportDirectDrawError(platform::Result result, platform::WindowHandle window) {
  Report("DirectDraw Error %s", DirectDrawErrorName(result), window);
}

// Differs from the video reporter only in the heading and the table searched, so the code must
// come from the sound device for the name to be right.
void ReportDirectSoundError(platform::Result result, platform::WindowHandle window) {
  Report("DirectSound Error %s", DirectSoundErrorName(result), window);
}
