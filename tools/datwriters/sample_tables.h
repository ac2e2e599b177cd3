#pragma once
// The data tables of the sample game folder: a scene table with the house template 10000, a
// town and one instanced-mission template; the fifteen role-model skills and a few keyed
// skills; NPCs and pets in the variants the sprite sets read (the pet 14230 with a grow key
// and its reborn form 31029); the starter equipment of every role model with its looks for
// the four bodies. Icons of the items go into a picture archive of the folder maker's.
#include <filesystem>
#include <vector>

#include "datwriters/dat_writers.h"
#include "picwriters/pic_writers.h"

namespace datwriters {

std::vector<TSceneRecord> SampleScenes();
std::vector<TSkillRecord> SampleSkills();
std::vector<TNpcRecord> SampleNpcs();
std::vector<TItemRecord> SampleItems();

// Writes Data\SceneData.Dat, Data\Skill.Dat, Data\Npc.Dat and Data\Item.Dat into `folder`;
// false when a file cannot be written.
bool WriteSampleTables(const std::filesystem::path& folder);
// The icon pictures of the sample items and the picture "1000" for items without one, as
// members of a BMP picture archive.
std::vector<picwriters::Member> SampleItemIcons();

}  // namespace datwriters
