// End-to-end runs of the game: nadir-replay on a data folder made for the
// test (the built assets plus a small stage script of the test's own), an
// input file, and the JSON Lines trace read back into values.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// A JSON value, just enough for the trace: objects, arrays, strings,
// numbers, true and false (number 1 and 0).
struct Json {
  enum Type { Null, Number, String, Array, Object, Bool } type = Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  // A missing field or index reads as Null.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](std::size_t index) const;
  bool Has(const std::string& key) const { return fields.count(key) != 0; }
  int Int() const { return static_cast<int>(number); }
  std::size_t Size() const { return items.size(); }
  std::vector<std::string> Strings() const;
};

// Parses one JSON text; false when it is not valid.
bool ParseJson(const std::string& text, Json* value);

struct ReplayRun {
  int exitCode = -1;
  std::string errors;            // what the runner wrote to standard error
  std::string traceText;         // the trace as written
  std::vector<Json> ticks;       // one per line, in order
  bool traceValid = true;        // every line parsed

  // The line of tick t (null value when there is none).
  const Json& Tick(int t) const;
  int LastTick() const { return ticks.empty() ? -1 : ticks.back()["tick"].Int(); }
};

// A data folder of its own for one test: every built asset, and the stage
// script given (or the real STAGE1.SRT when the script is empty).
class ReplayFolder {
 public:
  explicit ReplayFolder(const std::string& stageScript = "");
  ~ReplayFolder();
  const std::string& Path() const { return path_; }
  // A file in the folder (in place of the built one of that name).
  std::string Write(const std::string& name, const std::string& content) const;
  // Takes a built file out of the folder.
  void Remove(const std::string& name) const;

  // Runs nadir-replay here with the input text and the extra arguments.
  ReplayRun Run(const std::string& input, const std::vector<std::string>& arguments = {}) const;

 private:
  std::string path_;
};

// Runs a command line (each word is quoted for the shell) in a working
// folder and reads the trace it writes to traceFile; what it writes to
// standard error is kept. ReplayFolder::Run is one of these.
ReplayRun RunCommand(const std::vector<std::string>& words, const std::string& workingFolder,
                     const std::string& traceFile);
// The built nadir-replay.
std::string ReplayProgram();
// Reads a whole file ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);

// The text of a file under tests/e2e/cases.
std::string CaseFile(const std::string& name);
