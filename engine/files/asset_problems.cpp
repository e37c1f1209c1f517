// Asset problems: each file named once, with what the expander or the
// loader found.
#include "engine/files/asset_problems.h"

#include <set>

#include "engine/files/assets_ahead.h"
#include "engine/files/packed_file.h"
#include "platform/files.h"

namespace {

AssetProblemListener listener = nullptr;

// At most this many files are named in a row; the rest are counted, and
// said as "and N more" when the program has loaded what it was loading.
constexpr std::size_t MostNamed = 20;
std::size_t namedInARow = 0;
std::size_t unnamed = 0;

std::set<std::string>& Named() {
  static std::set<std::string> named;
  return named;
}

}  // namespace

void SetAssetProblemListener(AssetProblemListener newListener) { listener = newListener; }

void ReportAssetProblem(const char* fileName, const std::string& reason) {
  const std::string name = fileName ? fileName : "";
  if (!Named().insert(name).second) return;
  if (namedInARow >= MostNamed) {
    ++unnamed;
    return;
  }
  ++namedInARow;
  // A reason quoting what it found stays a line one can read.
  constexpr std::size_t MaxReason = 160;
  const std::string said = reason.size() > MaxReason ? reason.substr(0, MaxReason - 3) + "..." : reason;
  if (listener) listener(name + ": " + said);
}

void SayUnnamedAssetProblems() {
  if (unnamed > 0 && listener)
    listener("and " + std::to_string(unnamed) + (unnamed == 1 ? " more file cannot be read" : " more files cannot be read"));
  namedInARow = unnamed = 0;
}

void ForgetAssetProblems() {
  Named().clear();
  namedInARow = unnamed = 0;
}

bool ExpandAsset(const char* fileName) {
  // Expanded while the window came up: only the writing is left.
  if (const std::vector<std::uint8_t>* ahead = ExpansionReadAhead(fileName);
      ahead != nullptr && WriteWholeFile(TempFilePath(), *ahead) == 0)
    return true;
  std::string problem;
  if (ExpandPackedFile(fileName, TempFilePath(), &problem) == 0) return true;
  // No problem named: the temporary file could not be written, which is the
  // scratch folder's fault, not the asset's.
  if (!problem.empty()) ReportAssetProblem(fileName, problem);
  return false;
}

AssetSource PrepareAsset(const char* fileName, int packed) {
  if (packed == 1) return AssetSource{TempFilePath(), ExpandAsset(fileName)};
  return AssetSource{fileName, CheckAssetReadable(fileName)};
}

bool CheckAssetReadable(const char* fileName) {
  if (fileName == nullptr) return false;
  std::string problem = FileOpenProblem(fileName);
  platform::FileIdentity identity;
  if (problem.empty() && platform::IdentityOfFile(fileName, &identity) && identity.size == 0) problem = "empty";
  if (problem.empty()) return true;
  ReportAssetProblem(fileName, problem);
  return false;
}
