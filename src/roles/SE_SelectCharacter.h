#pragma once
// The character selection, the third login screen: the account's role slots side by side,
// each with a full figure, a portrait, name, level, career, gauges and element; enter a
// role, create one in an empty slot, delete one after the passwords, or go back.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "roles/LoginPictures.h"
#include "ui/se_UI.h"

class THuman;
class TMessageView;
class TRe_ElementIconPanel;

// One role slot as the role list fills it.
struct TRoleSlot {
  static constexpr size_t kNameLimit = 40;
  std::string Name;
  uint8_t Level = 0;  // 0: the slot is empty
  uint8_t Rebirth = 0;
  uint8_t Career = 0;
  uint8_t Element = 0;
  int32_t MaxHP = 0;
  int32_t HP = 0;
  int32_t MaxSP = 0;
  int32_t SP = 0;
  int32_t Exp = 0;
  int32_t Value = 0;  // drawn as a number on the info panel
  uint8_t BodyType = 0;
  uint8_t Look2 = 0;
  uint8_t HeadLook = 0;
  uint8_t BodyLook = 0;
  int32_t LookCode1 = 0;
  int32_t LookCode2 = 0;
  std::array<uint16_t, 7> Equip{};  // by equipment slot kind 0..6
  int32_t Facing = 0;               // the full figure's frame code 8..15
  bool operator==(const TRoleSlot&) const = default;
};

// What the selection draws with that belongs to other parts; an empty entry draws nothing.

class TSe_SelectCharacter : public TSe_Form {
 public:
  static constexpr int32_t kFacingFilled = 11;
  static constexpr uint32_t kRoleVoiceDelayMs = 3100;
  static constexpr uint32_t kGmNoticeMs = 1200;

  TSe_SelectCharacter();
  ~TSe_SelectCharacter() override;

  void Show() override;
  void Draw() override;
  // Runs the timed steps of an entry while the window is hidden.
  void Process() override;

  // The role list from the first field after the sub-code.
  void RevRoleList(TMessageView& message);
  void ButtonClick(int32_t Tag);
  void TurnFigure(int32_t Tag);
  void Back();
  // Sends 63/2 and leaves the login screens; the sound stop and the chat channel follow
  // as timed steps of the frames.
  void EnterRole(int Slot);
  bool PlayRoleVoice(int Slot);
  void ClearSlot(int Slot);
  void ClearAllSlots();
  void ShowRolePreview(int Slot);
  void DeleteConfirmed();
  void DeleteCancelled();
  // The timed steps of EnterRole, run by Draw and by the frames.
  void RunEnterSteps();

  // The voice name of a role model and a random number 1..100.
  static std::string RoleVoiceName(int Model, uint32_t R);

  const TRoleSlot& Slot(int Slot) const { return slots_[static_cast<size_t>(Slot)]; }
  THuman& Portrait(int Slot) { return *portraits_[static_cast<size_t>(Slot)]; }
  THuman& Figure(int Slot) { return *figures_[static_cast<size_t>(Slot)]; }
  TSe_Button* LoginButton(int Slot) const { return loginButtons_[static_cast<size_t>(Slot)]; }
  TSe_Button* SecondButton(int Slot) const { return secondButtons_[static_cast<size_t>(Slot)]; }
  TSe_Button* BackButton() const { return backButton_; }
  TSe_FixedButton* Arrow(int Index) const { return arrows_[static_cast<size_t>(Index)]; }
  TRe_ElementIconPanel* ElementIcon(int Slot) const {
    return elementIcons_[static_cast<size_t>(Slot)];
  }
  // The picture name each slot's second button shows.
  const std::string& SecondButtonPicture(int Slot) const {
    return secondPictures_[static_cast<size_t>(Slot)];
  }
  bool PortraitEyesClosed(int Slot) const { return blinks_[static_cast<size_t>(Slot)].Closed; }

  uint8_t DeleteSlot = 0;

 private:
  struct TBlink {
    bool Closed = false;
    uint32_t Changed = 0;
    uint32_t Wait = 0;
  };
  // 0: no entry under way; else the next timed step of EnterRole.
  struct TEnterSteps {
    uint8_t Step = 0;
    uint32_t Since = 0;
  };
  void SetSecondPicture(int Slot, const std::string& Name);
  void StartBlink(int Slot);
  void BlinkStep(int Slot);
  void DrawSlot(int Slot, int32_t BaseX, int32_t BaseY);
  void OpenDelete(int Slot);

  std::array<TRoleSlot, 4> slots_{};  // 1..3
  std::array<TRe_ElementIconPanel*, 4> elementIcons_{};
  std::array<TSe_Button*, 3> loginButtons_{};
  std::array<TSe_Button*, 3> secondButtons_{};
  std::array<std::string, 3> secondPictures_;
  std::array<TSe_FixedButton*, 5> arrows_{};
  TSe_Button* backButton_ = nullptr;
  std::array<std::unique_ptr<THuman>, 3> portraits_;
  std::array<std::unique_ptr<THuman>, 3> figures_;
  std::array<TBlink, 3> blinks_{};
  TEnterSteps enter_;
  // Slot 1 empty, slot 1 info, slot 2 empty, slot 2 info.
  std::array<TLoginPicture, 4> pictures_;
  int32_t emptyPic_ = -1;
  int32_t titlePic_ = -1;
  std::array<std::string, 3> infoPictures_;
  std::array<std::string, 3> emptyPictures_;
};

// The one selection window, made by the resource loader; null before.
extern TSe_SelectCharacter* Se_SelectCharacter;
