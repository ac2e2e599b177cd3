#pragma once
// The battle command bar: slid in at the top of the screen during a fight, up to four team
// members' panels (gauges, name, level, element), and around the fighter that must get a
// command a ring of eight command buttons (defend, capture, escape, items, auto, attack,
// skills, repeat) that choose the acting fighter's action through command input and the
// target click. Two cancel buttons end the auto-fight kinds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "support/geometry.h"
#include "ui/se_UI.h"

class TFightField;
class TFightHum;
class THuman;
class TRe_ElementIconPanel;

class TRE_BattleMainForm : public TSe_FixedForm {
 public:
  static constexpr int kMembers = 4;
  static constexpr int kButtons = 8;
  static constexpr uint32_t kRingMs = 200;
  static constexpr uint32_t kSlideMs = 500;

  TRE_BattleMainForm();
  ~TRE_BattleMainForm() override;

  void Show() override;
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;

  void Reset();
  // A fifth member takes the fourth's place; a slot already listed is not added again.
  void AddMember(uint8_t slot);
  void RemoveMember(uint8_t slot);
  void SelectSlot(int slot);
  void CloseInput();
  void SetButtonsVisible(bool visible);
  void PressCommand(int button);
  void SetAutoKind(int who, uint8_t kind);
  void CancelAuto(int which);
  void SetSlide(uint8_t state);
  // The target click on the member part under the mouse; true when it clicked.
  bool ClickMemberPanel();
  void WhisperMember();

  // The slide and the ring, one step each (the draw runs them).
  void SlideStep();
  void RingStep();
  void SetRing(uint8_t state);
  // The member part under a point: 2i - 1 the portrait, 2i the pet of member i; 0 none.
  int MemberPartAt(int32_t x, int32_t y) const;
  // The gauge under a point of the screen: 4i - 3 HP, 4i - 2 SP of member i, 4i - 1 and 4i
  // the HP and SP frames of its pet's panel; 0 none.
  int BarAt(int32_t x, int32_t y) const;
  // The screen rectangle of such a gauge this frame; empty when it has none.
  TRect BarRect(int bar) const;
  // The tooltip of a gauge ("Hp:" HP "/" MaxHP, "Sp:" ... of the member or its pet); empty
  // for none.
  std::string BarTip(int bar) const;
  // The fighter's cell point the ring stands around.
  TPoint RingCentre() const;
  // "Exp: " the experience into the player's level "/" what the next level needs, while
  // he fights (not watching) and the point is over the experience numbers; empty otherwise.
  std::string ExpHint(int32_t x, int32_t y) const;
  // That text in its box above the mouse.
  void DrawExpHint(int32_t mouseX, int32_t mouseY) const;
  // The frame byte a member's portrait shows: 3 struck by its own side's harm and not
  // guarding, 2 acting, struck by the other side or by its own side's help, else 0.
  static uint8_t PortraitFrame(const TFightField& field, const TFightHum& fighter);

  uint8_t MemberCount = 0;
  std::array<uint8_t, kMembers + 1> Members{};
  std::array<TSe_FixedButton*, kButtons + 1> CommandButtons{};
  std::array<TSe_FixedButton*, 4> CancelButtons{};
  std::array<uint8_t, 3> AutoKind{};
  int8_t ShownSlot = -1;
  uint8_t RepeatButton = 0;
  uint8_t RingState = 0;
  uint32_t RingStart = 0;
  double RingProgress = 0;
  uint8_t SlideState = 0;
  uint32_t SlideStart = 0;
  int32_t SlideX = 0;
  int32_t SlideY = 0;
  int HoverBar = 0;
  int HoverMember = 0;
  TPoint LastMouse;
  int32_t StatusPic = -1;
  int32_t StatusHeight = 0;
  int32_t HpBarPic = -1;
  int32_t SpBarPic = -1;
  int32_t PetHpFramePic = -1;
  int32_t PetSpFramePic = -1;
  std::array<TRe_ElementIconPanel*, kMembers + 1> ElementIcons{};
  // What each member's element icon was last set to: an icon that stays is not looked up by
  // its picture's name again on every frame.
  struct TShownElement {
    int32_t Element = -1;
    int32_t X = 0;
    int32_t Y = 0;
    uint64_t Generation = 0;
    uint64_t Registrations = 0;
    bool operator==(const TShownElement&) const = default;
  };
  std::array<TShownElement, kMembers + 1> ShownElements{};
  // The figure each member's portrait is drawn with.
  std::unique_ptr<THuman> Portrait;

  static int32_t PanelX(int i) { return 206 * i - 181; }
  static constexpr int32_t kPanelY = 21;
  // Inside a panel: the element icon, the portrait's foot point, the name and the level.
  static constexpr TPoint kElementAt{113, 6};
  static constexpr TPoint kPortraitFoot{80, 49};
  static constexpr TPoint kNameAt{-22, -18};
  static constexpr TPoint kLevelAt{-21, 2};
  static constexpr TPoint kPetPanelAt{96, 92};
  static const std::array<TPoint, kButtons + 1> kRingHome;
  static const std::array<TPoint, kButtons> kRingControl;

 private:
  void DrawMembers();
  void PlaceRingButtons();
  TFightHum* MemberFighter(int i) const;
  // The slot of member i's pet on the field; 0 when none.
  int MemberPetSlot(int i) const;
  // The target click of the acting fighter on itself after a chosen action.
  void SelfTarget();
};

extern TRE_BattleMainForm* RE_BattleMainForm;

// The status bar's battle mode (1) or map mode (0); while the status bar does not take it,
// the command bar shows itself and slides in at 1, out at 0.
void SlideCommandBar(uint8_t mode);
// At fight start: a player's fighter on the local player's side joins the bar's members.
void AddTeammate(const TFightField& field, int32_t playerId);
// The resource loader's maker of the one bar.
void InstallBattleMainForm();
