// Small stage scripts for the reader's, the checker's and nadir-script's
// tests: the example an author starts from, written into a temporary folder
// with the pictures it names.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"
#include "platform/bitmap.h"

// The example stage script a stage author starts from.
inline const char* ExampleScript() {
  return "Nadir Blaze Script File\n"
         "/ first stage\n"
         "Stage Number, 1\n"
         "Stage Name, Stage 1\n"
         "Count, 2\n"
         "E1.PIC\n"
         "E2.PIC\n"
         "Count, 1\n"
         "S1.PIC\n"
         "Count, 5\n"
         "BIGBLOW1.PIC, BIGBLOW2.PIC, BIGBLOW3.PIC, BIGBLOW4.PIC, BIGBLOW5.PIC\n"
         "Count, 1\n"
         "BG1.PIC\n"
         "ENEMY\n"
         "Count, 3\n"
         "1, NORMAL, 1, 1, 3, 100, 0, 100, 480, 2, AIR, 0\n"
         "2, TRACE, 2, 2, 10, 3, 0, 0, 320, 240, 640, 0, 2, 3, LAND, 1\n"
         "3, GUIDED, 3, 1, 5, 320, 0, 4, AIR, 0\n"
         "Count, 6\n"
         "-250, SCROLL, 2\n"
         "0, ENEMY, 1\n"
         "40, ENEMY, 2\n"
         "40, ITEM, 3\n"
         "80, ENEMY, 3\n"
         "400, END, 0\n";
}

// The text with its first occurrence of from replaced by to.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::string::size_type at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/nadir-stage-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made != nullptr ? made : "/tmp";
  }
  ~TempFolder() {
    std::string command = "rm -rf '" + path + "'";
    if (path != "/tmp") (void)std::system(command.c_str());
  }
  // Writes a file into the folder and answers its path.
  std::string Write(const std::string& name, const std::string& contents) const {
    std::string file = path + "/" + name;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(contents.data(), 1, contents.size(), f);
      std::fclose(f);
    }
    return file;
  }
  std::string path;
};

// A packed 2 x 2 picture, as the data folder holds them.
inline std::string PackedPicture() {
  const std::uint8_t pixels[4] = {0, 1, 1, 0};
  platform::PaletteEntry palette[256] = {};
  std::vector<std::uint8_t> packed = PackBytes(platform::EncodeBitmap8(2, 2, 2, pixels, palette));
  return std::string(packed.begin(), packed.end());
}

inline const char* const examplePictures[] = {"E1.PIC", "E2.PIC", "S1.PIC", "BIGBLOW1.PIC", "BIGBLOW2.PIC",
                                       "BIGBLOW3.PIC", "BIGBLOW4.PIC", "BIGBLOW5.PIC", "BG1.PIC"};

// The example with every picture it names written beside it.
inline std::string WriteWithPictures(TempFolder& folder, const std::string& text) {
  for (const char* name : examplePictures) folder.Write(name, PackedPicture());
  return folder.Write("STAGE1.SRT", text);
}

// The example with fire patterns that need no more pictures than it gives,
// and an event after END (at a later frame, so it never fires) that keeps
// the clock from returning to 0.
inline std::string QuietExample() {
  std::string text = Replaced(ExampleScript(), "2, TRACE, 2,", "2, TRACE, 1,");
  text = Replaced(text, "3, GUIDED, 3,", "3, GUIDED, 1,");
  text = Replaced(text, "Count, 6\n", "Count, 7\n");
  return text + "500, SCROLL, 1\n";
}
