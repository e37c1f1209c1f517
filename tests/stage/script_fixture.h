// Writes small scripts into a temporary folder for the reader's tests.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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
