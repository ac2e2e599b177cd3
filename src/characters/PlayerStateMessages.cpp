/*
 * Turns the server's state messages into values kept on the player, notices, chat lines and
 * sounds. InstallPlayerStateMessages registers a handler for each major and sub-code. For the
 * timed-effect lists the handler walks the raw view; for the other messages a struct's Read takes
 * the fields in the order they arrive and a function then applies them. Lasting values land on
 * g_Player, above all in its Effects, so a handler must first make sure that there is a player.
 * AddPlayerStatePhases lets the timed effects count down, and TeleportToCentralIsland sends a
 * request back to the server.
 */
#include "characters/PlayerStateMessages.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TPlayerStateNeighbours PlayerStateNeighbours;

namespace {

constexpr uint8_t kAccountMajor = 35;
constexpr uint8_t kPlayerStateMessagesGadgetMajor = 74;
constexpr uint8_t kTeleportRequest = 111;

// Notices whose time the server does not give stay as long as the short ones elsewhere.
constexpr uint32_t kPlayerStateMessagesNoticeMs = 2000;
constexpr uint32_t kShortNoticeMs = 1000;
constexpr uint32_t kPetLimitNoticeMs = 1500;
constexpr uint32_t kRecommendNoticeMs = 10000;
constexpr uint32_t kBalanceNoticeMs = 10000;
constexpr uint8_t kPetStrengthLimit = 5;
constexpr uint32_t kLongNoticeMs = 3000;
constexpr uint32_t kPausedNoticeMs = 1000;
constexpr uint32_t kTeleportQuestionSeconds = 10;
// Chat kinds: the system reminder and the plain line (its colour 10).
constexpr uint8_t kReminder = 0;
constexpr uint8_t kPlain = 10;

constexpr uint16_t kAreaItem = 34181;
constexpr uint16_t kPauseItem = 34180;
constexpr uint16_t kNoTeleportScene = 13050;
constexpr uint8_t kForbiddenSceneKind = 14;
constexpr uint8_t kNoTeleportFlag = 0x04;
// One byte of index, two of effect id and eight of seconds: 1 + 2 + 8 = 11.
constexpr size_t kTimedRecord = 11;
constexpr int kStrengths = 5;

const char* const kEffectSound = "sound\\wav0152.wav";
const char* const kReliefSound = "sound\\9911.wav";

void PlayerStateMessagesNotice(const std::string& text,
                               uint32_t ms = kPlayerStateMessagesNoticeMs) {
  SystemNotice(text, ms);
}

// Sends the line under id 0. Handlers that have a figure's id to pass call AddTalkMsg themselves.
void Chat(const std::string& text, uint8_t kind = kReminder) {
  Call(WorldPlayerNeighbours.AddTalkMsg, 0, text, kind);
}

void PlaySound(const char* file) {
  Call(FigureNeighbours.PlaySound, std::string(file));
}

std::string ItemName(uint16_t itemId) {
  return Ask(PlayerStateNeighbours.ItemName, std::string(), itemId);
}

// Null while there is no player, so the result must be tested before use. It points into the
// player object, which the client reset frees and replaces, so it must not be kept beyond the
// message.
TPlayerEffects* Effects() {
  return g_Player ? &g_Player->Effects : nullptr;
}

bool PlayerStateMessagesIsOwnId(int32_t id) {
  return g_Player && id == g_Player->Id;
}

// A server's date as a day number: a value no day number holds counts as 0.
int32_t DayNumber(double value) {
  // Tested before the cast, because converting NaN or a double outside the int32_t range is
  // undefined. The bound of 2.0e9 lies just inside that range.
  if (!std::isfinite(value) || value < -2.0e9 || value > 2.0e9) return 0;
  // The cast drops the part of a day: 45000.75 becomes 45000.
  return static_cast<int32_t>(value);
}

// The multiplier in tenths as a number: 15 is "1.5", 20 is "2".
std::string RateText(uint8_t rate) {
  std::string text = std::to_string(rate / 10);
  if (rate % 10 != 0) text += "." + std::to_string(rate % 10);
  return text;
}

// What a list message holds after its sub-code.
std::string_view Rest(TMessageView& m) {
  return m.ReadRest();
}

// 66/1, 66/2: records of index, effect id and seconds; a cut last record is no record.
void RevTimedEffects(const TMessageContext& context, TMessageView& m, bool replace, uint32_t now) {
  TPlayerEffects* effects = Effects();
  const std::string_view rest = Rest(m);
  if (!Need(context, effects, "player's effects")) return;
  // Sub-code 1 brings a whole list and starts from an empty table; sub-code 2 lays its records
  // over the entries already there.
  if (replace) effects->ClearTimedEffects();
  // The whole record must fit before it is read: 25 bytes hold two records, and the last 3 bytes
  // are left alone.
  for (size_t at = 0; at + kTimedRecord <= rest.size(); at += kTimedRecord) {
    TMessageView record(rest.substr(at, kTimedRecord));
    // Positions within a record count from 1: the index at 1, the id at 2 and the seconds from 4
    // to 11.
    const uint8_t index = record.Byte(1);
    const uint16_t id = record.Word(2);
    const double seconds = record.Double(4);
    // All records of a message get the same stamp. The seconds go in as sent; the next tick brings
    // a negative, oversized or NaN value into range.
    effects->SetTimedEffect(index, id, seconds, now);
  }
}

// State byte, then what the state needs.
struct TClover {
  uint8_t State = 0;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    State = m.ReadByte();
    // Only states 1 and 4 carry minutes, so nothing more is read for the others.
    if (State == 1 || State == 4) Minutes = m.ReadLong();
  }
};

