/*
 * Leads the player through reviving a fallen partner, from the server's list to the paid request.
 * Messages 66/11 and 66/14 refill Entries, 66/13 drops one, and 66/15 calls Open, which asks which
 * partner to revive. Choose asks the price of that partner, Pay only stores the answer, and
 * Process hands it to RunPay once the pause is over. RunPay sets PayNpcId and sends 66/11, whose
 * builder reads that field. The questions remember the partner by NPC id rather than by entry
 * index, because the server may change the list while a question is open.
 */
#include "quests/RE_RebornForm.h"

#include <algorithm>
#include <iterator>

#include "characters/DZ_Player.h"
#include "characters/PetMessageNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "quests/AC_Mark.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "world/AC_Npc.h"

// The message handlers and the request builder look the window up here each time; the destructor
// clears it, so they find null once the window is gone.
TRe_RebornForm* Re_RebornForm = nullptr;

namespace {

constexpr uint8_t kRebornMajor = 66;
constexpr int32_t kRebornFormWindowFigure = -2;
constexpr uint16_t kNoPartnerTalk = 31314;
constexpr uint32_t kFullMs = 2000;
constexpr int32_t kPanelWidth = 80;
constexpr int32_t kPanelHeight = 40;
constexpr uint8_t kRevivalPanelSource = 4;  // the small pet panel's source: a revival entry

// The NPC table answers index 0 for an id it does not hold, so 0 is never a usable record.
bool KnownNpc(uint16_t npcId) {
  return FNpc != nullptr && npcId != 0 && FNpc->IndexOfId(npcId) != 0;
}

// An unknown NPC gives an empty name instead of a lookup of record 0.
std::string RebornFormNpcName(uint16_t npcId) {
  return KnownNpc(npcId) ? FNpc->Record(FNpc->IndexOfId(npcId)).Name : std::string();
}

TSe_TalkMsgFormPlus* SpeakerBox() {
  return Se_TalkMsgFormPlus;
}

}  // namespace

TRe_RebornForm::TRe_RebornForm() {
  Name = "TRe_RebornForm";
  SetVisible(false);
  Speaker = std::make_unique<THuman>(kRebornFormWindowFigure);
  // The look and the name need a table record; the id and the kind below are set with or without
  // one.
  if (KnownNpc(kSpeakerNpc)) {
    Speaker->LoadNpcLook(kSpeakerNpc);
    Speaker->Name = RebornFormNpcName(kSpeakerNpc);
  }
  Speaker->Id = kSpeakerNpc;
  Speaker->Kind = kKindMapNpc;
  // The window has no skin of its own: its panels stand in a column with the buttons under
  // them.
  SetPosition(20, 60);
  // With 11 panels of 40 pixels the window is 100 wide and 11 * 40 + 60 = 500 high, which leaves
  // room for the two rows of buttons.
  SetSize(kPanelWidth + 20, kPanels * kPanelHeight + 60);
  for (int i = 0; i < kPanels; ++i) {
    auto* panel = TSe_GrBasic::Create<TRe_MiniPetInfo>(*this);
    panel->SetPosition(10, 10 + i * kPanelHeight);
    panel->Source = kRevivalPanelSource;
    // Panel indexes start at 1, as Entries does.
    panel->Index = static_cast<uint8_t>(i + 1);
    // A fallen partner is known by its NPC only: the panel shows its figure.
    panel->PartBase = TPoint{0, 0};
    Panels[static_cast<size_t>(i)] = panel;
  }
  // The first button row stands at 20 + 440 = 460, ten pixels below the last panel, which ends at
  // 450.
  const int32_t buttons = 20 + kPanels * kPanelHeight;
  PageButtons[0] = MakePictureButton(*this, "Btn_ArrowUp_1", 10, buttons, 17, 17, [] {});
  PageButtons[1] = MakePictureButton(*this, "Btn_ArrowDn_1", 30, buttons, 17, 17, [] {});
  CloseButtons[0] = MakePictureButton(*this, "Btn_Close_s_1", kPanelWidth - 8, buttons, 18, 18,
                                      [this] { Close(); });
  CloseButtons[1] =
      MakePictureButton(*this, "Btn_Close_1", 52, buttons + 20, 56, 20, [this] { Close(); });
}

TRe_RebornForm::~TRe_RebornForm() {
  if (Re_RebornForm == this) Re_RebornForm = nullptr;
}

void TRe_RebornForm::Hide() {
  // Taken before the base class hides the window, so that the NPC event ends only when a shown
  // window goes away and not on a repeated Hide.
  const bool wasVisible = Visible;
  TSe_Form::Hide();
  if (wasVisible) Call(PetMessageNeighbours.EndNpcEvent);
}

