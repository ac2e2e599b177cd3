#pragma once
// The server blacklist `THL_BlackNameListForm` (one instance, `BlackNameListForm`): up to 20
// players the player refuses dealings with. The server keeps it; the client asks to add or
// remove a name, one request at a time, and changes its copy only when the server confirms.
// Chat lines and mails from a listed player (same id and same name) are dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

class TSe_Editor;
class TSe_ScrollButton;

inline constexpr int kBlacklistEntries = 20;

struct TBlacklistEntry {
  int32_t Id = 0;
  std::string Name;  // at most 14 bytes
  bool Free() const { return Id == 0 && Name.empty(); }
  bool operator==(const TBlacklistEntry&) const = default;
};

// The entries of a 14/13 list (from the byte after the result): id, length byte, name, to
// the end. The list ends at a game-master id; entries past the 20th are passed over. False
// when an entry is cut.
bool ParseBlacklist(std::string_view bytes, std::vector<TBlacklistEntry>& out);

class THL_BlackNameListForm : public TSe_Form {
 public:
  THL_BlackNameListForm();

  void ResetPending();
  void ToggleShow();
  void AddClick();
  void RemoveClick();
  // Server 14/13 with its result and the bytes after it.
  void RevBlackList(uint8_t result, std::string_view rest);
  // Server 14/14.
  void RevRefused(uint8_t code);
  void ParseList(std::string_view rest);
  void AddConfirmed(int32_t id, const std::string& name);
  void RemoveConfirmed(int32_t id, const std::string& name);
  bool IsBlacklisted(int32_t id, std::string_view name) const;
  void RefreshList();

  void Draw() override;
  // A release on a row of the list selects it.
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The rows as the list shows them, and the selected row (-1 none).
  std::vector<std::string> Rows;
  // The first row shown; the scroll bar beside the list moves it.
  int TopRow = 0;
  TSe_ScrollButton* ScrollBar = nullptr;
  int Selected = -1;

  std::array<TBlacklistEntry, kBlacklistEntries + 1> Entries{};
  int Count = 0;
  TSe_Editor* NameEdit = nullptr;
  int32_t PendingId = 0;
  std::string PendingName;
  int32_t PendingRow = -1;
  uint8_t Variant = 0;  // of the 14/5 being built

  std::function<void(const std::string& file)> PlaySound;

 private:
  bool Pending() const { return PendingId != 0 || !PendingName.empty(); }
  void FreeAll();
  void Send(uint8_t variant);
};

extern THL_BlackNameListForm* BlackNameListForm;
