// The organisation family: every field read whole before anything changes, so that a cut
// message changes nothing.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/CY_Organ.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kProductionAction = 54;
constexpr uint8_t kProductionEndAction = 34;
constexpr uint8_t kTaskAction = 42;
// Lengths in milliseconds: 60 * 60 * 1000 = 3,600,000 for one hour, and three times that for
// three.
constexpr uint32_t kHourMs = 3'600'000;
constexpr uint32_t kThreeHoursMs = 10'800'000;
constexpr uint8_t kNoDirection = 255;

struct TRestText {
  std::string Text;
  // Takes whatever is left of the message with no length before it, so this can only be the last
  // field. The text is copied to outlive the message's bytes.
  void Read(TMessageView& m) { Text = std::string(m.ReadRest()); }
};

// One member entry of 39/2.
void ReadMemberEntry(TMessageView& m, TOrgMemberRec& e) {
  // The fields follow one another with no marks between them, so the order here is the layout. The
  // entry ends with 5 bytes that are read and dropped, to bring the reader to the start of the
  // next entry.
  e.PlayerId = m.ReadLong();
  e.Name = std::string(m.ReadString());
  // The number of bytes read is the size of the record's array. Resizing Profile would shift each
  // field after it, here and in TMemberLookFields.
  for (uint8_t& b : e.Profile) b = m.ReadByte();
  e.LookCode1 = m.ReadLong();
  e.LookCode2 = m.ReadLong();
  e.Title = std::string(m.ReadString());
  e.LastByte = m.ReadByte();
  e.Contribution = m.ReadLong();
  // Only a byte of 1 grants a right.
  for (uint8_t& r : e.Rights) r = m.ReadByte() == 1 ? 1 : 0;
  (void)m.ReadBytes(5);
}

struct TOrganInfoFields {
  TOrganInfo Info;
  // Tells a refused table from a cut one: a refusal stops the reading without running the message
  // short, so the 39/2 handler has to look at this flag before it passes Info on.
  bool Valid = true;
  void Read(TMessageView& m) {
    Info.Name = std::string(m.ReadString());
    Info.PostCount = m.ReadByte();
    Info.EntryCount = m.ReadByte();
    // A table of more entries than it holds, or more deputies than its slots, is refused.
    if (Info.PostCount > kOrgPosts - 1 || Info.EntryCount > kOrgMemberEntries) {
      Valid = false;
      return;
    }
    for (int e = 1; e <= Info.EntryCount; ++e) {
      TOrgMemberRec entry;
      // Entries 2 to kOrgPosts are the deputies' slots, and the message leaves out the vacant
      // ones. With a PostCount of 2, entries 2 and 3 are read and those from 4 up to kOrgPosts are
      // added blank without taking a byte. The blanks keep later members at their own positions;
      // skipping them would move ordinary members into deputy slots.
      if (e >= 2 && e <= kOrgPosts && e - 1 > Info.PostCount) {
        Info.Entries.push_back(entry);
        continue;
      }
      ReadMemberEntry(m, entry);
      // Stops at the first cut entry, so no entry made from missing bytes joins the list.
      if (m.IsShort()) return;
      Info.Entries.push_back(entry);
    }
    Info.RulesText = std::string(m.ReadString());
    Info.DissolveDate = m.ReadDouble();
    Info.FoundingDate = m.ReadDouble();
    Info.AllySwitch = m.ReadByte();
  }
};

struct TIdAnswer {
  int32_t Id = 0;
  uint8_t Answer = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Answer = m.ReadByte();
  }
};

struct TLeaveResult {
  uint8_t Code = 0;
  int32_t Id = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    // The id follows only a code of 0. Reading it for other codes would run the message short.
    if (Code == 0) Id = m.ReadLong();
  }
};

struct TOrganNameRecord {
  int32_t PlayerId = 0;
  int32_t OrgId = 0;
  std::string Name;
};