void TRe_RebornForm::Draw() {
  HideShownWindows({"TMoneyAccountForm",   "TThingSaleForm",        "TINNAnsForm",
                    "TINNFNpcForm",        "TBK_AnnounceForm",      "TBK_LeaveWordForm",
                    "TCY_SaleMenu",        "TRe_MiniThingGridForm", "TRe_InnForm",
                    "TPotentialForm",      "TPotentialReturnForm",  "TRe_NpcStoreForm",
                    "THL_ShoppingCarForm", "TRe_CompoundForm",      "TRe_SkillForm",
                    "TMZ_RepairForm",      "TMK_plierForm",         "TSe_TeamForm",
                    "TCY_MoneyMenu",       "TSe_EmotiomForm",       "TSe_SystemForm"});
  // The character window is registered under its picture's name, not its class: hidden by
  // its global.
  if (Se_EquipForm2 && Se_EquipForm2->Visible) Se_EquipForm2->Hide();
  TSe_Form::Draw();
}

void TRe_RebornForm::Process() {
  TSe_Form::Process();
  // -1 means that no answer waits; 0 is a real answer (yes), so the test is >= 0.
  if (pendingAnswer_ >= 0 && IsTickElapsed(kPayDelayMs, pendingSince_)) {
    const int answer = pendingAnswer_;
    // Cleared before the run so that one answer is carried out once only, and not again on the
    // next frame.
    pendingAnswer_ = -1;
    RunPay(answer);
  }
}

int TRe_RebornForm::EntryOf(uint16_t npcId) const {
  // Empty entries hold NpcId 0, so without this test a search for 0 would return the first empty
  // one as if it were a partner.
  if (npcId == 0) return 0;
  for (int i = 1; i <= kEntries; ++i)
    if (Entries[static_cast<size_t>(i)].NpcId == npcId) return i;
  return 0;
}

int TRe_RebornForm::EntryCount() const {
  // Entry 0 is left out: the list runs from 1 to kEntries, and 0 serves as the "not listed" result
  // of EntryOf.
  return static_cast<int>(std::count_if(Entries.begin() + 1, Entries.end(),
                                        [](const TEntry& e) { return e.NpcId != 0; }));
}

void TRe_RebornForm::ClearEntries() {
  Entries.fill(TEntry{});
}

void TRe_RebornForm::RecountPages() {
  // Rounds up to whole pages: 10 partners give 9 / 10 + 1 = 1, 11 give 2 and 50 give 5. An empty
  // list still has one page, since -1 / 10 truncates to 0.
  PageCount = (EntryCount() - 1) / kPerPage + 1;
}

void TRe_RebornForm::RevPartnerList(const std::vector<TListed>& listed) {
  ClearEntries();
  const size_t kept = std::min(listed.size(), static_cast<size_t>(kEntries));
  for (size_t i = 0; i < kept; ++i) {
    const TListed& l = listed[i];
    TEntry& entry = Entries[i + 1];
    // A grow key without an NPC leaves an entry with id 0 between filled ones; the searches and
    // Open skip such gaps.
    entry.NpcId = FNpc ? FNpc->GetIdByGrowKey(l.GrowKey) : 0;
    entry.ByteA = l.ByteA;
    entry.ByteB = l.ByteB;
    entry.ValueA = l.ValueA;
    entry.ValueB = l.ValueB;
  }
  // Counts the records kept, gaps included. The cast to int comes before the subtraction because
  // an unsigned 0 - 1 would wrap to a huge number.
  PageCount = (static_cast<int>(kept) - 1) / kPerPage + 1;
}

void TRe_RebornForm::RevPartnerCodes(const std::vector<uint8_t>& growKeys) {
  ClearEntries();
  const size_t kept = std::min(growKeys.size(), static_cast<size_t>(kEntries));
  for (size_t i = 0; i < kept; ++i)
    Entries[i + 1].NpcId = FNpc ? FNpc->GetIdByGrowKey(growKeys[i]) : 0;
}

void TRe_RebornForm::RevPartnerState(uint16_t npcId) {
  if (!Visible || npcId == 0) return;
  const auto found = std::find_if(Entries.begin() + 1, Entries.end(),
                                  [npcId](const TEntry& e) { return e.NpcId == npcId; });
  if (found == Entries.end()) return;
  // Closes the gap by moving the later entries down one place: when entry 3 leaves, 4 becomes 3
  // and so on up to 50. The last place is then emptied, or it would repeat its old neighbour.
  std::move(found + 1, Entries.end(), found);
  Entries.back() = TEntry{};
  RecountPages();
  ShownFlag = true;
}

void TRe_RebornForm::SayWithSpeaker(const std::string& text) {
  TSe_TalkMsgFormPlus* box = SpeakerBox();
  if (!box) return;
  box->SetSpeaker(Speaker.get(), 0, 0);
  box->ShowMessage(text, 0, false, false);
}

