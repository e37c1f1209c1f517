// nadir-replay: runs the game on the headless backend, tick by tick, with
// keys and window events from an input file, and writes what the game is
// doing after every tick as JSON Lines. The same arguments give the same
// output, byte for byte.
//
//   nadir-replay [--data DIR] [--stage FILE] [--log FILE] [--seed N]
//                [--input FILE] [--ticks N] [--trace FILE] [--objects]
//                [--screenshot TICK:FILE.bmp]... [DATADIR]
#include <charconv>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/app/title_menu.h"
#include "game/enemies/enemy.h"
#include "game/objects/coin.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "input_script.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/control.h"
#include "platform/clock.h"

namespace {

namespace headless = platform::headless;

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitBadInput = 2;

// The title menu has no pacing of its own: on a screen its frames take the
// time of drawing and showing a picture. Here each menu tick lasts at least
// a 40th of a second of the virtual clock, so that sounds end and time
// passes as it would for a player.
constexpr std::uint64_t MenuTickMicroseconds = 25000;

struct Screenshot {
  ScreenshotRequest request;
  bool taken = false;
};

// --- JSON -------------------------------------------------------------

// Shortest text that reads back as the same double.
void AppendNumber(std::string& out, double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, long long value) { out += std::to_string(value); }

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Writes "key":value pairs with the commas between them.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  std::string& Key(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendString(out_, key);
    out_ += ':';
    return out_;
  }
  void Int(const char* key, long long value) { AppendNumber(Key(key), value); }
  void Double(const char* key, double value) { AppendNumber(Key(key), value); }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendStrings(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    AppendString(out, items[i]);
  }
  out += ']';
}

// Calls emit(object, entry) for each object of the list, head first.
template <typename Emit>
void AppendList(std::string& out, ObjectList& list, Emit emit) {
  out += '[';
  bool first = true;
  for (GameObject* o = list.Head(); o != list.End(); o = o->next) {
    if (!first) out += ',';
    first = false;
    JsonObject entry(out);
    emit(o, entry);
  }
  out += ']';
}

void AppendObjects(std::string& out, Stage& stage) {
  JsonObject objects(out);
  AppendList(objects.Key("enemies"), stage.enemies, [](GameObject* o, JsonObject& e) {
    auto* enemy = static_cast<Enemy*>(o);
    e.Int("kind", enemy->kind);
    e.Double("x", enemy->x);
    e.Double("y", enemy->y);
    e.Int("hp", enemy->hitPoints);
    e.Int("state", enemy->state);
    e.Int("pattern", enemy->firePattern);
  });
  auto shot = [](GameObject* o, JsonObject& e) {
    e.Int("kind", o->kind);
    e.Double("x", o->x);
    e.Double("y", o->y);
  };
  AppendList(objects.Key("enemyShots"), stage.enemyShots, shot);
  AppendList(objects.Key("playerShots"), stage.playerShots, shot);
  AppendList(objects.Key("items"), stage.items, [](GameObject* o, JsonObject& e) {
    auto* box = static_cast<ItemBox*>(o);
    e.Double("x", box->x);
    e.Double("y", box->y);
    e.Int("opened", box->opened);
    e.Int("item", box->itemNumber);
  });
  AppendList(objects.Key("coins"), stage.coins, [](GameObject* o, JsonObject& e) {
    e.Double("x", o->x);
    e.Double("y", o->y);
  });
}

void AppendStage(JsonObject& line, Game& game, Stage& stage, bool withObjects) {
  line.Int("frame", stage.frame);
  line.Int("scriptEnded", stage.scriptEnded);
  line.Int("nextEvent", stage.nextEvent);
  line.Int("showFps", game.showFps);
  {
    JsonObject counts(line.Key("counts"));
    counts.Int("enemies", stage.enemies.count);
    counts.Int("playerShots", stage.playerShots.count);
    counts.Int("enemyShots", stage.enemyShots.count);
    counts.Int("items", stage.items.count);
    counts.Int("coins", stage.coins.count);
  }
  std::string& players = line.Key("players");
  players += '[';
  for (int i = 0; i < game.playerCount && game.players; ++i) {
    if (i) players += ',';
    PlayerShip& ship = game.players[i];
    JsonObject p(players);
    p.Int("state", ship.state);
    p.Double("x", ship.x);
    p.Double("y", ship.y);
    p.Int("energy", ship.energy);
    p.Int("bombs", ship.bombs);
    p.Int("score", ship.score);
    p.Int("weapon", ship.weapon);
    p.Int("normalLevel", ship.normalLevel);
    p.Int("guidedLevel", ship.guidedLevel);
    p.Int("missileLevel", ship.missileLevel);
  }
  players += ']';
  if (withObjects) AppendObjects(line.Key("objects"), stage);
}

