// The application shell: window, window procedure, "debug.log" and the
// message loop that runs one frame whenever no message waits and the
// application is active.
#include "game/app/application.h"

#include <cstdio>
#include <string>

#include "engine/audio/music_player.h"
#include "engine/files/asset_problems.h"
#include "engine/files/assets_ahead.h"
#include "game/app/data_folder.h"
#include "game/playback/playback.h"
#include "game/app/game.h"
#include "game/screens/title_menu.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "engine/graphics/error_report.h"
#include "platform/sound.h"

int appActive = 1;

namespace {

constexpr const char* WindowName = "Nadir Blaze";

// What stops the program before it has a window.
int CannotStart(const std::string& why) {
  ShowReport(nullptr, why.c_str(), WindowName);
  return ExitCannotStart;
}

platform::WindowHandle gameWindow = nullptr;
platform::OutputFile debugLog;

}  // namespace


void ReportWarning(const std::string& text) {
  std::fprintf(stderr, "nadir-blaze: %s\n", text.c_str());
  if (debugLog.IsOpen()) {
    debugLog.Write(text + "\n");
    debugLog.Flush();
  }
}

int WindowProcedure(platform::WindowHandle window, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageDestroy:
      delete theGame;
      theGame = nullptr;
      // A next stage read ahead that never started is let go as well.
      ForgetAssetsReadAhead();
      debugLog.Close();
      gameWindow = nullptr;
      platform::PostQuitMessage(0);
      break;
    case platform::MessageActivateApp:
      appActive = message.param != 0 ? 1 : 0;
      if (theGame) {
        if (appActive) {
          theGame->Resume();
        } else {
          theGame->Pause();
        }
      }
      break;
    case platform::MessageMusicDone:
      if (theGame) theGame->MusicEnded();
      break;
    case platform::MessageSetCursor:
      // No cursor over the game; the message counts as handled.
      return 1;
    case platform::MessageKeyDown:
      if (message.param == platform::VirtualKeyEscape) {
        // Escape leaves a stage, and the high-score screen (keeping the names
        // not yet typed as "???"), for the title menu; a screen over the
        // title menu (options, high scores, how to play) goes back.
        // Escape also ends a demo, wherever it is.
        // Online, this player leaves the game (the partner is told), or
        // stops waiting for one.
        if (theGame && theGame->online) {
          theGame->LeaveOnline();
        } else if (theGame && theGame->demo) {
          theGame->EndDemo();
        } else if (theGame && (theGame->mode == ModeStage || theGame->mode == ModeScores ||
                               theGame->mode == ModeContinue)) {
          theGame->SetMode(ModeMenu);
        } else if (theGame && theGame->mode == ModeMenu && theGame->titleMenu && theGame->titleMenu->Escape()) {
          // A screen over the title menu went back.
        } else {
          platform::PostMessage(window, platform::MessageClose, 0);
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

namespace {

// Where the options screen writes the settings, and what the file had
// wrong at start: into debug.log (standard error had them already) and as
// one line for the title menu. A replay writes only into its user folder.
void KeepSettingsFile(const CommandLine& commandLine, Game* game) {
  game->savedSettings = commandLine.settings;
  if (commandLine.program == ProgramReplay) {
    std::string reason;
    const std::string folder = platform::ConfigFolder(&reason);
    game->settingsFile = folder.empty() ? "" : folder + "/nadir-blaze.ini";
    game->settingsNotKept = reason;
    game->settingsBaseText = commandLine.settingsText;
  } else {
    game->settingsFile = commandLine.settingsFile;
    game->settingsNotKept = commandLine.settingsNotKept;
  }
  for (const std::string& problem : commandLine.settingsProblems) {
    if (debugLog.IsOpen()) debugLog.Write(problem + "\n");
  }
  if (debugLog.IsOpen()) debugLog.Flush();
  game->settingsNotice = SettingsNotice(commandLine);
}

}  // namespace

int InitApplication(const CommandLine& commandLine) {
  // A failed registration shows up as a failed window creation.
  platform::RegisterWindowClass(WindowName, WindowProcedure);
  const Settings& settings = commandLine.settings;
  platform::WindowOptions window;
  window.fullscreen = settings.fullscreen;
  window.fitScale = settings.scale == ScaleFit;
  window.windowScale = settings.windowScale;
  window.vsync = settings.vsync;
  window.renderer = settings.render == RenderSoftware      ? platform::RendererSoftware
                    : settings.render == RenderAccelerated ? platform::RendererAccelerated
                                                           : platform::RendererAuto;
  platform::SetWindowOptions(window);
  // While the window comes up, the audio device opens and the sequencer
  // reads the title music there, and the pictures and sounds are read. (The
  // threads that do it start once the window has set up what SDL reads.)
  MusicPlayer::ReadAhead(TitleMenuMusic, 1);
  platform::OpenSoundAhead();
  gameWindow = platform::CreateGameWindow(WindowName, WindowName);
  if (!gameWindow) return 0;
  ReadStartupAssetsAhead();
  platform::ShowGameWindow(gameWindow);

  // Created empty (an old one is emptied) and held open for the warnings.
  // It is never made in the data folder, which may be read-only or shared.
  if (!commandLine.logFile.empty()) {
    std::string why;
    if (!debugLog.Open(commandLine.logFile, &why)) ReportWarning("no debug.log: " + commandLine.logFile + ": " + why);
  }
  // Each picture, sound or piece of music that cannot be read is named once.
  ForgetAssetProblems();
  SetAssetProblemListener([](const std::string& line) { ReportWarning(line); });

  theGame = new Game(gameWindow, nullptr, commandLine.settings);
  if (!commandLine.stageFile.empty()) {
    theGame->stageScript = commandLine.stageFile;
    theGame->singleStage = true;
  }
  std::string reason;
  std::string data = platform::UserDataFolder(&reason);
  if (!data.empty()) {
    theGame->scoresFile = data + "/scores";
  } else {
    ReportWarning("the high scores are not kept: " + reason);
  }
  KeepSettingsFile(commandLine, theGame);
  theGame->recording = !commandLine.recordFile.empty();
  theGame->titleMenu = std::make_unique<TitleMenu>(theGame);
  theGame->titleMenu->notice = theGame->settingsNotice;
  // The very first start shows how to play (never a replay, which never
  // writes a settings file of its own at start; nor a game recorded or a
  // recording played, whose replays begin on the title menu).
  if (commandLine.firstStart && commandLine.demoFile.empty() && commandLine.recordFile.empty())
    theGame->titleMenu->Show(ScreenHelp);
  ForgetAssetsReadAhead();
  SayUnnamedAssetProblems();
  // An online game plays no recording before it.
  if (!commandLine.demoFile.empty() && commandLine.online == OnlineNone && !theGame->StartDemo(commandLine.demoFile)) {
    ReportWarning("cannot play the recording " + commandLine.demoFile);
  }
  if (commandLine.online != OnlineNone) {
    // The waiting screen, before the first tick; a link that cannot start
    // leaves the title menu saying why.
    if (!theGame->StartOnline(commandLine.online == OnlineHost, commandLine.joinHost,
                              static_cast<std::uint16_t>(commandLine.onlinePort), &reason)) {
      ReportWarning("no online game: " + reason);
      theGame->titleMenu->notice = reason;
    }
  } else if (commandLine.startPlayers > 0) {
    theGame->StartGameAtOnce(commandLine.startPlayers);
  }
  return 1;
}

int RunProgram(const CommandLine& commandLine, const ProgramHooks* hooks) {
  appActive = 1;
  // Each stage's pictures go back to the system when it ends.
  platform::GiveLargeBlocksBack();
  std::string where;
  std::string reason;
  if (!platform::MakeScratchFolder(&where, &reason)) {
    return CannotStart("Cannot make a private folder for the game's temporary files in " + where +
                       ": " + reason);
  }
  std::string dataFolder;
  std::string notFound;
  if (!FindDataFolder(commandLine.dataFolder, &dataFolder, &notFound)) return CannotStart(notFound);
  // Everything of the game is read from its data folder as the current one.
  if (!platform::ChangeFolder(dataFolder, &reason)) {
    return CannotStart("Cannot open the data folder " + dataFolder + ": " + reason);
  }
  if (InitApplication(commandLine) != 1) return 0;

  int tick = 0;
  bool tickPrepared = false;  // beforeTick has run for this tick
  bool stopping = false;      // the driver ended the run; no more frames
  auto stop = [&]() {
    if (stopping) return;
    stopping = true;
    if (gameWindow) platform::PostMessage(gameWindow, platform::MessageClose, 0);
  };

  // The title menu has no pacing of its own (a screen would show its frames
  // as fast as it can draw them): each of its ticks lasts a 40th of a second.
  // The ticks are laid end to end on the clock, so that the pause rounded up
  // to whole milliseconds carries what it overshot into the next tick: 40
  // ticks a second, not 39. A tick begun more than a tick late (after a
  // load or a fade) starts the count again rather than hurrying to catch up.
  auto clock = hooks && hooks->clock ? hooks->clock : &platform::Microseconds;
  bool menuTick = false;          // the tick began on the menu or the scores
  std::uint64_t tickStart = 0;    // the clock at the tick's start
  std::uint64_t tickDue = 0;      // when the menu tick under way is to end
  auto startTick = [&]() {
    const bool afterMenuTick = menuTick;
    menuTick = theGame && (theGame->mode == ModeMenu || theGame->mode == ModeScores ||
                           theGame->mode == ModeContinue);
    tickStart = clock();
    if (!afterMenuTick || tickStart > tickDue + MenuTickMicroseconds) tickDue = tickStart;
  };
  auto finishMenuTick = [&]() {
    if (!menuTick) return;
    tickDue += MenuTickMicroseconds;
    const std::uint64_t now = clock();
    if (now < tickDue) platform::Pause(static_cast<std::uint32_t>((tickDue - now + 999) / 1000));
  };

  for (;;) {
    platform::Message message;
    if (platform::PeekMessage(&message)) {
      // GetMessage answers false for the quit message, as the desktop's does.
      if (!platform::GetMessage(&message) || message.kind == platform::MessageQuit) {
        return static_cast<int>(message.param);
      }
      if (hooks && hooks->onMessage) hooks->onMessage(hooks->context, tick, message);
      platform::DispatchMessage(message);
      continue;
    }
    if (stopping) {
      // The close is on its way unless the window is already gone.
      if (!gameWindow) platform::PostQuitMessage(0);
      else platform::WaitMessage();
      continue;
    }
    // An online game runs no tick before both players' inputs of it are
    // here (the wait is real time, never the game's clock); it goes on
    // when the window is in the background, as the partner's game does.
    if (theGame && theGame->online && theGame->OnlineHolds()) continue;
    if (appActive || (theGame && theGame->online)) {
      if (!tickPrepared) {
        tickPrepared = true;
        if (hooks && hooks->beforeTick) {
          hooks->beforeTick(hooks->context, tick);
          startTick();
          continue;  // what it posted is handled before the frame
        }
        startTick();
      }
      if (theGame) theGame->RunFrame();
      if (hooks && hooks->afterFrame) hooks->afterFrame(hooks->context, tick);
      finishMenuTick();
      tickPrepared = false;
      if (hooks && hooks->afterTick && !hooks->afterTick(hooks->context, tick)) stop();
      ++tick;
    } else if (hooks && hooks->whileInactive) {
      if (hooks->whileInactive(hooks->context, &tick)) {
        tickPrepared = true;
        startTick();
      } else {
        stop();
      }
    } else {
      platform::WaitMessage();
    }
  }
}
