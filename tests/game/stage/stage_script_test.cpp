// The stage script: the tokeniser's rules, each failure of the reader with
// where it was found, and the example script read into a stage.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/stage/stage.h"
#include "game/stage/stage_script.h"
#include "tests/support/script_fixture.h"

namespace {

const std::string Eof(1, StageScript::EndOfFile);

// Every token of the text up to the end of the file.
std::vector<std::string> Tokens(const std::string& text, bool* tooLong = nullptr) {
  StageScript reader;
  reader.Attach(text);
  std::vector<std::string> tokens;
  if (tooLong != nullptr) *tooLong = false;
  for (int guard = 0; guard < 100; ++guard) {
    std::string token = reader.NextToken().get();
    if (tooLong != nullptr && reader.tokenTooLong) *tooLong = true;
    if (token == Eof) break;
    tokens.push_back(token);
  }
  reader.Detach();
  return tokens;
}

using List = std::vector<std::string>;

TEST(ScriptTokens, SeparatorsCommentsAndSpaces) {
  struct Case {
    const char* text;
    List tokens;
  } cases[] = {
      {"Count, 2\n", {"Count", "2"}},
      {",,\n\n   Count,,,3\n\n", {"Count", "3"}},          // no empty tokens
      {"Stage Name, My  Stage \n", {"Stage Name", "My  Stage "}},  // inner and trailing spaces kept
      {"/ a comment, with a comma\nA\n", {"A"}},
      {"A\n  / indented comment\nB", {"A", "B"}},
      {"dir/E1.PIC,B", {"dir/E1.PIC", "B"}},  // a slash inside a token is part of it
      {"\tCount, 1", {"\tCount", "1"}},        // a tab is no separator
      {"A\r\nB\r\n", {"A", "B"}},              // CR LF is one line end
      {"AB\xFF" "CD", {"AB", "CD"}},           // byte 0xFF ends a token
      {"last", {"last"}},                      // the end of the file ends a token
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(ScriptTokens, CommentsEndAfterNinetyNineCharacters) {
  std::string ninetyNine(99, 'x');
  EXPECT_EQ(Tokens("/" + ninetyNine + "\nA"), List{"A"});
  // Whatever follows the 99th character is read as tokens.
  EXPECT_EQ(Tokens("/" + ninetyNine + "Count, 4\nA"), (List{"Count", "4", "A"}));
  EXPECT_EQ(Tokens("/" + std::string(98, 'x') + "\nA"), List{"A"});
}

TEST(ScriptTokens, TheEndOfTheFileAnswersAgainAndAgain) {
  StageScript reader;
  reader.Attach("A");
  EXPECT_STREQ(reader.NextToken().get(), "A");
  for (int i = 0; i < 3; ++i) {
    std::string token = reader.NextToken().get();
    EXPECT_EQ(token, Eof);
    EXPECT_FALSE(KeywordIs(token.c_str(), "Count"));
    EXPECT_EQ(NumberOf(token.c_str()), 0);
  }
  reader.Detach();
}

TEST(ScriptTokens, TokensHoldNinetyNineCharacters) {
  bool tooLong = false;
  List tokens = Tokens(std::string(99, 'a') + ",B", &tooLong);
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(tokens, (List{std::string(99, 'a'), "B"}));
  tokens = Tokens(std::string(100, 'a') + ",B", &tooLong);
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(tokens, (List{std::string(99, 'a'), "B"}));
}

TEST(ScriptTokens, KeywordsIgnoreLetterCaseOnly) {
  EXPECT_TRUE(KeywordIs("cOUNT", "Count"));
  EXPECT_TRUE(KeywordIs("stage number", "Stage Number"));
  EXPECT_FALSE(KeywordIs("Count ", "Count"));
  EXPECT_FALSE(KeywordIs("Coun", "Count"));
  EXPECT_FALSE(KeywordIs("\tCount", "Count"));
}

TEST(ScriptTokens, NumbersReadAsAtoiDoes) {
  struct Case {
    const char* token;
    int value;
  } cases[] = {
      {"12", 12},          {"-250", -250},     {" +7", 7},  {"\t-3x", -3}, {"40 frames", 40},
      {"abc", 0},          {"", 0},            {"- 5", 0},  {"2.9", 2},
      {"99999999999999", INT_MAX}, {"-99999999999999", -INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberOf(c.token), c.value) << c.token;
}

TEST(ScriptReader, ReadsTheExampleScript) {
  TempFolder folder;
  std::string path = folder.Write("STAGE1.SRT", ExampleScript());
  StageScript reader;
  Stage stage;
  ASSERT_EQ(reader.Read(path.c_str(), &stage), 1) << reader.error.Message();
  EXPECT_FALSE(reader.Reading());
  EXPECT_EQ(reader.stage, nullptr);
  EXPECT_EQ(stage.number, 1);
  EXPECT_EQ(stage.name, "Stage 1");
  EXPECT_EQ(stage.enemyImages.count, 2);
  EXPECT_EQ(stage.enemyShadows.count, 2);
  EXPECT_EQ(stage.enemyFlashes.count, 2);
  EXPECT_EQ(stage.enemyShotImages.count, 1);
  EXPECT_EQ(stage.enemyShotShadows.count, 1);
  EXPECT_EQ(stage.enemyBlastImages.count, 5);
  EXPECT_EQ(stage.backgroundImages.count, 1);
  EXPECT_EQ(stage.pictureFiles[0], (List{"E1.PIC", "E2.PIC"}));
  EXPECT_EQ(stage.pictureFiles[2].back(), "BIGBLOW5.PIC");
  EXPECT_EQ(stage.pictureFiles[3], List{"BG1.PIC"});

  ASSERT_EQ(stage.enemyDefCount, 3);
  const EnemyDef& normal = stage.enemyDefs[0];
  EXPECT_EQ(normal.kind, 12);
  EXPECT_EQ(normal.firePattern, 1);
  EXPECT_EQ(normal.image, 0);
  EXPECT_EQ(normal.hitPoints, 3);
  EXPECT_EQ(normal.pointCount, 0);
  EXPECT_EQ(std::vector<int>(normal.points.get(), normal.points.get() + 4),
            (std::vector<int>{100, 0, 100, 480}));
  EXPECT_EQ(normal.speeds[0], 2.0);
  EXPECT_EQ(normal.layer, 1);
  EXPECT_EQ(normal.dropsCoin, 0);

  const EnemyDef& trace = stage.enemyDefs[1];
  EXPECT_EQ(trace.kind, 13);
  EXPECT_EQ(trace.image, 1);
  EXPECT_EQ(trace.hitPoints, 10);
  EXPECT_EQ(trace.pointCount, 3);
  EXPECT_EQ(std::vector<int>(trace.points.get(), trace.points.get() + 6),
            (std::vector<int>{0, 0, 320, 240, 640, 0}));
  EXPECT_EQ(trace.speedCount, 2);
  EXPECT_EQ(trace.speeds[0], 2.0);
  EXPECT_EQ(trace.speeds[1], 3.0);
  EXPECT_EQ(trace.layer, 0);
  EXPECT_EQ(trace.dropsCoin, 1);

  const EnemyDef& guided = stage.enemyDefs[2];
  EXPECT_EQ(guided.kind, 14);
  EXPECT_EQ(guided.firePattern, 3);
  EXPECT_EQ(guided.image, 0);
  EXPECT_EQ(guided.points[0], 320);
  EXPECT_EQ(guided.points[1], 0);
  EXPECT_EQ(guided.speeds[0], 4.0);

  ASSERT_EQ(stage.eventCount, 6);
  struct Expected {
    int frame, type, param;
  } events[] = {{-250, 3, 2}, {0, 0, 1}, {40, 0, 2}, {40, 1, 3}, {80, 0, 3}, {400, 2, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(stage.events[i].frame, events[i].frame) << i;
    EXPECT_EQ(stage.events[i].type, events[i].type) << i;
    EXPECT_EQ(stage.events[i].param, events[i].param) << i;
  }
  EXPECT_EQ(reader.eventNotes[3].line, 23);
  EXPECT_EQ(reader.definitionNotes[1].line, 17);
}

TEST(ScriptReader, EachFailureSaysWhereAndWhat) {
  const std::string good = ExampleScript();
  struct Case {
    std::string text;
    int line, column;
    const char* expected;
    const char* found;
  } cases[] = {
      {"Nadir Blaze Script\n", 1, 1, "\"Nadir Blaze Script File\"", "\"Nadir Blaze Script\""},
      {Replaced(good, "Stage Number", "Stage No"), 3, 1, "\"Stage Number\"", "\"Stage No\""},
      {Replaced(good, "Stage Name", "Name"), 4, 1, "\"Stage Name\"", "\"Name\""},
      {Replaced(good, "Count, 1\nS1", "Count , 1\nS1"), 8, 1, "\"Count\"", "\"Count \""},
      {Replaced(good, "Count, 5", "\tCount, 5"), 10, 1, "\"Count\"", "\"\\tCount\""},
      {Replaced(good, "ENEMY\nCount, 3", "ENEMY\nCont, 3"), 15, 1, "\"Count\"", "\"Cont\""},
      {Replaced(good, "2, TRACE", "3, TRACE"), 17, 1, "definition number 2", "\"3\""},
      {Replaced(good, "LAND, 1", "WATER, 1"), 17, 54, "\"LAND\" or \"AIR\"", "\"WATER\""},
      {Replaced(good, "Count, 6", "Counts, 6"), 19, 1, "\"Count\"", "\"Counts\""},
      {Replaced(good, "Count, 2\nE1", "Count, -1\nE1"), 5, 8, "a count from 0 to 100000", "\"-1\""},
      {Replaced(good, "S1.PIC", std::string(100, 'S')), 9, 1, "a picture file name",
       "a token longer than 99 characters"},
      // A file that ends early fails at the next keyword.
      {good.substr(0, good.find("ENEMY\n")), 14, 1, "\"Count\"", "end of file"},
      {good.substr(0, good.find("Count, 6")), 19, 1, "\"Count\"", "end of file"},
      {"", 1, 1, "\"Nadir Blaze Script File\"", "end of file"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    std::string path = folder.Write("BAD.SRT", c.text);
    StageScript reader;
    Stage stage;
    EXPECT_EQ(reader.Read(path.c_str(), &stage), 0) << c.expected;
    EXPECT_FALSE(reader.Reading());
    EXPECT_EQ(reader.error.line, c.line) << c.expected;
    EXPECT_EQ(reader.error.column, c.column) << c.expected;
    EXPECT_EQ(reader.error.expected, c.expected);
    EXPECT_EQ(reader.error.found, c.found) << c.expected;
  }
}

TEST(ScriptReader, FailuresNameTheirLikelyCause) {
  const std::string good = ExampleScript();
  struct Case {
    std::string text;
    int line, column;
    const char* hint;  // empty: the error needs none
  } cases[] = {
      // A misspelt movement takes no movement data: its first coordinate is
      // met where the layer belongs.
      {Replaced(good, "1, NORMAL", "1, NORMLA"), 16, 21,
       "the movement \"NORMLA\" at line 16, column 4 is none of NORMAL, TRACE and GUIDED"},
      // A missing number: the next token was taken for it.
      {Replaced(good, "Stage Number, 1", "Stage Number"), 4, 13,
       "\"Stage Name\" at line 4, column 1 was read as the stage number, but it is no number"},
      {Replaced(good, "100, 0, 100, 480, 2, AIR", "100, 0, 100, 2, AIR"), 16, 42,
       "\"AIR\" at line 16, column 37 was read as a speed, but it is no number"},
      {Replaced(good, "Count, 2\nE1", "Count\nE1"), 7, 1,
       "\"E1.PIC\" at line 6, column 1 was read as a picture count"},
      // A picture count larger than the list swallows the next "Count".
      {Replaced(good, "Count, 2\nE1", "Count, 3\nE1"), 8, 8,
       "\"Count\" at line 8, column 1 was read as a picture file name"},
      {"\xEF\xBB\xBFNadir Blaze Script File\n", 1, 1, "UTF-8 byte order mark"},
      // A keyword with a space after it is another word.
      {Replaced(good, "2, AIR, 0\n2, TRACE", "2, AIR , 0\n2, TRACE"), 16, 42, "the space at its end belongs to the token"},
      // Without the heading, the definitions' Count is taken for it.
      {Replaced(good, "ENEMY\nCount, 3", "Count, 3"), 14, 8, "heading of any text, such as ENEMY, before its Count"},
      // A point count one short leaves a coordinate where the layer belongs.
      {Replaced(good, "2, TRACE, 2, 2, 10, 3,", "2, TRACE, 2, 2, 10, 2,"), 17, 45,
       "a TRACE of 2 points reads 4 coordinates and 1 speed after its point count"},
      {Replaced(good, "2, TRACE", "3, TRACE"), 17, 1, ""},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    std::string path = folder.Write("BAD.SRT", c.text);
    StageScript reader;
    Stage stage;
    EXPECT_EQ(reader.Read(path.c_str(), &stage), 0) << c.hint;
    EXPECT_EQ(reader.error.line, c.line) << c.hint;
    EXPECT_EQ(reader.error.column, c.column) << c.hint;
    if (*c.hint == '\0') {
      EXPECT_EQ(reader.error.hint, "");
    } else {
      EXPECT_NE(reader.error.hint.find(c.hint), std::string::npos) << reader.error.Message();
      EXPECT_NE(reader.error.Message().find(c.hint), std::string::npos);
    }
  }
  // A folder opens but does not read.
  StageScript reader;
  Stage stage;
  EXPECT_EQ(reader.Read(folder.path.c_str(), &stage), 0);
  EXPECT_NE(reader.error.Message().find("cannot read the file"), std::string::npos) << reader.error.Message();
}

TEST(ScriptReader, WindowsLineEndsReadAsTheAuthorMeant) {
  // Saved with CR LF, a 99-character comment included: no CR ends up in a
  // name or a number, and lines and columns are those of the same script
  // with LF alone.
  std::string lf = Replaced(ExampleScript(), "/ first stage", "/" + std::string(99, '-'));
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TempFolder folder;
  StageScript plain, windows;
  Stage a, b;
  ASSERT_EQ(plain.Read(folder.Write("LF.SRT", lf).c_str(), &a), 1) << plain.error.Message();
  ASSERT_EQ(windows.Read(folder.Write("CRLF.SRT", crlf).c_str(), &b), 1) << windows.error.Message();
  EXPECT_EQ(b.name, "Stage 1");
  for (int section = 0; section < 4; ++section) EXPECT_EQ(b.pictureFiles[section], a.pictureFiles[section]);
  EXPECT_EQ(b.pictureFiles[3], List{"BG1.PIC"});
  ASSERT_EQ(b.enemyDefCount, 3);
  EXPECT_EQ(b.enemyDefs[1].dropsCoin, 1);
  EXPECT_EQ(b.enemyDefs[2].layer, 1);
  ASSERT_EQ(b.eventCount, 6);
  EXPECT_EQ(b.events[5].type, EventEnd);
  EXPECT_TRUE(windows.nonNumbers.empty());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(windows.eventNotes[i].line, plain.eventNotes[i].line);
    EXPECT_EQ(windows.eventNotes[i].keyword, plain.eventNotes[i].keyword);
  }
  // An error in it is placed as in the LF script.
  StageScript broken;
  Stage c;
  EXPECT_EQ(broken.Read(folder.Write("BAD.SRT", Replaced(crlf, "LAND", "WATER")).c_str(), &c), 0);
  EXPECT_EQ(broken.error.line, 17);
  EXPECT_EQ(broken.error.column, 54);
  EXPECT_EQ(broken.error.found, "\"WATER\"");
}

TEST(ScriptReader, WhatWasReadBeforeAFailureStays) {
  TempFolder folder;
  std::string path =
      folder.Write("BAD.SRT", Replaced(ExampleScript(), "3, GUIDED", "4, GUIDED"));
  StageScript reader;
  Stage stage;
  EXPECT_EQ(reader.Read(path.c_str(), &stage), 0);
  EXPECT_EQ(stage.name, "Stage 1");
  EXPECT_EQ(stage.enemyBlastImages.count, 5);
  EXPECT_EQ(stage.enemyDefCount, 3);
  EXPECT_EQ(stage.enemyDefs[1].kind, 13);
  EXPECT_EQ(stage.enemyDefs[2].kind, 0);  // never read: creates nothing
  EXPECT_EQ(stage.eventCount, 0);
}

TEST(ScriptReader, MissingFileAndOddDefinitions) {
  StageScript reader;
  Stage stage;
  EXPECT_EQ(reader.Read("/nonexistent/STAGE1.SRT", &stage), 0);
  EXPECT_EQ(reader.error.line, 0);
  EXPECT_NE(reader.error.Message().find("cannot open"), std::string::npos);

  // An unknown movement reads no movement data: the layer comes next. An
  // unknown event type is kept and does nothing; BOSS is an enemy event
  // that marks the boss. Keywords take any case.
  std::string text = Replaced(ExampleScript(), "3, GUIDED, 3, 1, 5, 320, 0, 4, AIR, 0",
                              "3, CIRCLE, 3, 1, 5, air, 0");
  text = Replaced(text, "80, ENEMY, 3", "80, WAVE, 3");
  text = Replaced(text, "40, ENEMY, 2", "40, boss, 2");
  text = Replaced(text, "Count, 1\nBG1", "count, 1\nBG1");
  TempFolder folder;
  std::string path = folder.Write("ODD.SRT", text);
  ASSERT_EQ(reader.Read(path.c_str(), &stage), 1) << reader.error.Message();
  EXPECT_EQ(stage.enemyDefs[2].kind, 0);
  EXPECT_EQ(stage.enemyDefs[2].layer, 1);
  EXPECT_EQ(stage.enemyDefs[2].pointValues, 0);
  EXPECT_EQ(stage.events[4].type, -1);
  EXPECT_EQ(reader.eventNotes[4].keyword, "WAVE");
  EXPECT_EQ(stage.events[2].type, EventBoss);
  EXPECT_EQ(stage.events[2].param, 2);
}

}  // namespace
