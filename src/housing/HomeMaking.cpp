/*
 * Carries home crafting and some house settings between the player's windows and the server. A
 * button method sends a short request, a builder registered by InstallHomeMakingMessages fills its
 * body from the shared state at that moment, and the server's reply reaches a handler that changes
 * the job records, the player's running job and the partner. Job state thus follows replies, not
 * clicks. When a job ends, either the queue starts the next one with the same partner or the
 * partner is released. House size, visiting state, music, the hourglass and the television game
 * use the same request and reply pattern.
 */
#include "housing/HomeMaking.h"

#include <charconv>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "housing/ComputerForm.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/RE_MakeThingForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/MusicCenter.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

// Hooks to the partner crafting window and the gas window, reached through Call so that this code
// needs neither form's header.
THomeMakingNeighbours HomeMakingNeighbours;

namespace {

constexpr uint8_t kMakingMajor = 64;
constexpr uint8_t kHouseMajor = 65;
// Sub numbers for sending. The replies on major 64 are numbered differently: sending 4 abandons a
// job, but receiving 4 means it finished and 5 that it was abandoned. Major 65 reuses 3 and 4 for
// opening and closing the house.
constexpr uint8_t kStartSub = 2;
constexpr uint8_t kPauseSub = 3;
constexpr uint8_t kAbandonSub = 4;
constexpr uint8_t kOpenHouseSub = 3;
constexpr uint8_t kCloseHouseSub = 4;
constexpr uint8_t kHourglassSub = 53;
constexpr uint8_t kTvGameSub = 54;
constexpr uint8_t kMakingPose = 46;
constexpr uint8_t kStandPose = 8;
// Stored in MakingFloor when a partner's job has no spot on a floor.
constexpr uint8_t kNoFloor = 250;
constexpr uint8_t kFiveInARow = 18;
constexpr uint8_t kHourglassPending = 0x20;
constexpr uint32_t kMusicGapMs = 1000;
constexpr uint32_t kShortPauseMs = 50;

TUtensilManage& Maker() {
  return UtensilManage;
}

// Records are numbered from 1 and 0 stands for no record, so a number from the server must pass
// here before JobRecord uses it as an index without a check.
bool ValidRecord(int r) {
  return r >= 1 && r <= TUtensilManage::kMakingRecords;
}

THomeMakingRecord& JobRecord(int r) {
  return Maker().MakingRecords[static_cast<size_t>(r)];
}

std::string ProductName(uint16_t id) {
  return FItem ? FItem->GetName(id) : std::string();
}

// Gives 0 both for a recipe without a duration and for a product without a recipe; callers treat
// the two alike, as a job that is not timed.
uint16_t RecipeMinutesOf(uint16_t product) {
  TCompoundRecord recipe;
  return HomeRecipeOf(product, recipe) ? recipe.Minutes : 0;
}

// "prefix" + the product's name, cut to `limit` bytes on a whole character.
std::string NameText(std::string_view prefix, uint16_t product, size_t limit) {
  // A Chinese character takes two bytes in Big5, so with a limit of 22 a four-character prefix
  // uses 8 bytes and leaves 14, room for seven characters of the name.
  return std::string(CutBig5(std::string(prefix) + ProductName(product), limit));
}

// Applies only when the player is the maker, is still in the making pose and is not seated. A
// partner's job, or a player who has moved on to another action, is left alone.
void StandUp() {
  TPlayer* p = g_Player;
  if (p && p->MakerPetSlot == 0 && p->ActionCode == kMakingPose && p->SeatUtensil == 0)
    p->DoAction(kStandPose, 255, 255);
}

void ReleasePartners() {
  ReleaseMakingPartners();
}

void HideMakers() {
  if (RE_MakeThingForm) RE_MakeThingForm->Hide();
  if (RE_MakeThingInfoForm) RE_MakeThingInfoForm->Hide();
}

// Forgets only which job is running and its times. The job's own record stays, so a paused job can
// keep its product and progress.
void ClearRunning() {
  if (!g_Player) return;
  g_Player->MakingSlot = 0;
  g_Player->MakingTimeTotal = 0;
  g_Player->MakingTimeLeft = 0;
}

void EndQueue() {
  EndMakingQueue();
}

// The job `r` ended while the computer's queue ran: its order goes and the next job starts.
void NextQueued(int r) {
  if (!g_Player) return;
  // Order 0 means not queued, as PauseMaking also reads it, so the ended job is taken out before
  // the next one is chosen.
  g_Player->QueueOrder[static_cast<size_t>(r)] = 0;
  if (H_ComputerForm && H_ComputerForm->OrderFields[static_cast<size_t>(r)])
    H_ComputerForm->OrderFields[static_cast<size_t>(r)]->SetText("0");
  // The partner's slot and id are still needed here, which is why callers either come here or
  // release the partners, never both.
  StartNextQueued(g_Player->MakerPetSlot, g_Player->MakerPartnerId);
}

// The utensil the player has selected, or null when the slot lies outside 1..kSlots. Requests then
// send utensil number 0.
TGdUtensil* SelectedSprite() {
  const uint16_t slot = Maker().SelectedSlot;
  if (slot < 1 || slot > TUtensilManage::kSlots) return nullptr;
  return &Maker().Utensils[slot];
}

void SendRequest(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

// --- major 64 ---

void RevRecords(std::string_view message) {
  // Each entry is 8 bytes: record, product word, progress long and count. A message of 17 bytes
  // holds two entries after its sub byte, and leftover bytes are ignored.
  const size_t entries = (message.size() - 1) / 8;
  TMessageView m(message);
  m.Seek(2);
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t r = m.ReadByte();
    const uint16_t product = m.ReadWord();
    const int32_t progress = m.ReadLong();
    const uint8_t count = m.ReadByte();
    // The whole entry has been read by now, so skipping a bad record number keeps the following
    // entries aligned.
    if (!ValidRecord(r)) continue;
    THomeMakingRecord& rec = JobRecord(r);
    rec.Product = product;
    rec.Progress = progress;
    rec.Count = count;
  }
}

// Marks the job active and sets up its maker. If the player is making, walking and auto play stop
// and the making pose is taken; if a partner is, only the place of the work may be noted. The
// times start at zero and MakingRequestPending is cleared last.
void RevStarted(int r) {
  TPlayer& p = *g_Player;
  JobRecord(r).Active = 1;
  const TGdUtensil* at = SelectedSprite();
  const uint16_t product = JobRecord(r).Product;
  const uint16_t minutes = RecipeMinutesOf(product);
  if (p.MakerPetSlot == 0) {
    HeldWalk = 0;
    Call(StatusIconHooks.StopAutoPlay);
    const uint16_t seatSlot = p.SeatUtensil != 0 ? Maker().FindByNumber(p.SeatUtensil) : 0;
    const int32_t seatItem = seatSlot != 0 ? Maker().Utensils[seatSlot].ItemId : 0;
    // Seated on either of these two items, the player keeps the current action and direction
    // instead of taking the making pose.
    if (seatItem != 39105 && seatItem != 39100) {
      p.DoAction(kMakingPose, 255, 255);
      if (at) p.TurnTowards(at->WorldX, at->WorldY);
    }
  } else if (r == 1) {
    // A place is kept only for a timed job at a selected utensil; otherwise the floor is set to
    // the marker for none.
    if (minutes == 0 || !at) {
      p.MakingFloor = kNoFloor;
    } else {
      p.MakingFloor = p.HomeFloor;
      p.MakingSpotX = at->WorldX;
      p.MakingSpotY = at->WorldY;
    }
  }
  p.MakingSlot = r;
  p.MakingStart = platform::GetClock().GetTickCount();
  p.MakingTimeTotal = 0;
  p.MakingTimeLeft = 0;
  SystemNotice(NameText("開始製作"_b5, product, 22), notice::kShortMs);
  // Only a timed job closes the maker windows; one without minutes leaves them open.
  if (minutes != 0) HideMakers();
  p.MakingRequestPending = 0;
}

void RevPaused(int r) {
  TPlayer& p = *g_Player;
  // StandUp reads MakerPetSlot, so it has to run before ReleasePartners sets that to 0 and makes a
  // partner's job look like the player's own.
  StandUp();
  SystemNotice(NameText("暫停製作"_b5, JobRecord(r).Product, 22), notice::kShortMs);
  JobRecord(r).Active = 0;
  ClearRunning();
  if (p.QueueState != 0) EndQueue();
  ReleasePartners();
}

// The voice of the maker of a finished timed job, from the two voice packs.
void PlayMakerVoice() {
  TPlayer& p = *g_Player;
  const int r = static_cast<int>(platform::GetClock().Random(100)) + 1;
  const std::string_view suffix = MakingVoiceSuffix(r);
  std::string name;
  if (p.MakerPetSlot == 0) {
    char number[8];
    std::snprintf(number, sizeof number, "%.2d", RoleModelIndex(p.BodyType, p.HeadLook));
    name = "10" + std::string(number) + std::string(suffix);
  } else if (InOwnHome()) {
    const TFollowNpc* pet = p.Pet(p.MakerPetSlot);
    const uint16_t npc = pet ? pet->LookNpcId : 0;
    const int v = NpcVoiceNumber(npc);
    std::string prefix = v != 0 ? std::to_string(NpcVoiceGroup(npc)) : std::string("30");
    // An NPC without a voice number falls back to its voice set under prefix 30: set 5 with a roll
    // of 8 gives 3005_nm23.ogg. If the set is 0 too, the name stays empty and nothing plays.
    const int number = v != 0 ? v : NpcVoiceSet(npc);
    if (number != 0) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%.2d", number);
      name = prefix + digits + std::string(suffix);
    }
  }
  if (!name.empty()) PlaySoundFile(name + ".ogg");
}

