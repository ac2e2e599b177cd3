/*
 * Builds six tool windows for trying out fights: poses, move modes, skills, sounds and two small
 * button panels. The constructors lay out buttons from tables or index arithmetic, and the
 * handlers look up the running fight at the moment of the click, so the windows can exist without
 * one. Pose and move buttons act on the fighter whose index the debug menu holds, which the action
 * list can change. Skill buttons instead set the action of the fight's acting fighter and then
 * start the attack.
 */
#include "gm/CY_FightTestMenus.h"

#include <array>
#include <charconv>

#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "gm/DZ_DebugMenu.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"
#include "ui/se_Editor.h"

TCY_PoseListMenu* CY_PoseListMenu = nullptr;
TCY_ActionListMenu* CY_ActionListMenu = nullptr;
TCY_SkillListMenu* CY_SkillListMenu = nullptr;
TCY_SoundListMenu* CY_SoundListMenu = nullptr;
TCY_FightPlayerMenu* CY_FightPlayerMenu = nullptr;
TCY_FightEnemyMenu* CY_FightEnemyMenu = nullptr;

namespace {

constexpr int32_t kFightTestMenusNoticeMs = 1000;
constexpr int32_t kCell = 30;
// The left edge of each skill column. The five empty captions in kSkills make six columns, so
// another separator there needs another entry here.
constexpr int32_t kSkillColumns[] = {10, 50, 90, 130, 170, 210};

// Caption, left, top, width and pose number: the first entry sits at (10, 30), is 30 wide and sets
// pose 0. Captions of two characters get a width of 50.
const TPoseButton kPoses[] = {
    {"走"_b5, 10, 30, 30, 0},    {"站"_b5, 50, 30, 30, 8},     {"備"_b5, 90, 30, 30, 16},
    {"騎"_b5, 130, 30, 30, 18},  {"躺"_b5, 170, 30, 30, 26},   {"擋"_b5, 10, 65, 30, 28},
    {"挨"_b5, 50, 65, 30, 30},   {"躍"_b5, 90, 65, 30, 36},    {"短"_b5, 130, 65, 30, 34},
    {"長"_b5, 170, 65, 30, 32},  {"特短"_b5, 10, 100, 50, 38}, {"特長"_b5, 70, 100, 50, 40},
    {"魔"_b5, 130, 100, 30, 42}, {"箭"_b5, 170, 100, 30, 44},
};

// Column by column; a column's end is marked by an empty caption.
const TSkillButton kSkills[] = {
    {"落石"_b5, 10001},
    {"擂木"_b5, 10002},
    {"陷阱"_b5, 10003},
    {"樹精"_b5, 10004},
    {"投石"_b5, 10005},
    {"地爪"_b5, 10006},
    {"滾石"_b5, 10011},
    {"飛沙"_b5, 10008},
    {"結界"_b5, 10010},
    {"解界"_b5, 10009},
    {"泰山"_b5, 10007},
    {"天崩"_b5, 10012},
    {"萬馬"_b5, 10013},
    {"鏡"_b5, 10015},
    {"解鏡"_b5, 10014},
    {"", 0},
    {"淹水"_b5, 11001},
    {"冰牆"_b5, 11002},
    {"冰劍"_b5, 11003},
    {"清流"_b5, 11004},
    {"湧泉"_b5, 11005},
    {"回魔"_b5, 11006},
    {"治療"_b5, 11007},
    {"洪水"_b5, 11008},
    {"全魔"_b5, 11009},
    {"全療"_b5, 11010},
    {"冰雹"_b5, 11011},
    {"態除"_b5, 11012},
    {"復活"_b5, 11013},
    {"冰封"_b5, 11014},
    {"融冰"_b5, 11015},
    {"", 0},
    {"縱火"_b5, 12001},
    {"烈火"_b5, 12002},
    {"火箭"_b5, 12003},
    {"火球"_b5, 12004},
    {"火輪"_b5, 12005},
    {"會心"_b5, 12006},
    {"炎舞"_b5, 12007},
    {"風火"_b5, 12008},
    {"飛焰"_b5, 12009},
    {"烈燄"_b5, 12010},
    {"八火"_b5, 12011},
    {"狂炎"_b5, 12012},
    {"三昧"_b5, 12013},
    {"烽火"_b5, 12014},
    {"貫日"_b5, 12015},
    {"", 0},
    {"御風"_b5, 13001},
    {"旋風"_b5, 13002},
    {"閃躲"_b5, 13003},
    {"狂風"_b5, 13004},
    {"隱身"_b5, 11080},
    {"暴風"_b5, 13006},
    {"暈擊"_b5, 13007},
    {"分身"_b5, 13008},
    {"種蒜"_b5, 13009},
    {"連擊"_b5, 13010},
    {"縮小"_b5, 13011},
    {"放大"_b5, 13012},
    {"亂擊"_b5, 13013},
    {"元氣"_b5, 13005},
    {"", 0},
    {"偵查"_b5, 14001},
    {"遁逃"_b5, 14002},
    {"大喝"_b5, 14006},
    {"昏睡"_b5, 14008},
    {"解昏"_b5, 14007},
    {"同心"_b5, 14012},
    {"鼓舞"_b5, 14013},
    {"施毒"_b5, 14015},
    {"解毒"_b5, 14014},
    {"內鬨"_b5, 14020},
    {"混亂"_b5, 14021},
    {"解混"_b5, 14022},
    {"小岩"_b5, 10016},
    {"中岩"_b5, 10017},
    {"大岩"_b5, 10018},
    {"小水"_b5, 11016},
    {"中水"_b5, 11017},
    {"大水"_b5, 11018},
    {"", 0},
    {"空"_b5, 50001},
    {"身"_b5, 50002},
    {"地"_b5, 50003},
    {"移"_b5, 50004},
    {"摶"_b5, 50005},
    {"換"_b5, 0},
    {"肉搏"_b5, 10001},
    {"箭樓"_b5, 16001},
    {"地震"_b5, 0},
    {"捕網"_b5, 15002},
    {"捕抓"_b5, 15001},
    {"四狀"_b5, 20015},
    {"四混"_b5, 20014},
    {"小鳳"_b5, 12016},
    {"中鳳"_b5, 12017},
    {"大鳳"_b5, 12018},
    {"小龍"_b5, 13015},
    {"中龍"_b5, 13016},
    {"大龍"_b5, 13017},
};

// File names without their folder; the sound window puts "sound\\" in front.
const TSoundButton kSounds[] = {
    {"劍氣"_b5, "WB0020.wav"}, {"揮短"_b5, "WB0019.wav"}, {"揮重"_b5, "WB0018.wav"},
    {"揮長"_b5, "WB0017.wav"}, {"擋普"_b5, "WB0016.wav"}, {"擋強"_b5, "WB0015.wav"},
    {"擋重"_b5, "WB0014.wav"}, {"拳短"_b5, "WB0013.wav"}, {"拳輕"_b5, "WB0012.wav"},
    {"拳普"_b5, "WB0011.wav"}, {"拳重"_b5, "WB0010.wav"}, {"拳久"_b5, "WB0009.wav"},
    {"射短"_b5, "WB0008.wav"}, {"射長"_b5, "WB0007.wav"}, {"刺輕"_b5, "WB0006.wav"},
    {"刺重"_b5, "WB0005.wav"}, {"砍輕"_b5, "WB0004.wav"}, {"砍重"_b5, "WB0002.wav"},
    {"砍強"_b5, "WB0003.wav"}, {"拉弩"_b5, "WB0001.wav"},
};

// The common frame of the pose, action, skill and sound windows. They start hidden.
void SetUpPanel(TSe_Form& window, const char* name, int32_t left, int32_t top, int32_t width,
                int32_t height) {
  window.Name = name;
  window.SetPicture("form_module", left, top, width, height, true, 0, 0, 218, 218);
  window.SetBorders(64, 38, 14, 44);
  window.SetVisible(false);
}

// The controlled fighter of the running fight (the debug menu keeps its slot, 0 without the
// menu); null outside a fight or for an index outside its slots.
TFightHum* Controlled() {
  const int32_t slot = DZ_DebugMenu ? DZ_DebugMenu->ControlledFighter : 0;
  // kFightSlots itself is accepted as a slot, hence > and not >=. The slot may still be empty, so
  // callers test the result for null.
  if (!g_FightField || slot < 0 || slot > kFightSlots) return nullptr;
  return g_FightField->Fighter(slot);
}

// The range is not tested here. Controlled tests it on every use, so an index above kFightSlots is
// stored but leads to no fighter.
void SetControlled(int32_t index) {
  if (DZ_DebugMenu) DZ_DebugMenu->ControlledFighter = index;
  ShowSystemNotice("控制FightHum:"_b5 + std::to_string(index), kFightTestMenusNoticeMs);
}

}  // namespace