// States 0 to 2 set the flag, while 3 and 4 only tell the player something and leave it as it is.
// The time is written differently too: 90 minutes read as 1 hour 30 minutes in state 1, but as 90
// minutes in state 4.
void RevClover(const TMessageContext& context, const TClover& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  switch (f.State) {
    case 0:
      effects->CloverOn = false;
      break;
    case 1:
      effects->CloverOn = true;
      PlayerStateMessagesNotice("幸運草時效剩餘時間："_b5 + HoursMinutesText(f.Minutes));
      break;
    case 2:
      effects->CloverOn = false;
      PlayerStateMessagesNotice("幸運草時效過了"_b5);
      break;
    case 3:
      PlayerStateMessagesNotice("超過幸運草可累積時數"_b5);
      break;
    case 4:
      PlayerStateMessagesNotice("幸運草時效剩餘時間："_b5 + std::to_string(f.Minutes) + "分"_b5);
      break;
    default:
      break;
  }
}

struct TDreamPill {
  uint8_t State = 0;
  uint16_t Minutes = 0;
  void Read(TMessageView& m) {
    State = m.ReadByte();
    if (State == 1) Minutes = m.ReadWord();
  }
};

// State 2 switches the pill on without a notice. State 4 reports that the effect is already in use
// and leaves the flag alone.
void RevDreamPill(const TMessageContext& context, const TDreamPill& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  switch (f.State) {
    case 1:
      effects->DreamPillOn = true;
      PlayerStateMessagesNotice("夢守丹剩餘時間："_b5 + HoursMinutesText(f.Minutes));
      break;
    case 2:
      effects->DreamPillOn = true;
      break;
    case 3:
      effects->DreamPillOn = false;
      PlayerStateMessagesNotice("夢守丹時效過了"_b5);
      break;
    case 4:
      PlayerStateMessagesNotice("已有此效果使用中"_b5);
      break;
    default:
      break;
  }
}

struct TExpPotion {
  uint8_t State = 0;
  uint8_t Value = 0;
  uint8_t Rate = 0;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    State = m.ReadByte();
    Value = m.ReadByte();
    // The rate follows the value directly in state 1 but comes after the minutes in state 3, so
    // the two reads can't be merged.
    if (State == 1) Rate = m.ReadByte();
    if (State == 3) {
      Minutes = m.ReadLong();
      Rate = m.ReadByte();
    }
  }
};

// In states 1, 3 and 4 Value is the new buff state. In state 2 it is the reason for a refusal, so
// ExpBuffState must not be touched there.
void RevExpPotion(const TMessageContext& context, const TExpPotion& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  switch (f.State) {
    case 1:
      effects->ExpBuffState = f.Value;
      effects->ExpRate = f.Rate;
      break;
    case 2:
      if (f.Value == 1) PlayerStateMessagesNotice("此物品時效不可重覆使用喔"_b5);
      if (f.Value == 2) PlayerStateMessagesNotice("使用經驗藥水不可使用菩薩卷喔"_b5);
      break;
    case 3:
      effects->ExpBuffState = f.Value;
      effects->ExpRate = f.Rate;
      PlayerStateMessagesNotice(RateText(f.Rate) + "倍經驗藥水剩餘時間："_b5 +
                                HoursMinutesText(f.Minutes));
      break;
    case 4:
      effects->ExpBuffState = f.Value;
      // The message for state 4 has no rate, so it is set back to 0 here, while the buff state
      // still comes from the server.
      effects->ExpRate = 0;
      PlayerStateMessagesNotice("經驗藥水時效過了"_b5);
      break;
    default:
      break;
  }
}

// 5/14 and 5/16: the state, then minutes when the message has more: one byte in a message
// of four bytes, else a 32-bit value. Without minutes only the state is kept.
struct TStateMinutes {
  uint8_t State = 0;
  bool HasMinutes = false;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    State = m.ReadByte();
    // The view starts at the sub-code: a message of four bytes is a view of three.
    if (m.size() == 3) {
      HasMinutes = true;
      // The three bytes of the view are the sub-code, the state and this single byte of minutes.
      Minutes = m.ReadByte();
    } else if (m.size() > 3) {
      HasMinutes = true;
      Minutes = m.ReadLong();
    }
  }
};

// Writes the same ExpBuffState as RevExpPotion, so the later of the two messages decides. In state
// 1 a time of 0 means that the limit is reached, not that the time is up; in state 2 the end is
// told only when the minutes are exactly 1.
void RevExpDouble(const TMessageContext& context, const TStateMinutes& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  effects->ExpBuffState = f.State;
  // The state is already stored, so a message without minutes still takes effect, only without a
  // notice.
  if (!f.HasMinutes) return;
  if (f.State == 1) {
    PlayerStateMessagesNotice(f.Minutes == 0
                                  ? "經驗值加倍狀態累計時間達到上限！"_b5
                                  : "經驗值加倍狀態剩餘時間："_b5 + HoursMinutesText(f.Minutes));
  } else if (f.State == 2 && f.Minutes == 1) {
    PlayerStateMessagesNotice("經驗值加倍狀態消失！"_b5);
  }
}

// In state 2 the minutes serve as a flag and not as a time: any value but 0 says that the effect
// has ended, 0 that its use has reached the limit.
void RevSpringPack(const TMessageContext& context, const TStateMinutes& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  effects->SpringPackState = f.State;
  if (!f.HasMinutes) return;
  if (f.State == 1) {
    PlayerStateMessagesNotice("溫泉包效果剩餘時間："_b5 + std::to_string(f.Minutes) + "分"_b5);
  } else if (f.State == 2) {
    PlayerStateMessagesNotice(f.Minutes != 0 ? std::string("溫泉包效用消失！"_b5)
                                             : "溫泉包使用已達上限！"_b5);
  }
}

struct TPlayerStateMessagesTwoBytes {
  uint8_t First = 0;
  uint8_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadByte();
    Second = m.ReadByte();
  }
};

