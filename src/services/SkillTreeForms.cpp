/*
 * Runs two skill windows, one for the player and one for a partner, in which a press on a node
 * spends skill points and raises that node's pending level. The constructors create the node
 * buttons once; the player's nodes come from the tables here, with parent links that decide what
 * may be learned. Show resets the player's tree, while the partner's window also needs LoadPartner
 * after Show to fill its nodes. In both windows Render picks the text of the node under the
 * pointer and Draw paints it with the remaining points. The partner's Confirm packs the raised
 * skills into PendingText.
 */
#include "services/SkillTreeForms.h"

#include <algorithm>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/EquipNeighbours.h"
#include "platform/clock.h"
#include "quests/jo_OnLineTip.h"
#include "shell/DZ_Loader.h"
#include "support/InterfaceTexts.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "ui/NoticeTexts.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

TSe_SkillTreeForm* Se_SkillTreeForm = nullptr;
TSe_NPCSkillTreeForm* Se_NPCSkillTreeForm = nullptr;

namespace {

constexpr int32_t kTreeNoticeMs = 2000;
constexpr int32_t kSceneNoticeMs = 1200;
constexpr size_t kParentNameLimit = 26;
// This node can be reached from either of two parents, so its hint names both; the ids have to
// agree with the two-parent row of kTrees.
constexpr uint16_t kWindNode6Skill = 13014;
constexpr uint16_t kWindNode6FirstParent = 13012;
constexpr uint16_t kWindNode6SecondParent = 13011;
// Offset of the target count in the raw skill record.
constexpr size_t kTargetCountAt = 31;
constexpr int kPartnerWornSlot = 6;

// One node of an element tree: its skill, place and parents (-1 none).
struct TTreeNode {
  // Parents are indexes into the same page's row of kTrees, not skill ids.
  uint16_t Skill;
  int16_t Left, Top;
  int8_t Parent, SecondParent;
};

// One row of nodes per page, placed relative to the window. In the last page {13014, 199, 285, 4,
// 5} has nodes 4 and 5, skills 13012 and 13011, as parents. Reordering a page means renumbering
// its parent indexes, and no node may be the parent of more than two others, because a button has
// just two child links.
constexpr TTreeNode kTrees[4][16] = {
    {{10001, 296, 80, -1, -1},
     {10003, 241, 131, 0, -1},
     {10005, 182, 162, 1, -1},
     {10008, 158, 220, 2, -1},
     {10013, 135, 276, 3, -1},
     {10012, 183, 277, 3, -1},
     {10007, 206, 220, 2, -1},
     {10011, 260, 249, 6, -1},
     {10002, 351, 131, 0, -1},
     {10004, 419, 162, 8, -1},
     {10006, 482, 194, 9, -1},
     {10010, 401, 241, 10, -1},
     {10015, 320, 287, 11, -1},
     {10014, 367, 287, 11, -1},
     {10009, 447, 241, 10, -1},
     {14026, 300, 160, -1, -1}},
    {{11001, 296, 80, -1, -1},
     {11003, 241, 131, 0, -1},
     {11005, 187, 163, 1, -1},
     {11008, 139, 197, 2, -1},
     {11011, 187, 234, 3, -1},
     {11015, 221, 285, 4, -1},
     {11014, 270, 285, 4, -1},
     {11002, 351, 131, 0, -1},
     {11004, 419, 163, 7, -1},
     {11007, 397, 224, 8, -1},
     {11010, 345, 254, 9, -1},
     {11013, 398, 286, 10, -1},
     {11006, 445, 224, 8, -1},
     {11009, 498, 254, 12, -1},
     {11012, 445, 286, 13, -1},
     {14026, 300, 160, -1, -1}},
    {{12001, 296, 80, -1, -1},
     {12003, 241, 131, 0, -1},
     {12006, 176, 163, 1, -1},
     {12009, 126, 191, 2, -1},
     {12012, 176, 248, 3, -1},
     {12015, 241, 284, 4, -1},
     {12002, 351, 131, 0, -1},
     {12005, 389, 175, 6, -1},
     {12008, 341, 206, 7, -1},
     {12011, 341, 252, 8, -1},
     {12014, 389, 284, 9, -1},
     {12004, 450, 175, 6, -1},
     {12007, 499, 206, 11, -1},
     {12010, 499, 252, 12, -1},
     {12013, 450, 284, 13, -1},
     {14026, 300, 160, -1, -1}},
    {{13001, 296, 80, -1, -1},
     {13003, 241, 131, 0, -1},
     {13005, 176, 163, 1, -1},
     {13008, 125, 195, 2, -1},
     {13012, 177, 227, 3, -1},
     {13011, 223, 227, 3, -1},
     {13014, 199, 285, 4, 5},
     {13002, 351, 131, 0, -1},
     {13004, 419, 166, 7, -1},
     {13007, 356, 221, 8, -1},
     {13010, 306, 250, 9, -1},
     {13013, 356, 285, 10, -1},
     {13006, 405, 221, 8, -1},
     {13009, 474, 250, 12, -1},
     {14026, 300, 160, -1, -1},
     {0, 0, 0, -1, -1}},
};

// Skill 0 marks a place with no skill; such a node shows no hint. Each index here pairs with the
// same index in kFifthPagePlaces.
constexpr uint16_t kFifthPageSkills[16] = {14001, 14005, 14011, 14019, 14002, 0,     14004, 14010,
                                           14019, 14006, 0,     14003, 20006, 20007, 14012, 0};
constexpr int16_t kFifthPagePlaces[16][2] = {
    {139, 84},  {94, 130},  {94, 171},  {94, 212},  {94, 253},  {94, 294},  {139, 130}, {139, 171},
    {139, 212}, {139, 253}, {139, 294}, {184, 130}, {184, 171}, {184, 212}, {184, 253}, {184, 294}};

void TreeNotice(const std::string& text, int32_t ms = kTreeNoticeMs) {
  ShowSystemNotice(text, ms);
}

std::string SkillNameOf(uint32_t skillId) {
  return FSkill != nullptr && skillId != 0 && skillId <= 0xFFFF
             ? FSkill->GetName(static_cast<uint16_t>(skillId))
             : std::string();
}

// The range is tested before the id is narrowed to 16 bits; otherwise 75537 would pass as skill
// 10001. Index 0 from the table means that the id is not there.
bool KnownSkill(uint32_t skillId) {
  return FSkill != nullptr && skillId != 0 && skillId <= 0xFFFF &&
         FSkill->IndexOfId(static_cast<uint16_t>(skillId)) != 0;
}

// Needs a loaded skill table and an id that KnownSkill has accepted, since neither is tested here.
// The same holds for TargetCount and UsePart.
TSkillRecord RecordOfSkill(uint32_t skillId) {
  return FSkill->Record(FSkill->IndexOfId(static_cast<uint16_t>(skillId)));
}

uint8_t TargetCount(uint32_t skillId) {
  const std::string_view bytes =
      FSkill->RecordBytes(FSkill->IndexOfId(static_cast<uint16_t>(skillId)));
  // A record too short to reach the byte counts as 0 targets.
  return bytes.size() > kTargetCountAt ? static_cast<uint8_t>(bytes[kTargetCountAt]) : 0;
}

// "，可" + effect kind + target count + "，消耗 SP" + cost + "點".
std::string UsePart(uint32_t skillId) {
  const TSkillRecord r = RecordOfSkill(skillId);
  // Target counts start at 1 and the name table at 0, so a count of 3 picks entry 2. A count of 0
  // is passed on as -1.
  return "，可"_b5 + TableText(SkillKindNames, r.EffectKind) +
         TableText(SkillTargetNames, int64_t{TargetCount(skillId)} - 1) + "，消耗 SP"_b5 +
         std::to_string(r.SpCost) + "點"_b5;
}

// A node's frame keeps the node's place and size, whether its picture is there or not.
void SetNodeFrame(TSe_TreeNodeBtn& node, const std::string& frame) {
  const int32_t left = node.Left;
  const int32_t top = node.Top;
  node.SetPicture(frame, left, top, 32, 32, true, 0, 0, 32, 32);
  node.SetPosition(left, top);
  node.Width = 32;
  node.Height = 32;
}

void RenewWidgetHint(TSe_TreeNodeBtn& node) {
  // This hint carries the name and level and must be renewed after each level change. The longer
  // HintText, which the window paints itself, is a separate text.
  node.SetHint(SkillNameOf(node.SkillId) + " 等級: "_b5 + std::to_string(node.Total()));
}

void DrawHintText(const std::string& text, TPoint at, uint16_t colour) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr || text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  // Text in colour 0xFFFF gets an outline; any other colour is drawn plain.
  style.Effect = colour == 0xFFFF ? kFontOutlined : kFontPlain;
  style.WrapWidth = 265;
  style.LineHeight = 18;
  DrawText(*surface, at.X, at.Y, text, style);
}

