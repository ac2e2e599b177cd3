#pragma once
// Writers of the scene event file (format 112) from the scene model's parts and of the event
// archive Data\Eve.Emg from members and secondary records. The writers take the parts as
// they are: an id, a count or a list longer than its table is written as given (the lists
// padded with zeros), so that tests can make the files the reader must refuse.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quests/BK_EventManage.h"
#include "quests/RE_SceneFile.h"

namespace eventwriters {

// Helpers that build scenes part by part, each new part taking the next id of its table.
// An empty scene of the current version.
TRE_Scene NewScene();
// An NPC record with its defaults at a world point.
TRe_Npc& AddNpc(TRE_Scene& scene, uint16_t npcId, uint8_t moveCode, int32_t x, int32_t y);
// A door over the cells from (column, row) to (column2, row2) with a light code.
TRE_Door& AddDoor(TRE_Scene& scene, int32_t column, int32_t row, int32_t column2, int32_t row2,
                  uint8_t lightCode);
// An event with its flags (1 a click may start it, 2 walking up to its NPC may).
TEveData& AddEvent(TRE_Scene& scene, uint8_t flags);

// The whole file: the two header words, then the eleven sections in file order, each the
// table's count and the parts of its non-empty slots 1.. in slot order.
std::string MakeSceneFile(const TRE_Scene& scene);

// One member of an archive: its number and bytes. The directory entry says the member's
// own offset and length unless given.
struct TEveMember {
  uint16_t Number = 0;
  std::string Bytes;
  std::optional<uint32_t> Offset;
  std::optional<uint16_t> Length;
};

// The archive: the 12-byte header, the directory, the members one after the other, then
// the secondary table right behind the last member.
std::string MakeEveArchive(const std::vector<TEveMember>& members,
                           const std::vector<TEveExtra>& extras = {});

// The sample game folder's event archive: the sample town's events and member 12003, the
// fallback of every scene without a file of its own.
std::string SampleEveArchive();
// Data\Eve.Emg and Data\Talk.Dat of the sample folder.
bool WriteSampleEvents(const std::filesystem::path& folder);

}  // namespace eventwriters