void RevSpringRelief(const TMessageContext&, const TByteField& f) {
  static const std::array<std::string_view, 3> kTexts = {"呼，輕鬆了許多!"_b5, "嗯，真是舒暢!"_b5,
                                                         "哇，真是痛快!"_b5};
  // The range is tested before the table is used, and a value outside 1 to 3 takes the first text.
  const std::string_view text = f.Value >= 1 && f.Value <= 3 ? kTexts[f.Value - 1u] : kTexts[0];
  PlaySound(kReliefSound);
  Call(FigureNeighbours.ShowSpeakerNotice, std::string(text), kLongNoticeMs);
}

// 5/25: a kind, then the item and level of kind 8.
struct TSceneNotice {
  uint8_t Kind = 0;
  uint16_t Item = 0;
  uint8_t Level = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 8) {
      Item = m.ReadWord();
      Level = m.ReadByte();
    }
  }
};

// Only tells the player. Kinds 9 and 10 announce fewer or normal movements of other players, but
// nothing here changes how those are shown.
void RevSceneNotice(const TMessageContext&, const TSceneNotice& f) {
  switch (f.Kind) {
    case 5:
      PlayerStateMessagesNotice("使用傳送功能進入遊樂場者無法定位"_b5);
      break;
    case 8:
      PlayerStateMessagesNotice(ItemName(f.Item) + "強化到"_b5 + "+" + std::to_string(f.Level));
      break;
    case 9:
      PlayerStateMessagesNotice("地圖因人數眾多，將減少其他玩家移動的顯示！"_b5);
      Chat("地圖因人數眾多，為保持系統穩定，將減少其他玩家移動的顯示！"_b5);
      break;
    case 10:
      PlayerStateMessagesNotice("地圖人數已降低，其他玩家移動已正常顯示！"_b5);
      Chat("地圖人數已回歸系統穩定水平，將正常顯示其他玩家移動！"_b5);
      break;
    default:
      break;
  }
}

struct TPlayTime {
  uint8_t Kind = 0;
  uint16_t Hours = 0;
  uint8_t Mode = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) Hours = m.ReadWord();
    if (Kind == 5) Mode = m.ReadByte();
  }
};

// Kinds 5 and 7 have no text: they store their values and then leave at the check for an empty
// text. That check must therefore stay below both.
void RevPlayTimeNotice(const TMessageContext& context, const TPlayTime& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  std::string text = PlayTimeNoticeText(f.Kind);
  if (f.Kind == 1) text += std::to_string(f.Hours) + "小時"_b5;
  // A mode outside 1 to 3 is ignored and the previous one stays.
  if (f.Kind == 5 && f.Mode >= 1 && f.Mode <= 3) effects->FatigueMode = f.Mode;
  if (f.Kind == 7 && g_Player) {
    // Keeps the point the player is walking to when the message arrives, not the point where it
    // stands.
    effects->FatiguePoint = {g_Player->TargetX, g_Player->TargetY};
    effects->FatiguePointSet = 1;
  }
  if (text.empty()) return;
  PlayerStateMessagesNotice(text);
  // Kind 6 is shown as a notice only and leaves no line in the chat.
  if (f.Kind != 6) Chat(text, kPlain);
}

// 23/106: the kind, then for kind 1 the state, minutes and sound flag.
struct TTimedState {
  uint8_t Kind = 0;
  uint8_t State = 0;
  uint16_t Minutes = 0;
  uint8_t Sound = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // Kinds other than 1 consist of the kind alone; their remaining fields stay 0.
    if (Kind != 1) return;
    State = m.ReadByte();
    Minutes = m.ReadWord();
    Sound = m.ReadByte();
  }
};

void RevTimedState(const TMessageContext& context, const TTimedState& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects") || !Need(context, g_Player, "player")) return;
  // Reads TimedState at the moment it is called, and the name is empty unless the state is 1. So
  // case 1 must set the state before it asks, and case 2 must build its text before it clears the
  // state.
  const auto name = [effects] {
    return effects->TimedState == 1 ? ItemName(kAreaItem) : std::string();
  };
  switch (f.Kind) {
    case 1: {
      if (f.State == 1) effects->TimedState = 1;
      // 0 minutes give an empty text: the state is then set without a notice or a question, and
      // the sound may still play.
      const std::string time = DaysHoursMinutesText(f.Minutes);
      if (!time.empty()) {
        const std::string text = name() + "有效時間為："_b5 + time;
        // In a fight, or in this scene, the player gets a plain notice in place of the teleport
        // question.
        if (IsFightingOrWatching(g_Player) || g_Player->SceneId == kNoTeleportScene) {
          PlayerStateMessagesNotice(text, kLongNoticeMs);
        } else {
          // The answer can come seconds later, when the player may be in a fight or another scene,
          // so TeleportToCentralIsland makes its own checks again.
          Call(PlayerStateNeighbours.AskTimed, text + "\r" + "是否要傳送到中央島?"_b5,
               kTeleportQuestionSeconds, std::function<void()>(TeleportToCentralIsland));
        }
      }
      if (f.Sound == 1) PlaySound(kEffectSound);
      break;
    }
    case 2: {
      const std::string text = name() + "有效時間已到，狀態解除"_b5;
      effects->TimedState = 0;
      PlayerStateMessagesNotice(text);
      break;
    }
    case 3:
      PlayerStateMessagesNotice("已存在"_b5 + name() + "狀態，無法使用"_b5);
      break;
    case 4:
      PlayerStateMessagesNotice(name() + "累積有效時間已達上限，無法使用"_b5);
      break;
    default:
      break;
  }
}

constexpr std::array<std::string_view, kStrengths> kStrengthNames = {"ATK", "DEF", "MATK", "MDEF",
                                                                     "SPD"};

