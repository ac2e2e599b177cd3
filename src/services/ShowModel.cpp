/*
 * Builds the figure that previews a career and supplies the texts and poses that go with it.
 * Assign comes first: it copies the player's figure and strips its special looks. DressAs then
 * stores the career and puts the outfit on; in the other order Assign would wipe the look pattern
 * that DressAs writes for the priest. The stored Career afterwards decides which description,
 * bonus lines and pose the member functions give.
 */
#include "services/ShowModel.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "items/AC_Item.h"
#include "support/InterfaceTexts.h"
#include "support/big5_literal.h"
#include "ui/se_TipBox.h"

namespace {

constexpr uint8_t kCostumeFirstSlot = 1;
constexpr uint8_t kCostumeLastSlot = 6;
constexpr size_t kPlainSlot = 6;
constexpr uint8_t kPlainDigit = 4;
constexpr uint32_t kNameBorder = 0xFF0000;
constexpr uint32_t kNameFill = 0xF98B3D;
constexpr uint32_t kNameText = 0xFFFFFF;
constexpr int32_t kNameLineHeight = 8;

// A bullet and the blanks after it that fill its line of the career window.
struct TBullet {
  // Blanks is counted by hand for its text, so a changed text needs a new count.
  std::string_view Text;
  size_t Blanks;
};

// No line break is written: the blanks push the next bullet onto a new line. In career 1 the
// second bullet has 8 double-byte characters, 16 columns, and 28 blanks bring it to 44; the third
// has 26 and 18, again 44.
std::string Bullets(std::initializer_list<TBullet> bullets) {
  std::string text;
  for (const TBullet& b : bullets) {
    text += b.Text;
    text.append(b.Blanks, ' ');
  }
  return text;
}

}  // namespace

std::string CareerName(uint16_t career) {
  return career < std::size(CareerNames) ? std::string(CareerNames[career]) : std::string();
}

std::string CareerDescription(uint8_t career) {
  // The index is the career number, so the empty entry 0 keeps career 1 at index 1.
  static const std::string_view kTexts[7] = {
      "",
      "    攻擊是最好的防守，對力量執著的戰士們經過職業的洗禮後，強化了自身的攻擊能力而成為殺手。有效的擊殺敵人是他們的首要之務。在戰場上出手把敵方主將一次擊殺，往往會造成敵方士氣瓦解。"_b5,
      "    裝備了全身鐵甲的武士，雖然犧牲了敏捷力與攻擊速度，但卻能有效的防禦敵人的進攻，如銅牆鐵壁般的武士有著較高的生命力及戰鬥持久力，讓敵人在攻擊時倍感棘手。"_b5,
      "    擁有強大的移動速度與機動力是騎士的特性，騎術也是他們的強項之一，因此不需馬鞍也能夠馴服各種座騎。在戰場上騎士們擁有尊榮的地位同時也是部隊士氣的精神指標。"_b5,
      "    擅長於攻擊魔法的法師經過職業的洗禮後成為智者，更加強化了他們的魔法攻擊能力。除此之外智者擁有過人的謀略及沈著的應對，善於破解敵人的法術及策略更能廣泛應付戰鬥中各種狀況，因此智者往往是隊伍中不可或缺的要角。"_b5,
      "    心中擁有強大的信仰與意念，漸漸地演變成一群擁有深沉智慧的族群 -牧師。具有隔絕自己被各種能量侵擾的能力，因而更能確實地將自己的智慧轉變為具有抗性的實際能量，有效提昇戰鬥中的防禦力與持續力。"_b5,
      "    對於一切未發生的事都能預先洞察，制敵機先是他們特性。在敵人尚未行動之前，早就已經發動咒文攻勢，將敵人撂倒。"_b5,
  };
  return career < std::size(kTexts) ? std::string(kTexts[career]) : std::string();
}

