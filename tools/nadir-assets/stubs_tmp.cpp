#include "assets.h"
void MakeEnemyShots(std::vector<NamedPicture>&) {}
void MakeBackground(std::vector<NamedPicture>&) {}
void MakePanelAndTitle(std::vector<NamedPicture>&) {}
void MakeSounds(std::vector<NamedFile>&) {}
void MakeMusic(std::vector<NamedFile>&) {}
