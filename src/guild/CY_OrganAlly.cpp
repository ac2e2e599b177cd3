// The alliance side of the organisation manager: the list of the server's organisations with
// their alliance ids, the own organisation's entry, the alliance switch and the pending offer.
// Messages about an organisation the list does not hold change nothing: there is no name for
// the texts and no entry to change.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "guild/CY_Organ.h"
#include "guild/se_ArmyWindows.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kAllyMajor = 43;
constexpr uint8_t kAllyChannel = 6;
constexpr uint8_t kLocalChannel = 2;
constexpr int32_t kOfferQuestionMs = 10000;
constexpr int32_t kResultMs = 6000;
constexpr int32_t kLeaveMs = 5000;
constexpr int32_t kSwitchMs = 4000;

// Gives null both when the world list is not there and when the id is 0, so callers need only one
// test for "not in the world list".
const TWorldPlayer* WorldPlayer(int32_t id) {
  return WHumManage && id != 0 ? WHumManage->FindById(id) : nullptr;
}

std::string WorldName(int32_t id) {
  const TWorldPlayer* world = WorldPlayer(id);
  return world ? world->Name : std::string();
}

// Run before a question or notice that the server started, so that no figure set as speaker by an
// earlier talk stays with it.
void ClearSpeaker() {
  if (Se_TalkMsgFormPlus) Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(nullptr), 0, 0);
}

// A hidden list form is left alone: changes arriving meanwhile alter only the manager's data.
void RebuildAllyRows() {
  if (AllyListForm && AllyListForm->Visible) AllyListForm->RebuildRows();
}

// The offer's answer, sent only while the other leader is in the world list.
void AnswerOffer(int32_t orgId, int32_t leaderId, uint8_t answer) {
  // The builder of 43/2 reads AllyTargetId and Answer from the manager, so both are set before
  // SedMessage and zeroed only after it. The leader is looked up again here because he may have
  // gone offline while the question stood open.
  TCY_OrganManage* o = CY_OrganManage;
  if (!o) return;
  if (WorldPlayer(leaderId)) {
    o->AllyTargetId = orgId;
    o->Answer = answer;
    if (FConnect) FConnect->SedMessage(kAllyMajor, 2, 0);
  } else {
    SystemNotice("對方會長已離線"_b5, 0);
  }
  o->Answer = 0;
  o->AllyTargetId = 0;
}

}  // namespace

// Example with own alliance id 7: an entry of alliance 7 with 10 members goes before an unallied
// one with 50. When both or neither belong to alliance 7, the counts decide. Equal counts give
// false both ways, as the sort's strict ordering requires.
bool TCY_OrganManage::CompareAllyEntries(const TSe_OrgData& a, const TSe_OrgData& b) const {
  if (OwnAlly.AllyId != 0) {
    const bool ownA = a.AllyId == OwnAlly.AllyId;
    const bool ownB = b.AllyId == OwnAlly.AllyId;
    if (ownA != ownB) return ownA;
  }
  return a.MemberCount > b.MemberCount;
}

// Entries that tie keep their order. Sorting moves records within the vector, so a pointer from
// FindAllyEntry may name another organisation afterwards.
void TCY_OrganManage::SortAllyList() {
  std::stable_sort(
      AllyList.begin(), AllyList.end(),
      [this](const TSe_OrgData& a, const TSe_OrgData& b) { return CompareAllyEntries(a, b); });
}

TAllyState TCY_OrganManage::AllyStateOf(const TSe_OrgData& entry) const {
  // Tested first because the own id is 0 as well when the player's organisation has no alliance;
  // comparing the two zeros would give kOwn.
  if (entry.AllyId == 0) return TAllyState::kNone;
  return entry.AllyId == OwnAlly.AllyId ? TAllyState::kOwn : TAllyState::kOther;
}

void TCY_OrganManage::ToggleAllySwitch() {
  // Answer carries the wanted state, the opposite of the present one: closed (non-zero) sends 0,
  // open sends 1. AllySwitchClosed is left as it is here and changes when RevAllySwitch brings the
  // server's state.
  Answer = AllySwitchClosed != 0 ? 0 : 1;
  if (FConnect) FConnect->SedMessage(kOrganMajor, 17, 0);
  Answer = 0;
}

void TCY_OrganManage::RequestAllyList() {
  if (FConnect) FConnect->SedMessage(kAllyMajor, 4, 0);
}

