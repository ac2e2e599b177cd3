/*
 * Runs the talk with the maid as a chain of boxes in which the callback of one box opens the next
 * step. Start marks the dialogue active and greets; the menu then leads to a request to the
 * server, a closing line or the outfit pages. An outfit choice is checked against the bag and the
 * present look, kept in PendingBody and sent once the waiting line is closed. RevMaidMessage takes
 * the server's answer and applies the new look. ActiveFlag gates the steps, and AwaitingServer
 * tells the frame check that a missing box is expected. The two install functions at the end
 * connect all this to the program.
 */
#include "housing/MaidManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/DZ_Human.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/CH_StarSystem.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Reset.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"

// Null until the creation table makes the window, so the callbacks below test it each time they
// run.
THL_MaidManager* HL_MaidManager = nullptr;

namespace {

// After the item mall's manager, as the creation table orders them.
constexpr int kMaidEntry = 39;
// Window figures carry this object number: they are never the scene's.
constexpr int32_t kMaidWindowFigure = -2;
constexpr uint8_t kMaidItemFigure = 250;
constexpr uint8_t kMaidSpeakerLook = 4;
constexpr int kMaidFirstLookDigit = 4;
constexpr int kMaidLastLookDigit = 9;
// The last table line, reached as row 2 of page 4: 2 + 3 x 5 = 17.
constexpr int kMaidNoOutfitLine = 17;
constexpr const char* kMaidChangeSound = "Sound\\Wav0152.wav";
constexpr const char* kMaidVoiceFolder = "voice\\A_robo_";

// OutfitChoice recognises the page lines by comparing texts, so the table must use these same
// constants.
const std::string kMaidNextPage = "下一頁"_b5;
const std::string kMaidPreviousPage = "上一頁"_b5;

// Looked up anew at each use and possibly null, which callers have to test.
TSe_TalkMsgFormPlus* MaidBox() {
  return HL_TalkMsgFormPlus_1;
}

}  // namespace

const std::array<TMaidOutfitLine, THL_MaidManager::kOutfitLines>& MaidOutfits() {
  static const std::array<std::string, THL_MaidManager::kOutfitLines> texts = {
      "季節女僕裝-冬 (預設服裝)"_b5,
      "季節女僕裝-夏"_b5,
      "兔子女僕裝"_b5,
      "小貓女僕裝"_b5,
      kMaidNextPage,
      "萬聖女僕裝"_b5,
      "惡魔女僕裝"_b5,
      "旗袍女僕裝"_b5,
      kMaidPreviousPage,
      kMaidNextPage,
      "復活兔女僕裝"_b5,
      "復活兔執事裝"_b5,
      "浴袍執事裝"_b5,
      kMaidPreviousPage,
      kMaidNextPage,
      "聖誕女僕裝"_b5,
      kMaidPreviousPage,
      "沒有衣服可穿"_b5,
  };
  // Holds bare pointers into `texts`, so that array has to be built first and stay unchanged; both
  // are static and live equally long.
  static const std::array<TMaidOutfitLine, THL_MaidManager::kOutfitLines> lines = {{
      {texts[0].c_str(), 34175, 39096},
      {texts[1].c_str(), 34175, 39117},
      {texts[2].c_str(), 34176, 39118},
      {texts[3].c_str(), 34177, 39119},
      {texts[4].c_str(), 0, 0},
      {texts[5].c_str(), 34411, 39223},
      {texts[6].c_str(), 34412, 39224},
      {texts[7].c_str(), 34417, 39243},
      {texts[8].c_str(), 0, 0},
      {texts[9].c_str(), 0, 0},
      {texts[10].c_str(), 34478, 39263},
      {texts[11].c_str(), 34479, 39264},
      {texts[12].c_str(), 34484, 39277},
      {texts[13].c_str(), 0, 0},
      {texts[14].c_str(), 0, 0},
      {texts[15].c_str(), 34550, 39450},
      {texts[16].c_str(), 0, 0},
      {texts[17].c_str(), 0, 0},
  }};
  return lines;
}

