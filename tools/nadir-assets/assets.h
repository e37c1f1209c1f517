// The asset builder's families of files: each maker appends the pictures or
// files of its family, by their file name in the data folder. The stage's
// picture names are listed here too, since the stage script names them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

struct NamedPicture {
  std::string name;
  Canvas picture;
};

struct NamedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The stage's pictures, in the order of the stage script's sections.
constexpr int StageEnemyPictures = 17;
constexpr int StageShotPictures = 17;
constexpr int StageBlastPictures = 5;
std::string EnemyPictureName(int index);   // 0-based: "ENEMY01.PIC" ...
std::string ShotPictureName(int index);    // "ESHOT00.PIC" ...
std::string BlastPictureName(int index);   // "EBLAST1.PIC" ...
extern const char* const BackgroundPictureName;  // "BACK1.PIC"

// A player ship design drawn at any whole scale: player 0 or 1, bank -1
// (left), 0 (level) or 1 (right).
Canvas DrawPlayerShip(int player, int bank, int scale);
// Enemy picture k of the stage at any whole scale.
Canvas DrawEnemy(int index, int scale);

// Frame 0 to 4 of an explosion of the given diameter. A quarter explosion
// is the top-left quarter only, its centre in the bottom-right corner.
Canvas DrawExplosion(int diameter, int frame, std::uint32_t seed, bool quarter);

void MakePaletteAndShips(std::vector<NamedPicture>& out);
void MakeEffects(std::vector<NamedPicture>& out);
void MakeEnemies(std::vector<NamedPicture>& out);
void MakeEnemyShots(std::vector<NamedPicture>& out);
void MakeBackground(std::vector<NamedPicture>& out);
void MakePanelAndTitle(std::vector<NamedPicture>& out);
void MakeSounds(std::vector<NamedFile>& out);
void MakeMusic(std::vector<NamedFile>& out);

// The review sheet: every picture on one canvas under its name.
Canvas MakeContactSheet(const std::vector<NamedPicture>& pictures);

// The desktop icons, named IconName, in DIR/hicolor/SIZExSIZE/apps/ for
// 32, 48, 64, 128 and 256 pixels. 1 on success, 0 when one cannot be written.
inline constexpr const char* IconName = "nadir-blaze";
int WriteIcons(const std::string& dir);
