#pragma once
// The combo box `TCJ_ComboBox`: a single-line editor with a drop-down list of the entries
// used last (at most `MaxEntries`, the most recent first). An arrow button beside the editor
// opens the list with its own scroll bar; picking an entry puts its text into the editor. The
// login window's account box derives from it and overrides `RemoveItem` to forget an account.
#include <cstdint>
#include <string>

#include "support/geometry.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

class TCJ_ComboBox : public TSe_Editor {
 public:
  // The default pictures: the arrow (three state rows), the bar's thumb (three state
  // columns) and its rail.
  static constexpr const char* kArrowPicture = "Btn_ArrowDn_2";
  static constexpr const char* kThumbPicture = "bar_H4";
  static constexpr const char* kRailPicture = "Rail_H5";
  // The open area's background, a loose picture of the program folder's `default\`.
  static constexpr const char* kBackPicture = "Icon_AccountBack";
  static constexpr const char* kBackFolder = "default\\";
  // Without the background: the area filled black and framed, colours 0x00BBGGRR.
  static constexpr uint32_t kFrameColor = 0x800000;  // RGB(0, 0, 128)
  static constexpr uint32_t kAreaColor = 0x000000;   // the frame's brush: black as the fill
  // Rows of the open list and their pitch.
  static constexpr int32_t kRowPitch = 20;
  static constexpr int32_t kRowsWithoutBar = 4;

  TCJ_ComboBox();

  // The arrow's and the bar's pictures and offsets; empty names take the defaults. Then the
  // list is laid out under the editor.
  void Setup(const std::string& ArrowPicture, int32_t AArrowDX, int32_t AArrowDY,
             const std::string& ThumbPicture, const std::string& RailPicture, int32_t ABarDX,
             int32_t ABarDY);
  void SetArrowPicture(const std::string& PicName);
  void SetScrollPictures(const std::string& ThumbName, const std::string& RailName);
  void SetupList();
  // Opens or closes the list; nothing while it has no entries.
  void ToggleList();
  // The open area: its height follows the entries, the bar only with four or more.
  void FitList();
  // An entry picked: its text into the editor, the list closed, the focus on the editor.
  void PickItem(int32_t Index);
  // Remembers Text as the most recent entry; a known one moves to the top.
  void AddRecent(const std::string& Text);
  // A right click on an entry of the open list; the account box forgets that account.
  virtual void RemoveItem(int32_t Index);

  // The editor, then, while the list is open: it closes when the focus went elsewhere;
  // otherwise the background and the list.
  void Draw() override;

  int32_t ArrowDX = 0;
  int32_t ArrowDY = 0;
  int32_t BarDX = 0;
  int32_t BarDY = 0;
  int32_t ListDX = 0;
  int32_t ListDY = 4;
  int32_t BarWidth = 17;
  int32_t DropHeight = 62;
  TRect DropRect;  // the open area, in the parent's coordinates
  int32_t MaxEntries = 5;
  TSe_SelectText* DropList = nullptr;
  TSe_FixedButton* ArrowButton = nullptr;
  TSe_ScrollButton* DropBar = nullptr;
  int32_t BackPicture = -1;

 private:
  // The open area of Height pixels, above the editor as the background lies.
  void SetDropRect(int32_t AHeight);
  // Whether the router's focus lies on the arrow, the list or the bar.
  bool PartsFocused() const;
};