std::string CareerBonusText(uint8_t career) {
  switch (career) {
    case 1:
      return Bullets({{"‧自身ATK點數(不含裝備)加一成"_b5, 14},
                      {"‧遭反擊機率下降"_b5, 28},
                      {"‧初階系列魔法能力微幅提昇"_b5, 18}});
    case 2:
      return Bullets({{"‧自身DEF點數(不含裝備)加一成"_b5, 14}, {"‧防禦力微幅提昇"_b5, 28}});
    case 3:
      return Bullets({{"‧自身SPD點數(不含裝備及馬鞍)加一成"_b5, 8},
                      {"‧騎乘獸寵時不需馬鞍即可微幅提昇敏捷"_b5, 8}});
    case 4:
      return Bullets(
          {{"‧自身MATK點數(不含裝備)加一成"_b5, 14}, {"‧封印技能命中率微幅提昇"_b5, 20}});
    case 5:
      return Bullets({{"‧自身MDEF點數(不含裝備)加一成"_b5, 14},
                      {"‧強化MDEF抗封印特性"_b5, 24},
                      {"‧強化MDEF對魔法及物理攻擊的防禦效果"_b5, 8}});
    case 6:
      return Bullets({{"‧自身SPD點數(不含裝備及馬鞍)加一成"_b5, 8},
                      {"‧魔法攻擊和封印技失敗率微幅下降"_b5, 12}});
    default:
      return {};
  }
}

uint8_t CareerPose(uint8_t career) {
  switch (career) {
    case 1:
    case 2:
      return 34;
    case 3:
      return 32;
    case 4:
    case 5:
    case 6:
      return 42;
    default:
      return TShowModel::kStandPose;
  }
}

// Body types 2 and 4 share one pair of numbers; every other value gets the second pair.
TPriestLooks PriestLooks(uint8_t bodyType) {
  if (bodyType == 2 || bodyType == 4) return {444965424, 444444589};
  return {444975200, 655444777};
}

TShowModel::TShowModel(int32_t objectNo) : THuman(objectNo) {
  Career = 0;
}

void TShowModel::Assign(const THuman& source) {
  THuman::Assign(source);
  // The clearing follows the base copy, which could otherwise bring the source's values back. Slot
  // 6 loses its item, while slots 1 to 6 lose just the look laid over the item.
  Equip[kPlainSlot].ItemId = 0;
  for (size_t slot = kCostumeFirstSlot; slot <= kCostumeLastSlot && slot < Equip.size(); ++slot)
    Equip[slot].LookItemId = 0;
  ColourShift = 0;
  LookPattern.fill(kPlainDigit);
}

void TShowModel::PutOnItem(uint16_t itemId) {
  // Index 0 means that the item table has no such record, so an unknown id leaves the figure as it
  // was.
  if (FItem == nullptr || itemId == 0 || FItem->IndexOfId(itemId) == 0) return;
  const uint8_t slot = FItem->GetEquipSlot(itemId);
  if (slot < kCostumeFirstSlot || slot > kCostumeLastSlot || slot >= Equip.size()) return;
  Equip[slot].ItemId = itemId;
}

// Career is stored even when it has no outfit, so the texts and pose still follow it. Pieces are
// written over the slots they name and nothing is taken off first; a slot that the outfit doesn't
// name keeps its item.
void TShowModel::DressAs(uint8_t career) {
  Career = career;
  if (career == 0 || career >= std::size(kCareerOutfits)) return;
  for (const uint16_t item : kCareerOutfits[career]) PutOnItem(item);
  if (career == kPriestCareer) {
    const TPriestLooks looks = PriestLooks(BodyType);
    THumManage::SeparatePatt(LookPattern, looks.Group2, 255, 2);
    THumManage::SeparatePatt(LookPattern, looks.Group3, 255, 3);
  }
}

std::string TShowModel::GetCareerText() const {
  // The range test has to come before the cast to uint8_t, which would turn a value such as 257
  // into career 1.
  return Career <= 6 ? CareerDescription(static_cast<uint8_t>(Career)) : std::string();
}

std::string TShowModel::GetCareerBonusText() const {
  return Career <= 6 ? CareerBonusText(static_cast<uint8_t>(Career)) : std::string();
}

// Every pose change of this class goes through here, which keeps PoseCode equal to the pose last
// set; a direct SetPose call would leave it stale.
void TShowModel::TakePose(uint8_t code) {
  PoseCode = code;
  SetPose(code);
}

void TShowModel::SetWaitPose() {
  TakePose(kWaitPose);
}

void TShowModel::SetCareerPose() {
  TakePose(Career <= 6 ? CareerPose(static_cast<uint8_t>(Career)) : kStandPose);
}

void TShowModel::SetStandPose() {
  TakePose(kStandPose);
}

void TShowModel::DrawName() const {
  if (Name.empty()) return;
  // The length is passed as one byte. Without the cap a name of 300 bytes would be cast to a
  // length of 44.
  const size_t length = std::min<size_t>(Name.size(), 255);
  DrawTextBox(ScreenX - 20, ScreenY + 11, Name, static_cast<uint8_t>(length), kNameLineHeight,
              kNameText, kNameFill, kNameBorder);
}
