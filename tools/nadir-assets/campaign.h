// The asset builder's pictures and music of stages 2 to 4 (campaign_*.cpp),
// apart from the first stage's so that each can change on its own.
#pragma once
#include <vector>

#include "assets.h"

// BACK2.PIC to BACK4.PIC.
void MakeCampaignGrounds(std::vector<NamedPicture>& out);
// Each stage's own enemy pictures, ENEMY201.PIC and on for stage 2.
void MakeCampaignEnemies(std::vector<NamedPicture>& out);
// Enemy picture k (0-based) of stage (2 to 4) at any whole scale; an empty
// canvas for a slot the stage takes from the first stage.
Canvas DrawCampaignEnemy(int stage, int index, int scale);
