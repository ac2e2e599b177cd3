#pragma once
// The names a window offers when the player picks another player: the friends first, then the
// organisation's members, each name once; members without an id and the player himself are
// left out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/geometry.h"

class TSe_Editor;
class TSe_GrBasic;
class TSe_SelectText;
class TSe_ScrollButton;

std::vector<std::string> PickPlayerNames(bool friends, bool members);

// Where a window's name list stands: the list with its row height, its rail (thumb "bar_H4"
// on "Rail_H5") and its two arrows, which move the list a line or, with PageArrows, a page.
struct TNameListPlace {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0, RowHeight = 20;
  int32_t RailLeft = 0, RailTop = 0, RailHeight = 0;
  int32_t UpTop = 0, DownTop = 0;
  bool PageArrows = false;
};
struct TNameListWidgets {
  TSe_SelectText* List = nullptr;
  TSe_ScrollButton* Scroll = nullptr;
  TSe_GrBasic* Up = nullptr;
  TSe_GrBasic* Down = nullptr;
};
// The list, rail and arrows made on `owner`; a picked row hands its text to `pick`.
TNameListWidgets MakeNameList(TSe_GrBasic& owner, const TNameListPlace& place,
                              std::function<void(const std::string&)> pick);
// The list's rows become the names, from the top.
void ShowNames(TSe_SelectText* list, const std::vector<std::string>& names);
// One of the check boxes that choose where the names come from, pressed: its switch turns
// over and the box (when there is one) shows the new state.
void ToggleSourceCheck(uint8_t& on, TSe_GrBasic* box);

// The name editor of a window that picks a player: at most 14 bytes typed in the dark name
// colour, over `place` (window coordinates), on the editor panel "Panel26" when `panel`.
TSe_Editor* MakeNameEditor(TSe_GrBasic& owner, const TRect& place, bool panel);