// The help button: the on-line tips hidden when shown, else their skill tree topic.
void ToggleTreeHelp() {
  constexpr int kTreeTopic = 4;
  if (jo_OnLineTip == nullptr) return;
  if (jo_OnLineTip->Visible) {
    jo_OnLineTip->Hide();
  } else {
    jo_OnLineTip->ShowTopic(kTreeTopic);
  }
}

void DrawPoints(int32_t points, TPoint at) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  TTextStyle style;
  DrawText(*surface, at.X, at.Y, std::to_string(points), style);
}

}  // namespace

std::string CutName(const std::string& name, size_t limit) {
  return std::string(CutBig5(name, limit));
}

std::string SkillNodeHint(uint16_t skillId, int cost) {
  // An unknown skill or the placeholder gives an empty hint. The test also covers the record read
  // that follows.
  if (!KnownSkill(skillId) || skillId == kPlaceholderSkill) return {};
  const TSkillRecord r = RecordOfSkill(skillId);
  std::string hint = "初次學習需"_b5 + std::to_string(cost) + "點"_b5 + "，每升一級需"_b5 + "1" +
                     "點"_b5 + UsePart(skillId);
  // The record's Word54 has room for one required skill, so the node with two possible parents is
  // spelled out here instead, joined by "or".
  if (skillId == kWindNode6Skill) {
    hint += "。需先學"_b5 + SkillNameOf(kWindNode6FirstParent) + "或"_b5 +
            SkillNameOf(kWindNode6SecondParent);
  } else if (r.Word54 != 0) {
    hint += "。需先學"_b5 + SkillNameOf(r.Word54);
  }
  return hint + "，按下則設定升級。"_b5;
}

