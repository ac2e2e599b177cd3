#pragma once
// The pieces the drop and use rules of the grid windows share: the head slot a block lands
// on, the lock check of a bag slot, the mouse's split mode and the shared notices.
#include <cstdint>
#include <string>

#include "support/big5_literal.h"

namespace item_rules {

inline const std::string kNoticeOnlyBag = "此功能僅支援身上的物品"_b5;
inline const std::string kNoticeLocked = "物品鎖定中,無法執行操作"_b5;
inline const std::string kNoticeFull = "已經滿了，無法再放入了"_b5;
inline const std::string kNoticeTooLarge = "物品過大，無法擺放販售"_b5;
inline const std::string kNoticeVehiclesOnly = "交通工具才可以放置"_b5;
inline const std::string kNoticeNoSale = "此物品不能販售"_b5;
inline const std::string kNoticeCannotPlace = "此物無法放置"_b5;
inline const std::string kNoticeNeedFreeCell = "最少要空出一格物品欄才可以使用"_b5;
inline const std::string kNoticeNotUsable = "無法使用"_b5;
inline const std::string kNoticeFightNoUse = "戰鬥中無法使用"_b5;
inline const std::string kNoticeFightMayNot = "戰鬥中不可使用"_b5;

// The head slot of a block grabbed gx cells right and gy cells down of its head and dropped
// with that cell on `targetSlot`; 0 when the head would lie outside 1..lastSlot.
int HeadSlot(int targetSlot, int gx, int gy, int lastSlot);
// The lock check of a bag slot: the slot's own lock (its notice shown by the bag manager),
// then a busy cell with the locked notice. True when the action must stop.
bool LockRefuses(int slot);
// The mouse's split mode (modes 12 and 20): moves and throws ask the count box.
bool SplitMode();
// The player's scene and its kind (0 before the player or the scene table).
uint16_t CurrentScene();
uint8_t CurrentSceneKind();
void Notice(const std::string& text, int32_t ms);

// The base points of an ability for a figure's stage byte; -1 outside the table's 0..12.
int BasePoints(uint8_t stage);
// A vehicle's wear at or past its limit ceil(1.3^grade) x 1,800.
bool VehicleWornOut(int64_t wear, uint8_t grade);
// Whether a pet's ability point may be forgotten: P its points, B the NPC's base value, T the
// stage's base points.
enum class TPetForget { NoPoints, Basic, AskAdd };
TPetForget PetForgetRule(int points, int base, int stageBase);
// Where an item of the box family may not be used; the refusal's notice is shown.
bool UseHereRefused();

}  // namespace item_rules

// The four items a skill partner wears in equipment slot 6 to keep its special skills
// (23086..23089); false for 0, a partner wearing nothing there.
bool IsPartnerSkillItem(int32_t itemId);