void TRe_RebornForm::Open() {
  Show();
  // Marks the NPC event as busy for the whole dialogue; Close takes the mark away, so the ways out
  // of the dialogue have to go through it.
  if (EventManage) EventManage->EventBusy = 1;
  std::string lines;
  linePartners_.clear();
  for (int i = 1; i <= kEntries; ++i) {
    if (Entries[static_cast<size_t>(i)].NpcId == 0) continue;
    if (!lines.empty()) lines += '\r';
    lines += RebornFormNpcName(Entries[static_cast<size_t>(i)].NpcId);
    // Keeps the id behind each name, as the list box reports only a row number and the entry
    // indexes may differ from the rows.
    linePartners_.push_back(Entries[static_cast<size_t>(i)].NpcId);
  }
  TSe_TalkMsgFormPlus* box = SpeakerBox();
  if (lines.empty() || !box) {
    // The text appears in the speaker box, which is a separate window, so this window can close at
    // once. Without a box nothing is said and only the close remains.
    SayWithSpeaker(FTalk ? FTalk->TextOfId(kNoPartnerTalk) : std::string());
    return Close();
  }
  box->SetSpeaker(Speaker.get(), 0, 0);
  box->ShowSelectList(
      "請問想為那位夥伴祈禱讓他復活？"_b5, lines, false, false,
      [this](int32_t row) { Choose(row); }, [this] { Close(); });
}

void TRe_RebornForm::ShowPrayer() {
  SayWithSpeaker("萬能的父啊，在#n/#n的祈禱下，請展現神蹟吧！"_b5);
}

// Looks the price up by the NPC's grow key. An NPC missing from the table, or a key past the end
// of the price table, costs 0.
int TRe_RebornForm::CostOf(uint16_t npcId) {
  if (!KnownNpc(npcId)) return 0;
  const int growKey = FNpc->GetGrowKey(npcId);
  if (growKey >= static_cast<int>(std::size(ReviveStarCosts))) return 0;
  int cost = ReviveStarCosts[growKey].Stars;
  // A reborn form whose task the player has passed halves the cost, rounded up.
  if (FNpc->GetRebornId(npcId) != 0 && FMark && g_Player) {
    // Goes from the reborn form to its mark id, then to the mark's record and to the number of the
    // player's task bit. A 0 at either of the last two steps means there is no such mark, and the
    // full price stays.
    const uint16_t record = FMark->IndexOfId(FNpc->GetRebornMarkId(npcId));
    const uint16_t markNo = record != 0 ? FMark->MarkNo(record) : 0;
    // Adding 1 first rounds the half up: 5 stars become 3, 4 become 2 and 1 stays 1.
    if (markNo != 0 && g_Player->Tasks.GetMarkBit(markNo) == 1) cost = (cost + 1) / 2;
  }
  return cost;
}

// Stops at the slot that reaches the need, so the result tells whether there are enough stars, not
// how many the bag holds. With stacks of 3, 4 and 9 and a need of 5 it returns 7. A need of 0
// still returns the first stack found, which RunPay relies on.
int TRe_RebornForm::StarsInBag(int needed) {
  if (!PlayerStores) return 0;
  int stars = 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.ItemId != kStarItem || thing.Count == 0) continue;
    stars += thing.Count;
    if (stars >= needed) break;
  }
  return stars;
}

void TRe_RebornForm::Choose(int line) {
  // A line names the partner it showed: an empty entry between listed ones (a grow key
  // without its partner) has no line, and a list that came since may have moved the partner.
  chosenNpc_ = line >= 0 && line < static_cast<int>(linePartners_.size())
                   ? linePartners_[static_cast<size_t>(line)]
                   : 0;
  // A row outside the list leaves chosenNpc_ at 0, which EntryOf never finds, so it ends in the
  // same Close as a partner who has left the list.
  ChosenEntry = EntryOf(chosenNpc_);
  if (ChosenEntry == 0) return Close();
  const uint16_t npcId = chosenNpc_;
  if (!KnownNpc(npcId) || FNpc->GetGrowKey(npcId) == 0) return Close();
  // A revived partner needs a free pet slot, so a full set ends the dialogue before any price is
  // asked; the notice goes to another box.
  if (!g_Player || g_Player->FreePetSlot() == 0) {
    Close();
    if (Re_TalkMsgFormPlus_1)
      Re_TalkMsgFormPlus_1->ShowMessage("寵物NPC已滿"_b5, kFullMs, false, false);
    return;
  }
  TSe_TalkMsgFormPlus* box = SpeakerBox();
  if (!box) return Close();
  box->SetSpeaker(Speaker.get(), 0, 0);
  box->ShowSelectList(
      "為這位夥伴祈禱讓他復活需要花費"_b5 + std::to_string(CostOf(npcId)) +
          "顆星星，請問是否願意？"_b5,
      "願意\r不願意"_b5, false, false, [this](int32_t row) { Pay(row); }, [this] { Close(); });
}

