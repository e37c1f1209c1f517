/*
 * Runs the replay program in a throwaway folder and turns its trace into values a test can query.
 * ReplayFolder fills the folder with links to the built assets; its Run writes the input and hands
 * the words to RunCommand, which goes through the shell, waits, then reads back standard error and
 * the trace. Each trace line goes through ParseJson, and one that fails clears traceValid but
 * still keeps its place in ticks. Lookups that miss share one Null value, so a chain of them needs
 * no checks between.
 */
#include "replay_harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Static because operator[] and Tick return references, which must outlive the call.
const Json& NullJson() {
  static const Json none;
  return none;
}

// Recursive descent with i as the one cursor. A failure returns false at once and leaves both i
// and the value half done, so nothing may be read from them afterwards.
struct Parser {
  const std::string& s;
  std::size_t i = 0;

  void Space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  // Moves past the character only on a match, so a failed Take can serve as a test: for an empty
  // object, or for a comma that continues a list.
  bool Take(char c) {
    Space();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool String(std::string* out) {
    if (!Take('"')) return false;
    out->clear();
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c == '\\') {
        if (i >= s.size()) return false;
        char e = s[i++];
        if (e == 'u') {
          if (i + 4 > s.size()) return false;
          *out += static_cast<char>(std::strtol(s.substr(i, 4).c_str(), nullptr, 16));
          i += 4;
        } else {
          *out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
      } else {
        *out += c;
      }
    }
    return Take('"');
  }
  bool Value(Json* v) {
    Space();
    if (i >= s.size()) return false;
    if (s[i] == '{') {
      ++i;
      v->type = Json::Object;
      if (Take('}')) return true;
      do {
        std::string key;
        if (!String(&key) || !Take(':') || !Value(&v->fields[key])) return false;
      } while (Take(','));
      return Take('}');
    }
    if (s[i] == '[') {
      ++i;
      v->type = Json::Array;
      if (Take(']')) return true;
      do {
        // The element is added first and filled in place; nested values grow their own items, so
        // the reference to back() stays valid during the recursion.
        v->items.emplace_back();
        if (!Value(&v->items.back())) return false;
      } while (Take(','));
      return Take(']');
    }
    if (s[i] == '"') {
      v->type = Json::String;
      return String(&v->text);
    }
    for (const char* word : {"true", "false"}) {
      if (s.compare(i, std::strlen(word), word) == 0) {
        v->type = Json::Bool;
        v->number = word[0] == 't';
        i += std::strlen(word);
        return true;
      }
    }
    const char* start = s.c_str() + i;
    char* end = nullptr;
    v->number = std::strtod(start, &end);
    // strtod consuming nothing means no value starts here.
    if (end == start) return false;
    v->type = Json::Number;
    i += static_cast<std::size_t>(end - start);
    return true;
  }
};

// Single quotes stop the shell from expanding anything. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReplayProgram() { return std::string(NADIR_BINARY_DIR) + "/tools/nadir-replay"; }

ReplayRun RunCommand(const std::vector<std::string>& words, const std::string& workingFolder,
                     const std::string& traceFile) {
  ReplayRun run;
  std::string errorFile = traceFile + ".errors";
  // The shell changes folder first, but the files are read back from the test's own folder, so a
  // relative traceFile only works when workingFolder is ".".
  std::string command = "cd " + Quoted(workingFolder) + " &&";
  for (const std::string& w : words) command += " " + Quoted(w);
  command += " 2>" + Quoted(errorFile);
  int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadTextFile(errorFile);
  run.traceText = ReadTextFile(traceFile);
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) {
    run.ticks.emplace_back();
    if (!ParseJson(line, &run.ticks.back())) run.traceValid = false;
  }
  return run;
}

const Json& Json::operator[](const std::string& key) const {
  auto found = fields.find(key);
  return found == fields.end() ? NullJson() : found->second;
}

const Json& Json::operator[](std::size_t index) const {
  return index < items.size() ? items[index] : NullJson();
}

std::vector<std::string> Json::Strings() const {
  std::vector<std::string> out;
  for (const Json& item : items) out.push_back(item.text);
  return out;
}

bool ParseJson(const std::string& text, Json* value) {
  Parser parser{text};
  if (!parser.Value(value)) return false;
  parser.Space();
  // Only white space may follow the value; a second value on the line makes it invalid.
  return parser.i == text.size();
}

// Searches by the tick field rather than by position, so the trace need not start at 0 or be
// without gaps.
const Json& ReplayRun::Tick(int t) const {
  for (const Json& line : ticks) {
    if (line["tick"].Int() == t) return line;
  }
  return NullJson();
}

ReplayFolder::ReplayFolder(const std::string& stageScript) {
  // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
  char pattern[] = "/tmp/nadir-e2e-XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
  for (const auto& entry : fs::directory_iterator(NADIR_DATA_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (name == "debug.log" || name == "temp.$$$") continue;
    // A test's own script is the whole game: no stage of the built folder follows it.
    if (!stageScript.empty() && name.rfind("STAGE", 0) == 0 && name.size() > 9 &&
        name.compare(name.size() - 4, 4, ".SRT") == 0)
      continue;
    std::error_code ignored;
    fs::create_symlink(entry.path(), fs::path(path_) / name, ignored);
  }
  if (!stageScript.empty()) Write("STAGE1.SRT", stageScript);
}

ReplayFolder::~ReplayFolder() {
  std::error_code ignored;
  // The fallback path is the shared /tmp itself, which must not be deleted.
  if (path_ != "/tmp") fs::remove_all(path_, ignored);
}

std::string ReplayFolder::Write(const std::string& name, const std::string& content) const {
  std::string file = path_ + "/" + name;
  // Never through a link into the built data folder.
  std::error_code ignored;
  // An output stream follows a symlink, so without this the built asset itself would be
  // overwritten.
  fs::remove(file, ignored);
  // The temporary stream closes at the end of the statement, so the content is written out before
  // a program is started on the file.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

void ReplayFolder::Remove(const std::string& name) const {
  std::error_code ignored;
  fs::remove(path_ + "/" + name, ignored);
}

ReplayRun ReplayFolder::Run(const std::string& input, const std::vector<std::string>& arguments) const {
  // Every run reuses the same input and trace names, so runs in one folder must follow each other;
  // a returned ReplayRun holds its own copies.
  std::string inputFile = Write("input.txt", input);
  std::string traceFile = path_ + "/trace.jsonl";
  std::vector<std::string> words = {ReplayProgram(), "--input", inputFile, "--trace", traceFile};
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.push_back(path_);
  return RunCommand(words, ".", traceFile);
}

std::string CaseFile(const std::string& name) {
  return ReadTextFile(std::string(NADIR_SOURCE_DIR) + "/tests/e2e/cases/" + name);
}