void TCY_OrganManage::AskAllyOffer(int32_t orgId) {
  const TSe_OrgData* entry = FindAllyEntry(orgId);
  if (!entry || !Se_TalkMsgFormPlus) return;
  // Only the id is kept while the question is open, since a new list from the server would
  // invalidate the entry pointer. Agreeing leads to SendAllyOffer, which finds the entry again;
  // declining zeroes the id.
  AllyTargetId = orgId;
  Se_TalkMsgFormPlus->ShowQuestion(
      "是否要詢問"_b5 + entry->OrgName + "願意成為同盟?"_b5, false, false,
      [] {
        if (CY_OrganManage) CY_OrganManage->SendAllyOffer();
      },
      [] {
        if (CY_OrganManage) CY_OrganManage->AllyTargetId = 0;
      });
}

// Works on the organisation AskAllyOffer left in AllyTargetId. The builder of 43/1 reads that same
// field, so it is zeroed last, whether or not the offer went out.
void TCY_OrganManage::SendAllyOffer() {
  const TSe_OrgData* entry = FindAllyEntry(AllyTargetId);
  if (entry && WorldPlayer(entry->LeaderId)) {
    if (FConnect) FConnect->SedMessage(kAllyMajor, 1, 0);
  } else {
    SystemNotice("對方會長已離線"_b5, 0);
    Answer = 0;
  }
  AllyTargetId = 0;
}

void TCY_OrganManage::AskLeaveAlliance() {
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->ShowQuestion(
      "確定要脫離同盟?"_b5, false, false,
      [] {
        if (FConnect) FConnect->SedMessage(kAllyMajor, 3, 0);
      },
      [] {
        if (CY_OrganManage) CY_OrganManage->AllyTargetId = 0;
      });
}

size_t TCY_OrganManage::KeepOwnAlliance() {
  // Without this branch the filter below would compare with 0 and keep every organisation that has
  // no alliance, the reverse of what is wanted.
  if (OwnAlly.AllyId == 0) {
    AllyList.clear();
    return 0;
  }
  std::erase_if(AllyList, [this](const TSe_OrgData& e) { return e.AllyId != OwnAlly.AllyId; });
  return AllyList.size();
}

// Searches every entry present, whatever its alliance id, so the answer depends on whether
// KeepOwnAlliance has cut the list down. Id 0 is refused at once, as an entry without a leader
// would match it.
bool TCY_OrganManage::IsAllyLeader(int32_t playerId) const {
  if (playerId == 0) return false;
  return std::any_of(AllyList.begin(), AllyList.end(),
                     [playerId](const TSe_OrgData& e) { return e.LeaderId == playerId; });
}

// The pointer leads into AllyList and holds only until the list is sorted, filtered or refilled.
// The own organisation, kept apart in OwnAlly, is not searched.
TSe_OrgData* TCY_OrganManage::FindAllyEntry(int32_t orgId) {
  for (TSe_OrgData& e : AllyList)
    if (e.OrgId == orgId) return &e;
  return nullptr;
}

void TCY_OrganManage::ClearAllyList() {
  AllyList.clear();
  OwnAlly = TSe_OrgData{};
}

void TCY_OrganManage::RevAllySwitch(uint8_t state) {
  AllySwitchClosed = state;
  SystemNotice(state != 0 ? "同盟開關 已關閉"_b5 : "同盟開關 已開啟"_b5, kSwitchMs);
  if (AllyListForm && AllyListForm->Visible) AllyListForm->Refresh();
}

void TCY_OrganManage::RevAllyInvite(int32_t orgId) {
  const TSe_OrgData* entry = FindAllyEntry(orgId);
  if (!entry || !Se_TalkMsgFormPlus) return;
  AllyTargetId = orgId;
  // Copied out because the answer may come seconds later, when the entry could have moved or gone.
  const int32_t leaderId = entry->LeaderId;
  ClearSpeaker();
  // Makes one callback per outcome. The values agree with the texts in RevAllyResult: 1 agreed, 2
  // refused, 3 no reply.
  const auto answered = [orgId, leaderId](uint8_t answer) {
    return [orgId, leaderId, answer] { AnswerOffer(orgId, leaderId, answer); };
  };
  Se_TalkMsgFormPlus->ShowTimedQuestion("請問是否願意與"_b5 + entry->OrgName + "締結同盟"_b5,
                                        kOfferQuestionMs, false, false, answered(1), answered(2),
                                        answered(3));
}

