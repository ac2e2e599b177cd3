#pragma once
// Writers of the game data tables: records given by field name become the bytes a table file
// stores (numbers scrambled, texts reversed, by the rule the readers undo), after a header
// record that carries the version.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "items/AC_Item.h"
#include "support/DatFormat.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"

namespace datwriters {

// A record as the table holds it once read (restored, not yet scrambled).
std::string SceneRecordBytes(const TSceneRecord& record);
std::string SkillRecordBytes(const TSkillRecord& record);
std::string NpcRecordBytes(const TNpcRecord& record);
std::string ItemRecordBytes(const TItemRecord& record);

// A table file of restored records: a header with the version (the format's own when none
// is given), then each record scrambled.
std::string MakeDatFile(const TDatFormat& format, const std::vector<std::string>& records,
                        std::optional<uint32_t> version = std::nullopt);

std::string MakeSceneDat(const std::vector<TSceneRecord>& records,
                         std::optional<uint32_t> version = std::nullopt);
std::string MakeSkillDat(const std::vector<TSkillRecord>& records,
                         std::optional<uint32_t> version = std::nullopt);
std::string MakeNpcDat(const std::vector<TNpcRecord>& records,
                       std::optional<uint32_t> version = std::nullopt);
std::string MakeItemDat(const std::vector<TItemRecord>& records,
                        std::optional<uint32_t> version = std::nullopt);

}  // namespace datwriters
