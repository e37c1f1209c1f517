// Asset files that cannot be read. The game plays on without such a file
// (its sprite or sound stays empty), but a stage author needs to know which
// one and why: each loader names the file once, as a line "NAME: reason"
// ("BOX.PIC: missing", "Item.snd: too short", "X.PIC: not a picture"), to
// the listener the program sets; the game writes the lines to debug.log.
#pragma once
#include <string>

// Where the lines go; null (the start) keeps them to nobody.
using AssetProblemListener = void (*)(const std::string& line);
void SetAssetProblemListener(AssetProblemListener listener);

// Names the file with the reason, unless it was named before. After 20
// files named, the others are only counted until SayUnnamedAssetProblems.
void ReportAssetProblem(const char* fileName, const std::string& reason);
// "and N more files cannot be read" for the files counted and not named,
// once a load is done (the start-up's, a stage's); the next 20 are named.
void SayUnnamedAssetProblems();
// Every file may be named again (a new run of the program).
void ForgetAssetProblems();

// Expands a packed asset into the temporary file as every loader does;
// false, after naming the file with the reason, when it does not expand.
bool ExpandAsset(const char* fileName);

// For a file that is read directly: false, after naming it ("missing",
// "cannot be read", "empty"), when it cannot be opened or holds nothing.
bool CheckAssetReadable(const char* fileName);

// Where a loader reads an asset from: the temporary file it was expanded
// into when packed is 1, else the file itself. readable is false when the
// file was named already (it did not expand, or cannot be read), so that a
// loader that then fails to decode it does not name it a second time.
struct AssetSource {
  const char* name = nullptr;
  bool readable = false;
};
AssetSource PrepareAsset(const char* fileName, int packed);