void TCY_OrganManage::RevAllyResult(uint8_t result, int32_t orgId, int32_t allyId) {
  static const std::string kTexts[] = {"",          "同意同盟"_b5, "拒絕同盟"_b5,
                                       "無回應"_b5, "入盟失敗"_b5, "對方關閉同盟開關"_b5};
  // The result may name the player's own organisation, which is not in AllyList. The test for 0
  // keeps an empty OwnAlly, whose OrgId is 0, from matching.
  const bool own = orgId != 0 && orgId == OwnAlly.OrgId;
  TSe_OrgData* entry = own ? &OwnAlly : FindAllyEntry(orgId);
  if (!entry || result < 1 || result > 5) return;
  // Built before the sort below, after which `entry` may point at a different organisation's
  // record.
  const std::string text = entry->OrgName + " " + WorldName(entry->LeaderId) + " " + kTexts[result];
  if (result == 1) {
    // Success puts both sides in the same alliance: with organisation 12 and alliance 7, OwnAlly
    // and entry 12 both get 7, and the sort then brings 12 to the front group.
    OwnAlly.AllyId = allyId;
    if (!own) entry->AllyId = allyId;
    SortAllyList();
    RebuildAllyRows();
  }
  ClearSpeaker();
  SystemNotice(text, kResultMs);
}

void TCY_OrganManage::RevAllyLeave(uint8_t code) {
  switch (code) {
    case 0: {
      const int32_t old = OwnAlly.AllyId;
      // Counted before the own id is zeroed. AllyList excludes the own organisation, so one match
      // means an alliance of two, and that partner is set to 0 too; with two matches both keep the
      // old id. An old id of 0 counts as no partners, otherwise all unallied entries would match.
      const auto partners =
          old == 0 ? 0
                   : std::count_if(AllyList.begin(), AllyList.end(),
                                   [old](const TSe_OrgData& e) { return e.AllyId == old; });
      OwnAlly.AllyId = 0;
      // An alliance of two ends with the own organisation's leaving.
      if (partners == 1) {
        for (TSe_OrgData& e : AllyList)
          if (e.AllyId == old) e.AllyId = 0;
        SortAllyList();
      }
      SystemNotice("同盟解散"_b5, kLeaveMs);
      break;
    }
    case 1:
      SystemNotice("並無同盟"_b5, kLeaveMs);
      break;
    case 2:
      SystemNotice("會長以外的無法使用此功能"_b5, kLeaveMs);
      break;
    case 255:
      SystemNotice("離開同盟遭遇例外錯誤"_b5, kLeaveMs);
      break;
    default:
      break;
  }
  RebuildAllyRows();
  // Reached for every code, so a player without an alliance is moved off the alliance channel even
  // when the server reports an error.
  if (OwnAlly.AllyId == 0 && Se_InputBar && Se_InputBar->Channel == kAllyChannel)
    Se_InputBar->SelectChannel(kLocalChannel);
}

void TCY_OrganManage::RevAllyList(const std::vector<TSe_OrgData>& records) {
  ClearAllyList();
  for (TSe_OrgData record : records) {
    if (record.LeaderName.empty()) record.LeaderName = WorldName(record.LeaderId);
    // The own organisation is recognised by its leader holding post 1, so PostIds must be filled
    // before the list arrives. A leader id of 0 never matches an empty post.
    if (record.LeaderId != 0 && record.LeaderId == PostIds[1]) {
      OwnAlly = record;
    } else {
      AllyList.push_back(record);
    }
  }
  // Sorted only after the loop, because the order depends on OwnAlly, which any record may fill.
  SortAllyList();
  RebuildAllyRows();
}

void TCY_OrganManage::RevAllyEnded(int32_t orgId) {
  TSe_OrgData* entry = FindAllyEntry(orgId);
  if (!entry) return;
  entry->AllyId = 0;
  SortAllyList();
  RebuildAllyRows();
}

void TCY_OrganManage::RevAllySiegeRefusal(uint8_t code) {
  static const std::string kTexts[] = {"", "攻城戰期間無法與他人同盟"_b5,
                                       "攻城戰期間無法回應他人同盟"_b5,
                                       "攻城戰期間無法離開同盟"_b5};
  if (code >= 1 && code <= 3) SystemNotice(kTexts[code], notice::kPlainMs);
}

