#pragma once
// Character creation: a page sequence over the login background (role and name, attribute
// points, element, colours) and the password window that the creation and the selection's
// deletion share.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "roles/LoginPictures.h"
#include "roles/RoleMessages.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TSe_FixedButton;
class TJK_RoleImage;
class THuman;

// One of the 14 roles of the carousel.
struct TCreationRole {
  uint8_t BodyKind;
  uint8_t LookIndex;
  const char* InfoPicture;
};
inline constexpr int kCreationRoles = 14;
// Role r (1..14) at index r - 1.
extern const std::array<TCreationRole, kCreationRoles> CreationRoles;
// By role model 1..15 (index 0 empty): the starting equipment and the attribute bonuses.
extern const std::array<std::array<uint16_t, 6>, 16> StartingEquipment;
extern const std::array<std::array<uint16_t, 5>, 16> AttributeBonuses;

// The two look codes of a 45-digit look pattern: digits 0..8, and 9, 10, 11, 39..44.
int32_t LookCode1Of(const std::array<uint8_t, 45>& pattern);
int32_t LookCode2Of(const std::array<uint8_t, 45>& pattern);

class TRe_InputPwAndDarkPw : public TSe_FixedForm {
 public:
  static constexpr int32_t kMaxLength = 10;
  static constexpr size_t kMinLength = 6;

  TRe_InputPwAndDarkPw();
  ~TRe_InputPwAndDarkPw() override;

  // Mode 1 the creation, 2 the selection's deletion; OK and back run the given actions.
  void Prepare(uint8_t Mode, TNotifyEvent OnOk, TNotifyEvent OnBack);
  // Both empty the four editors, so that no password stays in a hidden window.
  void Show() override;
  void Hide() override;
  void Draw() override;

  // 0 when the entries pass; else 1..5, the first failing check, with its notice when asked.
  int Check(bool Notices);
  std::string Password() const;
  std::string SecondPassword() const;
  void ClearEditors();

  TSe_Editor* Editor(int N) const { return editors_[static_cast<size_t>(N)]; }
  TSe_Button* OkButton() const { return ok_; }
  TSe_Button* BackButton() const { return back_; }
  uint8_t Mode = 1;
  int Current = 1;

 private:
  std::array<TSe_Editor*, 5> editors_{};
  TSe_Button* ok_ = nullptr;
  TSe_Button* back_ = nullptr;
  TLoginPicture background_;
};

class TRE_CreateCharacter : public TSe_FixedForm {
 public:
  static constexpr int32_t kNameLimit = 10;
  static constexpr uint8_t kStartPoints = 5;

  TRE_CreateCharacter();
  ~TRE_CreateCharacter() override;

  // The login reply 1/3: records the flag, goes from page 0 to page 1 and shows itself.
  void Open(uint8_t SkipPasswordFlag);
  void RevNameCheck(uint8_t Result);
  void Show() override;
  void Hide() override;
  void Draw() override;

  // The buttons; ignored while a name check waits.
  void NextClick();
  void PrevClick();
  void OkClick();
  void DefaultClick();
  void TurnClick(bool Right);
  void PointClick(int Row, bool Plus);
  void ChooseElement(int Element);
  void ChoosePart(int Part);
  void ColourClick(int Channel, bool Up);
  void CarouselClick(bool Right);
  void ChooseRole(int Role);
  // The password window's OK and back on page 5.
  void ConfirmPasswords();
  void BackFromPasswords();

  // One frame of the carousel's turn (the frames call it through Draw).
  void CarouselStep();
  // The left edge of role r's picture on the band.
  int32_t CarouselLeft(int Role) const;
  // The role whose picture is the carousel index's (pictures counted by their x).
  static int CarouselRole(int Index);

  TCreateRoleRequest Request() const;
  THuman& MainFigure();
  THuman& SecondFigure();
  TSe_Editor* NameEditor() const { return name_; }
  TJK_RoleImage* Preview() const { return preview_; }
  TSe_FixedButton* RolePicture(int Role) const { return rolePics_[static_cast<size_t>(Role)]; }
  TSe_FixedButton* NextButton() const { return next_; }
  TSe_FixedButton* OkButton() const { return ok_; }
  TRe_ElementIconPanel* ElementIcon() const { return elementIcon_; }
  int RoleModel() const;

  uint8_t Page = 0;
  uint8_t SkipPassword = 0;
  uint8_t Waiting = 0;
  uint8_t Role = 1;
  uint8_t PointsLeft = kStartPoints;
  std::array<uint8_t, 6> Points{};  // rows 1..5
  uint8_t Part = 1;
  std::array<uint8_t, 3> Colour{4, 4, 4};
  uint8_t Element = 1;
  int CarouselIndex = 1;
  int32_t LookCode1 = 0;
  int32_t LookCode2 = 0;

 private:
  void ChangePage(uint8_t NewPage);
  void Dress();
  void ResetAll();
  void Notice(const std::string& Text);
  void Send(uint8_t Major, uint8_t Sub);
  void ComputeLookCodes();

  struct TTurn {
    int Direction = 0;  // 0 none, -1 the band moves left, 1 right
    int32_t Remaining = 0;
    uint32_t Start = 0;
  };
  void BuildControls();
  void ShowPageControls();
  void PlaceCarousel();
  void DrawPoints();
  void DrawColours();
  void BlinkStep();

  TSe_Editor* name_ = nullptr;
  TRe_ElementIconPanel* elementIcon_ = nullptr;
  TJK_RoleImage* preview_ = nullptr;
  TLoginPicture background_;
  // Controls of each page (1..4); page 5 has only the password window.
  std::array<std::vector<TSe_GrBasic*>, 5> pageControls_;
  std::array<TSe_FixedButton*, kCreationRoles + 1> rolePics_{};
  TSe_FixedButton* next_ = nullptr;
  TSe_FixedButton* ok_ = nullptr;
  TSe_FixedButton* arrowLeft_ = nullptr;
  TSe_FixedButton* arrowRight_ = nullptr;
  // The band's shift and width.
  int32_t bandOffset_ = 0;
  int32_t bandWidth_ = 0;
  TTurn turn_;
  // The second figure's blink: eyes shut for 50 ms after each wait.
  bool eyesShut_ = false;
  uint32_t blinkChanged_ = 0;
  uint32_t blinkWait_ = 0;
};

// The windows, made by the resource loader; null before.
extern TRE_CreateCharacter* Re_CreateCharacter;
extern TRe_InputPwAndDarkPw* Re_InputPwAndDarkPw;