// Records to the end; one cut short leaves the whole message unapplied.
struct TOrganNames {
  std::vector<TOrganNameRecord> Records;
  void Read(TMessageView& m) {
    // The cursor is taken as a position counted from 1: it equals the size while one byte is left
    // and passes it when the message is used up. An empty message gives no records.
    while (m.cursor() <= m.size()) {
      TOrganNameRecord r;
      r.PlayerId = m.ReadLong();
      r.OrgId = m.ReadLong();
      r.Name = std::string(m.ReadString());
      // The records read before the cut stay in the list, but the reader is short by now, and that
      // is what keeps the message from being applied.
      if (m.IsShort()) return;
      Records.push_back(std::move(r));
    }
  }
};

struct TKindId {
  uint8_t Kind = 0;
  int32_t Id = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Id = m.ReadLong();
  }
};

struct TDateField {
  double Value = 0;
  void Read(TMessageView& m) { Value = m.ReadDouble(); }
};

// Shared by 39/21, 39/26 and 39/27. What K selects depends on the handler, so its range is not
// judged here.
struct TCounter {
  uint8_t K = 0;
  int32_t Value = 0;
  void Read(TMessageView& m) {
    K = m.ReadByte();
    Value = m.ReadLong();
  }
};

struct TContribution {
  int32_t Id = 0;
  uint8_t Flag = 0;
  int32_t Points = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Flag = m.ReadByte();
    Points = m.ReadLong();
  }
};

struct TRightsFields {
  int32_t Id = 0;
  std::vector<TOrgRightPair> Pairs;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    const uint8_t n = m.ReadByte();
    // The count is one byte, so even a cut message makes at most 255 pairs before the loop ends.
    // Values are kept as they came, unlike the rights in ReadMemberEntry, which become 0 or 1.
    for (int i = 0; i < n; ++i) {
      TOrgRightPair p;
      p.Right = m.ReadByte();
      p.Value = m.ReadByte();
      Pairs.push_back(p);
    }
  }
};

struct TPostId {
  uint8_t Post = 0;
  int32_t Id = 0;
  void Read(TMessageView& m) {
    Post = m.ReadByte();
    Id = m.ReadLong();
  }
};

struct TOwnEnsign {
  uint8_t Version = 0;
  TEnsign Ensign{};
  void Read(TMessageView& m) {
    Version = m.ReadByte();
    const std::string_view bytes = m.ReadBytes(kEnsignBytes);
    // Copied only when the whole picture came. Otherwise Ensign keeps its zeros and a short view
    // is not taken for a full one.
    if (bytes.size() == kEnsignBytes) std::copy(bytes.begin(), bytes.end(), Ensign.begin());
  }
};

struct TEnsignVersions {
  std::vector<std::pair<int32_t, uint8_t>> Versions;
  void Read(TMessageView& m) {
    // Each record is an id of four bytes and a version of one, with no count in front; the end of
    // the message ends the list.
    while (m.cursor() <= m.size()) {
      const int32_t id = m.ReadLong();
      const uint8_t version = m.ReadByte();
      if (m.IsShort()) return;
      Versions.emplace_back(id, version);
    }
  }
};

struct TEnsignRecords {
  std::vector<TOrgEnsignRec> Records;
  void Read(TMessageView& m) {
    while (m.cursor() <= m.size()) {
      TOrgEnsignRec r;
      r.OrgId = m.ReadLong();
      r.Version = m.ReadByte();
      const std::string_view bytes = m.ReadBytes(kEnsignBytes);
      // The size is checked along with the reader's state, so the copy below fills r.Ensign
      // exactly and cannot run past it.
      if (m.IsShort() || bytes.size() != kEnsignBytes) return;
      std::copy(bytes.begin(), bytes.end(), r.Ensign.begin());
      Records.push_back(r);
    }
  }
};

struct TForcedEnsign {
  int32_t OrgId = 0;
  uint8_t Sample = 0;
  void Read(TMessageView& m) {
    OrgId = m.ReadLong();
    Sample = m.ReadByte();
  }
};

