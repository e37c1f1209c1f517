// The replay runner itself: its input file's errors, its stopping rule,
// repeatability byte for byte, and the object lists of --objects.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "replay_harness.h"

namespace {

// One row of the table below: the whole text of an input file, and the piece of the error message
// that shows which line was blamed.
struct BadInput {
  const char* text;
  const char* line;  // what the message must name
};

class E2eRunnerBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(E2eRunnerBadInput, IsAnErrorNamingItsLine) {
  ReplayFolder folder;
  // Five ticks are asked for so that an empty trace can only come from the error. Several cases
  // have good lines before the bad one, so the whole file must be checked before the first tick
  // runs.
  ReplayRun run = folder.Run(GetParam().text, {"--ticks", "5"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find(GetParam().line), std::string::npos) << run.errors;
  EXPECT_TRUE(run.ticks.empty()) << "nothing runs on bad input";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, E2eRunnerBadInput,
    ::testing::Values(BadInput{"x RETURN\n", "line 1:"},
                      BadInput{"# fine\n1 RETURN\n2 NOTAKEY\n", "line 3:"},
                      BadInput{"5 -\n3 UP\n", "line 2:"},       // ticks go back
                      BadInput{"1 !EXPLODE\n", "line 1:"},
                      BadInput{"1 RETURN\nseed 5\n", "line 2:"},  // the seed comes first
                      BadInput{"seed five\n", "line 1:"},
                      BadInput{"\n\n7\n", "line 3:"},           // a tick and nothing
                      BadInput{"1 !CLOSE UP\n", "line 1:"},
                      BadInput{"-1 UP\n", "line 1:"},
                      BadInput{"seed 1\nsetting autofire maybe\n", "line 2:"},
                      BadInput{"setting volume 3\n", "line 1:"},        // no setting of play
                      BadInput{"setting p1_fire\n", "line 1:"},         // no value
                      BadInput{"1 UP\nsetting autofire true\n", "line 2:"},  // after a tick
                      BadInput{"setting difficulty normal\nseed 5\n", "line 2:"}));

TEST(E2eRunner, KeyNamesCommentsAndBlankLinesAreAccepted) {
  ReplayFolder folder;
  const char* input =
      "# player two's keys and the rest of the keyboard\n"
      "\n"
      "1 W X A D S LCONTROL LSHIFT   # inline comment\n"
      "2 NUMPAD8 NUMPAD2 NUMPAD4 NUMPAD6 F1 RSHIFT RCONTROL\n"
      "3 -\n";
  // Four ticks are 0 to 3, so the last input line, at tick 3, is still played.
  ReplayRun run = folder.Run(input, {"--ticks", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.ticks.size(), 4u);
}

// A recorded game's seed line is the seed, unless --seed says otherwise.
TEST(E2eRunner, ARecordingsSeedLineSeedsTheRunUnlessSeedIsGiven) {
  // An item box comes in at a place the random numbers choose.
  std::string script = CaseFile("clear.srt");
  // Everything from the old count to the end of the script is replaced, the count going from 1 to
  // 2 for the added ITEM line. If clear.srt no longer holds this exact text, find gives npos and
  // replace throws.
  script.replace(script.find("Count, 1\n10, END, 0"), std::string::npos, "Count, 2\n-295, ITEM, 1\n10, END, 0\n");
  ReplayFolder folder(script);
  const std::string input = "1 RETURN\n2 -\n";
  // Answers the x of the first item in the earliest tick that has one, or -1 when no tick does.
  // Lines of the menu carry no "objects", so looking it up there has to come out as an empty list.
  auto firstBox = [](const ReplayRun& run) {
    for (const Json& line : run.ticks) {
      if (line["objects"]["items"].Size() > 0) return line["objects"]["items"][0]["x"].number;
    }
    return -1.0;
  };
  const double seeded9 = firstBox(folder.Run(input, {"--ticks", "20", "--objects", "--seed", "9"}));
  const double seeded4 = firstBox(folder.Run(input, {"--ticks", "20", "--objects", "--seed", "4"}));
  // Rules out the -1 of a run without a box, which would make the comparisons below meaningless.
  ASSERT_GE(seeded9, 0);
  // If both seeds gave the same x, the last two checks could not tell which seed was used.
  ASSERT_NE(seeded9, seeded4) << "pick two seeds that place the box apart";
  EXPECT_EQ(firstBox(folder.Run("seed 9\n" + input, {"--ticks", "20", "--objects"})), seeded9);
  EXPECT_EQ(firstBox(folder.Run("seed 9\n" + input, {"--ticks", "20", "--objects", "--seed", "4"})), seeded4);
}

TEST(E2eRunner, StopsAfterTheTicksAsked) {
  ReplayFolder folder;
  for (int ticks : {0, 1, 7}) {
    ReplayRun run = folder.Run("", {"--ticks", std::to_string(ticks)});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.ticks.size(), static_cast<std::size_t>(ticks));
    for (int t = 0; t < ticks; ++t) EXPECT_EQ(run.ticks[t]["tick"].Int(), t);
  }
}

TEST(E2eRunner, BadArgumentsAreRefused) {
  ReplayFolder folder;
  // Each element spells out its type because a loop over a braced list cannot deduce one from
  // nested braces.
  for (std::vector<std::string> args : {std::vector<std::string>{"--ticks", "many"},
                                        std::vector<std::string>{"--screenshot", "x.bmp"},
                                        std::vector<std::string>{"--frobnicate"}}) {
    ReplayRun run = folder.Run("", args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_NE(run.errors.find("(try --help)"), std::string::npos) << run.errors;
  }
  // A file written over one played: refused, the recording kept.
  const std::string recording = folder.Write("game.rec", "seed 3\n1 RETURN\n2 -\n");
  for (const char* option : {"--input", "--playdemo"}) {
    ReplayRun run = folder.Run("", {option, recording, "--trace", recording});
    EXPECT_EQ(run.exitCode, 2) << option;
    EXPECT_NE(run.errors.find("--trace " + recording + " is the file " + option + " reads"), std::string::npos)
        << run.errors;
    // Opening the trace for writing would already have emptied the recording, so the refusal has
    // to come before that.
    EXPECT_EQ(ReadTextFile(recording), "seed 3\n1 RETURN\n2 -\n") << option;
  }
}

// The recording reader's hostile files are refused by name at once: a
// FIFO that would block, a device that never ends, a 2 GB (sparse) file
// past the 16 MB a recording may take. The same reader serves --playdemo
// and the title's demo.
TEST(E2eRunner, AnInputThatCannotBeReadIsRefused) {
  ReplayFolder folder;
  const std::string fifo = folder.Path() + "/fifo.in", huge = folder.Path() + "/huge.in";
  // Nothing ever opens the FIFO for writing, so a plain open for reading would wait forever. Mode
  // 0600 lets the owner read it, which keeps a permission error from being the reason for the
  // refusal.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  folder.Write("huge.in", "1 RETURN\n");
  // The file must exist before it can be resized. The shift is done in uintmax_t because 2 << 30
  // is 2147483648, one more than a 32-bit int holds.
  std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
  const struct {
    std::string input;
    const char* why;
  } cases[] = {
      {folder.Path(), "it is a folder"},
      {folder.Path() + "/missing.in", ""},
      {fifo, "it is a FIFO"},
      {"/dev/zero", "it is a device"},
      {huge, "larger than 16777216 bytes"},
  };
  // A later --input wins over the harness's own file.
  for (const auto& c : cases) {
    // The harness's own file is valid input, so a run that fell back to it would exit with 0 and
    // fail the checks below.
    ReplayRun run = folder.Run("1 RETURN\n", {"--input", c.input, "--ticks", "3"});
    EXPECT_EQ(run.exitCode, 2) << c.input;
    EXPECT_NE(run.errors.find("cannot read " + c.input), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
    EXPECT_TRUE(run.ticks.empty()) << c.input;
  }
}

// The real first stage with both ships firing and steering.
const char* const Battle =
    "1 DOWN\n2 -\n30 RETURN\n31 -\n"
    "340 RETURN LEFT W\n341 UP\n342 RETURN LCONTROL A\n343 RIGHT D\n"
    "400 RETURN LCONTROL\n401 -\n402 RETURN LCONTROL\n403 -\n404 RETURN LCONTROL\n405 -\n"
    "500 RSHIFT LSHIFT\n501 -\n";

TEST(E2eRunner, TheSameArgumentsGiveTheSameTraceByteForByte) {
  ReplayFolder folder;
  std::vector<std::string> args = {"--seed", "1234", "--ticks", "700", "--objects"};
  ReplayRun first = folder.Run(Battle, args);
  ReplayRun second = folder.Run(Battle, args);
  // These checks come before the comparison because two runs that both failed could leave equal,
  // empty traces.
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_TRUE(first.traceValid);
  ASSERT_EQ(first.ticks.size(), 700u);
  EXPECT_EQ(first.traceText, second.traceText);
}

TEST(E2eRunner, ObjectsListEveryObjectOfTheStageLists) {
  ReplayFolder folder;
  ReplayRun run = folder.Run(Battle, {"--seed", "5", "--ticks", "1000", "--objects"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const char* lists[] = {"enemies", "playerShots", "enemyShots", "items", "coins"};
  // Sums over ticks, not distinct objects: one enemy on screen for ten ticks adds 10. The checks
  // below only ask for more than zero, and ask nothing of items and coins.
  int seen[5] = {};
  for (const Json& line : run.ticks) {
    if (line["mode"].text != "stage") {
      EXPECT_FALSE(line.Has("objects"));
      continue;
    }
    for (int i = 0; i < 5; ++i) {
      const Json& list = line["objects"][lists[i]];
      ASSERT_EQ(list.type, Json::Array) << lists[i];
      // The counts are written to the trace apart from the lists, so a list that leaves out an
      // object shows up here.
      ASSERT_EQ(static_cast<int>(list.Size()), line["counts"][lists[i]].Int())
          << lists[i] << " at tick " << line["tick"].Int();
      seen[i] += static_cast<int>(list.Size());
      for (const Json& o : list.items) {
        EXPECT_EQ(o["x"].type, Json::Number);
        EXPECT_EQ(o["y"].type, Json::Number);
      }
    }
  }
  EXPECT_GT(seen[0], 0) << "the first stage has enemies";
  EXPECT_GT(seen[1], 0) << "the ships fired";
  EXPECT_GT(seen[2], 0) << "the enemies fired";
  const Json* enemy = nullptr;
  for (const Json& line : run.ticks) {
    if (line["objects"]["enemies"].Size() > 0) {
      enemy = &line["objects"]["enemies"][0];
      break;
    }
  }
  // The check on seen[0] above does not stop the test when it fails, so the pointer needs its own
  // assertion before it is used.
  ASSERT_NE(enemy, nullptr);
  for (const char* field : {"kind", "x", "y", "hp", "state", "pattern"}) {
    EXPECT_TRUE(enemy->Has(field)) << field;
  }
}

TEST(E2eRunner, WithoutObjectsAStageLineHasOnlyItsCounts) {
  ReplayFolder folder;
  ReplayRun run = folder.Run("1 RETURN\n2 -\n", {"--ticks", "3"});
  // Return at tick 1 takes the menu's first entry, so tick 2, the last of the three, is in the
  // stage.
  ASSERT_EQ(run.Tick(2)["mode"].text, "stage");
  EXPECT_FALSE(run.Tick(2).Has("objects"));
  EXPECT_TRUE(run.Tick(2).Has("counts"));
}

TEST(E2eRunner, ScreenshotsAreWrittenAtTheirTicks) {
  ReplayFolder folder;
  std::string early = folder.Path() + "/early.bmp";
  std::string never = folder.Path() + "/never.bmp";
  // Each value is a tick, a colon and a path. Three ticks are 0 to 2, so the picture for tick 1 is
  // written and tick 9 never comes, which is reported without making the run fail.
  ReplayRun run = folder.Run("", {"--ticks", "3", "--screenshot", "1:" + early,
                                  "--screenshot", "9:" + never});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(early));
  EXPECT_FALSE(std::filesystem::exists(never));
  EXPECT_NE(run.errors.find("no tick 9"), std::string::npos) << run.errors;
}

}  // namespace