void RevFinished(int r) {
  TPlayer& p = *g_Player;
  StandUp();
  p.ActionRunning = 0;
  const THomeMakingRecord rec = JobRecord(r);
  TCompoundRecord recipe;
  const bool known = HomeRecipeOf(rec.Product, recipe);
  const int bonus = TRe_MakeThingInfoForm::ExtraOutput(rec.Product, false);
  SystemNotice(
      MakingFinishedText(ProductName(rec.Product), rec.Count, known ? recipe.BatchCount : 0, bonus),
      notice::kShortMs);
  const bool timed = known && recipe.Minutes != 0;
  // Has to come before the partner is released, because the voice is chosen by MakerPetSlot.
  if (timed) PlayMakerVoice();
  // An emptied record has Product 0, which GetFreeMakingSlot takes as free. The notice above
  // needed the product and count first.
  JobRecord(r) = THomeMakingRecord{};
  if (timed) HideMakers();
  ClearRunning();
  // In queue state 2 the partner is kept for the next job; in other states it is let go.
  if (p.QueueState == 2) {
    NextQueued(r);
  } else {
    ReleasePartners();
  }
}

void RevAbandoned(int r) {
  TPlayer& p = *g_Player;
  // The abandoned record may be a paused one while another job runs. The pose, the running job's
  // fields and, outside the queue, the partner are then left untouched.
  const bool running = p.MakingSlot == r;
  if (running) StandUp();
  SystemNotice(NameText("放棄製作"_b5, JobRecord(r).Product, 22), notice::kShortMs);
  JobRecord(r) = THomeMakingRecord{};
  if (running) ClearRunning();
  if (p.QueueState == 2) return NextQueued(r);
  if (running) ReleasePartners();
}