// Stores the answer and the tick for Process, which calls RunPay after kPayDelayMs. A second
// answer within the pause replaces the first and starts the pause again.
void TRe_RebornForm::Pay(int answer) {
  pendingAnswer_ = answer;
  pendingSince_ = platform::GetClock().GetTickCount();
}

void TRe_RebornForm::RunPay(int answer) {
  // The rows count from 0 and the first one is the consent, so any other row declines.
  if (answer != 0) return Close();
  // The stars pay for the partner the question named, and only while it is still listed.
  ChosenEntry = EntryOf(chosenNpc_);
  if (ChosenEntry == 0) return Close();
  const uint16_t npcId = chosenNpc_;
  // Worked out anew, so a task passed since the question was shown already lowers the price here.
  const int cost = CostOf(npcId);
  const int stars = StarsInBag(cost);
  // At least one star must be in the bag even when the price is 0; the second test alone would let
  // an empty bag pass.
  if (stars > 0 && stars >= cost) {
    // Must be set before the send, because the 66/11 builder takes the partner from here and
    // refuses when it is 0.
    PayNpcId = npcId;
    if (FConnect) FConnect->SedMessage(kRebornMajor, 11, 0);
  } else {
    SayWithSpeaker("抱歉，你的星星數不足"_b5);
    ChosenEntry = 0;
  }
  Close();
}

void TRe_RebornForm::Close() {
  // Drops an answer still waiting out its pause, so that a closed dialogue cannot pay afterwards.
  pendingAnswer_ = -1;
  if (EventManage) EventManage->EventBusy = 0;
  Hide();
}

namespace {

struct TPartnerList {
  std::vector<TRe_RebornForm::TListed> Listed;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    // The count comes from the message, so the loop also ends when the data runs out; a count of
    // 200 over three records does not add 200 entries.
    for (uint8_t i = 0; i < count && !m.IsShort(); ++i) {
      TRe_RebornForm::TListed l;
      l.GrowKey = m.ReadByte();
      l.ByteA = m.ReadByte();
      l.ByteB = m.ReadByte();
      l.ValueA = m.ReadLong();
      l.ValueB = m.ReadLong();
      Listed.push_back(l);
    }
  }
};

struct TPartnerCodes {
  std::vector<uint8_t> Keys;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    for (uint8_t i = 0; i < count && !m.IsShort(); ++i) Keys.push_back(m.ReadByte());
  }
};

struct TPartnerState {
  uint16_t NpcId = 0;
  void Read(TMessageView& m) { NpcId = m.ReadWord(); }
};

// Ties one message number to a window method: Fields decodes the message and apply passes it on.
// The window is looked up when the message arrives, not at registration, so handlers can be
// installed before the window exists.
template <typename Fields, typename Apply>
void OnForm(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(kRebornMajor, sub,
                          Decoded<Fields>([apply](const TMessageContext&, const Fields& f) {
                            if (Re_RebornForm) apply(*Re_RebornForm, f);
                          }));
}

}  // namespace

void InstallRebornMessages(TFConnect& connect) {
  OnForm<TPartnerList>(connect, 11, [](TRe_RebornForm& form, const TPartnerList& f) {
    form.RevPartnerList(f.Listed);
  });
  OnForm<TNoFields>(connect, 12, [](TRe_RebornForm& form, const TNoFields&) { form.Show(); });
  OnForm<TPartnerState>(connect, 13, [](TRe_RebornForm& form, const TPartnerState& f) {
    form.RevPartnerState(f.NpcId);
  });
  OnForm<TPartnerCodes>(connect, 14, [](TRe_RebornForm& form, const TPartnerCodes& f) {
    form.RevPartnerCodes(f.Keys);
  });
  OnForm<TNoFields>(connect, 15, [](TRe_RebornForm& form, const TNoFields&) { form.Open(); });
  OnForm<TNoFields>(connect, 16, [](TRe_RebornForm& form, const TNoFields&) { form.ShowPrayer(); });
  // Returning false refuses the request when there is no window or no partner has been paid for
  // yet.
  connect.RegisterBuilder(kRebornMajor, 11, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_RebornForm || Re_RebornForm->PayNpcId == 0) return false;
    m.Word(Re_RebornForm->PayNpcId);
    return true;
  });
}

void InstallRebornForm() {
  SetWindowMaker("TRe_RebornForm", Re_RebornForm);
}