THL_MaidManager::THL_MaidManager() : Speaker(std::make_unique<THuman>(kMaidWindowFigure)) {
  Visible = false;
  Speaker->Id = kDefaultLook;
  Speaker->BodyType = kMaidItemFigure;
  Speaker->PosX = Speaker->ScreenX = kSpeakerX;
  Speaker->PosY = Speaker->ScreenY = kSpeakerY;
  for (int digit = kMaidFirstLookDigit; digit <= kMaidLastLookDigit; ++digit)
    Speaker->LookPattern[static_cast<size_t>(digit)] = kMaidSpeakerLook;
  Speaker->HeadLook = kMaidSpeakerLook;
  Speaker->BodyLook = kMaidSpeakerLook;
  Speaker->Look2 = kMaidSpeakerLook;
}

// Defined here because the header only forward-declares THuman, and destroying the unique_ptr
// needs the complete type.
THL_MaidManager::~THL_MaidManager() = default;

// Slot and flag are set before Greet, which returns at once when inactive and reads the look
// through ActiveSlot.
void THL_MaidManager::Start(uint16_t slot) {
  ActiveSlot = slot;
  ActiveFlag = 1;
  AwaitingServer = false;
  Greet();
}

void THL_MaidManager::ResetState() {
  Page = 1;
  ActiveSlot = 0;
  ActiveFlag = 0;
  AwaitingServer = false;
  PendingBody.clear();
  // The name is only forgotten, not stopped: StopVoice finds nothing to cut afterwards.
  VoiceName.clear();
}

// VoiceName is kept, so that a closing line still playing can be stopped when the next voice
// starts.
void THL_MaidManager::EndDialogue() {
  ActiveFlag = 0;
  ActiveSlot = 0;
  AwaitingServer = false;
}

void THL_MaidManager::NoticeBoxGone() {
  if (!Active() || AwaitingServer) return;
  // Her own steps hand the box on within one call (a closed line shows the next step at
  // once), so between frames a dialogue that waits for the player always has its box up.
  const TSe_TalkMsgFormPlus* box = MaidBox();
  // A missing box object counts as a box that is gone.
  if (box != nullptr && box->Visible) return;
  EndDialogue();
  PendingBody.clear();
}

bool THL_MaidManager::DialogueGoesOn() {
  NoticeBoxGone();
  return Active();
}

void THL_MaidManager::Process() {
  TSe_Form::Process();
  NoticeBoxGone();
}

uint16_t THL_MaidManager::MaidLookItem() const {
  // The slot is checked before it indexes a record. Without a grid the utensil list is searched by
  // number instead, where sprite 0 means not found.
  if (ActiveSlot < 1 || ActiveSlot > TUtensilManage::kSlots) return 0;
  if (UtensilManage.Grid) return UtensilManage.Grid->Record(ActiveSlot).ItemId;
  const uint16_t sprite = UtensilManage.FindByNumber(static_cast<uint16_t>(ActiveSlot));
  return sprite == 0 ? 0 : static_cast<uint16_t>(UtensilManage.Utensils[sprite].ItemId);
}

// Reads the look through ActiveSlot, so it must be asked before EndDialogue sets the slot to 0.
bool THL_MaidManager::Winks() const {
  const int code = TFItem::GetMaidLookCode(MaidLookItem());
  return code == 30 || code == 31;
}

std::string_view THL_MaidManager::PageLines(int page, int& first, int& count) {
  // Built once at the first call; the returned view points into these strings and stays valid.
  // Lines are joined by "\r" with none at the end.
  static const std::array<std::string, kPages> texts = [] {
    std::array<std::string, kPages> pages;
    for (int p = 1; p <= kPages; ++p) {
      const int from = (p - 1) * kLinesPerPage;
      const int to = std::min(from + kLinesPerPage, kOutfitLines);
      for (int line = from; line < to; ++line) {
        if (line > from) pages[static_cast<size_t>(p - 1)] += "\r";
        pages[static_cast<size_t>(p - 1)] += MaidOutfits()[static_cast<size_t>(line)].Text;
      }
    }
    return pages;
  }();
  if (page < 1 || page > kPages) page = 1;
  first = (page - 1) * kLinesPerPage;
  count = std::min(kLinesPerPage, kOutfitLines - first);
  return texts[static_cast<size_t>(page - 1)];
}

