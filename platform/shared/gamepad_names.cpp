// The names of the pad buttons, for the replay runner's input files.
#include <cctype>
#include <string>

#include "platform/gamepad.h"

namespace platform {

// Gives 0 for a null or unknown name, so 0 means no button and can be added to a mask with no
// effect.
std::uint32_t PadButtonFromName(const char* name) {
  if (name == nullptr) return 0;
  static const struct {
    const char* name;
    std::uint32_t button;
  } names[] = {{"A", PadButtonA},         {"B", PadButtonB},         {"X", PadButtonX},
               {"Y", PadButtonY},         {"BACK", PadButtonBack},   {"START", PadButtonStart},
               {"UP", PadButtonUp},       {"DOWN", PadButtonDown},   {"LEFT", PadButtonLeft},
               {"RIGHT", PadButtonRight}};
  std::string upper(name);
  // The table is in upper case, so start and Start both find START. The cast keeps a negative char
  // from toupper, where it would be undefined.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& entry : names)
    if (upper == entry.name) return entry.button;
  return 0;
}

}  // namespace platform
