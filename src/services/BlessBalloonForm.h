#pragma once
// The blessing balloon (item 34325): the player picks the receiver by name (typed, or from the
// friends and organisation lists); the message itself is typed in the message entry window,
// which sends it with this window's balloon slot and receiver. The server's answer releases
// the balloon, and its announcement puts the blessing into everybody's chat.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TSe_Editor;
class TSe_SelectText;

class TFConnect;

inline constexpr uint8_t kBalloonMark = 28;
inline constexpr uint8_t kBalloonResultSub = 215;

// 23/215: the kind, and for the announcement (4) the sender, the receiver and the text.
struct TBalloonResult {
  uint8_t Kind = 0;
  int32_t SenderId = 0;
  int32_t ReceiverId = 0;
  std::string Text;
};

class TBlessBalloonForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 399;
  static constexpr size_t kNameBytes = 14;

  TBlessBalloonForm();

  void OpenForSlot(int slot);
  void Show() override;
  void Hide() override;
  // The panel, then the balloon's picture at its top.
  void Draw() override;
  void FillNameList();
  void ToggleSource(int source);
  void PickName(const std::string& name);
  void SetName(const std::string& name);
  // The send button and Enter in the name editor.
  void Send();
  // The balloon's mark removed, the slot and the name cleared.
  void Release();
  void RevResult(const TBalloonResult& result);

  std::array<uint8_t, 3> SourceOn{0, 1, 1};
  std::array<TSe_GrBasic*, 3> SourceChecks{};
  TSe_SelectText* NameList = nullptr;  // the rows of Names
  std::vector<std::string> Names;
  // The receiver's name, typed or picked from the list; Enter in it sends.
  TSe_Editor* NameEditor = nullptr;
  int32_t TargetId = 0;
  uint8_t BagSlot = 0;
  int32_t BalloonPicture = -1;
};

extern TBlessBalloonForm* BlessBalloonForm;

// The chat line of an announcement: "A說text" to oneself, else "A對B說text".
std::string BalloonLine(const std::string& sender, const std::string& receiver, bool self,
                        const std::string& text);
// 23/215.
void InstallBalloonMessages(TFConnect& connect);
// The message entry below the balloon window reaches it through these entries.
void FillBalloonNeighbours();
