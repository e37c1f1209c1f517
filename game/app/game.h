// The Game: the one object that owns every device and every asset, and its
// mode machine between the title menu and a stage. Every game object
// reaches the devices, the asset sets, the players and the current stage
// through the global theGame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/music_player.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_effect.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/campaign.h"
#include "game/objects/game_object.h"
#include "game/app/data_folder.h"
#include "engine/settings/settings.h"
#include "game/objects/sprite_set.h"
#include "platform/messages.h"

class Stage;
class TitleMenu;
class ScoreScreen;
class DemoPlayer;
struct GameResult;
class StageScript;
class PlayerShip;
class OnlineGame;

// After this many ticks on the title menu without a key (30 seconds), the
// demo of the data folder plays.
constexpr int AttractTicks = 1200;
constexpr const char* AttractDemoFile = "DEMO1.REC";

// The numbers matter: the title menu's frame result is the next mode.
enum GameMode : std::int32_t {
  ModeStage = 0,
  ModeMenu = 1,
  ModeScores = 2,  // the high-score screen after Game Over or Stage Clear
  ModeContinue = 3,  // "Continue? 9" after a Game Over from the second stage on
  ModeQuit = 4,
  ModeConnect = 5,  // an online game's waiting screen, before its first tick
};

// Indices into soundBank.
enum SoundBankEntry : int {
  SoundButton = 0,
  SoundError = 1,
  SoundBombExplode = 2,
  SoundWin = 3,
  SoundLose = 4,
  SoundBattle = 5,
  SoundScv = 6,
  SoundBankCount = 7,
};

class Game {
 public:
  Game(platform::WindowHandle window, void* instance, const Settings& settings = Settings());
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void SetMode(GameMode target);
  // Plays the recording at path from the title menu (its first game); false
  // when it cannot be read, and nothing changes.
  bool StartDemo(const std::string& path);
  // Back to the title menu, with the entry highlighted before the demo.
  void EndDemo();
  // From a stage that ended in Game Over or Stage Clear: its teardown, then
  // the high-score screen with the players' scores.
  void ShowScores(const GameResult& result);
  void RunFrame();
  void Resume();
  void Pause();
  // The sequencer finished the current piece: with loop_music it starts again.
  void MusicEnded();
  // F12: the screen as it stands into a PNG file, with the button sound.
  void TakeScreenshot();

  // Asset catalogue.
  void LoadImages();
  void LoadSounds();
  void ReleaseImages();
  void ReleaseSounds();

  // Builds count player ships (1 or 2), releasing those of an earlier game.
  void CreatePlayers(int count);

  // The campaign (campaign.cpp). A new game from its first stage.
  void StartGame();
  // Builds stage `number` and makes it the one played; what the ships have
  // now is what a continue of it gives back. False (back on the title menu,
  // the reason reported) when its script cannot be read.
  bool StartStage(int number);
  // A stage's RunFrame answered 0: the next stage, the countdown, or the
  // end of the game.
  void StageEnded();
  // True when the data folder holds the stage after the current one.
  bool HasNextStage() const;
  // The current stage is cleared: the next stage's pictures and music are
  // read, expanded and decoded ahead (engine/files/assets_ahead.h) while
  // its plate is shown and the screen fades, so that StartStage finds them
  // ready. Nothing when there is no next stage.
  void ReadNextStageAhead();

  // A game of `players` ships from the first stage at once, without the
  // title menu, its random numbers seeded with seed (an online game, and
  // the replay of one).
  void StartGameAtOnce(int players);

  // Online play (online_play.cpp). Hosts on port (host) or joins address
  // at port, showing the waiting screen; false with the reason (and the
  // title menu as it was) when the link cannot start.
  bool StartOnline(bool host, const std::string& address, std::uint16_t port, std::string* why);
  // Before every tick: true while the online game may not run it yet
  // (connecting, or the partner's input not here); ends the online game
  // when it is over.
  bool OnlineHolds();
  // Escape in an online game: this player leaves (the partner is told),
  // back to the title menu.
  void LeaveOnline();

  // One tick of the "Continue?" countdown.
  void RunContinueFrame();
  // The ships as they are now, and fresh ships made from such a record: at
  // their start positions with full energy, out when the record says so.
  void TakeCarry(ShipCarry carry[2]) const;
  void MakeShips(const ShipCarry carry[2]);

  platform::WindowHandle window = nullptr;  // the game window (owner of boxes, posts)
  Settings settings;                        // read once at start

  std::unique_ptr<Display> display;
  InputDevice input;
  std::unique_ptr<SoundDevice> soundDevice;
  std::unique_ptr<MusicPlayer> music;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<TitleMenu> titleMenu;
  std::unique_ptr<ScoreScreen> scoreScreen;  // null outside ModeScores
  std::unique_ptr<StageScript> scriptReader;
  std::unique_ptr<PlayerShip[]> players;