// The level 0..15 of strengthening i (1..5): the 4-bit group i + 2 from the low end.
uint32_t StrengthLevel(uint32_t mask, int i) {
  // For i = 1 the shift is 8, so a mask of 0x300 gives level 3; for i = 5 it is 24. The lowest
  // eight bits belong to none of the five.
  return mask >> (4 * (i + 1)) & 0xF;
}

struct TStrengthen {
  uint8_t Kind = 0;
  std::array<uint16_t, kStrengths> Minutes{};
  uint32_t Mask = 0;
  uint8_t Sound = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) {
      for (uint16_t& minutes : Minutes) minutes = m.ReadWord();
    } else if (Kind == 2) {
      // Held as unsigned so that a set top bit is not spread by the right shifts and does not make
      // the mask compare as negative.
      Mask = static_cast<uint32_t>(m.ReadLong());
      Sound = m.ReadByte();
    }
  }
};

// Kind 2 brings the mask of levels and kind 1 only the times, which are shown against the mask
// kept from before. If kind 1 arrives while the mask is still 0, no line is built and no notice
// appears.
void RevStrengthen(const TMessageContext& context, const TStrengthen& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  if (f.Kind == 1) {
    std::string lines;
    for (int i = 1; i <= kStrengths; ++i) {
      const uint32_t level = StrengthLevel(effects->StrengthMask, i);
      // A strengthening without a level from 1 to 5 gets no line, even when the message has
      // minutes for it.
      if (level < 1 || level > 5) continue;
      // The bonus of a level is the level itself until the strengthening table lands.
      std::string line =
          "強化"_b5 + std::string(kStrengthNames[i - 1u]) + "+" + std::to_string(level) + ": ";
      // Without minutes the line stays at name and level. Unlike DaysHoursMinutesText this writes
      // parts that are zero: 1500 minutes read as 1 day, 1 hour and 0 minutes.
      if (const uint16_t minutes = f.Minutes[i - 1u]; minutes != 0) {
        line += std::to_string(minutes / 1440) + "天"_b5 + std::to_string(minutes / 60 % 24) +
                "小時"_b5 + std::to_string(minutes % 60) + "分"_b5;
      }
      lines += (lines.empty() ? "" : "\r") + line;
    }
    if (!lines.empty()) PlayerStateMessagesNotice(lines);
  } else if (f.Kind == 2) {
    // A mask that grows or stays the same is stored without a notice.
    if (f.Mask < effects->StrengthMask) {
      for (int i = 1; i <= kStrengths; ++i) {
        if (StrengthLevel(f.Mask, i) != StrengthLevel(effects->StrengthMask, i))
          PlayerStateMessagesNotice("強化"_b5 + std::string(kStrengthNames[i - 1u]) + " " +
                                    "時效已過"_b5);
      }
    }
    // Must come after the comparison above, which needs the old levels.
    effects->StrengthMask = f.Mask;
    if (f.Sound == 1) PlaySound(kEffectSound);
  }
}

void RevAdventureLevel(const TMessageContext& context, const TByteField& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  // Compared with the level kept so far, so it has to run before the assignment below. Only a rise
  // is announced; the same or a lower level is stored silently.
  if (f.Value > effects->AdventureLevel) {
    PlayerStateMessagesNotice("提升為"_b5 + AdventureRankText(AdventureRank(f.Value)) +
                              std::to_string(AdventureRankLevel(f.Value)));
  }
  effects->AdventureLevel = f.Value;
  // Reported even when the level did not change.
  if (g_Player) Call(PlayerStateNeighbours.AdventureLevelChanged, g_Player->Id, f.Value);
}

struct TAdventureUses {
  int32_t Id = 0;
  int32_t Exp = 0;
  int32_t Count = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Exp = m.ReadLong();
    Count = m.ReadLong();
  }
};

struct TAdventureAll {
  int32_t Id = 0;
  int32_t Exp = 0;
  int32_t Level = 0;
  double Date = 0;
  uint8_t Gift = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Exp = m.ReadLong();
    // Four bytes here, although 35/12 sends the level in one.
    Level = m.ReadLong();
    Date = m.ReadDouble();
    Gift = m.ReadByte();
  }
};

struct TAdventureDate {
  int32_t Id = 0;
  double Date = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Date = m.ReadDouble();
  }
};

struct TAdventureExp {
  int32_t Id = 0;
  int32_t Exp = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Exp = m.ReadLong();
  }
};

struct TAdventureGift {
  uint8_t Kind = 0;
  uint8_t Gift = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // Only kind 1 brings a gift byte; for other kinds Gift stays 0 and must not be stored.
    if (Kind == 1) Gift = m.ReadByte();
  }
};

// The adventure date is kept a year ahead of the server's.
int32_t AdventureDateOf(double date) {
  const int32_t day = DayNumber(date);
  // Day 45000 is kept as 45365. The test comes before the addition, so a day near INT32_MAX is
  // held at the limit instead of overflowing. A date that DayNumber refuses counts as 0 and so
  // gives 365.
  return day > INT32_MAX - 365 ? INT32_MAX : day + 365;
}

// 23/135: whose experience grew (the player, or the pet of a slot) and by how much.
struct TExpGain {
  int32_t Id = 0;
  uint8_t Who = 0;
  int32_t Exp = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Who = m.ReadByte();
    Exp = m.ReadLong();
  }
};

// Only shows the gain; no experience value is changed here. Who 0 is the player and any other
// value a pet slot, and when that slot is empty the notice is dropped.
void RevExpGain(const TMessageContext&, const TExpGain& f) {
  if (!PlayerStateMessagesIsOwnId(f.Id)) return;
  std::string name = g_Player->Name;
  if (f.Who != 0) {
    const TFollowNpc* pet = g_Player->Pet(f.Who);
    if (!pet) return;
    name = pet->Name;
  }
  PlayerStateMessagesNotice(name + "增加經驗值"_b5 + std::to_string(f.Exp), kLongNoticeMs);
}