// Begins with the same fields in the same order as a member entry of 39/2, but ends after the
// title: no contribution, rights or spare bytes follow.
struct TMemberLookFields {
  TOrgMemberLook Look;
  void Read(TMessageView& m) {
    Look.PlayerId = m.ReadLong();
    Look.Name = std::string(m.ReadString());
    for (uint8_t& b : Look.Profile) b = m.ReadByte();
    Look.LookCode1 = m.ReadLong();
    Look.LookCode2 = m.ReadLong();
    Look.Title = std::string(m.ReadString());
  }
};

// Used by 39/50 for work skills and by 39/54 for makings. The two have different upper limits for
// Kind, so each handler checks its own.
struct TJobAmount {
  uint8_t Kind = 0;
  int32_t Amount = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Amount = m.ReadLong();
  }
};

struct TJobProgress {
  uint8_t Kind = 0;
  int32_t Amount = 0;
  uint16_t Progress = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Amount = m.ReadLong();
    Progress = m.ReadWord();
  }
};

struct TProductionStart {
  uint8_t Kind = 0;
  int32_t Amount = 0;
  uint8_t Step = 0;
  uint16_t Progress = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Amount = m.ReadLong();
    Step = m.ReadByte();
    Progress = m.ReadWord();
  }
};

struct TTaskStart {
  int32_t Amount = 0;
  uint8_t Step = 0;
  uint16_t Progress = 0;
  void Read(TMessageView& m) {
    Amount = m.ReadLong();
    Step = m.ReadByte();
    Progress = m.ReadWord();
  }
};

// Reads the global at each call, so handlers and builders registered before the manager exists
// still find it later, and none of them keeps an old pointer.
TCY_OrganManage* Manager() {
  return CY_OrganManage;
}

// Joins the two steps most handlers share: Decoded reads the Fields, then the manager is looked up
// and handed to apply by reference. Without a manager the message is passed over. The lambda holds
// its own copy of apply, because the handler outlives this call.
template <typename Fields, typename Apply>
TMessageHandler OnManager(Apply apply) {
  return Decoded<Fields>([apply](const TMessageContext& context, const Fields& f) {
    if (TCY_OrganManage* manager = Manager(); Need(context, manager, "organisation manager"))
      apply(*manager, f);
  });
}

