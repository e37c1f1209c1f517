/*
 * Gives MakeSounds and MakeMusic empty bodies that add no files.
 */
#include "assets.h"
void MakeSounds(std::vector<NamedFile>&) {}
void MakeMusic(std::vector<NamedFile>&) {}
