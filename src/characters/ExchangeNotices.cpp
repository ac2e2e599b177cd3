/*
 * Turns short server answers into timed system notices. Most handlers come from NoticeOf and show
 * a fixed text without looking at the message body. Only 67/5 carries data: its skill ids are
 * decoded first and then listed by name.
 */
#include "characters/ExchangeNotices.h"

#include <cstdint>
#include <string>
#include <vector>

#include "characters/PetMessageNeighbours.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Skill.h"

namespace {

constexpr uint8_t kExchangeMajor = 67;
constexpr uint8_t kKnockMajor = 78;
constexpr uint32_t kExchangeMs = 2000;
constexpr uint32_t kForgottenMs = 3000;
constexpr uint32_t kKnockedMs = 1500;

// 67/5: a count, then that many skill ids. The count is a word, so at most 65,535 ids: the
// list is read whole before anything shows.
struct TForgottenSkills {
  std::vector<uint16_t> Ids;
  void Read(TMessageView& m) {
    const uint16_t count = m.ReadWord();
    for (uint16_t i = 0; i < count && !m.IsShort(); ++i) Ids.push_back(m.ReadWord());
  }
};

// Joins the known skills' names with a carriage return, one to a line. Id 0 and ids the skill
// table lacks are skipped, and if no name is left no notice appears.
void ShowForgotten(const TMessageContext&, const TForgottenSkills& f) {
  std::string names;
  for (const uint16_t id : f.Ids) {
    if (FSkill == nullptr || id == 0 || FSkill->IndexOfId(id) == 0) continue;
    if (!names.empty()) names += '\r';
    names += FSkill->GetName(id);
  }
  if (names.empty()) return;
  SystemNotice("以下技能已經被遺忘: \r"_b5 + names, kForgottenMs);
}

// The returned handler owns its text, so it stays valid after the installer's strings are gone.
TMessageHandler NoticeOf(std::string text, uint32_t ms) {
  return [text = std::move(text), ms](const TMessageContext&, TMessageView&) {
    SystemNotice(text, ms);
  };
}

}  // namespace

void InstallExchangeNotices(TFConnect& connect) {
  const std::string failed = "兌換獎品失敗, 或已經兌換過"_b5;
  // Subs 2 and 3 give the same failure text.
  connect.RegisterHandler(kExchangeMajor, 2, NoticeOf(failed, kExchangeMs));
  connect.RegisterHandler(kExchangeMajor, 3, NoticeOf(failed, kExchangeMs));
  connect.RegisterHandler(kExchangeMajor, 4,
                          NoticeOf("已經有相同的寵物, 交易失敗"_b5, kExchangeMs));
  connect.RegisterHandler(kExchangeMajor, 5, Decoded<TForgottenSkills>(ShowForgotten));
  connect.RegisterHandler(kKnockMajor, 1, NoticeOf("玩家已被打飛"_b5, kKnockedMs));
}