void TCY_OrganManage::SendCreate(const std::string& name) {
  PendingText = name;
  if (FConnect) FConnect->SedMessage(kOrganMajor, 1, 0);
  PendingText.clear();
}

void TCY_OrganManage::SendRules(const std::string& text) {
  PendingText = text;
  if (FConnect) FConnect->SedMessage(kOrganMajor, 9, 0);
  PendingText.clear();
}

// --- major 43 ------------------------------------------------------------------------------

namespace {

struct TAllyResult {
  uint8_t Result = 0;
  int32_t OrgId = 0;
  int32_t AllyId = 0;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    OrgId = m.ReadLong();
    // The alliance id is read only after result 1; otherwise AllyId stays 0, and RevAllyResult
    // does not use it.
    if (Result == 1) AllyId = m.ReadLong();
  }
};

// Records while two bytes or more are left; a record cut by the message's end is dropped
// and the whole ones before it kept.
struct TAllyRecords {
  std::vector<TSe_OrgData> Records;
  void Read(TMessageView& m) {
    while (m.cursor() < m.size()) {
      // Reading goes through a copy, and `m` moves on only once a whole record has been read.
      TMessageView probe = m;
      TSe_OrgData r;
      r.AllyId = probe.ReadLong();
      r.OrgId = probe.ReadLong();
      r.LeaderId = probe.ReadLong();
      r.LeaderName = std::string(probe.ReadString());
      r.OrgName = std::string(CutBig5(probe.ReadString(), 14));
      r.MemberCount = probe.ReadByte();
      if (probe.IsShort()) break;
      Records.push_back(std::move(r));
      m = probe;
    }
    // Puts the cursor past the last byte, so a cut record or single leftover byte counts as
    // consumed.
    m.Seek(m.size() + 1);
  }
};

// Joins decoding and the check for the manager, so each handler below only passes its fields to
// one Rev method.
template <typename Fields, typename Apply>
TMessageHandler OnAllies(Apply apply) {
  return Decoded<Fields>([apply](const TMessageContext& context, const Fields& f) {
    if (Need(context, CY_OrganManage, "organisation manager")) apply(*CY_OrganManage, f);
  });
}

}  // namespace

void InstallAllyMessages(TFConnect& c) {
  c.RegisterHandler(kAllyMajor, 1,
                    OnAllies<TLongField>(
                        [](TCY_OrganManage& o, const TLongField& f) { o.RevAllyInvite(f.Value); }));
  c.RegisterHandler(kAllyMajor, 2,
                    OnAllies<TAllyResult>([](TCY_OrganManage& o, const TAllyResult& f) {
                      o.RevAllyResult(f.Result, f.OrgId, f.AllyId);
                    }));
  c.RegisterHandler(kAllyMajor, 3,
                    OnAllies<TByteField>(
                        [](TCY_OrganManage& o, const TByteField& f) { o.RevAllyLeave(f.Value); }));
  c.RegisterHandler(kAllyMajor, 4,
                    OnAllies<TAllyRecords>([](TCY_OrganManage& o, const TAllyRecords& f) {
                      o.RevAllyList(f.Records);
                    }));
  c.RegisterHandler(kAllyMajor, 5,
                    OnAllies<TLongField>(
                        [](TCY_OrganManage& o, const TLongField& f) { o.RevAllyEnded(f.Value); }));
  c.RegisterHandler(kAllyMajor, 6,
                    OnAllies<TByteField>([](TCY_OrganManage& o, const TByteField& f) {
                      o.RevAllySiegeRefusal(f.Value);
                    }));
  c.RegisterBuilder(kAllyMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!CY_OrganManage) return false;
    m.Long(CY_OrganManage->AllyTargetId);
    return true;
  });
  c.RegisterBuilder(kAllyMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!CY_OrganManage) return false;
    m.Long(CY_OrganManage->AllyTargetId).Byte(CY_OrganManage->Answer);
    return true;
  });
  // Leaving and the list request carry no fields; returning true with nothing written is their
  // whole body.
  const auto nothing = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  c.RegisterBuilder(kAllyMajor, 3, nothing);
  c.RegisterBuilder(kAllyMajor, 4, nothing);
}
