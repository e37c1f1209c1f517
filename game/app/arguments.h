// One reader of command lines for the game and every tool. A program is a
// table of options and the operands it takes; --help, --version, the usage
// text and usage errors come out the same for every program:
//   --help     the usage on standard output, exit code 0
//   --version  "NAME VERSION" and the copyright on standard output, exit 0
//   a usage error  one line on standard error ending "(try --help)", exit 2
// Options may come anywhere, as "--name VALUE" or "--name=VALUE"; "--" ends
// them. The usage text keeps within 80 columns.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The exit codes every program answers with.
constexpr int ExitUsage = 2;
// ReadArguments: the program goes on to run.
constexpr int ArgumentsRun = -1;

struct ArgumentOption {
  const char* name;   // "--data"
  // The value's name in the usage ("DIR"), or null for a flag; in brackets
  // ("[PORT]") the value may be left out, and only a number that follows is taken.
  const char* value;
  const char* needs;  // what a bad value should have been ("a folder")
  const char* help;   // what the option does, in a few words
  // Takes the value ("" for a flag); false when it is no such value.
  std::function<bool(const std::string& value)> set;
  bool repeats = false;  // may be given more than once ("..." in the usage)
};

struct ArgumentProgram {
  const char* name;  // "nadir-pack"
  // The operands of each form of the usage line ("pack IN OUT"); options are
  // shown before them on the first form.
  std::vector<std::string> forms;
  // What the program does, a sentence or two (wrapped in the usage).
  std::string summary;
  std::vector<ArgumentOption> options;  // --help and --version are added
  std::size_t minOperands = 0;
  std::size_t maxOperands = 0;
  // Lines printed after the options (what the operands mean), each wrapped.
  std::vector<std::string> notes;
};

enum ArgumentsOutcome {
  ArgumentsGoOn,     // the program runs with what was read
  ArgumentsHelp,     // --help (or -h) was given
  ArgumentsVersion,  // --version was given
  ArgumentsBad,      // *error says what is wrong
};

// Reads argv[1] on: each option's set is called in turn, the operands go to
// *operands. Nothing is printed.
ArgumentsOutcome ParseArguments(const ArgumentProgram& program, int argc, const char* const* argv,
                                std::vector<std::string>* operands, std::string* error);

// "usage: NAME [--data DIR] ... OPERANDS", the summary, then one line or
// more per option, all within 80 columns.
std::string ArgumentsUsage(const ArgumentProgram& program);

// "NAME VERSION" and the copyright line.
std::string VersionText(const char* name);

// ParseArguments, then what every program does with --help, --version or a
// usage error. Answers ArgumentsRun to go on, else the exit code.
int ReadArguments(const ArgumentProgram& program, int argc, const char* const* argv,
                  std::vector<std::string>* operands);

// A usage error found by the program itself (an operand it cannot take):
// "NAME: why (try --help)" on standard error; answers ExitUsage.
int UsageError(const char* name, const std::string& why);

// The version from project(), as --version prints it.
extern const char* const NadirVersion;
