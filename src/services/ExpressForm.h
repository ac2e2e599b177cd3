#pragma once
// Express delivery: up to five bag items sent to another online player by name, carried by
// one of the player's pets. The window keeps the delivery slots (bag slots) and the receiver's
// name, offers names from the team in the scene, the friends and the organisation, and sends
// the delivery (25/20) or stops it (25/21). The courier figure of 25/21 is the walk the
// player sees when the pet leaves and comes back; the bouquet courier of 25/33 walks the same
// way.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/RE_ItemGridForm.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;
class TSe_Editor;
class TSe_SelectText;
class TComImage;
struct TDrawTarget;

inline constexpr int kExpressSlots = 5;
inline constexpr uint8_t kExpressCellState = 6;

// The walking courier of 25/21: its look (the pet's id, also its Npc.Dat id), where it starts
// and ends relative to the player, and whether it is out.
struct TExpressCourier {
  int32_t Look = 0;
  uint8_t State = 0;
  int32_t FromDx = 0;  // from the player's position
  int32_t ToDx = 0;
  bool Walking = false;
  int32_t HiddenPetId = 0;  // the player's pet that left with the delivery
  double Dx = 0;            // where it is now, from the player's position
  bool SentBack = false;    // states 2 and 4 go off again once after reaching the player
  uint32_t LastTick = 0;    // the clock of its last step; 0 before the first
};

// The walking courier's figure with the pet's look; freed when its walk ends.
class TExpressCourierWalk {
 public:
  TExpressCourierWalk();
  ~TExpressCourierWalk();
  TExpressCourierWalk(const TExpressCourierWalk&) = delete;
  TExpressCourierWalk& operator=(const TExpressCourierWalk&) = delete;

  // Sets a new walk up (25/21): its figure made with the look, the old one freed.
  void Start(const TExpressCourier& courier);
  // One frame's step at `now` (ms): towards its end, off again once for states 2 and 4, then
  // freed.
  void Step(uint32_t now);
  // Beside the player, facing where it walks.
  void Draw(const TDrawTarget& target);
  void Clear();

  TExpressCourier Courier;
  std::unique_ptr<THuman> Figure;
};

class TTH_ExpressForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 299;
  static constexpr int32_t kHeight = 460;
  static constexpr int32_t kPanelWidth = 228;
  static constexpr size_t kNameBytes = 14;

  TTH_ExpressForm();
  ~TTH_ExpressForm() override;

  void SetCourierPet(int32_t petId);
  void PressCell(int slot);
  void AddToExpress(int slot);
  void RemoveSlot(int index);
  void RemoveByBagSlot(int slot);
  void SendExpress();
  void AbortExpress();
  void MarkSentSlots();
  void ReleaseSlots();
  // Every render: a delivery slot whose bag slot holds nothing any more is emptied.
  void RefreshSlots();
  // The bag's copy, then the delivery's slots and the states of their cells.
  void SyncFromBag() override;
  void Draw() override;
  // A bag slot whose count the server set leaves the delivery, running or not.
  void ReleaseBagSlot(int slot);
  void ResetExpress();
  void CloseExpress();
  // The pet out on a delivery: the courier's id while one runs, else 0.
  int32_t DeliveringPetId() const;
  // The delivery is over (ended, stopped or lost with the session): its slots are freed and,
  // unless the window shows it for the next delivery, the courier is forgotten.
  void EndDelivery();
  void ShowNameList();
  void HideNamePanel();
  void FillNameList();
  void ToggleSource(int source);
  void PickName(const std::string& name);
  void SetName(const std::string& name);
  // The name panel's x relative to the window: right of it, or left where it would leave
  // the 800-pixel screen.
  int32_t PanelLeft() const;
  // The cell state the bag cell of a slot shows: 6 in the delivery, 0 else; the second state 2
  // while the delivery runs.
  uint8_t CellState(int slot) const;
  uint8_t CellSecondState(int slot) const;
  // 25/21.
  void RevCourier(int32_t id, uint8_t state);
  // 25/33: the bouquet courier with an Npc.Dat look; state 1 leaves the player, state 2 comes
  // to him and goes off again, as the express courier does. No pet is hidden.
  void RevBouquetCourier(int32_t look, uint8_t state);

  std::array<uint8_t, 51> DeliveryMarks{};
  std::array<uint8_t, 51> SentMarks{};
  std::array<int32_t, kExpressSlots + 1> ExpressSlots{};
  // The five delivery slots' cells: each shows its bag slot's item; the right button empties
  // it.
  std::array<TComImage*, kExpressSlots + 1> ExpressCells{};
  // The recipient's name, typed or picked from the name panel.
  TSe_Editor* NameEditor = nullptr;
  int32_t CourierId = 0;
  std::string CourierName;
  int32_t ReceiverId = 0;
  std::array<uint8_t, 4> SourceOn{0, 1, 1, 1};  // 1 team, 2 friends, 3 organisation
  std::vector<std::string> Names;
  int32_t PanelMode = 0;
  // The side panel of names and its controls, which stand on it and follow it.
  TSe_panel* NamePanel = nullptr;
  TSe_SelectText* NameList = nullptr;
  // The list's page arrows.
  TSe_GrBasic* NamePageUp = nullptr;
  TSe_GrBasic* NamePageDown = nullptr;
  std::array<TSe_GrBasic*, 4> SourceBoxes{};
  uint8_t PressedCell = 0;
  uint8_t StopRequested = 0;
  TExpressCourier Courier;
  TExpressCourierWalk Walk;
  // The bouquet courier's walk; it runs beside the express courier's.
  TExpressCourierWalk BouquetWalk;
  // The courier pet's preview figure; none while no pet is chosen.
  std::unique_ptr<THuman> CourierFigure;
};

extern TTH_ExpressForm* TH_ExpressForm;

// 25/20 and 25/21 requests, 25/21 from the server.
void InstallExpressDelivery(TFConnect& connect);
// 25/33 from the server.
void InstallBouquetCourier(TFConnect& connect);
// The character window's express seams and the close and reset steps.
void InstallExpressForm();