// ---- The node ----

TSe_TreeNodeBtn::TSe_TreeNodeBtn() = default;

// The base handler treats the press like that of any button, so a disabled node has to put its
// state and press flag back afterwards.
void TSe_TreeNodeBtn::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedButton::MouseDown(Shift, X, Y);
  if (Disabled) {
    ButtonState = 3;
    PressedHere = false;
  }
}

void TSe_TreeNodeBtn::Draw() {
  const TPoint at = GetScreenPos();
  // The icon is drawn before the base button, so the button's frame lies over it. An index of -1
  // means no icon.
  if (IconPicture >= 0 && CachePicDB != nullptr) CachePicDB->DrawPic(IconPicture, at.X, at.Y, true);
  // A locked node shows row 2 and a disabled one row 3, whatever the mouse does.
  if (Locked) ButtonState = 2;
  if (Disabled) ButtonState = 3;
  StateRow = ButtonState;
  TSe_FixedButton::Draw();
  // The level number is left out on locked and disabled nodes.
  if (Locked || Disabled) return;
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    // The number is right-aligned, 3 pixels from the edge: for a node at x 100, 32 wide, a caption
    // 7 wide starts at 122. Its top is 14 pixels below the node's top.
    TTextStyle style;
    const std::string caption = std::to_string(Total());
    DrawText(*surface, at.X + Width - 3 - TextWidth(caption, style), at.Y + Height - 3 - 15,
             caption, style);
  }
}

void TSe_TreeNodeBtn::Render(TSe_HInputDevice& Input) {
  TSe_FixedButton::Render(Input);
}

// ---- The player's window ----