// The work is done but the product could not be handed over: sub 6 means no room on the player, 7
// no room in the house, 8 the utensil limit. The record keeps its product and is only made
// inactive, so it still occupies its slot.
void RevNotDelivered(int sub, int r) {
  TPlayer& p = *g_Player;
  p.DoAction(kStandPose, 255, 255);
  const std::string reason = sub == 6   ? std::string("身上空間不足"_b5)
                             : sub == 7 ? std::string("住宅空間不足"_b5)
                                        : std::string("已達器具上限"_b5);
  THomeMakingRecord& rec = JobRecord(r);
  SystemNotice(reason + ", " + "製作"_b5 + ProductName(rec.Product) + "無法完成"_b5, 2500);
  // Progress is set to the full time in milliseconds: a recipe of 30 minutes gives 1800000.
  rec.Progress = static_cast<int32_t>(int64_t{RecipeMinutesOf(rec.Product)} * 60000);
  rec.Active = 0;
  HideMakers();
  ClearRunning();
  if (p.QueueState == 2) {
    NextQueued(r);
  } else {
    ReleasePartners();
  }
}

// Sends the working partner back to standing and idle. The partner is found by MakerPartnerId, so
// the loop must finish before the ids are zeroed. With `clearQueue` false the queue goes on, as
// needed when the work passes to another partner.
void StopPartners(bool clearQueue) {
  TPlayer& p = *g_Player;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc* pet = p.Pet(slot);
    if (!pet || pet->Id != p.MakerPartnerId) continue;
    pet->MakingFlag = 0;
    pet->MakingIdle = 1;
    pet->DoAction(kStandPose, 255, 255);
  }
  p.MakerPetSlot = 0;
  p.MakerPartnerId = 0;
  if (clearQueue) p.QueueState = 0;
}