void THL_MaidManager::Say(const std::string& text, TNotifyEvent then) {
  TSe_TalkMsgFormPlus* box = MaidBox();
  // Without a box `then` never runs and the chain stops here; the next frame check ends the
  // dialogue.
  if (!box) return;
  box->SetModal(true);
  box->SetSpeaker(Speaker.get(), 0, 1);
  box->ShowMessageThen(text, 0, std::move(then), true, false);
}

// Leaves VoiceName as it is; the callers overwrite or clear it.
void THL_MaidManager::StopVoice() {
  if (!VoiceName.empty()) StopSoundFile(VoiceName + ".ogg");
}

void THL_MaidManager::PlayVoice(const std::string& name, bool checked) {
  // The old voice must be stopped before its name is overwritten, or nothing could stop it later.
  StopVoice();
  VoiceName = name;
  const std::string file = name + ".ogg";
  if (checked && !GameFileExists(file)) {
    VoiceName.clear();
    return;
  }
  PlaySoundFile(file);
}

void THL_MaidManager::PlayBandVoice(const char* low, const char* mid, const char* high) {
  // For r from 1 to 100 the low line gets 10 values, the middle one 45 and the high one 45: 10
  // gives low, 11 and 55 give mid, 56 gives high.
  const uint32_t r = platform::GetClock().Random(100) + 1;
  const char* line = r <= 10 ? low : r <= 55 ? mid : high;
  PlayVoice(std::string(kMaidVoiceFolder) + line, true);
}

// The builder reads ActiveSlot and PendingBody from the manager, so both must be right before this
// call. The flag goes up first, since no box is open from here on.
void THL_MaidManager::SendRequest(uint8_t sub) {
  AwaitingServer = true;
  if (FConnect) FConnect->SedMessage(kMajor, sub, 0);
}

void THL_MaidManager::Greet() {
  if (!Active()) return;
  if (TSe_TalkMsgFormPlus* box = MaidBox()) box->ResetButtons();
  const uint16_t look = MaidLookItem();
  // A look code of 0 or 1 falls back to the default look.
  Speaker->Id = TFItem::GetMaidLookCode(look) > 1 ? look : kDefaultLook;
  // Page outlives EndDialogue, so a new talk has to return to the first page itself.
  Page = 1;
  Say("主人, 您現在要我為您做什麼呢?"_b5, [this] { ShowMainMenu(); });
  PlayBandVoice("013", "012", "011");
}

// The order of the "\r" separated rows gives MainChoice its line numbers 0 to 4; change both
// together.
void THL_MaidManager::ShowMainMenu() {
  TSe_TalkMsgFormPlus* box = MaidBox();
  if (!Active() || !box) return;
  box->SetModal(true);
  box->SetSpeaker(Speaker.get(), 0, 1);
  // Closing the box here ends the dialogue: left active, it would keep the world deaf to
  // clicks and walking keys until the next scene change.
  box->ShowSelectList(
      "主人, 您現在要我為您做什麼呢?"_b5,
      "物品銀行存取\r寵物寄放領取\r更換服裝\r其他...\r什麼也不做..."_b5, true, false,
      [this](int32_t line) { MainChoice(line); }, [this] { EndDialogue(); });
}

// Turning a page comes back here too, so the question is shown again before each list.
void THL_MaidManager::AskOutfit() {
  if (!Active()) return;
  StopVoice();
  VoiceName.clear();
  Say("主人, 您決定要我穿什麼服裝呢?"_b5, [this] { ShowOutfitList(); });
}