TSe_SkillTreeForm::TSe_SkillTreeForm() {
  Name = "TSe_SkillTreeForm";
  SetVisible(false);
  SetPicture("Form_SkillTree1", 90, 70, 620, 460, true, 0, 0, 620, 460);
  Width = 620;
  Height = 460;
  // Creates the tab and the nodes of each page. kNodeCounts may not exceed 16 for the first four
  // pages, as their places come from the 16 entries of a kTrees row.
  for (int page = 0; page < kPages; ++page) {
    PageButtons[static_cast<size_t>(page)] =
        MakePictureButton(*this, "btn_Element" + std::to_string(page + 1), 38,
                          166 + 40 * (page + 1), 28, 28, [this, page] { SelectTab(page); });
    for (int n = 0; n < kNodeCounts[static_cast<size_t>(page)]; ++n) {
      auto* node = TSe_GrBasic::Create<TSe_TreeNodeBtn>(*this);
      int32_t left = 0;
      int32_t top = 0;
      if (page < 4) {
        const TTreeNode& t = kTrees[page][n];
        node->SkillId = t.Skill;
        left = t.Left;
        top = t.Top;
      } else if (n < 16) {
        node->SkillId = kFifthPageSkills[n];
        left = kFifthPagePlaces[n][0];
        top = kFifthPagePlaces[n][1];
      } else {
        // Nodes from 16 on form a grid: six in the top row at y 84, then rows of eight from y 130.
        // Node 30 has k 14, which gives column 0 and row 1, so it stands at 229, 171.
        const int k = n - 16;
        left = k < 6 ? 229 + 45 * k : 229 + 45 * ((k - 6) % 8);
        top = k < 6 ? 84 : 130 + 41 * ((k - 6) / 8);
      }
      node->SetPicture("btn_blank", left, top, 32, 32, true, 0, 0, 32, 32);
      node->SetPosition(left, top);
      node->Width = 32;
      node->Height = 32;
      // The tag packs page and node for the click handler: 307 is page 3, node 7. This works as
      // long as a page has fewer than 100 nodes.
      node->Tag = 100 * page + n;
      Nodes[static_cast<size_t>(page)].push_back(node);
    }
  }
  // Turns the table's parent indexes into pointers, once the buttons exist.
  for (int page = 0; page < 4; ++page) {
    for (int n = 0; n < kNodeCounts[static_cast<size_t>(page)]; ++n) {
      const TTreeNode& t = kTrees[page][n];
      TSe_TreeNodeBtn* node = Node(page, n);
      // Links both ways: it returns the parent and enters the node as that parent's first free
      // child. A third child would overwrite Child2. A negative index gives no parent.
      const auto link = [&](int8_t parent) -> TSe_TreeNodeBtn* {
        if (parent < 0) return nullptr;
        TSe_TreeNodeBtn* p = Node(page, parent);
        (p->Child1 == nullptr ? p->Child1 : p->Child2) = node;
        return p;
      };
      node->Parent = link(t.Parent);
      node->SecondParent = link(t.SecondParent);
    }
  }
  MakePictureButton(*this, "Btn_Close_s_1", Width - 23, 5, 17, 17, [this] { Cancel(); });
  MakePictureButton(*this, "btn_ok_1", 214, 416, 70, 25, [this] { Confirm(); });
  MakePictureButton(*this, "btn_cancel", 339, 416, 70, 25, [this] { Cancel(); });
  MakePictureButton(*this, "btn_Readme", 514, 80, 56, 20, [] { ToggleTreeHelp(); });
}

TSe_SkillTreeForm::~TSe_SkillTreeForm() {
  // The global is cleared just when it still points to this window, so a successor stored there is
  // kept.
  if (Se_SkillTreeForm == this) Se_SkillTreeForm = nullptr;
}

// Gives null for any page or node outside the tree, so a tag can be looked up without a test
// beforehand.
TSe_TreeNodeBtn* TSe_SkillTreeForm::Node(int page, int node) const {
  if (page < 0 || page >= kPages || node < 0 ||
      static_cast<size_t>(node) >= Nodes[static_cast<size_t>(page)].size())
    return nullptr;
  return Nodes[static_cast<size_t>(page)][static_cast<size_t>(node)];
}

uint8_t TSe_SkillTreeForm::PlayerElement() const {
  return g_Player != nullptr ? g_Player->Element : 0;
}

// The page that a player of this element may not open, or -1 when none is closed. Element 1 gets
// page 2: an earth player is kept from the fire skills.
int TSe_SkillTreeForm::BannedPage(uint8_t element) {
  switch (element) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 0;
    case 4:
      return 1;
    default:
      return -1;
  }
}

// Each opening starts afresh: Prepare drops pending levels and reads the player's points again.
void TSe_SkillTreeForm::Show() {
  TSe_FixedForm::Show();
  Prepare();
}

// Brings every node back to no levels, locked, with page 0 visible. SetupNode is run again at each
// reset because the costs in its hints depend on the player's current element.
void TSe_SkillTreeForm::Reset() {
  for (int page = 0; page < kPages; ++page) {
    for (TSe_TreeNodeBtn* node : Nodes[static_cast<size_t>(page)]) {
      node->Level = node->Pending = node->Spent = 0;
      if (page < 4) {
        if (node->SkillId == kPlaceholderSkill && CachePicDB != nullptr)
          node->IconPicture =
              CachePicDB->GetPicIndex("icon_sk" + std::to_string(kPlaceholderSkill));
        node->SetHint(SkillNameOf(node->SkillId));
        SetupNode(node->Tag);
      } else if (node->Tag % 100 >= 16) {
        // The grid nodes of the fifth page have no skill in the tables, so they are emptied here.
        node->SkillId = 0;
        node->IconPicture = -1;
      }
      node->Locked = true;
      node->SetVisible(page == 0);
    }
  }
  SkillPoints = 0;
}

