/*
 * Handles the bag items that raise a character's abilities. Using one goes from the bag through
 * the registered item window to UseItem, which checks the cap, remembers the bag slot and asks the
 * connection to send a request that the builder fills from that slot. The counts are not raised on
 * this side: they change when the server's levels arrive in RevRaiseLevels. A separate message
 * only shows a notice. The manager is made and freed through the creation table, so every entry
 * point checks that it exists.
 */
#include "services/AbilityUpgradeManage.h"

#include <memory>

#include "characters/FigureNeighbours.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Reset.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"

TAbilityUpgradeManage* AbilityUpgradeManage = nullptr;

namespace {

constexpr uint8_t kRaiseMajor = 184;
constexpr uint8_t kUseRequest = 1;
constexpr uint8_t kRaiseLevels = 2;
constexpr uint8_t kRaiseNotice = 3;
constexpr int kCreationNumber = 43;
constexpr int32_t kRaiseNoticeMs = 2000;
// The ids must stay an unbroken run, as AbilityKind turns the distance from the first into the
// kind.
constexpr uint16_t kFirstItem = 34445;
constexpr uint16_t kLastItem = 34450;
const char* const kUseSound = "sound\\wav0150.wav";

void RaiseNotice(const std::string& text) {
  ShowSystemNotice(text, kRaiseNoticeMs);
}

}  // namespace

// Gives 1 for the first raise item and counts up: 34447 becomes 34447 - 34445 + 1 = 3. 0 means the
// item is not a raise item.
uint8_t AbilityKind(uint16_t itemId) {
  if (itemId < kFirstItem || itemId > kLastItem) return 0;
  return static_cast<uint8_t>(itemId - kFirstItem + 1);
}

// Kinds without a text of their own give an empty string, which RevRaiseNotice takes as nothing to
// show.
std::string RaiseNoticeText(uint8_t kind) {
  switch (kind) {
    case 1:
      return "ATK提升"_b5;
    case 2:
      return "DEF提升"_b5;
    case 3:
      return "MATK提升"_b5;
    case 4:
      return "MDEF提升"_b5;
    case 5:
      return "SPD提升"_b5;
    default:
      return {};
  }
}

void TAbilityUpgradeManage::UseItem(uint8_t slot) {
  const uint16_t itemId = BagItemIdAt(slot);
  const uint8_t kind = AbilityKind(itemId);
  if (kind == kAllKind) {
    bool allCapped = true;
    // An item for all abilities is refused only when every count has reached the cap; one below it
    // is enough. Index 0 is no ability and is left out.
    for (size_t k = 1; k < RaiseCounts.size(); ++k) allCapped = allCapped && RaiseCounts[k] >= kCap;
    if (allCapped) return RaiseNotice("全部能力已提升到上限，無法使用"_b5);
  } else if (kind == 0) {
    return;
  }
  // The all kind is tested first, so its number is not used to index RaiseCounts.
  if (kind == kAllKind || RaiseCounts[kind] < kCap) {
    // Must be set before the send, because the request's builder reads the slot from here.
    UseSlot = slot;
    if (FConnect != nullptr) FConnect->SedMessage(kRaiseMajor, kUseRequest, 0);
    Call(FigureNeighbours.PlaySound, std::string(kUseSound));
    return;
  }
  // Reached only when this single ability is at its cap.
  const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  RaiseNotice(name + "已達使用最大上限，無法使用"_b5);
}

void TAbilityUpgradeManage::Reset() {
  RaiseCounts.fill(0);
}

// Takes pairs of ability and count. In a message of 5 bytes, message[1] and [2] form the first
// pair, [3] and [4] the second; message[0] is not read. A lone byte at the end is ignored.
void TAbilityUpgradeManage::RevRaiseLevels(std::string_view message) {
  // Position p (1-based) is message[p - 1]; pairs start at position 2.
  size_t pairs = 0;
  for (size_t pos = 2; pos + 1 <= message.size() && pairs < kMaxPairs; pos += 2, ++pairs) {
    // The casts keep bytes above 127 from turning negative where char is signed.
    const auto attribute = static_cast<uint8_t>(message[pos - 1]);
    const auto value = static_cast<uint8_t>(message[pos]);
    // The value replaces the old count and is not added to it. Unknown abilities are skipped but
    // still count towards kMaxPairs.
    if (attribute >= 1 && attribute < RaiseCounts.size()) RaiseCounts[attribute] = value;
  }
}

void TAbilityUpgradeManage::RevRaiseNotice(uint8_t kind, uint8_t amount) {
  const std::string text = RaiseNoticeText(kind);
  if (text.empty()) return;
  RaiseNotice(text + std::to_string(amount));
}

void JoinRaiseItemWindows() {
  // The raise items reach the manager through the bag's item windows; the others keep
  // their own windows.
  for (uint16_t item = kFirstItem; item <= kLastItem; ++item) {
    RegisterItemWindow(
        item,
        [](uint8_t slot, uint16_t itemId) {
          // Uses the item only if the slot still holds the one the window was opened for.
          if (AbilityUpgradeManage != nullptr && BagItemIdAt(slot) == itemId)
            AbilityUpgradeManage->UseItem(slot);
        },
        "services");
  }
}

void InstallAbilityUpgradeManage() {
  // Static, so the creation and release functions share it without capturing anything.
  static std::unique_ptr<TAbilityUpgradeManage> owned;
  RegisterCreationEntry(TCreationEntry{kCreationNumber, "AbilityUpgradeManage",
                                       [] {
                                         owned = std::make_unique<TAbilityUpgradeManage>();
                                         AbilityUpgradeManage = owned.get();
                                       },
                                       [] {
                                         // The global is cleared before the object is freed, so it
                                         // does not point at a dead manager.
                                         AbilityUpgradeManage = nullptr;
                                         owned.reset();
                                       }});
  ResetSteps.Add(TResetStep::kManagers, [] {
    // The step stays registered whether or not a manager exists at the time.
    if (AbilityUpgradeManage != nullptr) AbilityUpgradeManage->Reset();
  });
  JoinRaiseItemWindows();
}

namespace {

struct TRaiseNoticeFields {
  uint8_t Kind = 0;
  uint8_t Amount = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Amount = m.ReadByte();
  }
};

}  // namespace

void InstallAbilityUpgradeMessages(TFConnect& connect) {
  connect.RegisterBuilder(kRaiseMajor, kUseRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    // Slot 0 means no item was chosen, and then no request is built.
    if (AbilityUpgradeManage == nullptr || AbilityUpgradeManage->UseSlot == 0) return false;
    m.Byte(AbilityUpgradeManage->UseSlot);
    return true;
  });
  // The pairs run to the end of the message: nothing in it can be cut.
  connect.RegisterHandler(kRaiseMajor, kRaiseLevels,
                          [](const TMessageContext& context, TMessageView& message) {
                            // Without a manager the levels are dropped.
                            if (Need(context, AbilityUpgradeManage, "ability upgrade manager"))
                              AbilityUpgradeManage->RevRaiseLevels(message.bytes());
                          });
  connect.RegisterHandler(
      kRaiseMajor, kRaiseNotice,
      Decoded<TRaiseNoticeFields>([](const TMessageContext& context, const TRaiseNoticeFields& f) {
        if (Need(context, AbilityUpgradeManage, "ability upgrade manager"))
          AbilityUpgradeManage->RevRaiseNotice(f.Kind, f.Amount);
      }));
}
