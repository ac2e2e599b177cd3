#pragma once
// The data tables of the sample game folder: a scene table with the house template 10000, a
// town with its own music and one instanced-mission template; the fifteen role-model skills and a
// few keyed skills; NPCs and pets in the variants the sprite sets read (the pet 14230 with a grow
// key and its reborn form 31029); the starter equipment of every role model with its looks for the
// four bodies. Icons of the items go into a picture archive of the folder maker's.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datwriters/dat_writers.h"
#include "picwriters/pic_writers.h"

namespace datwriters {

std::vector<TSceneRecord> SampleScenes();
// The elder's portrait: picture 8001 of the portrait set "008".
inline constexpr uint16_t kSampleElderPortrait = 8001;
// The sample wolf's voice number: its cries are the voice packs' clips "20" + this number.
inline constexpr uint8_t kSampleWolfVoice = 7;
// The music of the sample town: "Sound\<name>.wav".
inline constexpr const char* kSampleTownMusic = "BGM0001";
// The sample battle grounds' layers: the front strip and the middle band by their ground
// tops and sizes (the backdrop fills the whole ground).
inline constexpr uint16_t kBattleFrontTop = 752;
inline constexpr uint16_t kBattleMiddleTop = 300;
inline constexpr int kBattleFrontHeight = 80;
inline constexpr int kBattleMiddleHeight = 240;
inline constexpr int kBattleGroundWidth = 1664;
inline constexpr int kBattleGroundHeight = 832;
std::vector<TSkillRecord> SampleSkills();
// A pet to ride and the transformation looks of pose kinds 0, 1 and 2.
inline constexpr uint16_t kSampleRidePet = 14240;
inline constexpr uint16_t kSampleTransformNpcs[3] = {15001, 15002, 15003};
std::vector<TNpcRecord> SampleNpcs();
std::vector<TItemRecord> SampleItems();
// Wearables of the figures' layer sets: their slot, category, look (the last three digits
// after the body's thousands), layer byte (a body item's cut; 0x40 hides the hair) and
// costume kind.
struct TSampleWearable {
  uint16_t Id = 0;
  uint8_t Slot = 0;
  uint8_t Category = 0;
  uint16_t Look = 0;
  uint8_t LayerByte = 0;
  uint8_t CostumeKind = 0;
};
inline constexpr uint16_t kSampleHat = 40001;
inline constexpr uint16_t kSampleVest = 40002;
inline constexpr uint16_t kSampleSword = 40003;
inline constexpr uint16_t kSampleWristbands = 40004;
inline constexpr uint16_t kSampleBoots = 40005;
inline constexpr uint16_t kSampleFrontCostume = 40006;
inline constexpr uint16_t kSampleHood = 40007;
std::vector<TSampleWearable> SampleWearables();
// The demo bag's items: stackable HP and SP potions (kind 25), a 2 x 2 and a 2 x 3 piece, a
// time-limited ring, a box of the box list, recipe materials and a pattern, and two
// workbenches.
inline constexpr uint16_t kSampleHpPotion = 41001;
inline constexpr uint16_t kSampleSpPotion = 41002;
inline constexpr uint16_t kSampleChest = 41003;   // 2 x 2
inline constexpr uint16_t kSampleScreen = 41004;  // 2 x 3
inline constexpr uint16_t kSampleTimedRing = 41005;
inline constexpr uint16_t kSampleHerb = 41007;
inline constexpr uint16_t kSampleOre = 41008;
inline constexpr uint16_t kSamplePattern = 41009;
inline constexpr uint16_t kSampleWorkbenchA = 41010;
inline constexpr uint16_t kSampleWorkbenchB = 41011;
// The home workbench's two products (the box needs the blueprint).
inline constexpr uint16_t kSampleFurniturePattern = 41030;
inline constexpr uint16_t kSampleWoodenBox = 41031;
inline constexpr uint16_t kSampleLampShade = 41032;
inline constexpr uint16_t kSampleBox = 34015;
inline constexpr uint16_t kSampleLockedBox = 34268;  // opened with the key
inline constexpr uint16_t kSampleKey = 30334;
// The slot byte of items a double click uses (0 marks items that are never used).
inline constexpr uint8_t kSampleUseSlot = 7;
// The slot byte of items that may also be a fighter's command.
inline constexpr uint8_t kSampleFightUseSlot = 8;
// Held in the hand it carries the hand-held light "S10299".
inline constexpr uint16_t kSampleLantern = 23236;
// The item mall's box of fixed contents and its outfit of pieces.
inline constexpr uint16_t kSampleMallBox = 34171;
inline constexpr uint16_t kSampleMallOutfit = 35131;
// The task book (kind 100) that lets Ctrl+M open the task window.
inline constexpr uint16_t kSampleTaskBook = 41012;
// The pet cage: used from the bag it opens the cage window.
inline constexpr uint16_t kSamplePetCage = 34517;
// The stars a partner's revival is paid with, and the NPC who speaks the prayer.
inline constexpr uint16_t kSampleStar = 30025;
inline constexpr uint16_t kSamplePriest = 14108;
// The white fox's rebirth token (category 37, both effect words 65: the fox becomes the fox
// king) and its career item (kind 152, for the fox from level 100); the fox king's film is
// "sty\14096.sty".
inline constexpr uint16_t kSampleRebirthToken = 30601;
inline constexpr uint16_t kSampleCareerItem = 30602;
inline constexpr uint16_t kSampleFox = 14230;
inline constexpr uint16_t kSampleFoxKing = 31029;
inline constexpr int32_t kSampleRebornFilm = 14096;
// The compass (the sailing maps' window) and the global-map teleport item.
inline constexpr uint16_t kSampleCompass = 34004;
inline constexpr uint16_t kSampleTeleportMap = 34163;
// The one-point GPS item: used from the bag it opens the GPS window.
inline constexpr uint16_t kSampleGps = 34006;
// The prize machines' two token items and the catch-doll machine's demo prizes: the doll a
// grab wins and the consolation of a miss.
inline constexpr uint16_t kSamplePlayToken = 34007;
inline constexpr uint16_t kSampleJoyToken = 34008;
inline constexpr uint16_t kSampleDollPrize = 34089;
inline constexpr uint16_t kSampleDollConsolation = 30553;
// The slot machines' lucky star, which the machine-hall keeper gives at the first visit.
inline constexpr uint16_t kSampleLuckyStar = 34360;
// The exchange keeper's NPC record: the demo server's exchange activity names it.
inline constexpr uint16_t kSampleExchangeKeeper = 10031;
// The equipment seller's NPC record.
inline constexpr uint16_t kSampleEquipSeller = 10032;
// The NPC records of the item seller, the buyer, the board keeper and the notice board.
inline constexpr uint16_t kSampleItemSellerNpc = 10033;
inline constexpr uint16_t kSampleBuyerNpc = 10034;
inline constexpr uint16_t kSampleBoardKeeperNpc = 10035;
inline constexpr uint16_t kSampleNoticeBoardNpc = 10036;
// The game-corner keeper's NPC record and the catch-doll machine's seven doll kinds' NPCs.
inline constexpr uint16_t kSampleGameKeeper = 10005;
inline constexpr std::array<uint16_t, 7> kSampleDollNpcs = {17162, 11006, 11000, 11003,
                                                            17042, 17046, 17165};
// The role games' figures: the sheep dream's sheep and pig, and the hunter's six animals.
inline constexpr std::array<uint16_t, 8> kSampleRoleGameNpcs = {17371, 17400, 17114, 17174,
                                                                17186, 17036, 17064, 17199};
// The pumpkin game's ghosts.
inline constexpr uint16_t kSampleGhostNpc = 15544;
// Vehicles (category 39, wear grade 2): a two-seat cart of built-in kind 1, drawn with the
// vehicle set's cart and its mask; a one-seat coach of kind 2, without a mask; the file's
// cart (kind 23) drawn as the built-in one. The demo bag's cart lies in kSampleVehicleSlot.
inline constexpr uint16_t kSampleVehicle = 48007;
inline constexpr uint16_t kSampleCoachVehicle = 48008;
inline constexpr int32_t kSampleVehicleCartLook = 6001;
inline constexpr int32_t kSampleVehicleCoachLook = 6003;
inline constexpr uint8_t kSampleVehicleSlot = 5;

// Writes Data\SceneData.Dat, Data\Skill.Dat, Data\Npc.Dat, Data\Item.Dat and Data\Compound2.Dat
// into `folder`;
// false when a file cannot be written.
bool WriteSampleTables(const std::filesystem::path& folder);
// Data\Lbd.dat: the cached contents of the sample lucky bag (also written by
// WriteSampleTables).
std::string SampleLuckyBagFile();
// The icon pictures of the sample items and the picture "1000" for items without one, as
// members of a BMP picture archive.
std::vector<picwriters::Member> SampleItemIcons();

}  // namespace datwriters