void TSe_SkillTreeForm::Prepare() {
  Reset();
  // Has to follow Reset, which sets the points to 0.
  SkillPoints = g_Player != nullptr ? g_Player->GetAttr(kAttrValue37) : 0;
  const uint8_t element = PlayerElement();
  // Elements count from 1 and pages from 0, so element 3 opens page 2. Other values select no tab,
  // and the page that Reset made visible stays.
  if (element >= 1 && element <= 5) SelectTab(element - 1);
}

void TSe_SkillTreeForm::SelectTab(int page) {
  if (page < 0 || page >= kPages) return;
  // A refused tab changes nothing in the window. BannedPage gives at most 3, so the fifth page is
  // never refused and the index stays inside kBanned.
  if (page == BannedPage(PlayerElement())) {
    static const std::string_view kBanned[4] = {
        "火屬性無法學習地系特技"_b5, "風屬性無法學習水系特技"_b5, "地屬性無法學習火系特技"_b5,
        "水屬性無法學習風系特技"_b5};
    return TreeNotice(std::string(kBanned[page]));
  }
  CurrentPage = page;
  for (int p = 0; p < kPages; ++p) {
    if (TSe_FixedButton* b = PageButtons[static_cast<size_t>(p)])
      b->ButtonState = p == page ? 2 : 0;
    for (TSe_TreeNodeBtn* node : Nodes[static_cast<size_t>(p)]) node->SetVisible(p == page);
  }
  // The background differs per page. Passing the current Left and Top keeps a window that was
  // moved where it is.
  SetPicture("Form_SkillTree" + std::to_string(page + 1), Left, Top, 620, 460, true, 0, 0, 620,
             460);
  Width = 620;
  Height = 460;
}

// The first level costs the record's Byte53 on the page of the player's own element and twice that
// elsewhere: a value of 3 costs 3 or 6. An unknown skill costs 0.
int TSe_SkillTreeForm::FirstCost(const TSe_TreeNodeBtn& node, int page) const {
  if (!KnownSkill(node.SkillId)) return 0;
  const int cost = RecordOfSkill(node.SkillId).Byte53;
  return page + 1 == PlayerElement() ? cost : 2 * cost;
}

// Gives a node of the four element pages its frame, click handler and hint. Fifth-page nodes
// return early and get no click handler here.
void TSe_SkillTreeForm::SetupNode(int tag) {
  const int page = tag / 100;
  TSe_TreeNodeBtn* node = Node(page, tag % 100);
  if (node == nullptr || page >= 4) return;
  SetNodeFrame(*node, "btn_blank1");
  node->Locked = true;
  node->OnMouseUp = [this, tag] { NodeClick(tag); };
  node->HintText =
      node->SkillId == kPlaceholderSkill
          ? std::string()
          : SkillNodeHint(static_cast<uint16_t>(node->SkillId), FirstCost(*node, page));
}

// Checks in order: a usable node, a learned parent, the level limit, the points. Each refusal
// returns before anything has changed, so points, Spent and Pending move together or not at all.
void TSe_SkillTreeForm::NodeClick(int tag) {
  const int page = tag / 100;
  TSe_TreeNodeBtn* node = Node(page, tag % 100);
  if (node == nullptr || page >= 4 || node->SkillId == kPlaceholderSkill || node->SkillId == 0)
    return;
  TSe_TreeNodeBtn* first = node->Parent;
  TSe_TreeNodeBtn* second = node->SecondParent;
  const auto parentName = [](const TSe_TreeNodeBtn* p) {
    return CutName(SkillNameOf(p->SkillId), kParentNameLimit);
  };
  // A single parent must have a level. A root node has no parent and passes both tests.
  if (first != nullptr && second == nullptr && first->Total() == 0)
    return TreeNotice("需學會"_b5 + parentName(first));
  // With two parents one learned parent is enough; the press is refused just when both are at 0.
  if (first != nullptr && second != nullptr && first->Total() == 0 && second->Total() == 0)
    return TreeNotice("需學會"_b5 + parentName(first) + "，或者"_b5 + parentName(second));
  if (node->Total() >= kMaxLevel) return TreeNotice("已達最高等級"_b5);
  // The first level takes the full cost and later ones take 1 point. With a cost of 3 and 5
  // points, the first press leaves 2 points and sets Spent to 3; a later one leaves 1 and makes it
  // 4.
  if (node->Total() == 0) {
    const int cost = FirstCost(*node, page);
    if (SkillPoints < cost)
      return TreeNotice("學習此特技需要"_b5 + std::to_string(cost) + "點特技點數"_b5);
    SkillPoints -= cost;
    node->Spent = static_cast<uint8_t>(std::min(cost, 255));
  } else {
    if (SkillPoints < 1) return TreeNotice("您技能點數不足無法升級"_b5);
    SkillPoints -= 1;
    ++node->Spent;
  }
  ++node->Pending;
  // Runs after Pending has grown, so the hint shows the new level.
  RenewWidgetHint(*node);
  node->Locked = false;
}

