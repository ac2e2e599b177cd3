/*
 * Composes the automatic play's text lines and draws them over the scene. The composing functions
 * work only on the values passed to them; DrawAutoPlayOverlay gathers those values from the
 * player, the map and the neighbour callbacks each time it is called. It draws in stages, and each
 * stage has its own condition: another screen in front stops everything, a missing player stops
 * after the mode mark, and a list that is switched off stops after the position line.
 */
#include "characters/AutoPlayOverlay.h"

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_StartupSettings.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/CY_Map.h"

namespace {

constexpr uint16_t kOnColour = 0xFFE0;
constexpr uint16_t kOffColour = 0xFFFF;
constexpr int32_t kListX = 5;
constexpr int32_t kListTop = 200;
constexpr int32_t kListStep = 15;
constexpr int32_t kPositionRight = 790;
constexpr int32_t kPositionY = 535;
constexpr size_t kChannelBytes = 10;

TOverlayLine Switch(std::string label, bool on) {
  return {label + (on ? " 開"_b5 : " 關"_b5), on ? kOnColour : kOffColour};
}

TOverlayLine Amount(std::string label, int32_t value, int32_t percent) {
  return {label + std::to_string(value) + "(" + std::to_string(percent) + "%)", kOffColour};
}

TOverlayLine Deaths(std::string label, int32_t deaths, int32_t limit) {
  return {label + std::to_string(deaths) + "/" + std::to_string(limit), kOffColour};
}

}  // namespace

std::vector<TOverlayLine> AutoPlayOverlayLines(const TAutoPlayOverlaySettings& s) {
  // Without a pet the two amounts read 0, but the percentages still show the setting, as in
  // "0(50%)".
  const auto pet = [&](int32_t value) { return s.HasPet ? value : 0; };
  return {
      Switch("自動攻擊："_b5, s.AutoAttack),
      Switch("進階戰鬥設定："_b5, s.AdvancedFight),
      Switch("寵物進階戰鬥設定："_b5, s.PetAdvancedFight),
      Switch("自動徘徊："_b5, s.Wander),
      Switch("自動吃補："_b5, s.AutoPotions),
      Switch("沒補回重生點："_b5, s.BackWithoutPotions),
      Switch("死太多次離開："_b5, s.LeaveAfterDeaths),
      Switch("寵死太多次離開："_b5, s.LeaveAfterPetDeaths),
      Amount("玩家HP安全量："_b5, s.PlayerHp, s.PlayerHpPercent),
      Amount("玩家SP安全量："_b5, s.PlayerSp, s.PlayerSpPercent),
      Amount("寵物HP安全量："_b5, pet(s.PetHp), s.PetHpPercent),
      Amount("寵物SP安全量："_b5, pet(s.PetSp), s.PetSpPercent),
      Deaths("玩家死亡次數："_b5, s.PlayerDeaths, s.PlayerDeathLimit),
      Deaths("寵物死亡次數："_b5, s.PetDeaths, s.PetDeathLimit),
      Switch("限定時間自動離開："_b5, s.TimedLeave),
      Switch("耗損裝備卸除："_b5, s.TakeOffWorn),
      Switch("自動丟棄指定物："_b5, s.ThrowAway),
  };
}

std::string OverlayChannelName(const std::string& name) {
  std::string text = name;
  // "<" and one character, single- or double-byte, closed by ">" at the end.
  for (const size_t inner : {size_t{1}, size_t{2}}) {
    // A name too short for one inner byte is too short for two as well, so the loop can end. The
    // test also keeps the unsigned subtraction below from wrapping.
    if (text.size() < inner + 2 || text.back() != '>') break;
    const size_t open = text.size() - inner - 2;
    // The "<" must be a character of its own, and the bytes after it must form exactly one
    // character. "AB<1>" has open = 5 - 1 - 2 = 2 and becomes "AB", while "AB<12>" is kept because
    // "1" is one byte long, not two.
    if (text[open] != '<' || Big5CharStart(text, open) != open ||
        Big5CharLength(text, open + 1) != inner) {
      continue;
    }
    text.erase(open);
    break;
  }
  // Cutting comes after the suffix is gone, so a ten-byte name followed by "<1>" keeps its ten
  // bytes.
  return std::string(CutBig5(text, kChannelBytes));
}

std::string OverlayPositionLine(const std::string& mapName, const std::string& channel, int32_t x,
                                int32_t y) {
  return mapName + " " + OverlayChannelName(channel) + " X:" + std::to_string(x) +
         " Y:" + std::to_string(y);
}

bool AutoPlayListShown(const TAutoPlayState& state) {
  constexpr int kInformationSwitch = 11;
  return state.On != 0 && state.Switch(kInformationSwitch);
}

void DrawAutoPlayOverlay(const TDrawTarget& target) {
  if (Ask(FigureNeighbours.HumInfoShown, false) ||
      Ask(FigureDataNeighbours.StarShowRunning, false) || RunningMiniGame() != 0 ||
      Ask(FigureNeighbours.QuizShown, false)) {
    return;
  }
  TTextStyle style;
  style.Foreground = kOffColour;
  // Drawn before the player is tested, so the mark does not need a player.
  if (Form1 && Form1->MemoryMode == kShortMemory) DrawText(target, 600, 515, "掛機模式"_b5, style);
  if (!g_Player) return;
  const std::string line = OverlayPositionLine(Map ? Map->MapName : std::string(),
                                               Ask(FigureDataNeighbours.ChannelName, std::string()),
                                               g_Player->PosX, g_Player->PosY);
  DrawText(target, kPositionRight - TextWidth(line, style), kPositionY, line, style);
  if (!AutoPlayListShown(g_Player->AutoPlay)) return;
  const TAutoPlayOverlaySettings settings =
      Ask(FigureDataNeighbours.AutoPlaySettings, TAutoPlayOverlaySettings{});
  // The 17 lines run from y 200 down to 200 + 16 * 15 = 440; another line in the list moves the
  // end down by 15.
  int32_t y = kListTop;
  for (const TOverlayLine& entry : AutoPlayOverlayLines(settings)) {
    style.Foreground = entry.Colour;
    DrawText(target, kListX, y, entry.Text, style);
    y += kListStep;
  }
}
