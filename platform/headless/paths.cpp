// The player's folders, headless: those set through control.h, else
// folders inside the scratch folder, so that no run touches a real home.
#include "platform/headless/headless_state.h"
#include "platform/paths.h"

namespace platform {

namespace headless {

void SetUserFolders(const std::string& config, const std::string& data, const std::string& state) {
  State& s = TheState();
  s.userFolders[UserFolderConfig] = config;
  s.userFolders[UserFolderData] = data;
  s.userFolders[UserFolderState] = state;
}

}  // namespace headless

std::string UserFolder(UserFolderKind kind, std::string* reason) {
  static const char* const Inside[] = {"config", "data", "state"};
  std::string path = headless::TheState().userFolders[kind];
  if (path.empty()) {
    std::string scratch = ScratchFolder();
    if (scratch.empty()) {
      if (reason) *reason = "no scratch folder";
      return "";
    }
    path = scratch + "/" + Inside[kind];
  }
  return MakeFolders(path, reason) ? path : "";
}

}  // namespace platform