// 23/136: the kind, then for kind 5 the space bits and hours, for kind 7 the hours.
struct TExtraSpace {
  uint8_t Kind = 0;
  uint8_t Bits = 0;
  int32_t Hours = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 5) Bits = m.ReadByte();
    // For kind 5 the hours follow the byte of space bits, so that byte has to be read first.
    if (Kind == 5 || Kind == 7) Hours = m.ReadLong();
  }
};

void RevExtraSpace(const TMessageContext& context, const TExtraSpace& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  switch (f.Kind) {
    case 1:
    case 2:
      // The odd kind switches on and the even one off: 1 and 2 for the tent's space, 3 and 4 for
      // the second one.
      effects->TentSpaceOn = f.Kind == 1;
      break;
    case 3:
    case 4:
      effects->SecondSpaceOn = f.Kind == 3;
      break;
    case 5: {
      effects->ExtraSpaceOn = false;
      const std::string names = ExtraSpaceNames(f.Bits);
      const std::string time = ExtraSpaceHoursText(f.Hours);
      // With no space bits there are no names, and the line then speaks of a longer time of use
      // instead of newly opened spaces.
      Chat(names.empty() ? "提高空間契約使用時效, 有效時間:"_b5 + time
                         : "額外空間: ("_b5 + names + ") " + "已開啟"_b5 + ", 有效時間:"_b5 + time);
      effects->ExtraSpaceOn = true;
      break;
    }
    case 6:
      Chat("加值空間使用期限已到,空間收回"_b5);
      effects->ExtraSpaceOn = false;
      break;
    case 7:
      Chat("加值空間剩餘使用時間: "_b5 + ExtraSpaceHoursText(f.Hours));
      effects->ExtraSpaceOn = true;
      break;
    case 10:
      Chat("已達空間契約有效時間的上限,無法使用"_b5);
      break;
    default:
      break;
  }
}

void RevBirthday(const TMessageContext&, const TByteField& f) {
  switch (f.Value) {
    case 1:
      Chat("今天是您的生日，新星砂秘域祝您生日快樂!"_b5);
      break;
    case 2:
      PlayerStateMessagesNotice("今年度已經領取過生日禮物"_b5);
      break;
    case 3:
      PlayerStateMessagesNotice("身上物品空間已滿，請預留物品空間以利補發"_b5);
      break;
    case 4:
      PlayerStateMessagesNotice("等級不足"_b5);
      break;
    default:
      break;
  }
}

// The second byte sets the pause whatever the first one is. Only a first byte of 2 also tells the
// player, in words that follow the new state.
void RevExpPause(const TMessageContext& context, const TPlayerStateMessagesTwoBytes& f) {
  TPlayerEffects* effects = Effects();
  if (!Need(context, effects, "player's effects")) return;
  effects->ExpPaused = f.Second != 0;
  if (f.First != 2) return;
  const std::string name = ItemName(kPauseItem);
  PlayerStateMessagesNotice(effects->ExpPaused ? "使用"_b5 + name + "，經驗加倍功能已暫停"_b5
                                               : "解除"_b5 + name + "，經驗加倍功能已恢復"_b5,
                            kPausedNoticeMs);
}

