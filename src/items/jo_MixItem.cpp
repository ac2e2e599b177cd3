/*
 * Builds a small form for trying out item mixes and runs a mix from what is typed into it. A press
 * of the mix button reads three id and count pairs, passes them to CheckMixItems and, if no check
 * text applies, to MixItems. Messages and the table's rows go to MessageList, the yielded item and
 * count to ResultList. Nothing typed here is sent anywhere; the work uses FItem and the MixTable
 * pointer, and either may be null.
 */
#include "items/jo_MixItem.h"

#include <charconv>
#include <string>

#include "items/AC_Item.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

Tjo_MixItem* jo_MixItem = nullptr;

namespace {

constexpr uint16_t kMixItemListColour = 0xFC00;
constexpr int32_t kEditorWidth = 60;
constexpr int32_t kEditorHeight = 16;
constexpr int32_t kEditorColumns[] = {10, 80, 150};
constexpr const char* kIdPresets[] = {"10001", "17001", "10001"};

// The editor's text as a number; text that is no number reads 0, as an empty editor does.
int32_t MixItemNumber(const TSe_Editor& editor) {
  // The whole text must be one number that fits: "12" gives 12 and "-5" gives -5, but "12a", " 12"
  // or a number past the int32_t range gives 0.
  int32_t value = 0;
  const std::string& text = editor.Text;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

TSe_Editor* MixItemMakeEditor(TSe_GrBasic& owner, int32_t x, int32_t y, const std::string& text) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPicture("editorBG", x, y, kEditorWidth, kEditorHeight, false, 0, 0, 0, 0);
  editor->SetText(text);
  return editor;
}

TSe_SelectText* MakeList(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* list = TSe_GrBasic::Create<TSe_SelectText>(owner);
  list->SetBounds(x, y, w, h);
  list->SetAllColors(kMixItemListColour);
  return list;
}

}  // namespace

Tjo_MixItem::Tjo_MixItem() {
  Name = "Tjo_MixItem";
  SetPicture("form_module", kLeft, kTop, kWidth, kHeight, true, 0, 0, 0, 0);
  SetVisible(false);
  auto* close = MakePictureButton(*this, "Btn_Close_s_1", kWidth - 25, 5, 17, 17);
  // The button handlers capture the form's raw pointer, so the form has to outlive its buttons.
  close->OnMouseUp = [this] { Hide(); };
  for (size_t i = 0; i < 3; ++i) {
    IdEditors[i] = MixItemMakeEditor(*this, kEditorColumns[i], 35, kIdPresets[i]);
    CountEditors[i] = MixItemMakeEditor(*this, kEditorColumns[i], 55, "1");
    // The count editors alone take this filter; the id editors accept other text, which
    // MixItemNumber then reads as 0.
    CountEditors[i]->SetCharFilter(TSe_Editor::kDigitsOnly);
  }
  MessageList = MakeList(*this, 10, 85, 280, 160);
  MessageBar = Create<TSe_ScrollButton>(*this);
  MessageBar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  MessageBar->SetPicture("rail_H4", 290, 85, 13, 160, true, 1, 0, 11, 152);
  MessageList->SetScrollBar(MessageBar);
  // This list lies over the right part of the message list: x 190 to 290 within 10 to 290, y 85 to
  // 185 within 85 to 245.
  ResultList = MakeList(*this, 190, 85, 100, 100);
  MixButton = Create<TSe_Button>(*this);
  MixButton->SetPicture("btn_module_1", 215, 35, 70, 25, true, 0, 0, 30, 30);
  MixButton->SetBorders(6, 6, 6, 6);
  MixButton->SetCaption("合成"_b5);
  MixButton->OnMouseUp = [this] { MixClick(); };
}

void Tjo_MixItem::MixClick() {
  TMixInputs inputs;
  for (size_t i = 0; i < 3; ++i) {
    inputs[i].ItemId = MixItemNumber(*IdEditors[i]);
    // The count is kept in one byte, so larger numbers wrap: 300 becomes 44 and 256 becomes 0.
    inputs[i].Count = static_cast<uint8_t>(MixItemNumber(*CountEditors[i]));
  }
  MessageList->Clear();
  if (FItem == nullptr) return;
  const int check = CheckMixItems(*FItem, inputs);
  // The empty first entry lets a check code index its text directly, so a new code needs both a
  // text and a wider range test below.
  static const std::string kCheckTexts[] = {"", ": 物品數不足,最少二個"_b5,
                                            ": 物品資料庫索引錯誤,不存在的物品"_b5,
                                            ": 要合成的物品,類別錯誤"_b5};
  if (check >= 1 && check <= 3) {
    MessageList->AddItem("檢查訊息"_b5 + std::to_string(check) + kCheckTexts[check], "", "");
    return;
  }
  MessageList->AddItem("Mate kind ratA ratB", "", "");
  if (MixTable != nullptr) {
    for (const TMixRow& row : MixTable->Rows) {
      // A row with key 5, result 7 and ratios 1, 2, 3 reads "5->7 | 1:2:3".
      MessageList->AddItem(std::to_string(row.Key) + "->" + std::to_string(row.Result) + " | " +
                               std::to_string(row.Ratios[0]) + ":" + std::to_string(row.Ratios[1]) +
                               ":" + std::to_string(row.Ratios[2]),
                           "", "");
    }
  }
  MessageList->AddItem("-------------------", "", "");
  ResultList->Clear();
  uint16_t itemId = 0;
  int32_t count = 0;
  // The item id and count are shown for a return of 0; another return shows its code, with a text
  // for 1 to 3.
  const int mixed = MixItems(*FItem, MixTable, inputs, platform::GetClock(), itemId, count);
  if (mixed != 0) {
    static const std::string kMixTexts[] = {"", ": 合成資料庫無此合成法"_b5,
                                            ": 合成資料庫錯誤,合成出不允許的類別"_b5,
                                            ": 物品資料庫找不到合成後物品"_b5};
    ResultList->Clear();
    const std::string text = mixed >= 1 && mixed <= 3 ? kMixTexts[mixed] : std::string();
    MessageList->AddItem("合成訊息"_b5 + std::to_string(mixed) + text, "", "");
    return;
  }
  ResultList->AddItem("Item:" + std::to_string(itemId), "", "");
  ResultList->AddItem("Num:" + std::to_string(count), "", "");
}

void InstallMixItemWindow() {
  SetWindowMaker("Tjo_MixItem", jo_MixItem);
}