void RegisterHandlers(TFConnect& c) {
  c.RegisterHandler(kOrganMajor, 1,
                    OnManager<TByteField>([](TCY_OrganManage& o, const TByteField& f) {
                      o.RevCreateResult(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 2,
                    OnManager<TOrganInfoFields>([](TCY_OrganManage& o, const TOrganInfoFields& f) {
                      // A table with too many entries or deputies ends here, and the manager keeps
                      // the one it had.
                      if (f.Valid) o.RevOrganInfo(f.Info);
                    }));
  c.RegisterHandler(
      kOrganMajor, 3,
      OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) { o.RevInvite(f.Value); }));
  c.RegisterHandler(kOrganMajor, 4,
                    OnManager<TIdAnswer>([](TCY_OrganManage& o, const TIdAnswer& f) {
                      o.RevInviteAnswer(f.Id, f.Answer);
                    }));
  c.RegisterHandler(kOrganMajor, 6,
                    OnManager<TLongField>(
                        [](TCY_OrganManage& o, const TLongField& f) { o.RemoveMember(f.Value); }));
  c.RegisterHandler(kOrganMajor, 7,
                    OnManager<TLeaveResult>([](TCY_OrganManage& o, const TLeaveResult& f) {
                      o.RevLeaveResult(f.Code, f.Id);
                    }));
  c.RegisterHandler(kOrganMajor, 8,
                    OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) {
                      o.RevMemberJoined(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 9,
                    OnManager<TOrganNames>([](TCY_OrganManage& o, const TOrganNames& f) {
                      // The names are put in first and the ensign indexes assigned once after the
                      // loop, so that the assignment sees the organisations of the whole message
                      // and is not repeated for each record.
                      for (const TOrganNameRecord& r : f.Records)
                        o.RevOrganNames(r.PlayerId, r.OrgId, r.Name);
                      o.AssignEnsignIndexes();
                    }));
  c.RegisterHandler(kOrganMajor, 10,
                    OnManager<TByteField>([](TCY_OrganManage& o, const TByteField& f) {
                      o.RevDissolveResult(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 12,
                    OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) {
                      o.RevDeputyAppointed(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 13,
                    OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) {
                      o.RevDeputyDismissed(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 14, OnManager<TKindId>([](TCY_OrganManage& o, const TKindId& f) {
                      o.RevLeaderChanged(f.Kind, f.Id);
                    }));
  c.RegisterHandler(kOrganMajor, 15,
                    OnManager<TByteField>(
                        [](TCY_OrganManage& o, const TByteField& f) { o.RevRefusal(f.Value); }));
  c.RegisterHandler(kOrganMajor, 16,
                    OnManager<TDateField>([](TCY_OrganManage& o, const TDateField& f) {
                      o.RevDissolveDate(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 17, OnManager<TNoFields>([](TCY_OrganManage& o, const TNoFields&) {
                      o.RevDefaultRules();
                    }));
  c.RegisterHandler(kOrganMajor, 18,
                    OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) {
                      o.RevDeputyOffer(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 19,
                    OnManager<TLongField>([](TCY_OrganManage& o, const TLongField& f) {
                      o.RevLeaderOffer(f.Value);
                    }));
  // Uses Decoded and not OnManager, since the notice needs nothing from the manager and can show
  // without one.
  c.RegisterHandler(kOrganMajor, 20,
                    Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                      ShowSystemNotice("組織信箱已滿!!"_b5, 1200);
                    }));
  c.RegisterHandler(kOrganMajor, 21, OnManager<TCounter>([](TCY_OrganManage& o, const TCounter& f) {
                      o.RevStoreCounter(f.K, f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 23,
                    OnManager<TContribution>([](TCY_OrganManage& o, const TContribution& f) {
                      o.RevContribution(f.Id, f.Flag, f.Points);
                    }));
  c.RegisterHandler(kOrganMajor, 24,
                    OnManager<TRightsFields>([](TCY_OrganManage& o, const TRightsFields& f) {
                      o.RevRights(f.Id, f.Pairs);
                    }));
  c.RegisterHandler(kOrganMajor, 25, OnManager<TPostId>([](TCY_OrganManage& o, const TPostId& f) {
                      o.RevPostAccepted(f.Post, f.Id);
                    }));
  c.RegisterHandler(kOrganMajor, 26, OnManager<TCounter>([](TCY_OrganManage& o, const TCounter& f) {
                      // 39/26 and 39/27 end in the same method, told apart by the first argument,
                      // 1 or 5. For 39/26 a K above 4 is dropped here.
                      if (f.K <= 4) o.RevWeaponryCounter(1, f.K, f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 27, OnManager<TCounter>([](TCY_OrganManage& o, const TCounter& f) {
                      o.RevWeaponryCounter(5, f.K, f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 29,
                    OnManager<TByteField>([](TCY_OrganManage& o, const TByteField& f) {
                      o.RevSiegeRefusal(f.Value);
                    }));
  c.RegisterHandler(kOrganMajor, 30,
                    OnManager<TOwnEnsign>([](TCY_OrganManage& o, const TOwnEnsign& f) {
                      o.RevOwnEnsign(f.Version, f.Ensign);
                    }));
  c.RegisterHandler(kOrganMajor, 31,
                    OnManager<TEnsignVersions>([](TCY_OrganManage& o, const TEnsignVersions& f) {
                      o.RevEnsignVersions(f.Versions);
                    }));
  c.RegisterHandler(kOrganMajor, 32,
                    OnManager<TEnsignRecords>([](TCY_OrganManage& o, const TEnsignRecords& f) {
                      o.RevEnsigns(f.Records);
                    }));
  c.RegisterHandler(kOrganMajor, 33,
                    OnManager<TRestText>(
                        [](TCY_OrganManage& o, const TRestText& f) { o.RevOrganRenamed(f.Text); }));
  c.RegisterHandler(kOrganMajor, 34,
                    OnManager<TForcedEnsign>([](TCY_OrganManage& o, const TForcedEnsign& f) {
                      o.RevForcedEnsign(f.OrgId, f.Sample);
                    }));
  c.RegisterHandler(kOrganMajor, 11,
                    Decoded<TRestText>([](const TMessageContext&, const TRestText& f) {
                      // A static call, so it needs no check that the declaration window exists.
                      TSe_ChangeDeclareForm::RevRules(f.Text);
                    }));
  c.RegisterHandler(kOrganMajor, 22,
                    Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                      // Values other than 0 and 1 show no notice.
                      if (f.Value == 0) SystemNotice("捐獻成功"_b5, notice::kQuickMs);
                      if (f.Value == 1) SystemNotice("捐獻失敗"_b5, notice::kQuickMs);
                    }));
  c.RegisterHandler(kOrganMajor, 28,
                    OnManager<TByteField>(
                        [](TCY_OrganManage& o, const TByteField& f) { o.RevAllySwitch(f.Value); }));
  c.RegisterHandler(kOrganMajor, 40,
                    Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                      // The window is looked up when the message comes, not when the handler is
                      // registered, so it may be made in between.
                      if (Need(context, ArmyCreateForm, "army creation window"))
                        ArmyCreateForm->Show();
                    }));
  c.RegisterHandler(
      kOrganMajor, 60,
      OnManager<TMemberLookFields>(
          [](TCY_OrganManage& o, const TMemberLookFields& f) { o.RevMemberLook(f.Look); }));
  c.RegisterHandler(kOrganMajor, 62,
                    OnManager<TByteField>(
                        [](TCY_OrganManage& o, const TByteField& f) { o.RevWelcome(f.Value); }));
  c.RegisterHandler(kOrganMajor, 63,
                    OnManager<TLongField>(
                        [](TCY_OrganManage& o, const TLongField& f) { o.RevLeaderSwap(f.Value); }));
}

// The job messages write the player's work state.
void RegisterJobHandlers(TFConnect& c) {
  c.RegisterHandler(
      kOrganMajor, 50, Decoded<TJobAmount>([](const TMessageContext& context, const TJobAmount& f) {
        // Kind becomes an index into Skills, so it is checked before anything is written. Kinds
        // count from 1; a 0 or a number above kWorkSkills drops the whole message, CurrentSkill
        // included.
        if (!Need(context, g_Player, "player") || f.Kind < 1 || f.Kind > TPlayerWork::kWorkSkills)
          return;
        g_Player->Work.CurrentSkill = f.Kind;
        g_Player->Work.Skills[f.Kind].Exp = f.Amount;
      }));
  c.RegisterHandler(
      kOrganMajor, 51,
      Decoded<TJobProgress>([](const TMessageContext& context, const TJobProgress& f) {
        if (!Need(context, g_Player, "player") || f.Kind < 1 || f.Kind > TPlayerWork::kWorkSkills)
          return;
        TPlayerWork& work = g_Player->Work;
        work.CurrentSkill = f.Kind;
        work.Skills[f.Kind].Exp = f.Amount;
        // Only the low byte of the progress word is the level: 259, which is 0x0103, gives 3.
        work.Skills[f.Kind].Level = static_cast<uint8_t>(f.Progress & 0xFF);
        work.StartTick = context.Clock().GetTickCount();
      }));
  c.RegisterHandler(
      kOrganMajor, 54, Decoded<TJobAmount>([](const TMessageContext& context, const TJobAmount& f) {
        // The limit here is kMakings, because Kind indexes Makings. Unlike 39/50, this message
        // leaves the current choice alone and changes just the amount.
        if (!Need(context, g_Player, "player") || f.Kind < 1 || f.Kind > TPlayerWork::kMakings)
          return;
        g_Player->Work.Makings[f.Kind].Exp = f.Amount;
      }));
  c.RegisterHandler(
      kOrganMajor, 55,
      Decoded<TProductionStart>([](const TMessageContext& context, const TProductionStart& f) {
        if (!Need(context, g_Player, "player") || f.Kind < 1 || f.Kind > TPlayerWork::kMakings)
          return;
        TPlayerWork& work = g_Player->Work;
        work.CurrentMaking = f.Kind;
        work.Makings[f.Kind].Exp = f.Amount;
        // The step is stored twice: here as the step of the running production and below as the
        // level of this making.
        work.MakingStep = f.Step;
        // The start tick, duration and progress are one set shared with the task of 39/58, so
        // whichever starts last replaces the other's timing. The three are written together to
        // keep them of one piece.
        work.StartTick = context.Clock().GetTickCount();
        work.DurationMs = f.Kind == 1 ? kHourMs : kThreeHoursMs;
        work.Progress = f.Progress;
        work.Makings[f.Kind].Level = f.Step;
        // Kind 1 runs for one hour and may show a worker figure; the other kinds run for three,
        // play the other action and let the figures go.
        if (f.Kind == 1) {
          g_Player->DoAction(kProductionAction, kNoDirection, kNoDirection);
          // The worker figure is the one of the worker choice's row under the mouse.
          const uint16_t worker =
              ArmyRecruit ? TSe_ArmyRecruit::WorkerNpcOfRow(ArmyRecruit->HoverRow()) : 0;
          // A worker of 0, as when there is no recruit window, makes no figures and leaves those
          // already there.
          if (worker != 0) g_Player->MakeWorkFigures(worker);
        } else {
          g_Player->DoAction(kProductionEndAction, kNoDirection, kNoDirection);
          g_Player->FreeWorkFigures();
        }
      }));
  c.RegisterHandler(kOrganMajor, 57,
                    Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
                      if (Need(context, g_Player, "player")) g_Player->Work.TaskAmount = f.Value;
                    }));
  c.RegisterHandler(kOrganMajor, 58,
                    Decoded<TTaskStart>([](const TMessageContext& context, const TTaskStart& f) {
                      if (!Need(context, g_Player, "player")) return;
                      TPlayerWork& work = g_Player->Work;
                      // The task has its own amount, step and flag, but its timing goes into the
                      // fields that 39/55 also writes. A task lasts one hour.
                      work.TaskAmount = f.Amount;
                      work.TaskStep = f.Step;
                      work.StartTick = context.Clock().GetTickCount();
                      work.DurationMs = kHourMs;
                      work.Progress = f.Progress;
                      work.TaskFlag = 1;
                      g_Player->DoAction(kTaskAction, kNoDirection, kNoDirection);
                    }));
  c.RegisterHandler(kOrganMajor, 59,
                    Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                      if (!Need(context, g_Player, "player")) return;
                      // Ends what 39/58 began by clearing the flag and changing the pose. The
                      // amount, step and timing keep their last values, so TaskFlag is what tells
                      // whether a task runs.
                      g_Player->Work.TaskFlag = 0;
                      g_Player->SetPose(8);
                    }));
}

// The builders take their contents from fields of the manager or a window, so a sender has to fill
// those fields before it sends. They return false when the source is missing or unfit. The numbers
// are separate from the handlers' ones: 9 carries organisation names when received and the pending
// text when sent.
void RegisterBuilders(TFConnect& c) {
  const auto target = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Manager()) return false;
    m.Long(Manager()->OrgTargetId);
    return true;
  };
  // Writes the answer after the id, the order in which TIdAnswer reads such a pair.
  const auto targetAnswer = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Manager()) return false;
    m.Long(Manager()->OrgTargetId).Byte(Manager()->Answer);
    return true;
  };
  // For requests whose number says it all. It returns true, because an empty body is complete here
  // and not a failure.
  const auto nothing = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  // Shared by requests 1 and 9, which both send whatever PendingText holds at that moment.
  const auto pendingText = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Manager()) return false;
    m.Bytes(Manager()->PendingText);
    return true;
  };
  c.RegisterBuilder(kOrganMajor, 1, pendingText);
  c.RegisterBuilder(kOrganMajor, 9, pendingText);
  // The donation and the weapon bank's bytes as their windows prepared them.
  c.RegisterBuilder(kOrganMajor, 15, [](TMessageWriter& m, uint8_t, int32_t) {
    // A payload under four bytes is refused, which also covers a window that has prepared nothing
    // yet.
    if (!DonateForm || DonateForm->Payload.size() < 4) return false;
    m.Bytes(DonateForm->Payload);
    return true;
  });
  // Requests 52 and 53 send the same prepared bytes and differ only in their number, so the window
  // has to fill Payload for the request it is about to send.
  const auto bankPayload = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!ArmyWeaponBank || ArmyWeaponBank->Payload.empty()) return false;
    m.Bytes(ArmyWeaponBank->Payload);
    return true;
  };
  c.RegisterBuilder(kOrganMajor, 52, bankPayload);
  c.RegisterBuilder(kOrganMajor, 53, bankPayload);
  c.RegisterBuilder(kOrganMajor, 17, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Manager()) return false;
    m.Byte(Manager()->Answer);
    return true;
  });
  c.RegisterBuilder(kOrganMajor, 2, target);
  c.RegisterBuilder(kOrganMajor, 3, targetAnswer);
  c.RegisterBuilder(kOrganMajor, 6, nothing);
  c.RegisterBuilder(kOrganMajor, 7, target);
  c.RegisterBuilder(kOrganMajor, 8, nothing);
  c.RegisterBuilder(kOrganMajor, 10, target);
  c.RegisterBuilder(kOrganMajor, 11, target);
  c.RegisterBuilder(kOrganMajor, 12, target);
  c.RegisterBuilder(kOrganMajor, 13, targetAnswer);
  c.RegisterBuilder(kOrganMajor, 14, targetAnswer);
  c.RegisterBuilder(kOrganMajor, 16, [](TMessageWriter& m, uint8_t, int32_t) {
    const TCY_OrganManage* o = Manager();
    // The list must hold from 1 to kOrgRights pairs; an empty one would ask for no change.
    if (!o || o->PendingRights.empty() || o->PendingRights.size() > kOrgRights) return false;
    // The same layout as TRightsFields reads: id, count, then right and value by turns. Two pairs
    // make 4 + 1 + 2 * 2 = 9 bytes.
    m.Long(o->OrgTargetId).Byte(static_cast<uint8_t>(o->PendingRights.size()));
    for (const TOrgRightPair& p : o->PendingRights) m.Byte(p.Right).Byte(p.Value);
    return true;
  });
  c.RegisterBuilder(kOrganMajor, 18, [](TMessageWriter& m, uint8_t, int32_t) {
    const TCY_OrganManage* o = Manager();
    if (!o) return false;
    // The upload is held as bytes while the writer takes characters, so the same memory is viewed
    // as a string_view. The length comes from the size, and zero bytes inside the picture do not
    // end it.
    m.Bytes(std::string_view(reinterpret_cast<const char*>(o->PendingUpload.data()),
                             o->PendingUpload.size()));
    return true;
  });
  c.RegisterBuilder(kOrganMajor, 19, [](TMessageWriter& m, uint8_t, int32_t) {
    const TCY_OrganManage* o = Manager();
    if (!o || o->EnsignRequest.empty()) return false;
    // The ids go out with no count before them, so the length gives their number: three ids make
    // 12 bytes. An empty request is refused above.
    for (const int32_t id : o->EnsignRequest) m.Long(id);
    return true;
  });
}

}  // namespace

// Needs only the connection. The manager, the player and the windows are looked up when a message
// is handled or built, so they may be created after this call. The three steps fill separate
// entries and do not depend on their order.
void InstallOrganMessages(TFConnect& connect) {
  RegisterHandlers(connect);
  RegisterJobHandlers(connect);
  RegisterBuilders(connect);
}
