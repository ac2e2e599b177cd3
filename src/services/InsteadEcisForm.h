#pragma once
// Levelling for hire, the hirer's side: the contract window where the player picks a leveller
// by name and asks him, watches him, cancels the contract, uses the experience stored on his
// memory card, enlarges the card and asks for the time left; also where an incoming request
// is answered. The whole family 23/104 (both ways) is this feature's: the memory-card
// window (MemCardForm.h) is the leveller's side of the same messages.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/LookPreviews.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;
class TSe_Editor;
class TSe_SelectText;

inline constexpr uint16_t kMemoryCardItem = 34232;
inline constexpr uint8_t kCardMark = 5;             // the card is bound to a contract
inline constexpr uint8_t kContractWindowMark = 25;  // the contract window works on the card
inline constexpr int32_t kCardStep = 500000;        // capacity of one card size
inline constexpr int32_t kCardBarPixels = 108;
inline constexpr uint8_t kMaxCardExpansions = 10;
inline constexpr uint8_t kHireSub = 104;

// The experience bar of a card: the stored value as shown, the experience one pixel stands
// for and the pixels filled (0..108). Before the capacity is known (0) nothing is divided and
// the stored value is kept; the bar then reads full.
struct TCardBar {
  uint32_t Stored = 0;
  int32_t Unit = 0;
  uint8_t Fill = 0;
};
TCardBar CardBar(uint32_t stored, int32_t capacity);
// Capacity of a card enlarged `expansions` times.
int32_t CardCapacity(uint8_t expansions);
// "1天1小時0分", "1小時0分", "59分".
std::string RemainingTimeText(int minutes);
// Decimal digits of a value (1 for 0..9).
uint8_t DecimalDigits(uint32_t value);

// The figure the window shows of the other side of the contract.
// The name is at most 16 bytes.
using THirePartner = TPlayerPreviewLook;

// The contract windows' figures blink together on the mail reader's clock: one step of it,
// answering whether the eyes are closed now (open when there is no reader).
bool ContractBlink();
// The portrait look of a contract figure (kind 2) at a screen point; the figure is made on
// first use and takes the look of `who` each time.
void DrawContractFigure(std::unique_ptr<THuman>& figure, const THirePartner& who, TPoint at,
                        bool blink);
// A picture of the cache by name at a screen point; nothing when it is missing.
void DrawContractPicture(std::string_view name, int32_t x, int32_t y);

// Action 14: the leveller's data as the server sends it.
struct TLevellerData {
  std::string Name;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  int32_t Id = 0;
  uint8_t Online = 0;
  uint8_t LookByte = 0;
  uint8_t BodyType = 0;
  uint32_t Stored = 0;
};

class TInsteadEcisForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 381;
  static constexpr size_t kNameBytes = 14;

  TInsteadEcisForm();
  ~TInsteadEcisForm() override;

  // The window opened on the memory card of a bag slot (the item use of 34232).
  void OpenForSlot(int slot);
  // The contract icon: the hirer's window asks for the card; the leveller's shows his cards.
  void OpenFromStatusIcon();
  // Scene entry and the reset after a disconnect (also action 7).
  void Reset();
  void Hide() override;
  void Draw() override;
  // A double click on the partner's figure whispers to him.
  void DblClick() override;

  void FillNameList();
  void ToggleSource(int source);
  void PickName(const std::string& name);
  void SetName(const std::string& name);

  // The buttons.
  void SendHire();
  void AskUseStored();
  void UseStored();
  void AskExpand();
  void Expand();
  void AskCancel();
  void CancelContract();
  void QueryTime();
  // Double click on the partner's figure: the chat whispers to him.
  void WhisperPartner(int32_t x, int32_t y);
  // The mail icon: the composer addressed to the leveller in its contract mode.
  void MailPartner();

  // The incoming request and its answers.
  void RevRequest(int32_t requesterId);
  void AcceptRequest();
  void RefuseRequest(uint8_t reason);

  // Server actions.
  void RevContractMade(uint8_t slot, int32_t levellerId, int32_t look1, int32_t look5);
  void RevResult(uint8_t code);
  void RevCardBound(uint8_t kind, uint8_t slot);
  void RevStored(uint32_t stored, bool clampNow);
  void RevLevellerData(const TLevellerData& data);
  void RevLevellerOnline();
  void RevClearMarks(uint8_t slot);
  void RevSetCardMark(uint8_t slot);
  void RevRemainingTime(uint8_t index, uint16_t minutes);
  void RevCapacity(uint8_t expansions, uint8_t announce);
  // Action 6 at the hirer: the contract ended.
  void ContractEnded(uint8_t slot);
  // The partner preview emptied (its name, online state and id).
  void ForgetPartner();
  void RecomputeBar();
  // The partner's look numbers from the friends table, else the organisation's members.
  void RefreshPartnerLook();

  // The player's contract: 0 none, 1 his card is being filled, 2 he levels for others.
  uint8_t ContractState = 0;
  uint8_t CardExpansions = 0;
  int32_t Capacity = 0;

  std::array<uint8_t, 3> SourceOn{0, 1, 1};  // 1 friends, 2 organisation members
  std::vector<std::string> Names;
  // The leveller's name, typed or picked from the list.
  TSe_Editor* NameEditor = nullptr;
  int32_t TargetId = 0;
  uint8_t CardSlot = 0;
  int32_t RequesterId = 0;
  uint8_t Reason = 255;
  uint32_t StoredExp = 0;
  int32_t BarUnit = 0;
  uint8_t BarFill = 0;
  uint8_t ExpDigits = 0;
  uint8_t PartnerOnline = 0;
  THirePartner Partner;
  std::unique_ptr<THuman> PartnerFigure;  // the partner's look as drawn
  bool Waiting = false;
  uint8_t QueryIndex = 0;
  // Shown only once a contract exists.
  TSe_GrBasic* UseButton = nullptr;
  TSe_GrBasic* ExpandButton = nullptr;
  TSe_GrBasic* CancelButton = nullptr;
  TSe_GrBasic* TimeButton = nullptr;
  TSe_GrBasic* MailIcon = nullptr;
  std::array<TSe_GrBasic*, 3> SourceChecks{};
  TSe_SelectText* NameList = nullptr;  // the rows of Names

 private:
  void ShowContractControls(bool contract);
  void SendAction(uint8_t action);
};

extern TInsteadEcisForm* InsteadEcisForm;

// A 23/104 request of the contract: the builder reads its fields from the two windows.
void SendHireAction(uint8_t action);

// 23/104 both ways.
void InstallHireMessages(TFConnect& connect);
