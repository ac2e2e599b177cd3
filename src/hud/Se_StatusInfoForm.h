#pragma once
// The character status window: the player or one of his pets with name, figure, level,
// money, HP, SP and experience with bars, the unspent ability points with a raise button per
// attribute row, the attribute rows with their bonuses, friendliness, element and rank stars;
// and the camp window with its five camp values as numbers and as a filled pentagon.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class THuman;
struct TDrawTarget;

// What the status window reaches of windows built elsewhere; an empty entry does nothing or
// answers no.
struct TStatusWindowNeighbours {
  // The hot-key entry held on the mouse is used on the player himself, or on the pet the
  // figure manager's selected index names.
  TSeam<void()> UseHeldOnSelf;
  TSeam<void()> UseHeldOnPet;
  // The organisation-duty window shown or hidden.
  TSeam<void()> ToggleDutyWindow;
  // The player has a partner; the partner window shown or hidden, and hidden.
  TSeam<bool()> HasPartner;
  TSeam<void()> TogglePartnerWindow;
  TSeam<void()> HidePartnerWindow;
  // The status bar's attention byte of this window cleared.
  TSeam<void()> ClearAttention;
};

extern TStatusWindowNeighbours StatusWindowNeighbours;

// One shown figure's values, by index (0..19 used).
struct TSe_PlayerData {
  std::string Name;
  std::array<int32_t, 23> Values{};
};

class TSe_StatusInfoForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 480;
  static constexpr int kRaiseButtons = 6;
  // The attribute each raise button 1..6 raises (rows 3 and 4 both show attribute 29).
  static constexpr std::array<uint8_t, kRaiseButtons + 1> kRaisedAttribute = {0,  27, 28, 29,
                                                                              29, 33, 30};

  struct TPlacedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    bool operator==(const TPlacedText&) const = default;
  };
  struct TPlacedPicture {
    std::string Name;
    int32_t X = 0;
    int32_t Y = 0;
    static constexpr int32_t kWhole = -1;
    int32_t Width = kWhole;  // a bar's drawn width (0 draws nothing), or the whole picture
    bool operator==(const TPlacedPicture&) const = default;
  };

  TSe_StatusInfoForm();
  ~TSe_StatusInfoForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Click() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  void SetShownPet(uint8_t key);
  // The pet of `key` leaves: shown, the window steps back to the figure before it (the
  // leaving pet's figure is freed); a later pet goes on showing under its key one lower.
  void ForgetPet(uint8_t key);
  void NextCharacter();
  void PrevCharacter();
  void RaiseAttribute(int tag);
  // The values of the shown figure into its record, and what follows from them (the job and
  // partner buttons, the raise buttons, the element icon).
  void UpdateValues();

  // What Draw writes and places, from the window's corner.
  std::vector<TPlacedText> Texts() const;
  std::vector<TPlacedPicture> Pictures() const;
  // The experience text in its pieces of ten bytes.
  static std::vector<std::string> ExperiencePieces(int64_t gained, int64_t needed);
  // A value followed by its bonus: "+" and the bonus when positive, the bonus with its sign
  // when negative, nothing when 0.
  static std::string WithBonus(int32_t value, int32_t bonus);

  uint8_t ShownKey = 0;
  THuman* Shown = nullptr;
  std::unique_ptr<THuman> Preview;
  std::array<TSe_PlayerData, 5> PlayerData{};
  std::string ElementPic;
  bool PointsButtonsHidden = false;
  std::array<TSe_FixedButton*, kRaiseButtons + 1> RaiseButtons{};
  TSe_FixedButton* JobButton = nullptr;
  TSe_FixedButton* PartnerButton = nullptr;
  TSe_FixedButton* SkillButton = nullptr;
  TSe_FixedButton* MoralButton = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  // Where the last press on the window was, on the screen: the click acts on that place.
  TPoint PressedAt;

 private:
  void ShowKey(uint8_t key);
  const TSe_PlayerData& Record() const { return PlayerData[ShownKey <= 4 ? ShownKey : 0]; }
  int64_t Gained() const;
  int64_t Needed() const;
  int32_t MaxHp() const;
  int32_t MaxSp() const;
};

class TSe_MoralForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 227;
  static constexpr int32_t kHeight = 360;

  TSe_MoralForm();
  ~TSe_MoralForm() override;

  void Toggle();
  void Draw() override;
  // The pentagon's corners on the screen.
  std::array<TPoint, 5> Corners() const;

  std::array<int32_t, 5> CampValues{};
  std::array<TPoint, 5> CampPoints{};
};

extern TSe_StatusInfoForm* Se_StatusInfoForm;
extern TSe_MoralForm* Se_MoralForm;

// Fills the polygon through the points with a colour and outlines it `pen` pixels wide, all
// clipped to the target.
void FillPolygon(const TDrawTarget& target, const std::vector<TPoint>& points, uint16_t colour);
void OutlinePolygon(const TDrawTarget& target, const std::vector<TPoint>& points, uint16_t colour,
                    int pen);

void InstallStatusWindows();