// A partner takes up making: its making flag, and in the own home its place at the player.
void SetPartnerMaking(int slot) {
  TPlayer& p = *g_Player;
  TFollowNpc* pet = p.Pet(slot);
  if (!pet) return;
  pet->MakingFlag = 1;
  pet->MakingIdle = 0;
  if (InOwnHome()) {
    pet->PosX = p.PosX;
    pet->PosY = p.PosY;
  }
}

// Tank 1 and tank 2 have separate amounts; another tank number changes neither. The notice depends
// only on its flag.
void SetGas(uint16_t amount, uint8_t noticeFlag, uint8_t tank) {
  if (noticeFlag == 1) SystemNotice("儲存完成"_b5, notice::kPlainMs);
  if (tank == 1) g_Player->GasAmount = amount;
  if (tank == 2) g_Player->SmallGasAmount = amount;
}

}  // namespace

// Writes `recipe` only when it answers true. Index 0 means the product was not found, and valid
// indexes run from 1 to Count.
bool HomeRecipeOf(uint16_t product, TCompoundRecord& recipe) {
  if (!FCompound2 || product == 0) return false;
  const uint16_t index = FCompound2->IndexOfId(product);
  if (index == 0 || index > FCompound2->Count()) return false;
  recipe = FCompound2->Record(index);
  return true;
}

// Gentler than StopPartners: the partner's making flag and the player's link to it go, but its
// pose and idle mark and the queue state stay as they are.
void ReleaseMakingPartners() {
  TPlayer* p = g_Player;
  if (!p) return;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc* pet = p->Pet(slot);
    if (pet && pet->Id == p->MakerPartnerId) pet->MakingFlag = 0;
  }
  p->MakerPetSlot = 0;
  p->MakerPartnerId = 0;
}

// For a count of 1 the text has no number. Otherwise it names the total pieces: batch 3 with bonus
// 1 and count 4 gives 16. The head is cut to 18 bytes, so the four bytes of the closing word still
// fit in 22.
std::string MakingFinishedText(const std::string& name, int count, int batch, int bonus) {
  const std::string head(CutBig5("製作"_b5 + name, 18));
  if (count == 1) return std::string(CutBig5(head + "完成"_b5, 22));
  return head + std::to_string(int64_t{batch + bonus} * count) + "個"_b5 + "完成"_b5;
}

// With `r` from 1 to 100 the three voices get 10, 45 and 45 rolls.
std::string_view MakingVoiceSuffix(int r) {
  if (r <= 10) return "_nm23";
  if (r <= 55) return "_nm22";
  return "_nm21";
}

// Reads the first line only, with spaces trimmed, and the whole line must be a number from 1 to
// `trackCount`. With five tracks, " 3 " gives 3, while "3a", "6", "0" and an empty line give 1.
int32_t HouseTrackFromFile(std::string_view bytes, int32_t trackCount) {
  const size_t end = bytes.find_first_of("\r\n");
  std::string_view line = bytes.substr(0, end);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  int32_t track = 0;
  const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), track);
  if (line.empty() || error != std::errc() || rest != line.data() + line.size()) return 1;
  if (track < 1 || track > trackCount) return 1;
  return track;
}

