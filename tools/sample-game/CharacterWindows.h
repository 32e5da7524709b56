#pragma once
// The character windows' skins: UIWindow4.img's Stat and HyperStat pieces and UIWindow2.img's
// EventList and Skill pieces, added to the nodes of those .img files that the caller writes.
#include "Builders.h"

namespace sample_game::detail {

void AddStatSkins(PictureWriter& w, xqwrite::ImgNode& window4);
void AddEventListAndSkillSkins(PictureWriter& w, xqwrite::ImgNode& window2);

}  // namespace sample_game::detail