// Gives back what the pending levels of the current page took: a node with Spent 4 returns 4
// points, whatever its number of levels. Pages not on view are not walked; the next Show resets
// them and reads the points again.
void TSe_SkillTreeForm::Cancel() {
  for (TSe_TreeNodeBtn* node : Nodes[static_cast<size_t>(CurrentPage)]) {
    if (node->Pending == 0) continue;
    SkillPoints += node->Spent;
    node->Pending = 0;
    node->Spent = 0;
  }
  Hide();
}

void TSe_SkillTreeForm::Confirm() {
  // In the closed scene the notice appears and the window stays open with its pending levels.
  if (g_Player != nullptr && g_Player->SceneId == kClosedScene)
    return TreeNotice(notice::kNotHere, kSceneNoticeMs);
  Hide();
}

void TSe_SkillTreeForm::Render(TSe_HInputDevice& Input) {
  TSe_FixedForm::Render(Input);
  // The hint is rebuilt every frame, so it disappears once the pointer leaves the node. A hidden
  // window returns with the hint already cleared.
  HintShown.clear();
  if (!Visible) return;
  for (TSe_TreeNodeBtn* node : Nodes[static_cast<size_t>(CurrentPage)])
    if (node->SkillId != 0 && Input.FStopObject == node) HintShown = node->HintText;
}

// A picture of the cache by name at a screen point; nothing when it is not there.
void DrawNamedPicture(const char* name, TPoint at) {
  if (CachePicDB == nullptr) return;
  const int picture = CachePicDB->GetPicIndex(name);
  if (picture >= 0) CachePicDB->DrawPic(picture, at.X, at.Y, true);
}

void TSe_SkillTreeForm::Draw() {
  constexpr uint32_t kLevelUpStepMs = 100;
  constexpr int kLevelUpFrames = 5;
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  // These two nodes of the second page get their skill pictures from the window itself. It does so
  // after the base Draw, so the pictures lie on top of the buttons.
  if (CurrentPage == 1) {
    for (const int n : {1, 7}) {
      const TSe_TreeNodeBtn* node = Node(1, n);
      DrawNamedPicture(n == 1 ? "icon_sk11003" : "icon_sk11002", node->GetScreenPos());
    }
  }
  // The level-up sign runs while points are left. It moves on one frame per 100 ms through five
  // frames stacked in one picture, each 11 pixels high: frame 3 starts at y 33, and after frame 4
  // comes frame 0.
  if (SkillPoints > 0 && CachePicDB != nullptr) {
    if (IsMsElapsed(kLevelUpStepMs, LevelUpStamp)) {
      LevelUpStamp = platform::GetClock().Now();
      LevelUpFrame = static_cast<uint8_t>((LevelUpFrame + 1) % kLevelUpFrames);
    }
    const int picture = CachePicDB->GetPicIndex("icon_levelUp");
    if (picture >= 0)
      CachePicDB->DrawPicRect(picture, at.X + 38, at.Y + 145, Bounds(0, 11 * LevelUpFrame, 30, 11),
                              true);
  }
  DrawNamedPicture("icon_SKILLINFO", at);
  DrawPoints(SkillPoints, {at.X + 78, at.Y + 87});
  DrawHintText(HintShown, {at.X + 182, at.Y + 340}, TextColor);
}

// ---- The partner's window ----