// Routes replies by their first byte. Subs 2 to 8 concern one record, whose number is the second
// byte; the rest read their own fields and, where they have any, change nothing if the message is
// too short.
void TUtensilManage::RevMakingMessage(std::string_view message) {
  if (message.empty() || !g_Player) return;
  const uint8_t sub = static_cast<uint8_t>(message[0]);
  if (sub == 1) return RevRecords(message);
  if (sub >= 2 && sub <= 8) {
    // A record number outside the five changes nothing.
    if (message.size() < 2) return;
    const int r = static_cast<uint8_t>(message[1]);
    if (!ValidRecord(r)) return;
    switch (sub) {
      case 2:
        return RevStarted(r);
      case 3:
        return RevPaused(r);
      case 4:
        return RevFinished(r);
      case 5:
        return RevAbandoned(r);
      default:
        return RevNotDelivered(sub, r);
    }
  }
  TMessageView m(message);
  m.Seek(2);
  switch (sub) {
    case 9:
      return StopPartners(true);
    case 10: {
      const uint8_t slot = m.ReadByte();
      const int32_t id = m.ReadLong();
      if (m.IsShort() || slot < 1 || slot > kPetSlots) return;
      // The old partner is stopped before the new one is stored, since StopPartners zeroes both
      // fields.
      StopPartners(false);
      g_Player->MakerPetSlot = slot;
      g_Player->MakerPartnerId = id;
      return SetPartnerMaking(slot);
    }
    case 11:
      g_Player->MakingRequestPending = 0;
      return;
    case 12: {
      const uint16_t amount = m.ReadWord();
      const uint8_t flag = m.ReadByte();
      const uint8_t tank = m.ReadByte();
      if (!m.IsShort()) SetGas(amount, flag, tank);
      return;
    }
    case 13:
      return Call(HomeMakingNeighbours.UnmarkGasWindow, uint8_t{1});
    case 14: {
      const uint16_t amount = m.ReadWord();
      const uint8_t flag = m.ReadByte();
      // This message has no tank byte; it is the second tank by definition.
      if (!m.IsShort()) SetGas(amount, flag, 2);
      return;
    }
    case 15:
      return Call(HomeMakingNeighbours.UnmarkGasWindow, uint8_t{2});
    default:
      return;
  }
}

// The active job whose MakerKey equals `key`, or 0. Paused jobs are passed over because their
// Active is 0.
uint8_t TUtensilManage::FindMaking(int32_t key) const {
  for (int r = 1; r <= kMakingRecords; ++r) {
    const THomeMakingRecord& rec = MakingRecords[static_cast<size_t>(r)];
    if (rec.Product != 0 && rec.Active != 0 && rec.MakerKey == key) return static_cast<uint8_t>(r);
  }
  return 0;
}

uint8_t TUtensilManage::GetFreeMakingSlot() const {
  for (int r = 1; r <= kMakingRecords; ++r)
    if (MakingRecords[static_cast<size_t>(r)].Product == 0) return static_cast<uint8_t>(r);
  return 0;
}

void TUtensilManage::ClearMakingRecords() {
  MakingRecords.fill(THomeMakingRecord{});
  MakingQuestionOpen = 0;
}

// Answers whether a job with key 0 is active, so a caller learns if there was anything to ask
// about.
bool TUtensilManage::AskPauseMaking(const std::string& text) {
  const uint8_t r = FindMaking(0);
  if (r == 0) return false;
  // Set before the question opens, because the pause and abandon requests both take their record
  // number from here.
  PendingSecond = r;
  if (AskTalkMsgForm) {
    AskTalkMsgForm->ShowThreeChoices(
        text, CachePicIndex("btn_Abort_1"), [] { UtensilManage.PauseMaking(); },
        [] { UtensilManage.AbandonMaking(); }, [] { UtensilManage.CancelMakingPrompt(); });
  }
  return true;
}