// --- the run ------------------------------------------------------------

struct Runner {
  CommandLine options;
  std::vector<Screenshot> screenshots;
  std::vector<InputLine> input;
  std::size_t nextLine = 0;  // first input line not applied yet
  std::FILE* trace = nullptr;
  std::size_t soundsSeen = 0;
  std::size_t musicSeen = 0;
  std::size_t boxesSeen = 0;
  std::size_t debugSeen = 0;
  bool failed = false;
  bool menuTick = false;              // the tick began on the title menu
  std::uint64_t tickStart = 0;        // virtual clock at the tick's start

  // Applies every input line up to and including tick.
  void ApplyInput(int tick) {
    for (; nextLine < input.size() && input[nextLine].tick <= tick; ++nextLine) {
      const InputLine& line = input[nextLine];
      if (!line.isEvent) {
        headless::SetKeysHeld(line.keys);
        continue;
      }
      switch (line.event) {
        case InputEscape: headless::QueueWindowEvent(headless::WindowEventEscape); break;
        case InputDeactivate: headless::QueueWindowEvent(headless::WindowEventDeactivate); break;
        case InputActivate: headless::QueueWindowEvent(headless::WindowEventActivate); break;
        case InputClose: headless::QueueWindowEvent(headless::WindowEventClose); break;
      }
    }
  }

  void WriteLine(int tick) {
    std::string out;
    {
      JsonObject line(out);
      line.Int("tick", tick);
      Game* game = theGame;
      if (game && game->mode == ModeStage && game->stage) {
        AppendString(line.Key("mode"), "stage");
        AppendStage(line, *game, *game->stage, options.objects);
      } else if (game && game->mode == ModeMenu && game->titleMenu) {
        AppendString(line.Key("mode"), "menu");
        line.Int("selected", game->titleMenu->selected);
      } else {
        AppendString(line.Key("mode"), "quit");
      }
      std::vector<std::string> sounds;
      const auto& soundLog = headless::SoundStartLog();
      for (; soundsSeen < soundLog.size(); ++soundsSeen) sounds.push_back(soundLog[soundsSeen].name);
      AppendStrings(line.Key("sounds"), sounds);
      std::vector<std::string> music;
      const auto& musicLog = headless::MusicLog();
      for (; musicSeen < musicLog.size(); ++musicSeen) music.push_back(musicLog[musicSeen]);
      AppendStrings(line.Key("music"), music);
      // Message boxes and debug lines are rare: listed only when there are some.
      std::vector<std::string> boxes;
      const auto& boxLog = headless::MessageBoxLog();
      for (; boxesSeen < boxLog.size(); ++boxesSeen) {
        boxes.push_back(boxLog[boxesSeen].caption + ": " + boxLog[boxesSeen].text);
      }
      if (!boxes.empty()) AppendStrings(line.Key("messages"), boxes);
      std::vector<std::string> debug;
      const auto& debugLog = headless::DebugLog();
      for (; debugSeen < debugLog.size(); ++debugSeen) debug.push_back(debugLog[debugSeen]);
      if (!debug.empty()) AppendStrings(line.Key("debug"), debug);
    }
    out += '\n';
    if (std::fwrite(out.data(), 1, out.size(), trace) != out.size()) failed = true;
  }

  void TakeScreenshots(int tick) {
    for (Screenshot& shot : screenshots) {
      if (shot.request.tick != tick || shot.taken) continue;
      shot.taken = true;
      if (!headless::SaveFrontSurface(shot.request.file.c_str())) {
        std::fprintf(stderr, "nadir-replay: cannot write screenshot %s\n", shot.request.file.c_str());
        failed = true;
      }
    }
  }

