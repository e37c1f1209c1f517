// Reading the sequencer's command strings.
#include "platform/music_command.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// Changes each byte in place and keeps the length, so a position found in the upper-case text also
// fits the original. The cast is needed because toupper is undefined for negative char values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Takes digits only, so a sign is refused. Six digits at most (999999) keep atoi within int, and a
// refused word leaves the value untouched.
bool ReadCount(const std::string& word, int* value) {
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *value = std::atoi(word.c_str());
  return true;
}

}  // namespace

// The command is reset first, but a false return may leave it partly filled, as "play X foo" does
// with verb and alias.
bool ParseMusicCommand(const char* text, MusicCommand* command) {
  if (text == nullptr || command == nullptr) return false;
  *command = MusicCommand();
  std::string line(text);
  std::string upper = Upper(line);
  std::vector<std::string> words = Words(upper);
  if (words.empty()) return false;

  if (words[0] == "OPEN") {
    static const char* const tail = " TYPE SEQUENCER ALIAS ";
    std::size_t start = upper.find("OPEN");
    // The last match counts, so a file name may itself contain this phrase.
    std::size_t at = upper.rfind(tail);
    // In "open type sequencer alias X" the tail starts at 4, before 5, so there is no name;
    // without this test the length below would wrap around.
    if (at == std::string::npos || at < start + 5) return false;
    // Cut from the original line, because the file name must keep its case.
    std::string file = line.substr(start + 5, at - (start + 5));
    while (!file.empty() && file.front() == ' ') file.erase(file.begin());
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
      file = file.substr(1, file.size() - 2);
    }
    std::vector<std::string> alias = Words(upper.substr(at + std::strlen(tail)));
    if (file.empty() || alias.size() != 1) return false;
    command->verb = MusicVerbOpen;
    command->file = file;
    command->alias = alias[0];
    return true;
  }
  if (words[0] == "CLOSE") {
    if (words.size() != 2) return false;
    command->verb = words[1] == "ALL" ? MusicVerbCloseAll : MusicVerbClose;
    if (command->verb == MusicVerbClose) command->alias = words[1];
    return true;
  }
  if (words[0] == "STOP") {
    if (words.size() != 2) return false;
    command->verb = MusicVerbStop;
    command->alias = words[1];
    return true;
  }
  if (words[0] == "PLAY") {
    if (words.size() < 2) return false;
    command->verb = MusicVerbPlay;
    command->alias = words[1];
    // Options come in any order. In "play X repeat 2 notify", REPEAT at 2 also consumes the count
    // at 3, and the loop resumes at 4.
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "NOTIFY") {
        command->notify = true;
      } else if (words[i] == "FROM" && i + 1 < words.size() && words[i + 1] == "0") {
        command->fromStart = true;
        ++i;
      } else if (words[i] == "REPEAT" && i + 1 < words.size() &&
                 ReadCount(words[i + 1], &command->repeats)) {
        ++i;
      } else {
        return false;
      }
    }
    return true;
  }
  return false;
}

// A MIDI header chunk takes 14 bytes: tag 4, length 4, data 6. Only the tag is compared.
bool LooksLikeMidi(const unsigned char* data, std::size_t size) {
  return data != nullptr && size >= 14 && std::memcmp(data, "MThd", 4) == 0;
}

}  // namespace platform