// The separators are part of the span, so a position in it equals the tag that FireSkill takes.
std::span<const TSkillButton> SkillButtons() {
  return kSkills;
}

TCY_PoseListMenu::TCY_PoseListMenu() {
  SetUpPanel(*this, "CY_PoseListMenu", 360, 450, 220, 138);
  for (const TPoseButton& b : kPoses) {
    const uint8_t pose = b.Pose;
    // The handler keeps the pose number but not the fighter: the controlled one is looked up on
    // each click, so a changed index takes effect at once.
    AddButton(std::string(b.Caption), b.X, b.Y, b.Width, kCell, [pose] {
      // Setting the pose at once also stamps it with the current tick.
      if (TFightHum* fighter = Controlled()) fighter->TrySetPose(pose, 0, 0);
    });
  }
  AddCloseButton(26, 6);
}

TCY_ActionListMenu::TCY_ActionListMenu() {
  SetUpPanel(*this, "CY_ActionListMenu", 580, 450, 220, 172);
  const std::string_view moveCaptions[] = {"無"_b5, "移"_b5, "跳"_b5, "瞬"_b5};
  for (uint8_t mode = 0; mode < 4; ++mode) {
    // The caption's position is the MoveMode value, 0 to 3, at x 10, 40, 70 and 100.
    AddButton(std::string(moveCaptions[mode]), 10 + 30 * mode, 30, kCell, kCell, [mode] {
      if (TFightHum* fighter = Controlled()) fighter->MoveMode = mode;
    });
  }
  // Shortcuts for the indexes 0 to 2; other ones are typed into the field to their right, which
  // begins at x 100 where the third button ends.
  for (int32_t index = 0; index < 3; ++index) {
    AddButton(std::to_string(index), 10 + 30 * index, 65, kCell, kCell,
              [index] { SetControlled(index); });
  }
  IndexEdit = Create<TSe_Editor>(*this);
  IndexEdit->SetPicture("editorBG", 100, 65, kCell, kCell, false, 0, 0, 0, 0);
  IndexEdit->SetText("0");
  IndexEdit->OnEnter = [this](uint16_t&, TShiftState) { EnterIndex(); };
  // The effect buttons stay without action: the fighter effects they would choose and start
  // (turn, shake, afterimage, soul, split, dodge, fly) are known here only by name.
  const std::string_view effects[] = {"無"_b5, "轉"_b5, "震"_b5, "殘"_b5,
                                      "魂"_b5, "分"_b5, "躲"_b5, "飛"_b5};
  for (int32_t i = 0; i < 8; ++i) {
    // Five buttons on the first row and three on the second: i = 6 gives column 1 of the row at
    // 135, so x is 40.
    const int32_t row = i < 5 ? 100 : 135;
    const int32_t column = i < 5 ? i : i - 5;
    AddButton(std::string(effects[i]), 10 + 30 * column, row, kCell, kCell, nullptr,
              i == 0 ? "無"_b5 + std::string("2") : std::string());
  }
  AddCloseButton(26, 6);
}