// The local player or a figure of the scene by id; null for anyone else.
const THuman* FigureById(int32_t id) {
  // The player is tested first, so its own id never depends on the scene's figure list.
  if (g_Player && id == g_Player->Id) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// 23/37: who healed whom, and by how much.
struct TRecovery {
  int32_t Healer = 0;
  int32_t Healed = 0;
  int32_t Hp = 0;
  uint16_t Sp = 0;
  void Read(TMessageView& m) {
    Healer = m.ReadLong();
    Healed = m.ReadLong();
    Hp = m.ReadLong();
    Sp = m.ReadWord();
  }
};

// Needs both figures and shows nothing if either is unknown. Someone healing himself is named
// once, else the line names the healer and then the healed. HP and SP get a line each unless they
// are 0. The amounts are only shown, not added to any figure.
void RevRecovery(const TMessageContext&, const TRecovery& f) {
  const THuman* healer = FigureById(f.Healer);
  const THuman* healed = FigureById(f.Healed);
  if (!healer || !healed) return;
  const std::string who = healer == healed ? healed->Name : healer->Name + "幫"_b5 + healed->Name;
  if (f.Hp != 0)
    Call(WorldPlayerNeighbours.AddTalkMsg, f.Healed, who + "回復HP:"_b5 + std::to_string(f.Hp),
         kReminder);
  if (f.Sp != 0)
    Call(WorldPlayerNeighbours.AddTalkMsg, f.Healed, who + "回復SP:"_b5 + std::to_string(f.Sp),
         kReminder);
}

// Joins a field struct to the function that applies it: the connection hands over a raw view,
// while the function gets fields already read. A further message needs a struct with a Read method
// and such a function.
template <typename Fields, typename Apply>
void PlayerStateMessagesRegister(TFConnect& connect, uint8_t major, uint8_t sub, Apply apply) {
  connect.RegisterHandler(major, sub, Decoded<Fields>(apply));
}

// Sub-codes 15, 16, 17 and 19 carry a player's id and are dropped unless it is the local player's.
// 12 and 18 carry none and are taken as meant for the local player.
void InstallAdventureMessages(TFConnect& connect) {
  PlayerStateMessagesRegister<TByteField>(connect, kAccountMajor, 12, RevAdventureLevel);
  PlayerStateMessagesRegister<TAdventureUses>(
      connect, kAccountMajor, 15, [](const TMessageContext&, const TAdventureUses& f) {
        // This also proves that g_Player is not null, so the lines after it may use it directly.
        if (!PlayerStateMessagesIsOwnId(f.Id)) return;
        g_Player->Effects.AdventureExp = f.Exp;
        // A count of 0 updates the experience without a notice.
        if (f.Count > 0)
          PlayerStateMessagesNotice("已使用"_b5 + ItemName(kAdventureItem) +
                                    std::to_string(f.Count) + "個"_b5);
      });
  PlayerStateMessagesRegister<TAdventureAll>(
      connect, kAccountMajor, 16, [](const TMessageContext&, const TAdventureAll& f) {
        if (!PlayerStateMessagesIsOwnId(f.Id)) return;
        TPlayerEffects& effects = g_Player->Effects;
        effects.AdventureExp = f.Exp;
        effects.AdventureLevel = static_cast<uint8_t>(f.Level);
        effects.AdventureDate = AdventureDateOf(f.Date);
        effects.AdventureGift = f.Gift;
      });
  PlayerStateMessagesRegister<TAdventureDate>(
      connect, kAccountMajor, 17, [](const TMessageContext&, const TAdventureDate& f) {
        if (PlayerStateMessagesIsOwnId(f.Id))
          g_Player->Effects.AdventureDate = AdventureDateOf(f.Date);
      });
  PlayerStateMessagesRegister<TAdventureGift>(
      connect, kAccountMajor, 18, [](const TMessageContext& context, const TAdventureGift& f) {
        TPlayerEffects* effects = Effects();
        if (!Need(context, effects, "player's effects")) return;
        if (f.Kind == 1) {
          effects->AdventureGift = f.Gift;
          // The gift message names no level, so the notice uses the one kept from 35/12 or 35/16.
          const uint8_t level = effects->AdventureLevel;
          MidNotice(AdventureRankText(AdventureRank(level)) +
                        std::to_string(AdventureRankLevel(level)) + "獎勵"_b5,
                    kPlayerStateMessagesNoticeMs);
        } else if (f.Kind == 255) {
          // Nothing is stored for this kind, so the previous gift byte stays.
          PlayerStateMessagesNotice("身上沒有空間可以領取獎勵"_b5);
        }
      });
  PlayerStateMessagesRegister<TAdventureExp>(connect, kAccountMajor, 19,
                                             [](const TMessageContext&, const TAdventureExp& f) {
                                               if (PlayerStateMessagesIsOwnId(f.Id))
                                                 g_Player->Effects.AdventureExp = f.Exp;
                                             });
}

// 35/4: the player's point balance is the sum of the two amounts (the paid services check
// their costs against it). Two large amounts are held at the ends of the range instead of
// wrapping round to a balance of the other sign. The windows that show points take them
// first; when none does, the rest is told.
struct TPointAmounts {
  int32_t First = 0;
  int32_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadLong();
    Second = m.ReadLong();
  }
};

void InstallPointBalance(TFConnect& connect) {
  PlayerStateMessagesRegister<TPointAmounts>(
      connect, kAccountMajor, 4, [](const TMessageContext& context, const TPointAmounts& f) {
        if (!Need(context, g_Player, "player")) return;
        const int64_t sum = int64_t{f.First} + f.Second;
        // Two amounts of 2000000000 add up to 4000000000 and are held at 2147483647.
        const auto points = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        // Stored before the windows are asked, so g_Player already has the new balance when they
        // answer.
        g_Player->PointBalance = points;
        const auto& n = PlayerStateNeighbours;
        // A cart waiting for its payment is paid whatever window is open: the points shop takes
        // the sum beside the mall and the games, not in their place.
        const bool taken =
            Ask(n.MallTakesPoints, false, points) || Ask(n.MiniGameTakesPoints, false, points);
        // When the mall takes the points the games are not asked, since the || above stops at the
        // first yes. The points shop is asked in either case and gets the result as its last
        // argument.
        const bool shopLine = Ask(n.PointsShopTakesPoints, false, points, taken);
        if (taken || shopLine) return;
        const std::string text = "剩餘點數:"_b5 + std::to_string(points);
        PlayerStateMessagesNotice(text, kBalanceNoticeMs);
        Chat(text, kPlain);
      });
}

// 23/206: a strengthened ability rose by one, or a pet's strengthening is at its limit.
void RevAbilityRaised(const TMessageContext&, const TByteField& f) {
  static const std::string_view kRaised[] = {"力量上升 1"_b5, "體質上升 1"_b5, "智力上升 1"_b5,
                                             "智慧上升 1"_b5, "敏捷上升 1"_b5};
  // The value is itself the table index, 0 to 4. The next value, 5, is the pet's limit, and larger
  // ones are ignored.
  if (f.Value < std::size(kRaised)) {
    PlayerStateMessagesNotice(std::string(kRaised[f.Value]), kShortNoticeMs);
    PlaySound(kEffectSound);
  } else if (f.Value == kPetStrengthLimit) {
    PlayerStateMessagesNotice("寵物強化已達上限"_b5, kPetLimitNoticeMs);
  }
}

// 35/9: the points a recommendation earned, the sum of the two amounts (as wide as it
// comes, so two large amounts never show a negative sum); the date after them is not used.
struct TRecommendPoints {
  int32_t First = 0;
  int32_t Second = 0;
  double Date = 0;
  void Read(TMessageView& m) {
    First = m.ReadLong();
    Second = m.ReadLong();
    Date = m.ReadDouble();
  }
};