  void StartTick(int tick) {
    ApplyInput(tick);
    menuTick = theGame && theGame->mode == ModeMenu;
    tickStart = headless::VirtualMicroseconds();
  }

  void FinishMenuTick() {
    if (!menuTick) return;
    std::uint64_t spent = headless::VirtualMicroseconds() - tickStart;
    if (spent < MenuTickMicroseconds) {
      platform::Pause(static_cast<std::uint32_t>((MenuTickMicroseconds - spent + 999) / 1000));
    }
  }

  static void BeforeTick(void* context, int tick) { static_cast<Runner*>(context)->StartTick(tick); }

  static bool AfterTick(void* context, int tick) {
    auto* self = static_cast<Runner*>(context);
    self->FinishMenuTick();
    self->WriteLine(tick);
    self->TakeScreenshots(tick);
    return tick + 1 < self->options.ticks;
  }

  // The loop would block: skip to the next tick with a window event. In the
  // background the game loses its surfaces, as it does on a desktop, so a
  // replay also shows what coming back restores.
  static bool WhileInactive(void* context, int* tick) {
    auto* self = static_cast<Runner*>(context);
    headless::MarkAllSurfacesLost();
    for (std::size_t i = self->nextLine; i < self->input.size(); ++i) {
      if (!self->input[i].isEvent) continue;
      int next = self->input[i].tick > *tick ? self->input[i].tick : *tick;
      if (next >= self->options.ticks) return false;
      *tick = next;
      self->StartTick(next);
      return true;
    }
    return false;
  }
};

int BadArguments(const std::string& why) {
  std::fprintf(stderr, "nadir-replay: %s\n%s", why.c_str(), CommandLineUsage(ProgramReplay).c_str());
  return ExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  Runner runner;
  CommandLine& options = runner.options;
  std::string why;
  if (!ParseCommandLine(argc, argv, ProgramReplay, &options, &why)) return BadArguments(why);
  if (options.help) {
    std::fputs(CommandLineUsage(ProgramReplay).c_str(), stdout);
    return ExitOk;
  }
  for (const ScreenshotRequest& request : options.screenshots) runner.screenshots.push_back(Screenshot{request});

  if (!options.inputFile.empty()) {
    std::ifstream in(options.inputFile, std::ios::binary);
    // A folder opens like a file and reads as nothing: it would replay no input.
    std::error_code notAFile;
    if (!in || std::filesystem::is_directory(options.inputFile, notAFile)) {
      std::fprintf(stderr, "nadir-replay: cannot read %s\n", options.inputFile.c_str());
      return ExitBadInput;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseInputScript(text.str(), &runner.input, &error)) {
      std::fprintf(stderr, "nadir-replay: %s: %s\n", options.inputFile.c_str(), error.c_str());
      return ExitBadInput;
    }
  }

  runner.trace = stdout;
  if (!options.traceFile.empty()) {
    runner.trace = std::fopen(options.traceFile.c_str(), "wb");
    if (!runner.trace) {
      std::fprintf(stderr, "nadir-replay: cannot write %s\n", options.traceFile.c_str());
      return ExitFailure;
    }
  }

  headless::Reset();
  headless::SetCalendarSeconds(options.seed);

  int exitCode = ExitOk;
  if (options.ticks > 0) {
    ProgramHooks hooks;
    hooks.context = &runner;
    hooks.beforeTick = &Runner::BeforeTick;
    hooks.afterTick = &Runner::AfterTick;
    hooks.whileInactive = &Runner::WhileInactive;
    if (RunProgram(options, &hooks) == ExitCannotStart) {
      // No tick ran, so no trace line shows why.
      for (const auto& box : headless::MessageBoxLog()) {
        std::fprintf(stderr, "nadir-replay: %s\n", box.text.c_str());
      }
      exitCode = ExitFailure;
    }
  }

  for (const Screenshot& shot : runner.screenshots) {
    if (!shot.taken) {
      std::fprintf(stderr, "nadir-replay: no tick %d ran; %s not written\n", shot.request.tick,
                   shot.request.file.c_str());
    }
  }
  if (std::fflush(runner.trace) != 0) runner.failed = true;
  if (runner.trace != stdout) std::fclose(runner.trace);
  if (runner.failed) exitCode = ExitFailure;
  return exitCode;
}