void TUtensilManage::PauseMaking() {
  TPlayer* p = g_Player;
  if (!p) return;
  // With no record chosen, the queued one with the lowest order is taken. Orders 0, 3, 1, 2, 0 for
  // records 1 to 5 choose record 3. If nothing is queued the number stays 0.
  if (PendingSecond == 0) {
    int best = 0;
    for (int r = 1; r <= kMakingRecords; ++r) {
      const uint8_t order = p->QueueOrder[static_cast<size_t>(r)];
      if (order != 0 && (best == 0 || order < p->QueueOrder[static_cast<size_t>(best)])) best = r;
    }
    PendingSecond = static_cast<uint16_t>(best);
  }
  SendRequest(kMakingMajor, kPauseSub);
  if (p->QueueState == 2) EndQueue();
}

// Checks come before any request: a player with a matching home utensil is sent to the partner
// window, one job runs at a time, and a team member who is not the leader is refused.
void TUtensilManage::StartMaking() {
  TPlayer* p = g_Player;
  if (!p) return;
  if (p->HasHomeUtensilOfKind()) return Call(HomeMakingNeighbours.ShowPartnerCrafting);
  if (!p->WorkbenchBitsDone) p->CollectHomeUtensilFlags();
  if (p->MakingSlot != 0) return SystemNotice("一次只能做一個物品"_b5, notice::kPlainMs);
  if (p->TeamLeaderId != 0 && p->TeamLeaderId != p->Id)
    return SystemNotice("無法進行製作"_b5, notice::kPlainMs);
  const TGdUtensil* at = SelectedSprite();
  // Held only while the request is sent; the start builder reads it, and 0 afterwards keeps it
  // from leaking into a later one.
  MakingUtensil = at ? at->Number : 0;
  SendRequest(kMakingMajor, kStartSub);
  MakingUtensil = 0;
}

// Sends nothing yet: the question warns that used materials are not returned, and only
// ConfirmAbandonMaking makes the request. MakingQuestionOpen stays above 0 until either answer
// resets it.
void TUtensilManage::AbandonMaking() {
  ++MakingQuestionOpen;
  if (AskTalkMsgForm) {
    AskTalkMsgForm->ShowQuestion(
        "選擇放棄製作將無法歸還使用掉的原料, 確定嗎? "_b5, true, false,
        [] { UtensilManage.ConfirmAbandonMaking(); }, [] { UtensilManage.CancelAbandonMaking(); });
  }
  HideMakers();
  Call(HomeMakingNeighbours.HidePartnerCrafting);
}

void TUtensilManage::ConfirmAbandonMaking() {
  MakingQuestionOpen = 0;
  SendRequest(kMakingMajor, kAbandonSub);
  HideMakers();
  Call(HomeMakingNeighbours.HidePartnerCrafting);
}

void TUtensilManage::CancelAbandonMaking() {
  MakingQuestionOpen = 0;
}

// --- the house ---

void TUtensilManage::RevHouseOpenState(uint8_t state, uint8_t noticeFlag) {
  if (!g_Player) return;
  g_Player->HouseOpenState = state;
  if (noticeFlag != 1) return;
  if (state == 0) SystemNotice("更新住宅狀態為#R#B開放參觀/#R/#B"_b5, notice::kShortMs);
  if (state == 1) SystemNotice("更新住宅狀態為#R#B禁止進入/#R/#B"_b5, notice::kShortMs);
}

// Takes floors 0 and 1. The size and the grid are updated for either floor, but the background
// changes only when it is the player's current floor and the kind is 1 to 3; kind 2, for example,
// loads picture 10004.
void TUtensilManage::RevHouseSize(uint8_t kind, uint8_t floor) {
  if (!OnHouseFloor() || floor > 1) return;
  HouseSizeKinds[floor] = kind;
  if (EventManage) EventManage->FloorStates[floor] = kind;
  if (Grid) Grid->SetFloorRect(TRE_FurnitureMng::GetHouseFloorRect(kind), floor);
  if (!g_Player || floor != g_Player->HomeFloor || kind < 1 || kind > 3) return;
  static constexpr const char* kBackgrounds[] = {"10005", "10004", "10000"};
  const char* name = kBackgrounds[kind - 1];
  if (!CachePicDB) return;
  CachePicDB->LoadFromMrg(name, kMrgJpg, true, 0);
  const int jpg = CachePicDB->GetJpgIndex(name);
  if (jpg == -1 || !Map) return;
  // The map needs a piece before its picture can be set, so an empty map gets one first.
  if (Map->PieceCount == 0) Map->AddPiece(0, 0, 0);
  Map->PiecePics[1] = jpg;
}

