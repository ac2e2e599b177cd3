#pragma once
// The local block list `TSe_BlockMsgList` (one instance, `BlockMsgList`): players whose chat
// lines this client does not show. Nothing is sent to the server; the list lives in a small
// scrambled text file per server and player, read on entering the game and written whole
// (temporary file and rename) when the session ends.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TSe_Editor;
class TSe_FixedButton;
class TSe_ScrollButton;

// Each byte of a line of the block-list file (not the line ends) is XORed with this key.
inline constexpr uint8_t kBlockListKey = 0x5A;
// The player id in the file's name is XORed with this one-byte constant.
inline constexpr int32_t kPlayerFileKey = 0xE3;

struct TBlockEntry {
  std::string Name;
  int32_t Id = 0;
  bool operator==(const TBlockEntry&) const = default;
};

// The file's relative path: "user\Server<n>\BlkLst<id XOR 0xE3>.dat".
std::string BlockListPath(uint16_t server, int32_t playerId);
// The entries of a file's bytes. A line without "=" is all id; a line whose id is not a
// decimal number is passed over.
std::vector<TBlockEntry> ParseBlockList(std::string_view bytes);
// The file's bytes for the entries.
std::string FormatBlockList(const std::vector<TBlockEntry>& entries);

class TSe_BlockMsgList : public TSe_Form {
 public:
  static constexpr int kButtons = 10;

  TSe_BlockMsgList();

  bool IsBlocked(int32_t id) const;
  // Appends the entries of the player's file (nothing when it is missing or unreadable).
  // Once a session: a second entry into the game before the session's reset reads nothing
  // again, so that the rows are neither doubled nor the unsaved ones lost.
  void Load(uint16_t server, int32_t playerId);
  // Writes the player's file whole; false when it could not be written (the old file stays).
  bool Save(uint16_t server, int32_t playerId) const;
  void Clear();
  void ClearIds();

  // Blocks the on-line player named in the editor.
  void AddClick();
  // Removes the row shown at unblock button i.
  void UnblockClick(int i);
  void RefreshUnblockButtons();
  // The list scrolled so that `row` is its top row.
  void ScrollTo(int row);
  bool UnblockShown(int i) const;
  // The unblock button beside shown row i (0..kButtons - 1); null outside.
  const TSe_FixedButton* UnblockButton(int i) const {
    return i >= 0 && i < kButtons ? unblock_[static_cast<size_t>(i)] : nullptr;
  }
  // The scroll bar beside the rows: its range follows the rows, moving it scrolls them.
  TSe_ScrollButton* ScrollBar() const { return scroll_; }

  void Show() override;
  void Draw() override;

  std::vector<std::string> Rows;
  std::vector<int32_t> BlockIds;
  int TopRow = 0;
  bool Loaded = false;
  TSe_Editor* NameEdit = nullptr;

 private:
  std::array<TSe_FixedButton*, kButtons> unblock_{};
  TSe_ScrollButton* scroll_ = nullptr;
};

extern TSe_BlockMsgList* BlockMsgList;
