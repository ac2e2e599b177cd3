#pragma once
// The partner revival window `TRe_RebornForm`: the fallen partners the server lists, the
// prayer asked through the speaker box with the speaker NPC 14108, the cost in stars (bag
// item 30025) by the partner grow table (`ReviveStarCosts`), and the request 66/11 for the
// partner chosen.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"
#include "ui/se_UI.h"

class THuman;
class TRe_MiniPetInfo;
class TSe_FixedButton;

class TRe_RebornForm : public TSe_Form {
 public:
  static constexpr int kEntries = 50;
  static constexpr int kPerPage = 10;
  static constexpr uint16_t kSpeakerNpc = 14108;
  static constexpr uint16_t kStarItem = 30025;
  static constexpr uint32_t kPayDelayMs = 50;

  // A fallen partner; the two values and bytes of the long list are kept as they came.
  struct TEntry {
    uint16_t NpcId = 0;  // 0 an empty entry
    int32_t ValueA = 0;
    int32_t ValueB = 0;
    uint8_t ByteA = 0;
    uint8_t ByteB = 0;
  };
  struct TListed {
    uint8_t GrowKey = 0;
    uint8_t ByteA = 0;
    uint8_t ByteB = 0;
    int32_t ValueA = 0;
    int32_t ValueB = 0;
  };

  TRe_RebornForm();
  ~TRe_RebornForm() override;

  // Hiding ends the NPC event.
  void Hide() override;
  // Drawn, the window first hides the windows that must not stay open beside it.
  void Draw() override;
  // The frame's step: runs an answer to the cost question once its pause has passed.
  void Process() override;

  // 66/11 and 66/14: the entries anew, at most 50 (a longer list keeps its first 50).
  void RevPartnerList(const std::vector<TListed>& listed);
  void RevPartnerCodes(const std::vector<uint8_t>& growKeys);
  // 66/13, while shown: the revived partner's entry leaves the list.
  void RevPartnerState(uint16_t npcId);
  // 66/15: the question which partner to pray for, or the talk text when none is listed.
  void Open();
  // 66/16: the blessing in the speaker box.
  void ShowPrayer();
  // The partner on line `line` (0..) of the question: its cost asked.
  void Choose(int line);
  // The answer to the cost question (0 yes, 1 no), run after a short pause.
  void Pay(int answer);
  // The busy marks cleared and the window hidden.
  void Close();

  // The stars reviving the NPC costs, halved (up) by its reborn form's passed task; 0 when
  // the NPC has no cost.
  static int CostOf(uint16_t npcId);
  // The stars in the bag, counted slot by slot until they reach `needed` (at least the first
  // slot holding any); 0 without a star.
  static int StarsInBag(int needed);
  int EntryCount() const;

  std::array<TEntry, kEntries + 1> Entries{};  // entries 1..50
  bool ShownFlag = false;
  int PageCount = 0;
  int ChosenEntry = 0;
  uint16_t PayNpcId = 0;  // the partner 66/11 names
  std::unique_ptr<THuman> Speaker;
  // Two close buttons (both close), two page buttons that do nothing, and one small pet panel
  // a listed partner of the page and one more (revival entries 1..11).
  static constexpr int kPanels = 11;
  std::array<TSe_FixedButton*, 2> CloseButtons{};
  std::array<TSe_FixedButton*, 2> PageButtons{};
  std::array<TRe_MiniPetInfo*, kPanels> Panels{};

 private:
  void ClearEntries();
  void RecountPages();
  void SayWithSpeaker(const std::string& text);
  void RunPay(int answer);

  // The entry index of the partner now listed as `npcId`; 0 when it is not listed.
  int EntryOf(uint16_t npcId) const;

  std::vector<uint16_t> linePartners_;  // the partner each line of the question names
  uint16_t chosenNpc_ = 0;              // the partner the cost question is about
  int pendingAnswer_ = -1;
  uint32_t pendingSince_ = 0;
};

extern TRe_RebornForm* Re_RebornForm;

// Registers 66/11..66/16 and the request 66/11.
void InstallRebornMessages(TFConnect& connect);
// The loader's maker of the revival window.
void InstallRebornForm();