void THL_MaidManager::ShowOutfitList() {
  TSe_TalkMsgFormPlus* box = MaidBox();
  if (!Active() || !box) return;
  if (Page < 1 || Page > kPages) Page = 1;
  int first = 0;
  int count = 0;
  // Only the text is used here; OutfitChoice works out the table line from Page and the chosen
  // row.
  const std::string lines(PageLines(Page, first, count));
  box->SetModal(true);
  box->SetSpeaker(Speaker.get(), 0, 1);
  box->ShowSelectList(
      "主人, 您決定要我穿什麼服裝呢?"_b5, lines, true, false,
      [this](int32_t line) { OutfitChoice(line); }, [this] { EndDialogue(); });
}

void THL_MaidManager::MainChoice(int32_t line) {
  if (!Active()) return;
  switch (line) {
    case 0:
    case 1:
      StopVoice();
      PlayVoice(std::string(kMaidVoiceFolder) + "021", false);
      // With the name cleared, later steps do not cut this line short.
      VoiceName.clear();
      // The builder appends PendingBody to any request, so it must be empty for these two.
      PendingBody.clear();
      SendRequest(line == 0 ? kItemBankSub : kPetStorageSub);
      return;
    case 2:
      return AskOutfit();
    case 3:
      // The text is chosen before EndDialogue, while Winks can still find the maid's slot.
      Say(Winks() ? std::string("主人, 您真愛開玩笑呢~ 呵呵~ (微笑)"_b5)
                  : std::string("主人, 您真愛開玩笑呢~ 呵呵~ (臉紅)"_b5),
          nullptr);
      PlayBandVoice("033", "032", "031");
      return EndDialogue();
    case 4:
      Say("主人, 請慢走~ (微笑)"_b5, nullptr);
      PlayBandVoice("033", "032", "031");
      return EndDialogue();
    default:
      if (TSe_TalkMsgFormPlus* box = MaidBox()) box->Hide();
      return EndDialogue();
  }
}

void THL_MaidManager::OutfitChoice(int32_t row) {
  if (!Active()) return;
  PendingBody.clear();
  if (Page < 1 || Page > kPages) Page = 1;
  // Row 1 of page 3 gives 1 + 2 x 5 = 11, outfit item 34479. A negative row becomes 18 and is
  // answered like the "nothing to wear" line.
  const int32_t line = row < 0 ? kOutfitLines : row + (Page - 1) * kLinesPerPage;
  if (line >= kOutfitLines || line == kMaidNoOutfitLine) {
    Say("主人...這樣我會不好意思的...(羞)"_b5, nullptr);
    return EndDialogue();
  }
  const TMaidOutfitLine& outfit = MaidOutfits()[static_cast<size_t>(line)];
  if (outfit.Text == kMaidNextPage) {
    Page = static_cast<uint8_t>(std::min(Page + 1, kPages));
    return AskOutfit();
  }
  if (outfit.Text == kMaidPreviousPage) {
    Page = static_cast<uint8_t>(std::max(Page - 1, 1));
    return AskOutfit();
  }
  int found = 0;
  const TThingManage things;
  // Takes the first bag slot that holds the outfit and passes IsSlotFree. Slots count from 1, so 0
  // means not found, also when there are no player stores.
  for (int slot = 1; slot <= kBagSlots && PlayerStores && found == 0; ++slot) {
    if (PlayerStores->Bag[static_cast<size_t>(slot)].ItemId == outfit.OutfitItem &&
        things.IsSlotFree(slot))
      found = slot;
  }
  if (found == 0) {
    Say("主人, 您身上並沒有這套服裝喔~"_b5, nullptr);
    return EndDialogue();
  }
  if (MaidLookItem() == outfit.LookItem) {
    Say("主人, 我現在已經是穿這套服裝了喔~ (笑)"_b5, nullptr);
    return EndDialogue();
  }
  PendingBody = {static_cast<char>(line), static_cast<char>(found)};
  // The dialogue stays active until the server's 76/3 answers the change.
  Say(Winks() ? std::string("主人, 請稍等一下喔... (眨眼)"_b5)
              : std::string("主人, 請稍等一下喔... (臉紅)"_b5),
      [this] {
        // Runs when the waiting line is closed; the dialogue may have ended meanwhile, and then
        // nothing is sent.
        if (Active() && !PendingBody.empty()) SendRequest(kOutfitSub);
      });
}