// Kind 2 reads the player's saved track and answers with a request; kind 1 carries a track and a
// name and changes the music on a house floor. Other kinds do nothing.
void TUtensilManage::LoadMusicList(std::string_view fields) {
  TPlayer* p = g_Player;
  TMessageView m(fields);
  const uint8_t kind = m.ReadByte();
  if (!p || m.IsShort()) return;
  if (kind == 2) {
    // The file only remembers the owner's choice: whatever is wrong with it gives track 1.
    std::string bytes;
    const platform::ResolvedPath file =
        platform::ResolvePath("User\\" + std::to_string(p->Id) + "MC.Txt");
    if (!file.found() || !platform::ReadWholeFile(file.path, bytes)) bytes.clear();
    p->HouseTrack = HouseTrackFromFile(bytes, MusicCenter ? MusicCenter->TrackCount : 1);
    return SendRequest(kHomeMajor, 61);
  }
  if (kind != 1 || !OnHouseFloor()) return;
  const int32_t track = m.ReadLong();
  if (m.IsShort()) return;
  // Stored before the time check, so a message that comes too soon still updates the number though
  // the music stays as it is.
  p->HouseTrack = track;
  std::string name(m.ReadRest());
  if (name.empty()) name = "BGM0011";
  const uint32_t now = platform::GetClock().GetTickCount();
  // A second change within 1000 ms is dropped: one arriving 400 ms after the last returns here.
  // MusicStarted lets the first change through, when there is no earlier time to compare with.
  if (MusicStarted && platform::TickElapsed(now, LastMusicTime) < kMusicGapMs) return;
  MusicStarted = true;
  LastMusicTime = now;
  platform::GetClock().Sleep(kShortPauseMs);
  StopMusic();
  TMusicCenter* centre = MusicCenter;
  // Track 0 means silence: the old music has already been stopped, and only the centre's state is
  // reset.
  if (track == 0) {
    if (centre) {
      centre->CurrentTrack = 0;
      centre->Waiting = 0;
    }
    return;
  }
  // Only a name the centre listed from its own folder reaches a file path.
  const int32_t listed = centre ? centre->IndexOfTrack(name) : 0;
  if (listed != 0) {
    centre->CurrentTrack = listed;
    p->HouseTrack = listed;
    const std::string file = centre->TrackName(listed);
    if (platform::ResolvePath("Sound\\" + file + ".wav").found())
      PlayMusic("sound\\" + file + ".wav", false);
  } else {
    PlayMusic("sound\\BGM0011.wav", false);
    if (centre) centre->CurrentTrack = 1;
    p->HouseTrack = 1;
  }
  if (centre) {
    if (centre->PlayButton) centre->PlayButton->Visible = true;
    centre->Waiting = 0;
  }
}

// Refused while an earlier hourglass effect is still pending. HourglassFlag is set before sending
// because the builder copies it into the message.
void TUtensilManage::UseHourglass() {
  if (!g_Player) return;
  if ((g_Player->WorkFlags & kHourglassPending) != 0)
    return SystemNotice("還有效果沒有使用，不可重復使用"_b5, notice::kPlainMs);
  HourglassFlag = 1;
  SendRequest(kHomeMajor, kHourglassSub);
  SystemNotice("沙漏的使用減緩時間的流動"_b5, notice::kPlainMs);
}

void TUtensilManage::ChooseTvGame(int32_t row) {
  if (!g_Player) return;
  // Cleared first, so a refused or different choice leaves no game code behind. Only row 0 goes
  // on, and level 10 is the lowest accepted.
  ServiceCode = 0;
  if (row != 0) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 10)
    return SystemNotice("等級未滿十級，無法使用該功能"_b5, notice::kPlainMs);
  if (g_Player->PlayTimeEnough == 0)
    return SystemNotice("上線時間不足，無法使用該功能"_b5, notice::kPlainMs);
  ServiceCode = kFiveInARow;
  platform::GetClock().Sleep(kShortPauseMs);
  SendRequest(kHomeMajor, kTvGameSub);
}

