// The key name table: the game's keys by name and code, and names read back.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"

namespace {

using namespace platform;

// Both directions are checked for each key in the table: the code must give exactly this spelling,
// and the spelling must give back the code.
TEST(KeyNames, GameKeysHaveTheirCodesAndNames) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"ESCAPE", KeyEscape},      {"RETURN", KeyReturn},     {"LCONTROL", KeyLeftControl},
      {"LSHIFT", KeyLeftShift},   {"RSHIFT", KeyRightShift}, {"RCONTROL", KeyRightControl},
      {"F1", KeyF1},              {"W", KeyW},               {"S", KeyS},
      {"A", KeyA},                {"D", KeyD},               {"X", KeyX},
      {"NUMPAD8", KeyNumpad8},    {"NUMPAD2", KeyNumpad2},   {"NUMPAD4", KeyNumpad4},
      {"NUMPAD6", KeyNumpad6},    {"UP", KeyUp},             {"DOWN", KeyDown},
      {"LEFT", KeyLeft},          {"RIGHT", KeyRight},
  };
  // The numbers the engine was written against.
  EXPECT_EQ(KeyEscape, 0x01);
  // This code is above 127, so it would turn negative if it were kept in a signed char.
  EXPECT_EQ(KeyRightControl, 0x9D);
  EXPECT_EQ(KeyUp, 0xC8);
  EXPECT_EQ(KeyDown, 0xD0);
  for (const auto& c : cases) {
    // A code without a name ends the test here, and the message shows which name was expected.
    ASSERT_NE(KeyName(c.code), nullptr) << c.name;
    EXPECT_STREQ(KeyName(c.code), c.name);
    EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
  }
}

TEST(KeyNames, EveryNameReadsBackAndOthersAreRefused) {
  int named = 0;
  // Codes without a name give null and are skipped. Two codes sharing one name would fail here,
  // since the name can read back as just one of them.
  for (int code = 0; code < 256; ++code) {
    if (const char* name = KeyName(code)) {
      ++named;
      EXPECT_EQ(KeyCodeFromName(name), code) << name;
    }
  }
  EXPECT_GE(named, 101);  // a whole standard keyboard
  // Case is ignored on reading, and "Enter" is a second spelling: it reads as KeyReturn, though
  // KeyName gives "RETURN" for that code.
  EXPECT_EQ(KeyCodeFromName("return"), KeyReturn);
  EXPECT_EQ(KeyCodeFromName("Enter"), KeyReturn);
  EXPECT_EQ(KeyName(0), nullptr);
  EXPECT_EQ(KeyCodeFromName("NOSUCHKEY"), -1);
  EXPECT_EQ(KeyCodeFromName(""), -1);
  EXPECT_EQ(KeyCodeFromName(nullptr), -1);
}

}  // namespace