void InstallAccountNotices(TFConnect& connect) {
  PlayerStateMessagesRegister<TByteField>(
      connect, kAccountMajor, 7, [](const TMessageContext&, const TByteField& f) {
        const std::string_view text = f.Value == 1 ? "推薦成功!"_b5
                                      : f.Value == 2
                                          ? "推薦失敗! 請確定推薦人與被推薦人資格是否符合!"_b5
                                          : std::string_view();
        // Values other than 1 and 2 have no text and are dropped. Without a player the line goes
        // out under id 0.
        if (!text.empty())
          Call(WorldPlayerNeighbours.AddTalkMsg, g_Player ? g_Player->Id : 0, std::string(text),
               kReminder);
      });
  PlayerStateMessagesRegister<TRecommendPoints>(
      connect, kAccountMajor, 9, [](const TMessageContext&, const TRecommendPoints& f) {
        PlayerStateMessagesNotice(
            "被推薦獲得點數"_b5 + std::to_string(int64_t{f.First} + f.Second) + "\r",
            kRecommendNoticeMs);
      });
  PlayerStateMessagesRegister<TByteField>(
      connect, kAccountMajor, 10, [](const TMessageContext&, const TByteField& f) {
        if (f.Value == 1) PlayerStateMessagesNotice("伺服器忙碌中, 請稍候再試"_b5);
      });
}

// Registers the item major's states and also the builder for the teleport request, so this must
// have run before TeleportToCentralIsland sends one.
void InstallItemMajorStates(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kTeleportRequest,
                          [](TMessageWriter& message, uint8_t, int32_t variant) {
                            // The variant given to SedMessage becomes the single byte of the
                            // request; TeleportToCentralIsland gives 2.
                            message.Byte(static_cast<uint8_t>(variant));
                            return true;
                          });
  PlayerStateMessagesRegister<TRecovery>(connect, kItemMajor, 37, RevRecovery);
  PlayerStateMessagesRegister<TTimedState>(connect, kItemMajor, 106, RevTimedState);
  PlayerStateMessagesRegister<TStrengthen>(connect, kItemMajor, 119, RevStrengthen);
  PlayerStateMessagesRegister<TExpGain>(connect, kItemMajor, 135, RevExpGain);
  PlayerStateMessagesRegister<TExtraSpace>(connect, kItemMajor, 136, RevExtraSpace);
  PlayerStateMessagesRegister<TNoFields>(connect, kItemMajor, 141,
                                         [](const TMessageContext&, const TNoFields&) {
                                           PlayerStateMessagesNotice("此遊戲已關閉"_b5);
                                         });
  PlayerStateMessagesRegister<TNoFields>(
      connect, kItemMajor, 142,
      [](const TMessageContext&, const TNoFields&) { PlayerStateMessagesNotice("暫不開放"_b5); });
  PlayerStateMessagesRegister<TNoFields>(
      connect, kItemMajor, 163, [](const TMessageContext&, const TNoFields&) {
        PlayerStateMessagesNotice("遊樂場入場卷使用中"_b5, kShortNoticeMs);
      });
  PlayerStateMessagesRegister<TByteField>(connect, kItemMajor, 203, RevBirthday);
  PlayerStateMessagesRegister<TByteField>(connect, kItemMajor, 206, RevAbilityRaised);
  PlayerStateMessagesRegister<TPlayerStateMessagesTwoBytes>(connect, kItemMajor, 204, RevExpPause);
  PlayerStateMessagesRegister<TByteField>(connect, kItemMajor, 221,
                                          [](const TMessageContext&, const TByteField& f) {
                                            if (TPlayerEffects* effects = Effects())
                                              effects->ServerMarkByte = f.Value;
                                          });
}

}  // namespace

// The text of kind 1 breaks off before the number, which RevPlayTimeNotice adds. A kind without a
// text, such as 5 or 7, gives an empty string, and the caller takes that as nothing to show.
std::string PlayTimeNoticeText(uint8_t kind) {
  switch (kind) {
    case 0:
      return "【防沈迷系統提示】您累計在線時間已滿3小時，已經進入疲勞遊戲時間，您的遊戲收益將降為正常值的50％，為了您的健康，請儘快下線休息，做適當身體活動，合理安排學習生活。"_b5;
    case 1:
      return "【防沈迷系統提示】您累計在線時間已滿"_b5;
    case 2:
      return "【防沈迷系統提示】您已經進入疲勞遊戲時間，您的遊戲收益將降為正常值的50％，為了您的健康，請儘快下線休息，做適當身體活動，合理安排學習生活。"_b5;
    case 3:
      return "【防沈迷系統提示】您已進入不健康遊戲時間，為了您的健康，請您立即下線休息。如不下線，您的身體將受到損害，您的收益已降為零，直到您的累計下線時間滿5小時後，才能恢復正常"_b5;
    case 4:
      return "有人已進入疲勞狀態,不能觸發事件"_b5;
    case 6:
      return "進入疲勞狀態,不能進入副本"_b5;
    case 8:
      return "【防沈迷系統提示】您已進入疲勞狀態，無法觸發此NPC事件。"_b5;
    case 9:
      return "【防沈迷系統提示】您的隊伍中有人進入疲勞狀況，無法觸發此NPC事件。"_b5;
    default:
      return {};
  }
}

std::string ExtraSpaceNames(uint8_t bits) {
  // Widened to int, and the values of the spaces are taken off from the largest down: 5 is 4 + 1
  // and gives the first and the third name with a comma between them.
  int rest = bits;
  std::string names;
  const auto add = [&names](std::string_view name) {
    names += (names.empty() ? "" : ",") + std::string(name);
  };
  if (rest >= 4) {
    add("帳蓬"_b5);
    rest -= 4;
  }
  if (rest >= 2) {
    add("旅店"_b5);
    rest -= 2;
  }
  if (rest >= 1) {
    add("倉儲員"_b5);
    rest -= 1;
  }
  if (rest >= 1) add("車庫"_b5);
  return names;
}

// 50 hours read as 2 days 2 hours, and 24 as 1 day without an hours part. With 0 or fewer hours
// both parts are left out, and the text for less than an hour stands in.
std::string ExtraSpaceHoursText(int32_t hours) {
  std::string text;
  if (hours / 24 >= 1) text += std::to_string(hours / 24) + "天"_b5;
  if (hours % 24 >= 1) text += std::to_string(hours % 24) + "時"_b5;
  return text.empty() ? "1小時內"_b5 : text;
}

