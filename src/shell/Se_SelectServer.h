#pragma once
// The server selection, the first login screen: SERVER.INI read anew at every Show, its
// groups listed, a chosen group's servers with their load states (the status channel), and
// the connection to a chosen server. It also runs the options window's server switch
// (ConnectServer, Reconnect). The list tables are kept apart from the window, so that the
// reader is tested (and fuzzed) without one.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/LoginBackdrop.h"
#include "ui/se_SelectText.h"
#include "ui/se_UI.h"

inline constexpr size_t kServerNameSlots = 10000;
inline constexpr int kMaxGroupIndex = 99;
inline constexpr int kSwitchGroup = 95;
// Server lines scanned after a group line.
inline constexpr int kMaxGroupLines = 101;

// Index i (1..99): the name of the group of group index i; 100 x n + p: the p-th server
// (from 1) of the group with group number n.
// Most programs never read a server list: the 10,000 names are made on the table's first
// use, not at every start (each test is a process of its own, and its start is most of it).
class TServerNameTable {
 public:
  constexpr TServerNameTable() = default;
  TServerNameTable(const TServerNameTable& other)
      : names_(other.names_ ? std::make_unique<Names>(*other.names_) : nullptr) {}
  TServerNameTable& operator=(const TServerNameTable& other) {
    if (this != &other) names_ = other.names_ ? std::make_unique<Names>(*other.names_) : nullptr;
    return *this;
  }
  TServerNameTable(TServerNameTable&&) noexcept = default;
  TServerNameTable& operator=(TServerNameTable&&) noexcept = default;

  std::string& operator[](size_t index) { return Made()[index]; }
  const std::string& operator[](size_t index) const {
    static const std::string kUnset;
    return names_ ? (*names_)[index] : kUnset;
  }
  static constexpr size_t size() { return kServerNameSlots; }

 private:
  using Names = std::array<std::string, kServerNameSlots>;
  Names& Made() {
    if (!names_) names_ = std::make_unique<Names>();
    return *names_;
  }
  std::unique_ptr<Names> names_;
};
extern TServerNameTable ServerNameTable;

// One listed group row.
struct TServerGroup {
  int Index = 0;   // group index 1..99
  int Number = 0;  // group number 0..99
  std::string Name;
  bool Coloured = false;
  uint16_t Color = 0;
  std::vector<std::string> Names;
  std::vector<std::string> Addresses;
};

// What SERVER.INI lists: the group rows in group-index order, and group 95's switch target.
struct TServerList {
  std::vector<TServerGroup> Groups;
  bool HasSwitchTarget = false;
  std::string SwitchName;
  std::string SwitchAddress;
  // Group index by group number 0..99.
  std::array<uint16_t, 100> GroupIndexOfNumber{};
};

// Colours of the tags <B>, <G>, <R>; false for any other letter.
bool TagColor(char letter, uint16_t& color);

// Reads the text of SERVER.INI (Big5; GBK on a Simplified system, converted), filling
// ServerNameTable. Lines whose table index would pass 9999 and group lines whose number is
// above 99 (or below 0) are left out.
TServerList ReadServerList(std::string_view text);

// A server's key: the highest ServerNameTable index (1..9999) holding exactly `name`;
// `fallback` when none does. Served from an index that ReadServerList builds.
uint16_t ServerKeyOfName(const std::string& name, uint16_t fallback);

// A server row's text and colour: the name before a <B>/<G>/<R> tag, in its colour.
struct TServerRow {
  std::string Text;
  bool Coloured = false;
  uint16_t Color = 0;
};
TServerRow ServerRowOfName(const std::string& name);

// The server list's remembered top line in user\save.dat ("TopLine=n"), and the file with
// that line set or added, every other line kept.
int32_t ReadTopLine(std::string_view saveText);
std::string WithTopLine(std::string_view saveText, int32_t topLine);

class TSe_SelectServer : public TSe_Form {
 public:
  static constexpr int kStates = 4;
  static constexpr uint32_t kStatusReopenWaitMs = 50;

  TSe_SelectServer();
  ~TSe_SelectServer() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void SelectGroup(uint8_t Row);
  void ConnectToRow(int32_t Row);
  void ConnectStatus(int32_t Row);
  void ConnectServer(const std::string& Address);
  void Reconnect();
  void SetRowStatus(int Row, uint8_t State);
  void RestoreTopLine();
  void SaveTopLine();
  void ClearStatus();
  void ButtonClick(int32_t ButtonTag);

  // The list's groups (read at Show) and the shown group (1-based; 0 none).
  const TServerList& List() const { return list_; }
  // The list's name of the server last connected to from the shown group (empty: none).
  std::string ChosenServerName() const;
  int32_t ShownGroup = 0;
  uint8_t RememberedGroup = 0;
  uint8_t RememberedServer = 0;
  int32_t TopLine = 0;
  std::vector<uint8_t> RowStates;
  std::vector<std::string> Addresses;
  TSe_SelectText* GroupList = nullptr;
  // The frame round both lists, drawn beneath them.
  TSe_panel* InnerPanel = nullptr;
  TSe_SelectText* ServerList = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  int32_t SignalIcon = -1;
  int32_t BackgroundPic = -1;

 private:
  void ReadList();
  // Opens the game connection to `address` and sends the session-open message.
  void OpenGame(const std::string& address);
  void OpenStatus(const std::string& address);
  bool SwitchBusy() const;
  void PlayConnectSound();
  void LoginWithSavedAccount();

  TServerList list_;
  TLoginBackdrop backdrop_;
};

extern TSe_SelectServer* Se_SelectServer;