void THL_MaidManager::RevMaidMessage(std::string_view message) {
  // An answer that arrives after the dialogue has ended is dropped.
  if (!Active() || message.empty()) return;
  const auto sub = static_cast<uint8_t>(message[0]);
  switch (sub) {
    case kItemBankSub:
      // The bank and pet storage answers leave the dialogue active; another sub-code or a reset
      // ends it later.
      Call(ItemNeighbours.ShowItemBankWindow);
      break;
    case kPetStorageSub:
      if (Re_InnForm) Re_InnForm->Show();
      break;
    case kOutfitSub: {
      // A cut message changes nothing.
      if (message.size() < 4) return;
      const auto slot = static_cast<uint8_t>(message[1]);
      // Low byte first: 95 and 153 give 95 + 153 x 256 = 39263. The casts to uint8_t keep a signed
      // char from spreading its sign bit.
      const auto look = static_cast<uint16_t>(static_cast<uint8_t>(message[2]) |
                                              static_cast<uint8_t>(message[3]) << 8);
      // Only a maid's look is taken: another furniture item would stand on the maid's cells
      // with a footprint of its own.
      if (slot == ActiveSlot && TFItem::GetMaidLookCode(look) != 0 &&
          UtensilManage.SetUtensilLook(static_cast<uint16_t>(ActiveSlot), look)) {
        Speaker->Id = look;
        PlaySoundFile(kMaidChangeSound);
        Say(Winks() ? std::string("主人, 適合我嗎? (眨眼)"_b5)
                    : std::string("主人, 好看嗎? (羞)"_b5),
            nullptr);
      }
      // Ends the wait even if the look was refused.
      EndDialogue();
      break;
    }
    default:
      if (TSe_TalkMsgFormPlus* box = MaidBox()) box->Hide();
      EndDialogue();
      break;
  }
  PendingBody.clear();
}

void InstallMaidManager() {
  RegisterCreationInstance(kMaidEntry, "HL_MaidManager", HL_MaidManager);
  // Asks DialogueGoesOn rather than Active, so a dialogue whose box has vanished is ended by the
  // question itself.
  PetMessageNeighbours.MaidFlag = [] { return HL_MaidManager && HL_MaidManager->DialogueGoesOn(); };
  StarSystemNeighbours.MaidBusy = [] { return HL_MaidManager && HL_MaidManager->DialogueGoesOn(); };
  EventNeighbours.ResetMaidMenu = [] {
    if (HL_MaidManager) HL_MaidManager->ResetState();
  };
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kWeddingAndMaid, [] {
    if (HL_MaidManager) HL_MaidManager->ResetState();
  });
  // A dropped connection ends the dialogue: the next game must not start deaf to the world.
  ResetSteps.Add(TResetStep::kWindows, [] {
    if (HL_MaidManager) HL_MaidManager->ResetState();
  });
}

void InstallMaidMessages(TFConnect& connect) {
  // Every request: the sub-code, the maid's utensil number (its low byte) and the pending
  // outfit body (empty but for 76/3: the other requests clear it first or come without it).
  connect.RegisterMajorBuilder(THL_MaidManager::kMajor,
                               [](TMessageWriter& m, uint8_t sub, int32_t) {
                                 if (!HL_MaidManager) return false;
                                 m.Byte(sub)
                                     .Byte(static_cast<uint8_t>(HL_MaidManager->ActiveSlot & 0xFF))
                                     .Bytes(HL_MaidManager->PendingBody);
                                 return true;
                               });
  connect.RegisterMajorHandler(THL_MaidManager::kMajor,
                               [](const TMessageContext& context, TMessageView& m) {
                                 if (Need(context, HL_MaidManager, "maid manager"))
                                   HL_MaidManager->RevMaidMessage(m.ReadRest());
                               });
}
