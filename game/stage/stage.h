// A stage: one run of a stage script. It owns the six object lists, the
// seven picture sets and the script's records, runs one frame per call in a
// fixed order (frame-rate counter, controls, due events, update pass,
// collision pass, pacing and drawing, Game Over and Stage Clear tests) and
// tears itself down with a grey palette, pauses and a fade.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/auto_fire.h"
#include "game/objects/object_list.h"
#include "game/objects/sprite_set.h"
#include "game/screens/pause_menu.h"
#include "game/stage/stage_overlays.h"
#include "game/stage/stage_script.h"

class Game;
class PlayerShip;
class ScrollingBackground;

// Each player's controls are the key codes of the game's settings
// (Settings::keys), indexed by Control (engine/settings/settings.h). The direction keys are read as
// held, fire, bomb and switch as pressed, and rapid fire as held: it fires
// on the frame it goes down and then every autofire_frames-th frame.

// The frame-rate counter; kept across stages. It counts stage frames per
// second, drawn or not.
struct FrameRateCounter {
  std::uint32_t lastTime = 0;  // milliseconds at the previous frame
  std::uint32_t elapsed = 0;   // milliseconds summed since the last value
  int frames = 0;              // frames counted since then
  int value = 0;               // the last measured frames per second
  std::string text = "FPS: 0";

  // One frame at the given millisecond time.
  void Count(std::uint32_t now);
};
extern FrameRateCounter frameRate;

// The stage clock starts this many frames before zero (the lead-in).
constexpr int LeadInFrames = 300;
constexpr int StageFramesPerSecond = 40;
constexpr std::uint32_t EndingPause = 2000;  // milliseconds

class Stage {
 public:
  // Builds and loads the stage from the script at path: "INIT STAGE..." on
  // the screen, the script, the lists and the background, the stage music
  // (music, a packed MIDI file of the data folder).
  Stage(Game* game, const char* path, const char* music = "STAGE1.MUS");
  // An empty stage with no game: holds what a script reader fills in (the
  // script checker reads into one). Its frame must not be run.
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // 1 while the stage goes on; 0 on the frame in which it ended, after its
  // ending text and pause.
  int RunFrame();
  // The application is active again: reload the script's pictures.
  void Resume();
  // P, Pause or a pad's Start: no frame runs, the music stops, "PAUSED" is
  // shown; the same keys go on, with the frame timer started afresh.
  void BeginPause();
  void EndPause();
  // The teardown, once, before the stage is deleted. After a script that
  // could not be read it only frees and clears: nothing was played.
  void End();

  // The steps of a frame, in the order RunFrame calls them.
  void ReadControls();
  void UpdatePass();
  void CollisionPass();
  void DrawPass();
  // Game Over (1) or Stage Clear (0): sound, text on the screen, pause.
  void ShowEnding(int gameOver);

  // Spawning: the lists and the background; the event step; one event.
  void CreateLists();
  // Deletes every object of the six lists, the enemies first: a dying enemy
  // lets go of the player shots aimed at it.
  void ClearLists();
  void FireDueEvents();
  void FireEvent(int type, int param);

  // The background object, or null once the lists are emptied.
  ScrollingBackground* Background();
  // 1 when every player ship is out of the game (also with no ships).
  int AllShipsOut() const;
  // The game's player ships (0 without a game).
  int ShipCount() const;

  Game* game = nullptr;
  ObjectList playerShots;
  ObjectList enemies;
  ObjectList enemyShots;
  ObjectList items;
  ObjectList background;
  ObjectList coins;
  SpriteSet enemyImages;
  SpriteSet enemyBlastImages;
  SpriteSet enemyShadows;
  SpriteSet enemyFlashes;
  SpriteSet enemyShotImages;
  SpriteSet enemyShotShadows;
  SpriteSet backgroundImages;
  int scriptEnded = 0;
  int frame = -LeadInFrames;
  std::string name;
  int number = 0;
  std::unique_ptr<EnemyDef[]> enemyDefs;
  std::unique_ptr<ScriptEvent[]> events;
  int eventCount = 0;
  int nextEvent = 0;

  // Entries in enemyDefs.
  int enemyDefCount = 0;
  // The picture files of the four picture sections, as the script names
  // them (with the script's folder in front when the picture was found
  // beside a script outside the data folder); sprites refer to these.
  std::vector<std::string> pictureFiles[4];
  // 1 once End has run.
  int ended = 0;
  // Empty when the script was read; else "FILE:LINE:COLUMN: message" of its
  // first error. Such a stage has no music, and its End shows no ending.
  std::string scriptError;
  // Empty, or "FILE:LINE:COLUMN: the file ends inside ..." when the script was
  // read but ends before all it counts (what is missing reads as 0).
  std::string scriptWarning;
  // 1 while the stage is paused.
  int paused = 0;
  // The menu shown while paused; quitAsked once it chose "Quit to title
  // menu" (the Game then tears the stage down as Escape does).
  PauseMenu pauseMenu;
  int quitAsked = 0;
  // The pause keys were pressed in this frame: the pause begins after it.
  int pauseAsked = 0;
  // The title card, WARNING, health bar, item labels, flash and plates.
  StageOverlays overlays;
  // A big enemy's last blast: the playfield flashes white.
  void FlashPlayfield() { overlays.Flash(); }
  // With auto-fire on, each player's fire control; each player's rapid fire.
  AutoFire autoFire[2];
  AutoFire rapidFire[2];
  // What the clear shows: "All Clear!!" after the last stage of a campaign.
  std::string clearText = "Stage Clear!!";
  // 1 when the game goes on after this stage (the next stage, a continue):
  // its teardown only fades, without the grey palette and the pauses.
  int gameGoesOn = 0;

 private:
  // A tick of a paused stage: the keys are read for the end of the pause.
  int RunPausedFrame();
  // "PAUSED" in the middle of the playfield, straight onto the screen.
  void ShowPaused();
  // The blocking pauses of the endings and the teardown: what the player
  // presses meanwhile is dropped. None when the window is closing.
  void BlockingPause(std::uint32_t milliseconds);
};