void TUtensilManage::ConfirmOpenHouse() {
  SendRequest(kHouseMajor, kOpenHouseSub);
}

void TUtensilManage::ConfirmCloseHouse() {
  SendRequest(kHouseMajor, kCloseHouseSub);
}

// Connects both directions. Handlers check IsShort after reading and before acting, or pass the
// message to a method that checks it. Builders write their fields in a fixed order that is part of
// the message format, so reordering the calls changes what the server reads.
void InstallHomeMakingMessages(TFConnect& connect) {
  for (int sub = 1; sub <= 15; ++sub) {
    connect.RegisterHandler(kMakingMajor, sub, [](const TMessageContext&, TMessageView& m) {
      // The whole message is passed on, because RevMakingMessage takes the sub number from its
      // first byte.
      UtensilManage.RevMakingMessage(m.bytes());
    });
  }
  connect.RegisterHandler(kHouseMajor, 7, [](const TMessageContext&, TMessageView& m) {
    const uint8_t state = m.ReadByte();
    const uint8_t flag = m.ReadByte();
    if (!m.IsShort()) UtensilManage.RevHouseOpenState(state, flag);
  });
  connect.RegisterHandler(kHouseMajor, 12, [](const TMessageContext&, TMessageView& m) {
    const uint8_t kind = m.ReadByte();
    const uint8_t floor = m.ReadByte();
    if (!m.IsShort()) UtensilManage.RevHouseSize(kind, floor);
  });
  connect.RegisterHandler(kHomeMajor, 59, [](const TMessageContext&, TMessageView& m) {
    // The sub byte is left out here, since LoadMusicList expects the kind as its first field.
    UtensilManage.LoadMusicList(m.Rest(2));
  });
  connect.RegisterBuilder(kMakingMajor, kStartSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TUtensilManage& u = UtensilManage;
    m.Word(u.MakingUtensil);
    // PendingSecond is wider than the field, so only its low byte is sent; record numbers fit in
    // it.
    m.Byte(static_cast<uint8_t>(u.PendingSecond & 0xFF));
    m.Byte(RE_MakeThingForm ? RE_MakeThingForm->NeedFoundIn : 0);
    m.Byte(RE_MakeThingForm ? RE_MakeThingForm->NeedFoundSlot : 0);
    m.Byte(g_Player ? static_cast<uint8_t>(g_Player->MakerPetSlot & 0xFF) : 0);
    m.Long(g_Player ? g_Player->MakerPartnerId : 0);
    return true;
  });
  for (uint8_t sub : {kPauseSub, kAbandonSub}) {
    // Pause and abandon have the same one-byte body, the record number, and differ only in their
    // sub.
    connect.RegisterBuilder(kMakingMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      m.Byte(static_cast<uint8_t>(UtensilManage.PendingSecond & 0xFF));
      return true;
    });
  }
  for (uint8_t sub : {kOpenHouseSub, kCloseHouseSub}) {
    connect.RegisterBuilder(kHouseMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      const TGdUtensil* at = SelectedSprite();
      m.Word(at ? at->Number : 0);
      return true;
    });
  }
  connect.RegisterBuilder(kHomeMajor, kHourglassSub, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(UtensilManage.HourglassFlag);
    m.Byte(UtensilManage.PendingByte);
    return true;
  });
  connect.RegisterBuilder(kHomeMajor, kTvGameSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TGdUtensil* at = SelectedSprite();
    // Only the low byte of the utensil number fits here, unlike the full word in the open and
    // close requests.
    m.Byte(at ? static_cast<uint8_t>(at->Number & 0xFF) : 0);
    m.Word(kTelevisionItem);
    m.Byte(static_cast<uint8_t>(UtensilManage.CompositeLinkA & 0xFF));
    m.Byte(UtensilManage.ServiceCode);
    return true;
  });
}
