#include "datwriters/sample_tables.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "datwriters/compound_writer.h"
#include "datwriters/mark_writer.h"
#include "datwriters/sample_career_items.h"
#include "datwriters/sample_marriage_items.h"
#include "datwriters/sample_paid_items.h"
#include "datwriters/sample_service_items.h"
#include "datwriters/traffic_setting_writer.h"
#include "items/ReadLuckyBag.h"
#include "mapwriters/sample_home.h"
#include "platform/files.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace datwriters {
namespace {

constexpr uint16_t kTownScene = 10001;
// The sample maps' small map, which the town's lit door leads to.
constexpr uint16_t kSmallMapScene = 10002;
constexpr uint8_t kSnowEffect = 2;
constexpr uint8_t kHealHp = 7;
constexpr uint8_t kHarmHp = 1;  // the fight plans the struck fighter's HP loss
constexpr uint8_t kLeaveCast = 12;
constexpr uint16_t kMissionTemplateScene = 20001;
constexpr uint16_t kFirstIcon = 2001;

TSceneRecord Scene(uint16_t id, std::string name, uint8_t kind, std::string music) {
  TSceneRecord scene;
  scene.Id = id;
  scene.Name = std::move(name);
  scene.Kind = kind;
  scene.MusicName = std::move(music);
  scene.FirstList[1] = id;
  scene.SecondList[1] = id;
  return scene;
}

TSkillRecord Skill(uint16_t id, std::string name, uint8_t type, uint16_t sp, uint8_t target,
                   uint16_t key = 0) {
  TSkillRecord skill;
  skill.Id = id;
  skill.Name = std::move(name);
  skill.Type = type;
  skill.SpCost = sp;
  skill.TargetRule = target;
  skill.Key = key;
  skill.EffectKind = 1;
  // The icon number: the skill lists draw "Icon_sk" + it + "s".
  skill.Value100 = id;
  return skill;
}

struct TNpcLook {
  uint16_t Picture;
  uint8_t Shadow;
  uint8_t BodyKind;  // byte 35
  uint8_t Tall;      // byte 56
  uint8_t Scheme;    // byte 83
  uint8_t Head;      // byte 87
};

TNpcRecord Npc(uint16_t id, std::string name, uint8_t kind, const TNpcLook& look) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = std::move(name);
  npc.Kind = kind;
  npc.PictureNumber = look.Picture;
  npc.PortraitNumber = look.Picture;
  npc.ShadowKind = look.Shadow;
  npc.BodyKind = look.BodyKind;
  npc.TallFlag = look.Tall;
  npc.DirectionScheme = look.Scheme;
  npc.HeadKind = look.Head;
  npc.Speed = 5;
  // Neutral colours in every look group (each digit 4 leaves its palette band as drawn).
  npc.LookNumbers.fill(444444444);
  return npc;
}

// The equipment slot and the name of a starter item, by its id's family.
struct TStarterFamily {
  uint16_t First;
  uint16_t Last;
  uint8_t Slot;
  std::string_view Name;
};

constexpr TStarterFamily kStarterFamilies[] = {
    {24001, 24999, 1, "見習頭巾"_b5}, {22001, 22999, 2, "見習衣服"_b5},
    {21001, 21999, 3, "見習武器"_b5}, {10001, 10999, 4, "見習手環"_b5},
    {18001, 18999, 4, "見習護腕"_b5}, {23001, 23999, 5, "見習鞋子"_b5},
};

const TStarterFamily* FamilyOf(uint16_t id) {
  for (const TStarterFamily& family : kStarterFamilies)
    if (id >= family.First && id <= family.Last) return &family;
  return nullptr;
}