void TCY_ActionListMenu::EnterIndex() {
  const std::string& text = IndexEdit->Text;
  int32_t index = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  // The whole text must be a number that fits. "12" passes; "12a" stops early, " 3" fails on its
  // blank, and an overflowing number reports an error. Rejected text leaves the controlled index
  // unchanged. "-1" does parse, and Controlled then returns null for it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return;
  SetControlled(index);
}

TCY_SkillListMenu::TCY_SkillListMenu() {
  SetUpPanel(*this, "CY_SkillListMenu", 140, 480, 260, 397);
  size_t column = 0;
  int32_t row = 0;
  // The tag counts separators too. It is both the index for FireSkill and, by its parity, the left
  // or right place in the last column, so adding or removing one entry further up swaps those
  // places.
  for (size_t tag = 0; tag < std::size(kSkills); ++tag) {
    const TSkillButton& b = kSkills[tag];
    // A separator makes no button; it moves on to the next column and back to the top row.
    if (b.Caption.empty()) {
      ++column;
      row = 0;
      continue;
    }
    // A Chinese character takes two bytes in Big5, so size 2 means one character and a button of
    // half width.
    const bool single = b.Caption.size() == 2;
    int32_t x = kSkillColumns[column];
    // The longest column has 18 entries; its last button starts at 30 + 20 * 17 = 370 and ends at
    // 390, within the window's height of 397.
    int32_t y = 30 + 20 * row;
    // The last column pairs its one-character buttons, side by side.
    if (column + 1 == std::size(kSkillColumns) && single) {
      x += (tag % 2 == 0) ? 0 : 20;
    }
    TNotifyEvent click = [this, tag] { FireSkill(static_cast<int32_t>(tag)); };
    // This entry also has skill id 0, so it must be tested before the general case below, which
    // would leave it without action. Its click switches the field's shaking on and off.
    if (b.Caption == "地震"_b5) {
      click = [] {
        if (g_FightField) g_FightField->Shaking = g_FightField->Shaking == 0 ? 1 : 0;
      };
    } else if (b.SkillId == 0) {
      click = nullptr;
    }
    AddButton(std::string(b.Caption), x, y, single ? 20 : 40, 20, std::move(click));
    // The left button of a pair keeps the row open for its partner. Tags 82 and 83 open the last
    // column: 82 goes to x 210 and 83 to x 230, both at y 30, and only then does the row advance.
    const bool pairedLeft = column + 1 == std::size(kSkillColumns) && single && tag % 2 == 0;
    if (!pairedLeft) ++row;
  }
  AddCloseButton(26, 6);
}