void RevChatBan(uint8_t sub, uint8_t channels, int32_t minutes) {
  static const std::array<std::string_view, 7> kChannels = {
      "全頻"_b5, "輕頻"_b5, "密頻"_b5, "隊頻"_b5, "組頻"_b5, "盟頻"_b5, "GM頻"_b5};
  if (!g_Player) return;
  // The message replaces all bans: a channel whose bit is not set is open again, and a mask of 0
  // lifts every ban.
  g_Player->ChatBans.fill(0);
  std::string list;
  for (size_t bit = 0; bit < kChannels.size(); ++bit) {
    // Bit 0 stands for the first name and for ChatBans[0], and so on up to bit 6. A mask of 5 bans
    // the first and the third channel.
    if ((channels >> bit & 1) == 0) continue;
    g_Player->ChatBans[bit] = 1;
    list += (list.empty() ? "" : ",") + std::string(kChannels[bit]);
  }
  // The minutes are only written into the text; no timer is started here.
  const std::string rest = std::to_string(minutes) + "分鐘"_b5 + " (" + "禁言頻道:"_b5 + list + ")";
  // The bans apply for any sub-code, but only 1 and 2 write a line.
  if (sub == 1) Chat("洗頻,系統禁言"_b5 + rest);
  if (sub == 2) Chat("洗頻,GM禁言"_b5 + rest);
}

// Does not move the player but asks the server to. With no player or in a fight it returns
// silently; a stall, a vehicle and a forbidden scene are each refused with a notice of their own.
// The request goes out only when none of these applies.
void TeleportToCentralIsland() {
  if (!g_Player || IsFightingOrWatching(g_Player)) return;
  if (Ask(FigureNeighbours.Stalling, false)) return PlayerStateMessagesNotice("擺攤中,取消操作"_b5);
  if (Ask(FigureNeighbours.VehicleKind, uint8_t{0}, *g_Player) != 0)
    return PlayerStateMessagesNotice("搭乘交通工具中,取消操作"_b5);
  const uint16_t scene = g_Player->SceneId;
  // While FSceneData is null the scene's flags and kind can't be asked, and only the three tests
  // on the scene id count.
  const bool forbidden =
      IsSpecialSceneId(scene) || IsHomeScene(scene) || IsSiegeScene(scene) ||
      (FSceneData && ((FSceneData->GetSceneFlags(scene) & kNoTeleportFlag) != 0 ||
                      FSceneData->GetSceneKind(scene) == kForbiddenSceneKind));
  if (forbidden) return PlayerStateMessagesNotice("所在場景無法使用該功能"_b5);
  // The builder registered in InstallItemMajorStates writes the 2 into the message.
  if (FConnect) FConnect->SedMessage(kItemMajor, kTeleportRequest, 2);
}

void InstallPlayerStateMessages(TFConnect& connect) {
  connect.RegisterHandler(kEffectMajor, 1, [](const TMessageContext& context, TMessageView& m) {
    // The stamps come from the connection's clock, while AddPlayerStatePhases ticks with the
    // platform's. Both must count from the same origin, or the first tick would take a wrong
    // amount off.
    RevTimedEffects(context, m, true, context.Clock().GetTickCount());
  });
  connect.RegisterHandler(kEffectMajor, 2, [](const TMessageContext& context, TMessageView& m) {
    RevTimedEffects(context, m, false, context.Clock().GetTickCount());
  });
  PlayerStateMessagesRegister<TStateMinutes>(connect, kStateMajor, 14, RevExpDouble);
  PlayerStateMessagesRegister<TClover>(connect, kStateMajor, 15, RevClover);
  PlayerStateMessagesRegister<TStateMinutes>(connect, kStateMajor, 16, RevSpringPack);
  PlayerStateMessagesRegister<TExpPotion>(connect, kStateMajor, 17, RevExpPotion);
  PlayerStateMessagesRegister<TByteField>(connect, kStateMajor, 21,
                                          [](const TMessageContext&, const TByteField& f) {
                                            TPlayerEffects* effects = Effects();
                                            // 0 leaves the flag as it is, 1 sets it and any other
                                            // value clears it.
                                            if (effects && f.Value != 0)
                                              effects->Flag5_21 = f.Value == 1;
                                          });
  PlayerStateMessagesRegister<TByteField>(connect, kStateMajor, 22, RevSpringRelief);
  PlayerStateMessagesRegister<TSceneNotice>(connect, kStateMajor, 25, RevSceneNotice);
  PlayerStateMessagesRegister<TPlayTime>(connect, kStateMajor, 27, RevPlayTimeNotice);
  PlayerStateMessagesRegister<TPlayerStateMessagesTwoBytes>(
      connect, kStateMajor, 42, [](const TMessageContext&, const TPlayerStateMessagesTwoBytes& f) {
        if (TPlayerEffects* effects = Effects()) {
          effects->ServerByteA = f.First;
          effects->ServerByteB = f.Second;
        }
      });
  PlayerStateMessagesRegister<TDreamPill>(connect, kPlayerStateMessagesGadgetMajor, 3,
                                          RevDreamPill);
  InstallAdventureMessages(connect);
  InstallItemMajorStates(connect);
  InstallPointBalance(connect);
  InstallAccountNotices(connect);
}

// May run as often as the phase comes round, since TickTimedEffects itself waits until a second
// has passed. The player is looked up at each call because the client reset puts a new object in
// its place.
void AddPlayerStatePhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kGameTimers, [] {
    if (g_Player) g_Player->Effects.TickTimedEffects(platform::GetClock().GetTickCount());
  });
}