// The starter items of every role model, each once, in model order.
std::vector<uint16_t> StarterItemIds() {
  std::vector<uint16_t> ids;
  for (int model = 1; model < 16; ++model) {
    for (size_t value = 1; value < StarterEquipment[model].size(); ++value) {
      const uint16_t id = StarterEquipment[model][value];
      if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  return ids;
}

// A plain 32 x 32 icon of one colour.
std::string Icon(uint32_t rgb) {
  return picwriters::MakeBmp24(32, 32, std::vector<uint32_t>(32 * 32, rgb));
}

}  // namespace

std::vector<TSceneRecord> SampleScenes() {
  TSceneRecord house = Scene(kHouseTemplateScene, "住宅"_b5, 0, "BGM0010");
  house.Flags = kSceneNoPk | kSceneNoStall;
  TSceneRecord town = Scene(kTownScene, "克蘭村"_b5, 1, kSampleTownMusic);
  TSceneRecord mission = Scene(kMissionTemplateScene, "海底遺跡"_b5, 0, "BGM0010");
  mission.Flags = kSceneNoPk | kSceneNoStall | kSceneNoTent;
  mission.TemplateFlag = 4;  // four members at most
  mission.MissionByte = 0;   // anyone may create and join it
  // The task field names its task record plus one.
  mission.MissionValues = {kSampleMissionTaskId + 1, 5, 30, 0, 0};
  TSceneRecord smallMap = Scene(kSmallMapScene, "雪原"_b5, 1, "BGM0010");
  smallMap.EffectKind = kSnowEffect;  // it snows there
  // The battle grounds: the meadow's (ground 1) and the one every unknown ground falls back
  // to; the front layer's top at 88, the middle layer's at 90.
  TSceneRecord meadow = Scene(59001, "草原戰場"_b5, 0, "");
  meadow.BattleLayers = {59101, 59102, 59103};
  meadow.FightGroundValue = kBattleFrontTop;
  meadow.MiniGameValue = kBattleMiddleTop;
  TSceneRecord fallback = Scene(59081, "荒野戰場"_b5, 0, "");
  fallback.BattleLayers = {59181, 59182, 59183};
  fallback.FightGroundValue = kBattleFrontTop;
  fallback.MiniGameValue = kBattleMiddleTop;
  return {house, town, mission, smallMap, meadow, fallback};
}

TSkillRecord WithEffect(TSkillRecord skill, uint8_t effectKind) {
  skill.EffectKind = effectKind;
  return skill;
}

// What the skill window shows of a skill: its icon number, description and highest level.
TSkillRecord SkillWindowLook(TSkillRecord skill, uint16_t icon, std::string description) {
  skill.Value100 = icon;
  skill.SecondText = std::move(description);
  skill.Byte105 = 10;
  return skill;
}

std::vector<TSkillRecord> SampleSkills() {
  // The whirlwind cut zooms in on its target while the caster dashes to it.
  TSkillRecord whirlwind = WithEffect(Skill(11075, "旋風斬"_b5, 1, 10, kTargetEnemies), kHarmHp);
  whirlwind.FightWord = 1;
  // The skills of the fifteen role models, then a few keyed ones.
  return {
      whirlwind,
      Skill(15041, "月光護盾"_b5, 7, 12, kTargetOwnSide),
      Skill(12036, "烈焰衝擊"_b5, 3, 14, kTargetEnemies),
      Skill(15038, "疾風步"_b5, 7, 8, kTargetSelf),
      Skill(11076, "雷霆一擊"_b5, 1, 12, kTargetEnemies),
      Skill(15039, "冰霜之盾"_b5, 7, 12, kTargetOwnSide),
      Skill(11182, "破空劍"_b5, 1, 16, kTargetEnemies),
      Skill(11078, "猛虎拳"_b5, 1, 10, kTargetEnemies),
      Skill(12053, "落石術"_b5, 3, 14, kTargetEnemies),
      Skill(15040, "聖光祝福"_b5, 7, 12, kTargetOwnSide),
      Skill(15060, "水之守護"_b5, 7, 12, kTargetOwnSide),
      // A role model's own skill (the demo's fireball is none).
      Skill(12051, "烈焰術"_b5, 3, 12, kTargetEnemies),
      SkillWindowLook(Skill(12052, "火球術"_b5, 3, 12, kTargetEnemies, 4), 51, "火球攻擊敵人"_b5),
      Skill(12049, "風刃術"_b5, 3, 12, kTargetEnemies),
      Skill(11077, "重擊"_b5, 1, 10, kTargetEnemies),
      Skill(11183, "星落斬"_b5, 1, 16, kTargetEnemies),
      WithEffect(Skill(10001, "普通攻擊"_b5, 1, 0, kTargetEnemies, 1), kHarmHp),
      SkillWindowLook(WithEffect(Skill(10002, "治療術"_b5, 2, 6, kTargetOwnSide, 2), kHealHp), 2,
                      "恢復目標的生命"_b5),
      Skill(10003, "防禦"_b5, 8, 0, kTargetSelf, 3),
      Skill(15003, "角色特技"_b5, 8, 0, kTargetSelf),
      // An item a fighter uses on a person or on another fighter.
      Skill(10024, "使用道具"_b5, 8, 0, kTargetOwnSide),
      Skill(10025, "使用道具"_b5, 8, 0, kTargetOwnSide),
      // The guard hit and the leave cast the fight plays.
      Skill(60021, "格擋"_b5, 8, 0, kTargetSelf),
      WithEffect(Skill(60041, "撤退"_b5, 8, 0, kTargetSelf), kLeaveCast),
  };
}

std::vector<TNpcRecord> SampleNpcs() {
  TNpcRecord elder = Npc(10001, "村長"_b5, 3, {1001, 0, 0, 0, 0, 0});
  elder.Voice = 12;
  elder.PortraitNumber = kSampleElderPortrait;
  TNpcRecord guard = Npc(10002, "守衛"_b5, 3, {1002, 1, 4, 0, 3, 1});
  guard.WeaponByte = 1;
  guard.WeaponLook = 5001;
  TNpcRecord dragon = Npc(10003, "巨龍"_b5, 6, {1003, 1, 0, 1, 5, 1});
  TNpcRecord wolf = Npc(12001, "野狼"_b5, 4, {1006, 2, 0, 0, 0, 0});
  wolf.Key = 1;
  wolf.Element = 1;
  wolf.Skills = {11075, 0, 0};
  // Its cries are the voice packs' "2007_bt.." clips.
  wolf.Voice = kSampleWolfVoice;
  TNpcRecord fox = Npc(14230, "小白狐"_b5, 9, {1004, 0, 3, 0, 6, 0});
  // The collection book's keys: the wolf 1, the fox 2 and the dragon 9 (the second group).
  fox.Key = 2;
  dragon.Key = 9;
  fox.GrowKey = 1;
  fox.Element = 4;
  fox.Voice = 201;
  fox.Skills = {12049, 15038, 0};
  TNpcRecord foxKing = Npc(31029, "白狐王"_b5, 9, {1005, 1, 3, 1, 2, 1});
  foxKing.Element = 4;
  foxKing.Speed = 7;
  // A sign board: NPCs of kind 10 are drawn in a pass of their own.
  TNpcRecord board = Npc(10004, "告示牌"_b5, 10, {1007, 0, 0, 0, 0, 0});
  // A pet to ride (kind 9) and a transformation look of each pose kind (byte 83: 0, 1 and
  // another), which decide the poses a transformed player takes.
  TNpcRecord pony = Npc(kSampleRidePet, "小馬"_b5, 9, {1004, 0, 3, 0, 0, 0});
  pony.Element = 2;
  TNpcRecord kind0 = Npc(kSampleTransformNpcs[0], "變身甲"_b5, 4, {1004, 0, 0, 0, 0, 0});
  TNpcRecord kind1 = Npc(kSampleTransformNpcs[1], "變身乙"_b5, 4, {1005, 0, 0, 0, 1, 0});
  TNpcRecord kind2 = Npc(kSampleTransformNpcs[2], "變身丙"_b5, 4, {1001, 0, 0, 0, 2, 0});
  // The speaker of the partner revival prayer.
  TNpcRecord priest = Npc(kSamplePriest, "祭司"_b5, 3, {1001, 0, 0, 0, 0, 0});
  TNpcRecord gameKeeper = Npc(kSampleGameKeeper, "遊樂場管理員"_b5, 3, {1001, 0, 0, 0, 0, 0});
  std::vector<TNpcRecord> npcs = {elder, guard, dragon, wolf,  fox,    foxKing,   board,
                                  pony,  kind0, kind1,  kind2, priest, gameKeeper};
  // The castles' statue and structures: the first castle's statue, the three castles' defence
  // structures and the two structures every castle has.
  npcs.push_back(Npc(12083, "城池雕像"_b5, 3, {1007, 0, 0, 0, 0, 0}));
  for (const uint16_t defence : {uint16_t{20158}, uint16_t{20159}, uint16_t{20160}})
    npcs.push_back(Npc(defence, "守城塔"_b5, 3, {1007, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(20247, "投石車"_b5, 3, {1007, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(20248, "城門"_b5, 3, {1007, 0, 0, 0, 0, 0}));
  // The catch-doll machine's dolls: small figures of the sample looks, one name per kind.
  const std::string dollNames[] = {"熊娃娃"_b5, "兔娃娃"_b5, "狗娃娃"_b5, "貓娃娃"_b5,
                                   "豬娃娃"_b5, "雞娃娃"_b5, "狐娃娃"_b5};
  static constexpr uint16_t kDollPictures[] = {1001, 1002, 1004, 1005, 1006, 1003, 1004};
  for (size_t kind = 0; kind < kSampleDollNpcs.size(); ++kind) {
    npcs.push_back(
        Npc(kSampleDollNpcs[kind], dollNames[kind], 3, {kDollPictures[kind], 0, 0, 0, 0, 0}));
  }
  // The role games' figures, in the sample looks.
  const std::string roleNames[] = {"羊"_b5, "豬"_b5, "鹿"_b5, "兔"_b5,
                                   "狐"_b5, "鳥"_b5, "狼"_b5, "熊"_b5};
  static constexpr uint16_t kRolePictures[] = {1002, 1006, 1003, 1002, 1004, 1005, 1004, 1001};
  for (size_t kind = 0; kind < kSampleRoleGameNpcs.size(); ++kind) {
    npcs.push_back(
        Npc(kSampleRoleGameNpcs[kind], roleNames[kind], 3, {kRolePictures[kind], 0, 0, 0, 0, 0}));
  }
  npcs.push_back(Npc(kSampleGhostNpc, "南瓜鬼"_b5, 3, {1006, 0, 0, 0, 0, 0}));
  // The services role's beasts: a carrier pigeon (kind 1 carries express deliveries) and a
  // deer of the same body size whose look it can take.
  npcs.push_back(Npc(kSampleCarrierPet, "信鴿"_b5, 1, {1005, 0, 0, 0, 1, 0}));
  TNpcRecord deer = Npc(kSampleLookPet, "小鹿"_b5, 4, {1003, 0, 0, 0, 1, 0});
  deer.LookNumbers.fill(555555555);
  npcs.push_back(deer);
  npcs.push_back(Npc(kSampleExchangeKeeper, "兌換商人"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(kSampleEquipSeller, "裝備商人"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(kSampleItemSellerNpc, "道具商人"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(kSampleBuyerNpc, "收購商人"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(kSampleBoardKeeperNpc, "留言板管理員"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  npcs.push_back(Npc(kSampleNoticeBoardNpc, "公告欄"_b5, 3, {1001, 0, 0, 0, 0, 0}));
  return npcs;
}

std::vector<TSampleWearable> SampleWearables() {
  return {
      {kSampleHat, 1, 0, 201, 0, 0},     {kSampleVest, 2, 0, 301, 0, 0},
      {kSampleSword, 3, 6, 50, 0, 0},    {kSampleWristbands, 4, 0, 501, 0, 0},
      {kSampleBoots, 5, 0, 401, 0, 0},   {kSampleFrontCostume, 6, 12, 302, 0, 1},
      {kSampleHood, 1, 0, 201, 0x40, 0},
  };
}

// The career outfits on the sample looks of their slots (hats 1, clothes 2, wrist pieces 4,
// boots 5, weapons 3), the career mirror and cloak, two raise items, the points
// merchant's goods and the item service windows' pieces.
namespace {

void AddCareerItems(std::vector<TItemRecord>& items, uint16_t& icon) {
  const auto add = [&](uint16_t id, std::string name, uint8_t slot, uint16_t look) {
    for (const TItemRecord& known : items)
      if (known.Id == id) return;
    TItemRecord item;
    item.Id = id;
    item.Name = std::move(name);
    item.Icon = icon++;
    item.EquipSlot = slot;
    item.Width = 1;
    item.Height = 1;
    for (size_t body = 0; body < 4 && look != 0; ++body) {
      const auto bodyLook = static_cast<uint16_t>((body + 2) * 1000 + look);
      item.FigureWords[body] = bodyLook;
      for (size_t group = 0; group < 4; ++group) item.Looks[body][group] = bodyLook;
    }
    items.push_back(item);
  };
  int piece = 0;
  for (const auto& outfit : kSampleCareerOutfits) {
    for (const uint16_t id : outfit) {
      const int kind = id / 1000;
      const uint8_t slot = kind == 21 ? 1 : kind == 22 ? 2 : kind == 23 ? 4 : kind == 24 ? 5 : 3;
      static constexpr uint16_t kLooks[6] = {0, 201, 301, 50, 501, 401};
      add(id, std::string("職業裝備"_b5) + std::to_string(++piece), slot, kLooks[slot]);
    }
  }
  add(kSampleCareerMirror, "轉職魔鏡"_b5, kSampleUseSlot, 0);
  add(kSampleCareerCloak, "職業披風"_b5, 0, 0);
  items.back().Kind = kSampleCareerCloakKind;
  add(kSampleAtkRaise, "攻擊強化劑"_b5, kSampleUseSlot, 0);
  add(kSampleSpdRaise, "速度強化劑"_b5, kSampleUseSlot, 0);
  add(kSamplePointsHerb, "點數藥草"_b5, 0, 0);
  items.back().Category = 9;
  items.back().Description = std::string("點數商店的藥草"_b5);
  add(kSampleRepairTool, "修理工具"_b5, kSampleUseSlot, 0);
  items.back().Kind = kSampleRepairToolKind;
  add(kSampleWornCoat, "舊外衣"_b5, 2, 301);
  items.back().Category = 2;
  add(kSampleRenameItem, "改名卡"_b5, kSampleUseSlot, 0);
  items.back().Kind = kSampleRenameKind;
  add(kSampleHairDye, "染髮劑"_b5, kSampleUseSlot, 0);
  items.back().Kind = kSampleHairDyeKind;
  add(kSampleStyleBook, "帳篷造型書"_b5, kSampleUseSlot, 0);
  add(kSampleChaosCrystal, "混沌結晶"_b5, kSampleUseSlot, 0);
  add(kSampleCrystalPiece, "結晶長劍"_b5, 3, 0);
  items.back().Category = 1;
  items.back().CompoundValue = 1;
  items.back().SubIndex = 1;
  items.back().Level = 1;
  add(kSampleQueryItem, "材料查詢書"_b5, kSampleUseSlot, 0);
}

}  // namespace

std::vector<TItemRecord> SampleItems() {
  std::vector<TItemRecord> items;
  uint16_t icon = kFirstIcon;
  int number = 0;
  for (const uint16_t id : StarterItemIds()) {
    const TStarterFamily* family = FamilyOf(id);
    TItemRecord item;
    item.Id = id;
    item.Name = std::string(family ? family->Name : "見習裝備"_b5) + std::to_string(++number);
    item.Icon = icon++;
    item.EquipSlot = family ? family->Slot : 6;
    item.Width = 1;
    item.Height = 1;
    item.Level = 1;
    item.Description = std::string("新手的基本裝備"_b5);
    // Looks of the four bodies: body b draws looks from (b + 1) * 1000 on.
    for (size_t body = 0; body < 4; ++body)
      for (size_t group = 0; group < 4; ++group)
        item.Looks[body][group] = static_cast<uint32_t>((body + 2) * 1000 + id % 1000);
    items.push_back(item);
  }
  for (const TSampleWearable& wearable : SampleWearables()) {
    TItemRecord item;
    item.Id = wearable.Id;
    item.Name = std::string("樣品裝備"_b5) + std::to_string(++number);
    item.Icon = icon++;
    item.EquipSlot = wearable.Slot;
    item.Category = wearable.Category;
    item.Width = 1;
    item.Height = 1;
    // Any level: the demo's player, whose level the demo server does not send, puts them on.
    item.Level = 0;
    for (size_t body = 0; body < 4; ++body) {
      const auto look = static_cast<uint16_t>((body + 2) * 1000 + wearable.Look);
      item.FigureWords[body] = look;
      for (size_t group = 0; group < 4; ++group) item.Looks[body][group] = look;
    }
    item.FigureByte = wearable.LayerByte;
    item.MakingByte = wearable.CostumeKind;
    // The sword takes the compound window's inlay crystal.
    if (wearable.Id == kSampleSword) item.CompoundValue = 1;
    // The equipment seller's goods: the hat and the sword, with their buy and sell prices.
    if (wearable.Id == kSampleHat) {
      item.Value114 = 120;
      item.Value118 = 40;
    } else if (wearable.Id == kSampleSword) {
      item.Value114 = 300;
      item.Value118 = 100;
    }
    items.push_back(item);
  }
  const auto bagItem = [&](uint16_t id, std::string name, uint8_t category, uint8_t kind,
                           uint8_t width, uint8_t height) -> TItemRecord& {
    TItemRecord item;
    item.Id = id;
    item.Name = std::move(name);
    item.Icon = icon++;
    item.Category = category;
    item.Kind = kind;
    item.Width = width;
    item.Height = height;
    item.Level = 1;
    items.push_back(item);
    return items.back();
  };
  // A utensil of the sample home: its footprint, its two pictures and its flags.
  const auto furniturePiece = [&](const mapwriters::SampleFurniture& f, std::string name,
                                  uint8_t kind) -> TItemRecord& {
    TItemRecord& piece = bagItem(f.Id, std::move(name), 30, kind, 1, 1);
    piece.MakingClasses = {f.Depth, f.Width, f.Height};
    piece.UtensilWord1 = f.Picture;
    piece.UtensilWord2 = f.TurnedPicture;
    piece.MakingByte = f.Flags;
    return piece;
  };
  TItemRecord& hpPotion = bagItem(kSampleHpPotion, "紅色藥水"_b5, 7, 25, 1, 1);
  hpPotion.EquipSlot = kSampleFightUseSlot;
  // Heals 30 HP (values carry a bias of 100): the hot-key bar holds it for a target.
  hpPotion.Effect1 = 25;
  hpPotion.Effect1Value = 130;
  hpPotion.Effect2Value = 100;
  // The NPC store's prices: bought for 30, sold for 10.
  hpPotion.Value114 = 30;
  hpPotion.Value118 = 10;
  bagItem(kSampleSpPotion, "藍色藥水"_b5, 7, 25, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleChest, "木箱"_b5, 8, 0, 2, 2);
  bagItem(kSampleScreen, "屏風"_b5, 8, 0, 2, 3);
  TItemRecord& ring = bagItem(kSampleTimedRing, "限時戒指"_b5, 6, 0, 1, 1);
  ring.EquipSlot = 6;
  ring.TimeLimit = 7;
  bagItem(kSampleBox, "寶箱"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleLockedBox, "紫金寶箱"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleKey, "紫金鑰匙"_b5, 9, 0, 1, 1);
  TItemRecord& herb = bagItem(kSampleHerb, "藥草"_b5, 9, 0, 1, 1);
  herb.Value114 = 10;
  herb.Value118 = 4;
  bagItem(kSampleOre, "礦石"_b5, 9, 0, 1, 1);
  bagItem(kSamplePattern, "圖紙"_b5, 9, 0, 1, 1);
  bagItem(kSampleWorkbenchA, "工作台"_b5, 29, 0, 1, 1);
  bagItem(kSampleWorkbenchB, "鍛造台"_b5, 29, 0, 1, 1);
  bagItem(kSampleLantern, "提燈"_b5, 6, 0, 1, 1);
  bagItem(kSampleTaskBook, "任務手冊"_b5, 9, 100, 1, 1);
  bagItem(kSamplePlier, "拆卸鉗"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleCrystal, "魔晶石"_b5, 9, 0, 1, 1);
  bagItem(kSamplePetCage, "寵物籠"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleStar, "星星"_b5, 9, 0, 1, 1);
  // The compound window's materials carry a compound value; the encyclopedia's sub-index
  // names its page.
  bagItem(kSampleAlchemyPowder, "鍊金粉"_b5, 9, 0, 1, 1).CompoundValue = 1;
  bagItem(kSampleAlchemyDew, "鍊金露"_b5, 9, 0, 1, 1).CompoundValue = 1;
  bagItem(kSampleElixir, "鍊金藥"_b5, 9, 0, 1, 1).CompoundValue = 1;
  bagItem(kSampleInlayCrystal, "鑲嵌晶石"_b5, 52, 0, 1, 1).CompoundValue = 1;
  TItemRecord& encyclopedia = bagItem(kSampleEncyclopedia, "鍊金百科"_b5, 9, 141, 1, 1);
  encyclopedia.CompoundValue = 1;
  encyclopedia.SubIndex = 1;
  bagItem(kSampleLuckyBag, "福袋"_b5, 9, 149, 1, 1).CompoundValue = 1;
  // The service windows' tools are used from the bag; the coats and the blade take a look
  // (sub-index above 1) and forging (an attribute the piece changes).
  bagItem(kSampleSewingKit, "針線包"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleReinforceStone, "鍛造石"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  for (const uint16_t coat : {kSampleCoat, kSampleFineCoat}) {
    TItemRecord& piece = bagItem(coat, coat == kSampleCoat ? "布衣"_b5 : "錦衣"_b5, 1, 0, 1, 1);
    piece.EquipSlot = 2;
    piece.SubIndex = 2;
    piece.Level = 0;
  }
  TItemRecord& blade = bagItem(kSampleBlade, "鐵刀"_b5, 6, 0, 1, 1);
  blade.EquipSlot = 3;
  blade.SubIndex = 2;
  blade.Level = 0;
  blade.Effect1 = 1;
  blade.Effect1Value = 100;
  blade.ValueWord = kSamplePackingKey;
  bagItem(kSamplePackingBox, "包裝盒"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleMagicBox, "魔法盒"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleHighMagicBox, "高級魔法盒"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleCapsuleTool, "扭蛋機"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleFurnitureCapsuleTool, "家具扭蛋機"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  // A packed box holds its piece: it never stacks.
  bagItem(kSamplePackedBox, "包裝好的盒子"_b5, 9, 0, 1, 1).EquipSlot = 10;
  bagItem(kSampleItemCapsule, "提燈扭蛋"_b5, 39, 0, 1, 1).LinkedItem = kSampleLantern;
  bagItem(kSampleFurnitureCapsule, "工作台扭蛋"_b5, 30, 0, 1, 1).LinkedItem = kSampleWorkbenchA;
  bagItem(kSampleHpBottle, "補血填充瓶"_b5, 9, 151, 1, 1);
  bagItem(kSampleSpBottle, "補魔填充瓶"_b5, 9, 151, 1, 1);
  bagItem(kSampleStoreBottle, "儲存填充瓶"_b5, 9, 151, 1, 1);
  TItemRecord& refill = bagItem(kSampleRefillPotion, "補血劑"_b5, 9, 151, 1, 1);
  refill.Effect1 = 25;
  refill.Effect1Value = kSampleRefillPour + 100;
  bagItem(kSampleBone, "狗骨頭"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  TItemRecord& token = bagItem(kSampleRebirthToken, "白狐轉生信物"_b5, 37, 0, 1, 1);
  token.Effect1 = 65;
  token.Effect2 = 65;
  token.Effect1Value = kSampleFox;
  token.Effect2Value = kSampleFoxKing;
  TItemRecord& career = bagItem(kSampleCareerItem, "白狐轉職書"_b5, 9, 152, 1, 1);
  career.Owner = kSampleFox;
  career.Level = 100;
  bagItem(kSampleCompass, "指南針"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleTeleportMap, "環球旅行地圖"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleGps, "定位儀"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  const auto vehicle = [&](uint16_t id, std::string name, int32_t look) {
    TItemRecord& record = bagItem(id, std::move(name), 39, 0, 1, 1);
    record.SubIndex = 2;  // the wear grade: ceil(2 ^ 1.3) x 1800 before it breaks
    record.FigureWords[0] = static_cast<uint16_t>(look);
    record.Level = 0;
    record.EquipSlot = kSampleUseSlot;
  };
  vehicle(kSampleVehicle, "木板車"_b5, kSampleVehicleCartLook);
  vehicle(kSampleCoachVehicle, "小馬車"_b5, kSampleVehicleCoachLook);
  vehicle(kSampleCartItem, "雙人車"_b5, kSampleVehicleCartLook);
  // The home's furniture: footprints, flags and pictures of the sample home.
  const std::pair<uint16_t, std::string> furnitureNames[] = {
      {mapwriters::kSampleTable, "木桌"_b5},
      {mapwriters::kSampleVase, "花瓶"_b5},
      {mapwriters::kSampleWallPicture, "壁畫"_b5},
      {mapwriters::kSampleSofa, "沙發"_b5},
      {mapwriters::kSampleBed, "木床"_b5},
      {mapwriters::kSampleStool, "板凳"_b5},
      {mapwriters::kSampleRack, "置物架"_b5},
      {mapwriters::kSampleBin, "回收桶"_b5},
      {mapwriters::kSampleCornerPillar, "柱子"_b5},
      {mapwriters::kSampleDecorationTool, "裝潢工具"_b5},
  };
  // A piece with no name of its own is named by its label.
  const auto furnitureName = [&](const mapwriters::SampleFurniture& f) {
    for (const auto& [id, name] : furnitureNames)
      if (id == f.Id) return name;
    return std::string(f.Label);
  };
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleFurniture) {
    furniturePiece(f, furnitureName(f), 0);
  }
  AddCareerItems(items, icon);
  bagItem(kSamplePlayToken, "遊樂代幣"_b5, 9, 0, 1, 1);
  bagItem(kSampleJoyToken, "歡樂代幣"_b5, 9, 0, 1, 1);
  bagItem(kSampleDollPrize, "小熊娃娃"_b5, 9, 0, 1, 1);
  bagItem(kSampleDollConsolation, "糖果"_b5, 9, 0, 1, 1);
  // The organisations' resource package (category 53): donated or put into the weapon bank.
  bagItem(kSampleResourcePackage, "資源包"_b5, 53, 0, 1, 1);
  bagItem(kSamplePicnicBox, "野餐盒"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSampleExpBox, "經驗盒"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  TItemRecord& food = bagItem(kSampleBoxFood, "野餐飯糰"_b5, 23, 0, 1, 1);
  food.EquipSlot = kSampleUseSlot;
  food.Effect1 = 25;
  food.Effect1Value = kSampleBoxFoodRestore + 100;
  bagItem(kSampleBoxDoubler, "經驗加倍卷"_b5, 9, 127, 1, 1).EquipSlot = 8;
  bagItem(kSampleCachedLuckyBag, "幸運福袋"_b5, 41, 0, 1, 1);
  bagItem(kSamplePotentialStone, "潛能石"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  bagItem(kSamplePotentialReset, "潛能還原石"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  // Making at home (last, so that the items above keep their icons): the workbench's
  // blueprint and products, and the making pieces.
  bagItem(kSampleFurniturePattern, "家具圖紙"_b5, 9, 0, 1, 1);
  bagItem(kSampleWoodenBox, "木盒"_b5, 8, 0, 1, 1);
  bagItem(kSampleLampShade, "燈罩"_b5, 8, 0, 1, 1);
  const std::string makingNames[] = {"工作台"_b5, "電腦"_b5, "大門"_b5, "電視"_b5,
                                     "遊戲桌"_b5, "沙漏"_b5, "音響"_b5};
  static_assert(std::size(mapwriters::kSampleMakingFurniture) == std::size(makingNames));
  size_t making = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleMakingFurniture) {
    furniturePiece(f, makingNames[making++], 0);
  }
  // The item mall's box with its fixed contents and its outfit (after the rest: their icons).
  bagItem(kSampleMallBox, "百寶箱"_b5, 9, 0, 1, 1);
  bagItem(kSampleMallOutfit, "時裝套組"_b5, 9, 0, 1, 1);
  // The home stores' pieces (after the making pieces, which keep their icons), with the kinds
  // that make a cupboard (109) and a bed (108).
  const std::string storeNames[] = {"販售架"_b5, "展示平台"_b5, "櫥櫃"_b5, "冰箱"_b5,
                                    "雙人床"_b5, "書櫃"_b5,     "書桌"_b5};
  const uint8_t storeKinds[] = {0, 0, 109, 0, 108, 0, 0};
  static_assert(std::size(mapwriters::kSampleStoreFurniture) == std::size(storeNames));
  size_t store = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleStoreFurniture) {
    furniturePiece(f, storeNames[store], storeKinds[store]);
    ++store;
  }
  // The wedding's suits and the love flower.
  bagItem(kSampleGroomSuit, "新郎禮服"_b5, 1, 0, 1, 1).EquipSlot = 6;
  bagItem(kSampleBrideSuit, "新娘禮服"_b5, 1, 0, 1, 1).EquipSlot = 6;
  bagItem(kSampleLoveFlower, "愛情花束"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  // The selling pieces (after the rest: their icons), the vending machine of kind 111.
  const std::string stallNames[] = {"販賣機"_b5, "展示櫃"_b5, "轉蛋機"_b5};
  const uint8_t stallKinds[] = {111, 0, 0};
  static_assert(std::size(mapwriters::kSampleStallFurniture) == std::size(stallNames));
  size_t stall = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleStallFurniture) {
    furniturePiece(f, stallNames[stall], stallKinds[stall]);
    ++stall;
  }
  // Auto-play's remote control (after the rest: their icons).
  bagItem(kSampleRemoteControl, "遙控器"_b5, 9, kSampleRemoteControlKind, 1, 1).EquipSlot =
      kSampleUseSlot;
  // The gas the home's gas tanks store.
  bagItem(kSampleGasItem, "瓦斯"_b5, 7, 0, 1, 1);
  // The household utensils (after the rest: their icons); the blackboard's sub-index marks it.
  const std::string householdNames[] = {"門牌"_b5, "留言板"_b5, "相框"_b5, "魚缸"_b5};
  static_assert(std::size(mapwriters::kSampleHouseholdFurniture) == std::size(householdNames));
  size_t household = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleHouseholdFurniture) {
    TItemRecord& piece = furniturePiece(f, householdNames[household], 0);
    ++household;
    if (f.Id == mapwriters::kSampleBlackBoard) piece.SubIndex = 1;
  }
  // The paid services' gift exchange card, what it gives and the adventure badge (after the
  // rest: their icons).
  bagItem(kSampleGiftCard, "禮品兌換卡"_b5, 40, 0, 1, 1);
  bagItem(kSampleGiftGoods, "兌換禮盒"_b5, 7, 0, 1, 1);
  bagItem(kSampleGiftGoods + 1, "兌換寶石"_b5, 7, 130, 1, 1);
  bagItem(kSampleAdventureBadge, "冒險者徽章"_b5, 7, 0, 1, 1);
  // The floor and wall coverings (after the rest: their icons).
  const std::string coveringNames[] = {"木地板"_b5, "藍壁紙"_b5, "藍牆角"_b5, "花壁紙"_b5};
  static_assert(std::size(mapwriters::kSampleCoverings) == std::size(coveringNames));
  size_t covering = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleCoverings) {
    furniturePiece(f, coveringNames[covering++], 0);
  }
  bagItem(mapwriters::kSampleTentItem, "帳篷"_b5, 9, 0, 1, 1).FigureWords[0] =
      mapwriters::kSampleTentPicture;
  // Levelling for hire's memory card and the blessing balloon.
  bagItem(kSampleMemoryCard, "記憶卡"_b5, 9, 0, 1, 1);
  bagItem(kSampleBlessBalloon, "祝福氣球"_b5, 9, 0, 1, 1);
  // The transformation rice ball, the collection book and the elixir's blueprint (after the
  // rest: their icons).
  bagItem(kSampleTransformItem, "變身飯團"_b5, 9, kSampleTransformKind, 1, 1).EquipSlot =
      kSampleUseSlot;
  bagItem(kSampleCollectionBook, "收集冊"_b5, 9, kSampleCollectionBookKind, 1, 1).EquipSlot =
      kSampleUseSlot;
  bagItem(kSampleBlueprint, "鍊金藥設計圖"_b5, 9, kSampleBlueprintKind, 1, 1).EquipSlot =
      kSampleUseSlot;
  bagItem(kSampleLookItem, "造型卡"_b5, 9, 0, 1, 1);
  // The home service utensils (after the rest: their icons).
  const std::string serviceNames[] = {"鋼琴"_b5, "瓦斯儲存槽"_b5, "小瓦斯桶"_b5, "女僕工作台"_b5};
  static_assert(std::size(mapwriters::kSampleServiceFurniture) == std::size(serviceNames));
  size_t service = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleServiceFurniture) {
    furniturePiece(f, serviceNames[service++], 0);
  }
  // The machine hall (after the rest: their icons): the slot machines' lucky star and the
  // prizes the demo server hands out, by the machines' prize tables (the capsule machines'
  // fourth prize, the slot machines' first and their entry 0) and the wheel's board codes (the
  // reinforce stone above is the wheel's prize A).
  bagItem(kSampleLuckyStar, "幸運星"_b5, 9, 0, 1, 1).Description = "拉霸時使用"_b5;
  const std::pair<uint16_t, std::string> machinePrizes[] = {
      {34122, "扭蛋公仔"_b5}, {62011, "水果禮盒"_b5}, {61044, "拉霸徽章"_b5},
      {34123, "爆擊石"_b5},   {30063, "安慰糖果"_b5}, {32095, "小石頭"_b5},
      {34189, "金色皇冠"_b5}, {34243, "銀色手環"_b5}, {25164, "藍色帽子"_b5},
      {25166, "紅色帽子"_b5}, {25168, "綠色帽子"_b5}, {32162, "幸運草"_b5}};
  for (const auto& [id, name] : machinePrizes) bagItem(id, name, 9, 0, 1, 1).Description = name;
  // The friends' charm magnet (after the rest: its icon), used from the bag like the flower.
  bagItem(kSampleCharmMagnet, "魅力吸鐵"_b5, 9, 0, 1, 1).EquipSlot = kSampleUseSlot;
  // The robot maid in two outfits and the outfit item that changes her (after the rest: their
  // icons).
  const std::string maidNames[] = {"機器女僕"_b5, "機器女僕-夏"_b5};
  static_assert(std::size(mapwriters::kSampleMaidFurniture) == std::size(maidNames));
  size_t maid = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleMaidFurniture)
    furniturePiece(f, maidNames[maid++], 0);
  bagItem(mapwriters::kSampleMaidOutfit, "季節女僕裝"_b5, 9, 0, 1, 1);
  // The cooperative battles' challenge ticket (after the rest: its icon).
  bagItem(kSampleChallengeTicket, "協力挑戰券"_b5, 9, 0, 1, 1).Description =
      "協力活動挑戰時使用"_b5;
  // The ranking television and the gas stove (after the rest: their icons).
  const std::string windowNames[] = {"排行電視"_b5, "瓦斯爐"_b5};
  static_assert(std::size(mapwriters::kSampleWindowFurniture) == std::size(windowNames));
  size_t window = 0;
  for (const mapwriters::SampleFurniture& f : mapwriters::kSampleWindowFurniture)
    furniturePiece(f, windowNames[window++], 0);
  return items;
}

bool WriteSampleTables(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder / "Data", ignored);
  const auto write = [&](const char* name, const std::string& bytes) {
    return platform::ReplaceFileAtomically(folder / "Data" / name, bytes);
  };
  return write("SceneData.Dat", MakeSceneDat(SampleScenes())) &&
         write("Skill.Dat", MakeSkillDat(SampleSkills())) &&
         write("Npc.Dat", MakeNpcDat(SampleNpcs())) &&
         write("Item.Dat", MakeItemDat(SampleItems())) &&
         write("Compound2.Dat", MakeCompound2Dat(SampleRecipes())) &&
         write("TrafficSetting.txt", SampleTrafficSettingFile()) &&
         write("Lbd.dat", SampleLuckyBagFile());
}

std::string SampleLuckyBagFile() {
  return LuckyBagFileBytes(
      {CJ_rLuckyBagData{kSampleCachedLuckyBag, 1, {{kSampleBoxFood, 3}, {kSampleHpPotion, 2}}}});
}

std::vector<picwriters::Member> SampleItemIcons() {
  std::vector<picwriters::Member> icons;
  icons.push_back({"1000.bmp", Icon(0x808080)});
  for (const TItemRecord& item : SampleItems()) {
    const uint32_t shade = static_cast<uint32_t>(item.Icon - kFirstIcon) * 9 & 0xFF;
    icons.push_back(
        {std::to_string(item.Icon) + ".bmp", Icon(shade << 16 | 0x6000 | (255 - shade))});
  }
  return icons;
}

}  // namespace datwriters