  // The asset catalogue, in its declaration order.
  std::unique_ptr<SpriteSet> playerImages;       // 6: 3p .. 3p+2 bank left, level, bank right
  std::unique_ptr<SpriteSet> playerBlastImages;  // 5
  std::unique_ptr<SpriteSet> playerShadows;      // 6
  std::unique_ptr<SpriteSet> playerFlashes;      // 6
  std::unique_ptr<Sprite> bombImage;
  std::unique_ptr<SpriteSet> bombBlastImages;    // 5
  std::unique_ptr<Sprite> bombShadow;
  std::unique_ptr<SpriteSet> itemImages;         // 6
  std::unique_ptr<SpriteSet> itemShadows;        // 6
  std::unique_ptr<Sprite> boxImage;
  std::unique_ptr<Sprite> boxShadow;
  std::unique_ptr<Sprite> coinImage;
  std::unique_ptr<Sprite> coinShadow;
  std::unique_ptr<SpriteSet> bulletImages;       // 6
  std::unique_ptr<SpriteSet> bulletShadows;      // 6
  std::unique_ptr<Sprite> statusImage;
  std::unique_ptr<SoundEffect[]> soundBank;      // SoundBankCount, one buffer each
  std::unique_ptr<SoundEffect> normalShotSound;  // two buffers each from here on
  std::unique_ptr<SoundEffect> guidedShotSound;
  std::unique_ptr<SoundEffect> enemyExplodeSound;
  std::unique_ptr<SoundEffect> itemSound;
  std::unique_ptr<SoundEffect> playerHitSound;

  int showFps = 0;
  int playerCount = 0;
  GameMode mode = ModeMenu;

  // --stage FILE: that one stage is the whole game.
  bool singleStage = false;
  // The stage being played, counted from 1.
  int stageNumber = 1;
  int continuesLeft = ContinuesPerGame;
  // The game has used a continue (the high-score table marks it).
  bool continued = false;
  // The ships as the current stage began.
  ShipCarry stageStart[2];
  ContinuePrompt continuePrompt;

  // The stage script every game plays (STAGE1.SRT of the data folder unless
  // the command line names another).
  std::string stageScript = DefaultStageScript;
  // The calendar seconds the random numbers were seeded with.
  long long seed = 0;
  // The high-score file; empty when there is nowhere to keep one.
  std::string scoresFile;
  // The settings file the options screen writes; empty when there is
  // nowhere to keep one (settingsNotKept says why).
  std::string settingsFile;
  std::string settingsNotKept;
  // What a settings file not yet there starts from (empty: the defaults).
  std::string settingsBaseText;
  // The settings as the settings file holds them: what the options screen
  // compares with when it writes.
  Settings savedSettings;
  // The game is recorded (--record): its header keeps the play settings
  // it began with, so the options screen leaves those as they are.
  bool recording = false;
  // What the settings file had wrong at start, for the title menu's line;
  // taken by the first title menu.
  std::string settingsNotice;
  // The online game being played or waited for, or null.
  std::unique_ptr<OnlineGame> online;
  // The demo being played, or null.
  std::unique_ptr<DemoPlayer> demo;
  int entryBeforeDemo = 0;
  Settings settingsBeforeDemo;   // the player's own, given back when a demo ends
  RandomState randomBeforeDemo;  // the game's random numbers, given back too
};

// The one Game; null before it is built and after it is destroyed.
extern Game* theGame;

// The two variants made from a picture at load time: a checkerboard shadow
// in index 207 and a hit-flash silhouette in index 255, keyed on index 0.
enum VariantKind { VariantShadow, VariantFlash };
// Loads variant from the picture's own file (which gives it the picture's
// size) and draws it from picture.
void MakeVariant(Display* display, Sprite& picture, Sprite& variant, const char* fileName,
                 VariantKind kind);
// Draws an existing variant again from its picture (after a restore, whose
// reload fills the variant with the picture itself).
void DrawVariant(Sprite& picture, Sprite& variant, VariantKind kind);

// The picture whose colour table is the game's palette.
constexpr const char* PaletteFile = "BAE.PIC";

// Starts reading ahead (engine/files/assets_ahead.h) what the Game loads
// while it is built, and the title menu's picture, so that it is ready by
// the time the window is up.
void ReadStartupAssetsAhead();

// The calendar date of a time in seconds, as YYYY-MM-DD in local time.
std::string CalendarDate(long long seconds);

// Plays an effect of the bank centred, once; harmless when sounds are absent.
void PlaySound(SoundBankEntry entry);
void PlaySound(SoundEffect* effect);
