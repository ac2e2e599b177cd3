#pragma once
// The pet windows: the pet inn window `TRe_InnForm` (the pets on the body and in the inn,
// deposit, take-back and exchange requests), the pet cage window `TNJ_PetCage` (a pet put
// into a cage with the cage item in use) and the pet status window `CH_PetStatusForm` (rest,
// fight or ride for a row of the team panel).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_UI.h"

class THuman;

// The mark beside a pet that wears a costume look ("造型經變更" in red), drawn at a screen point
// by the windows that show such a pet (the pet trade and the pet stalls).
void DrawLookChangedMark(int32_t x, int32_t y);

class TRe_InnForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 472;
  static constexpr int32_t kHeight = 476;
  static constexpr int kBodyRows = 4;

  struct TEntry {
    int Value = 0;  // body list: the pet key 1..4; inn list: the inn place 1..10
    bool Selected = false;
  };
  // What the preview shows of the pet last picked; NpcId 0 when none is picked.
  struct TPreview {
    uint16_t NpcId = 0;
    std::string Name;
    int32_t Level = 0;
    int32_t HP = 0;
    int32_t MaxHP = 0;
    int32_t SP = 0;
    int32_t MaxSP = 0;
  };

  TRe_InnForm();
  ~TRe_InnForm() override;

  void Show() override;
  // Sends 76/250 for the maid, else ends the NPC event.
  void Hide() override;
  void Draw() override;
  // A press on a list picks its entry on release and does not drag the window.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The lists anew: one body entry per pet key with a pet, one inn entry per full place.
  void Refresh();
  // The server answered (31/12): the arrows work again and the lists are redrawn.
  void EndBusy();
  // Toggles an entry; a body pet that may not go to the inn is refused and stays unselected.
  void SelectBody(int index);
  void SelectInn(int index);
  // The left arrow (31/3 or 31/4) and the right arrow (31/2 or 31/4).
  void Deposit();
  void TakeBack();

  // The previewed pet: a body pet's values, or an inn record's with the maxima its level and
  // stats give; nothing once the pet has left the list it was picked from.
  TPreview PreviewValues() const;
  // The preview's lines: the name, the level, HP "/" maximum HP, SP "/" maximum SP.
  std::vector<std::string> PreviewLines() const;

  std::vector<TEntry> BodyList;
  std::vector<TEntry> InnList;
  // The element icon beside each listed pet (elements 0..4; hidden for others and unused rows).
  std::array<TRe_ElementIconPanel*, 4> BodyIcons{};
  std::array<TRe_ElementIconPanel*, 10> InnIcons{};
  // The small pet panel of each pet slot 1..4 and each inn place 1..10, placed on the row of
  // its pet's entry and hidden while it is not listed.
  std::array<TSe_GrBasic*, 5> SlotPanels{};
  std::array<TSe_GrBasic*, 11> PlacePanels{};
  // The pet picked last: a body pet key 1..4 or an inn place 1..10 (the other 0).
  int PreviewKey = 0;
  int PreviewPlace = 0;
  // What the last request carries: pet slots 1..4 and inn places 1..10.
  std::vector<uint8_t> SelectedSlots;
  std::vector<uint8_t> SelectedPlaces;
  bool Busy = false;
  int32_t PreviewNpcId = 0;

 private:
  // The slots of the selected body pets, each passing the deposit refusals; false when one
  // was refused or its key has no slot.
  bool CollectSlots();
  void CollectPlaces();
  // The body entry (0..) or, from 100, the inn entry under a screen point; -1 none.
  int EntryAt(int32_t x, int32_t y) const;
  // The free places on the side that receives more of an exchange; false after a notice.
  bool ExchangeFits() const;
  void Send(uint8_t sub);
  void PlaceIcon(TRe_ElementIconPanel* icon, int element, TPoint at);
  void DrawPreview(TPoint at);

  // The figure standing in the preview (object number -2), remade when another NPC is picked.
  std::unique_ptr<THuman> previewFigure_;
};

class TNJ_PetCage : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 247;
  static constexpr int32_t kHeight = 249;

  TNJ_PetCage();
  ~TNJ_PetCage() override;

  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  // The row 1..4 whose name field lies under a screen point; 0 none.
  int RowAt(int32_t x, int32_t y) const;
  // The rows: one per pet key 1..4 that has a slot, with the pet's name.
  void Refresh();
  // The checks, in order, and the request 23/182 for the pet of key `row`.
  void PickPet(int row);
  // 15/28 put a pet into a cage: its name in a notice.
  void CageSlot(int slot);

  std::array<uint8_t, 5> RowSlots{};  // rows 1..4: the pet slot shown (0 none)
  // The small pet panel of each pet slot 1..4, on the row that shows its pet.
  std::array<TSe_GrBasic*, 5> SlotPanels{};
  uint8_t ChosenSlot = 0;
};

class CH_PetStatusForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 90;
  static constexpr int32_t kHeight = 64;

  CH_PetStatusForm();
  ~CH_PetStatusForm() override;

  void Draw() override;
  // Button 1 rest, 2 fight, 3 ride.
  void AssignPet(int button);

  uint8_t Row = 1;  // the team panel's pet row 1..4
};

extern TRe_InnForm* Re_InnForm;
extern TNJ_PetCage* NJ_PetCage;
extern CH_PetStatusForm* CH_PetStatus;

// Refreshes the inn window when it is shown.
void RefreshShownInnWindow();
// Registers the requests 31/2, 31/3, 31/4 and 23/182.
void InstallPetWindowRequests(TFConnect& connect);
// The loader's makers of the three windows.
void InstallPetWindows();