TSe_NPCSkillTreeForm::TSe_NPCSkillTreeForm() {
  Name = "TSe_NPCSkillTreeForm";
  SetVisible(false);
  SetPicture("form_npcSkillTree", 90, 70, 380, 272, true, 0, 0, 380, 272);
  Width = 380;
  Height = 272;
  // Slots count from 1, as do the tags and the indexes into Nodes. The first node stands at x 127
  // and each next one 47 further right.
  for (int i = 1; i <= kSlots; ++i) {
    auto* node = TSe_GrBasic::Create<TSe_TreeNodeBtn>(*this);
    node->SetPicture("btn_blank", 80 + 47 * i, 92, 32, 32, true, 0, 0, 32, 32);
    node->SetPosition(80 + 47 * i, 92);
    node->Width = 32;
    node->Height = 32;
    node->Tag = i;
    Nodes[static_cast<size_t>(i)] = node;
  }
  MakePictureButton(*this, "Btn_Close_s_1", Width - 23, 5, 17, 17, [this] { Cancel(); });
  MakePictureButton(*this, "btn_ok_1", 105, 226, 70, 25, [this] { Confirm(); });
  MakePictureButton(*this, "btn_cancel", 205, 226, 70, 25, [this] { Cancel(); });
  MakePictureButton(*this, "btn_Readme", 277, 74, 56, 20, [] { ToggleTreeHelp(); });
}

TSe_NPCSkillTreeForm::~TSe_NPCSkillTreeForm() {
  if (Se_NPCSkillTreeForm == this) Se_NPCSkillTreeForm = nullptr;
}

// Locks the slots and removes their icons until a partner is loaded. LoadPartner therefore has to
// come after Show; called before, its icons and unlocked state would be lost.
void TSe_NPCSkillTreeForm::Show() {
  TSe_FixedForm::Show();
  for (int i = 1; i <= kSlots; ++i) {
    TSe_TreeNodeBtn* node = Nodes[static_cast<size_t>(i)];
    node->Locked = true;
    node->Disabled = false;
    node->IconPicture = -1;
  }
}

// Fills the slots from the partner's NPC record and drops any pending levels. The partner is held
// by plain pointer, so Refresh checks it before it is used again. A null partner is stored, but
// the slots and points stay as they were.
void TSe_NPCSkillTreeForm::LoadPartner(THuman* partner) {
  Partner = partner;
  if (partner == nullptr) return;
  SkillPoints = partner->GetAttr(kAttrValue37);
  // The item worn in slot 6 decides whether the partner's ultimate skills are shown or replaced by
  // the placeholder.
  const bool linked = IsUltimatePartnerNpc(partner->Equip[kPartnerWornSlot].ItemId);
  TNpcRecord record;
  const uint16_t npcId = static_cast<uint16_t>(partner->Id);
  // The id is tested to fit 16 bits before its narrowed form is looked up.
  if (FNpc != nullptr && partner->Id > 0 && partner->Id <= 0xFFFF && FNpc->IndexOfId(npcId) != 0)
    record = DecodeNpcRecord(FNpc->RecordBytes(FNpc->IndexOfId(npcId)));
  const auto* pet = dynamic_cast<const TFollowNpc*>(partner);
  for (int i = 1; i <= kSlots; ++i) {
    TSe_TreeNodeBtn* node = Nodes[static_cast<size_t>(i)];
    // The record's skills count from 0 and the slots from 1, so slot 1 takes Skills[0].
    // SkillEntries below is indexed by the slot itself.
    const uint16_t skill = record.Skills[static_cast<size_t>(i) - 1];
    node->Pending = node->Spent = 0;
    node->HintText.clear();
    node->SetHint("");
    // An empty slot is disabled rather than locked and loses its click handler, which may be left
    // from an earlier partner.
    if (skill == 0) {
      node->SkillId = 0;
      node->IconPicture = -1;
      node->Level = 0;
      node->Disabled = true;
      node->Locked = false;
      node->OnMouseUp = nullptr;
      continue;
    }
    const bool ultimate = IsUltimateSkill(skill);
    // Without the worn item an ultimate skill gets the placeholder's id. The icon follows that id,
    // and the slot gets no hint and ignores presses.
    node->SkillId = ultimate && !linked ? kPlaceholderSkill : skill;
    node->IconPicture = CachePicDB != nullptr
                            ? CachePicDB->GetPicIndex("icon_sk" + std::to_string(node->SkillId))
                            : -1;
    // Levels are kept by TFollowNpc alone; any other figure, such as the player, shows level 0.
    node->Level = pet != nullptr ? pet->SkillEntries[static_cast<size_t>(i)].Level : 0;
    SetNodeFrame(*node, "btn_blank1");
    node->Locked = false;
    node->Disabled = false;
    node->OnMouseUp = [this, i] { NodeClick(i); };
    if (node->SkillId == kPlaceholderSkill || !KnownSkill(skill)) continue;
    // An ultimate skill's hint leaves out the learning costs and starts with its use.
    node->HintText = ultimate ? UsePart(skill) + "，按下則設定升級。"_b5
                              : "初次學習需"_b5 + std::to_string(RecordOfSkill(skill).Byte53) +
                                    "點"_b5 + "，每升一級需"_b5 + "1" + "點"_b5 + UsePart(skill) +
                                    "，按下則設定升級。"_b5;
    RenewWidgetHint(*node);
  }
}

