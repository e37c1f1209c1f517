// The files a run writes are never the ones it reads, nor one another:
// --playdemo X --record X would write over the recording being played.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/command_line.h"

namespace {

// Runs CheckCommandLineFiles on a table of option pairs, setting two file fields of a fresh
// CommandLine per row and comparing the verdict and part of the message. The rows lean on two
// recordings and a link made first in the current folder.
TEST(CommandLineFiles, AFileWrittenIsNeverOneReadNorAnotherWritten) {
  std::ofstream("game.rec") << "seed 1\n";
  std::ofstream("other.rec") << "seed 2\n";
  // symlink fails when the name exists, so a link left by an earlier run has to go first.
  unlink("link.rec");
  ASSERT_EQ(symlink("game.rec", "link.rec"), 0);
  // Gives game.rec a second spelling: the full path with /./ in it differs as text but names the
  // same file.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* what;
    std::string CommandLine::*written;
    std::string writtenFile;
    // The second option of the pair; in the row for two written files it is a written one too,
    // traceFile.
    std::string CommandLine::*read;
    std::string readFile;
    const char* error;  // part of it; null: accepted
  } cases[] = {
      {"the recording played", &CommandLine::recordFile, "game.rec", &CommandLine::demoFile, "game.rec",
       "--record game.rec is the file --playdemo reads"},
      {"another spelling of it", &CommandLine::recordFile, here + "/./game.rec", &CommandLine::demoFile, "game.rec",
       "is the file --playdemo reads"},
      {"a link to it", &CommandLine::recordFile, "link.rec", &CommandLine::demoFile, "game.rec",
       "is the file --playdemo reads"},
      {"the stage", &CommandLine::traceFile, "game.rec", &CommandLine::stageFile, "game.rec",
       "--trace game.rec is the file --stage reads"},
      {"the log over the settings", &CommandLine::logFile, "new.ini", &CommandLine::configFile, "new.ini",
       "--log new.ini is the file --config reads"},
      {"nadir-replay's input", &CommandLine::logFile, "game.rec", &CommandLine::inputFile, "game.rec",
       "--log game.rec is the file --input reads"},
      {"two written files", &CommandLine::recordFile, "out.rec", &CommandLine::traceFile, "out.rec",
       "--record and --trace name the same file out.rec"},
      {"another recording", &CommandLine::recordFile, "new.rec", &CommandLine::demoFile, "other.rec", nullptr},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.*c.written = c.writtenFile;
    line.*c.read = c.readFile;
    std::string why;
    EXPECT_EQ(CheckCommandLineFiles(line, &why), c.error == nullptr) << c.what << ": " << why;
    if (c.error != nullptr) {
      EXPECT_NE(why.find(c.error), std::string::npos) << c.what << ": " << why;
    }
  }
  // The check may only compare names: had it opened game.rec for writing, the truncation would
  // have lost this seed line.
  std::ifstream kept("game.rec");
  std::string first;
  std::getline(kept, first);
  EXPECT_EQ(first, "seed 1");
}

}  // namespace