void TCY_SkillListMenu::FireSkill(int32_t tag) {
  // Rejects tags outside the table; the tag is used as an index right after.
  if (!g_FightField || tag < 0 || static_cast<size_t>(tag) >= std::size(kSkills)) return;
  LastTag = tag;
  LastSkill = kSkills[static_cast<size_t>(tag)].SkillId;
  // The action goes to the fight's acting fighter, not to the one chosen in the action list. It is
  // set before the attack starts, so that the attack finds the new skill in place.
  if (TFightHum* acting = g_FightField->GetActingFighter()) {
    acting->ActionId = static_cast<uint16_t>(LastSkill);
  }
  if (g_FightManage) g_FightManage->StartSlotAttack();
}

TCY_SoundListMenu::TCY_SoundListMenu() {
  SetUpPanel(*this, "CY_SoundListMenu", 580, 0, 220, 260);
  // The player is a replaceable member, and the buttons read it on each click. A replacement
  // therefore serves the existing buttons, and an empty one silences them.
  Play = [](const std::string& file) { PlaySoundFile(file); };
  for (size_t i = 0; i < std::size(kSounds); ++i) {
    const std::string file = "sound\\" + std::string(kSounds[i].File);
    // Four buttons to a row: i = 5 is column 1, row 1, at (60, 60). The 20 sounds fill five rows.
    AddButton(std::string(kSounds[i].Caption), 10 + 50 * static_cast<int32_t>(i % 4),
              30 + 30 * static_cast<int32_t>(i / 4), 50, kCell, [this, file] {
                if (Play) Play(file);
              });
  }
}

TCY_FightPlayerMenu::TCY_FightPlayerMenu() {
  Name = "CY_FightPlayerMenu";
  SetPicture("Panel3", 580, 450, 75, 75, false, 0, 0, 0, 0);
  SetVisible(false);
  const std::string_view captions[] = {"裝"_b5, "防"_b5, "逃"_b5, "關"_b5};
  for (int32_t i = 0; i < 4; ++i) {
    // A grid of two columns: i = 3 lands at (35, 35). All four buttons do the same, they close the
    // panel.
    AddButton(std::string(captions[i]), 5 + 30 * (i % 2), 5 + 30 * (i / 2), kCell, kCell,
              [this] { Hide(); });
  }
}

// While visible, the panel follows the pointer. The offset of 20 is the button's inset of 5 plus
// half its width, so a pointer at (400, 300) puts the panel at (380, 280). A hidden panel still
// gets the base step but is not moved.
void TCY_FightPlayerMenu::Process() {
  TGmToolWindow::Process();
  if (!Visible || !MouseInfo) return;
  // The first button (5, 5, 30 x 30) centred on the pointer.
  SetPosition(MouseInfo->MouseX - 20, MouseInfo->MouseY - 20);
}

TCY_FightEnemyMenu::TCY_FightEnemyMenu() {
  Name = "CY_FightEnemyMenu";
  SetPicture("Panel3", 100, 100, 75, 130, false, 0, 0, 0, 0);
  SetVisible(false);
  const std::string_view captions[] = {"攻"_b5, "特1"_b5, "特2"_b5, "特3"_b5, "特4"_b5, "關"_b5};
  for (int32_t i = 0; i < 6; ++i) {
    // Two columns and three rows, the last button at (35, 65). As in the player panel, every
    // button just closes the window, but this one does not follow the pointer.
    AddButton(std::string(captions[i]), 5 + 30 * (i % 2), 5 + 30 * (i / 2), kCell, kCell,
              [this] { Hide(); });
  }
}

void InstallFightTestMenus() {
  SetWindowMaker("TCY_PoseListMenu", CY_PoseListMenu);
  SetWindowMaker("TCY_ActionListMenu", CY_ActionListMenu);
  SetWindowMaker("TCY_SkillListMenu", CY_SkillListMenu);
  SetWindowMaker("TCY_SoundListMenu", CY_SoundListMenu);
  SetWindowMaker("TCY_FightPlayerMenu", CY_FightPlayerMenu);
  SetWindowMaker("TCY_FightEnemyMenu", CY_FightEnemyMenu);
  // The pointers are read when the entry is called, not now, so windows created later are covered
  // and missing ones are skipped. The sound window is not in the list and keeps its state.
  FightNeighbours.HideDeveloperPanels = [] {
    for (TSe_Form* panel :
         std::initializer_list<TSe_Form*>{CY_PoseListMenu, CY_ActionListMenu, CY_SkillListMenu,
                                          CY_FightPlayerMenu, CY_FightEnemyMenu}) {
      if (panel) panel->Hide();
    }
  };
}