void TSe_NPCSkillTreeForm::Refresh() {
  // The partner loaded last may have left since: only one of the player's figures now is
  // loaded again.
  bool present = Partner != nullptr && Partner == g_Player;
  // Only pointers are compared, since the stored partner may no longer exist. A null Partner can
  // match an empty pet slot, which does no harm: LoadPartner then gets null and returns.
  for (int slot = 1; g_Player != nullptr && !present && slot <= kPetSlots; ++slot)
    present = g_Player->Pet(slot) == Partner;
  if (!present) Partner = nullptr;
  // Loading again also drops pending levels and reads the points anew.
  LoadPartner(Partner);
}

void TSe_NPCSkillTreeForm::NodeClick(int index) {
  if (index < 1 || index > kSlots) return;
  TSe_TreeNodeBtn* node = Nodes[static_cast<size_t>(index)];
  // The level limit and the lack of points are told by a notice; after them, placeholder, ultimate
  // and empty slots are refused silently.
  if (node->Total() >= TSe_SkillTreeForm::kMaxLevel) return TreeNotice("已達最高等級"_b5);
  if (SkillPoints <= 0) return TreeNotice("您技能點數不足無法升級"_b5);
  if (node->SkillId == kPlaceholderSkill || IsUltimateSkill(node->SkillId) || node->SkillId == 0)
    return;
  SkillPoints -= 1;
  ++node->Pending;
  ++node->Spent;
  RenewWidgetHint(*node);
}

// Writes three bytes for each slot with pending levels: the skill id, low byte first, then the
// node's total level rather than the increase. Skill 10001 is 0x2711, so its bytes are 0x11, 0x27
// and the level. PendingText may contain zero bytes and has to be read by its length.
void TSe_NPCSkillTreeForm::Confirm() {
  PendingText.clear();
  for (int i = 1; i <= kSlots; ++i) {
    const TSe_TreeNodeBtn* node = Nodes[static_cast<size_t>(i)];
    if (node->Pending == 0) continue;
    PendingText += static_cast<char>(node->SkillId & 0xFF);
    PendingText += static_cast<char>((node->SkillId >> 8) & 0xFF);
    PendingText += static_cast<char>(node->Total());
  }
  // With nothing raised the text is empty and the window stays open.
  if (!PendingText.empty()) Hide();
}

// Points and pending levels are not put back here; the next LoadPartner with a partner sets them
// anew.
void TSe_NPCSkillTreeForm::Cancel() {
  Hide();
}

void TSe_NPCSkillTreeForm::Render(TSe_HInputDevice& Input) {
  TSe_FixedForm::Render(Input);
  HintShown.clear();
  if (!Visible) return;
  for (int i = 1; i <= kSlots; ++i) {
    const TSe_TreeNodeBtn* node = Nodes[static_cast<size_t>(i)];
    // Empty slots have skill 0 and never supply a hint.
    if (node->SkillId != 0 && Input.FStopObject == node) HintShown = node->HintText;
  }
}

void TSe_NPCSkillTreeForm::Draw() {
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  DrawPoints(SkillPoints, {at.X + 78, at.Y + 78});
  DrawHintText(HintShown, {at.X + 60, at.Y + 148}, TextColor);
}

void InstallSkillTreeForms() {
  SetWindowMaker("TSe_SkillTreeForm", Se_SkillTreeForm);
  SetWindowMaker("TSe_NPCSkillTreeForm", Se_NPCSkillTreeForm);
  // Lets the equipment code ask for a reload without knowing this window. The request is ignored
  // while the window doesn't exist or is hidden.
  EquipNeighbours.RefreshPartnerSkillTree = [] {
    if (Se_NPCSkillTreeForm != nullptr && Se_NPCSkillTreeForm->Visible)
      Se_NPCSkillTreeForm->Refresh();
  };
}
