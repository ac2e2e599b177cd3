#pragma once
// The game masters' tool window: an ordinary modeless form beside the game. Its pages show
// what the reply manager keeps (the results of GM commands, the online list, the channel
// monitor and the players' letters), taken anew at each of the manager's changes; from the
// letters page the GM answers players. Most of its
// command buttons have no action: the commands they would send have no request layout.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ordinary_form.h"

enum class TGmPart : uint8_t;

class TGmForm {
 public:
  TGmForm();
  ~TGmForm();
  TGmForm(const TGmForm&) = delete;
  TGmForm& operator=(const TGmForm&) = delete;

  platform::ModelessForm Form;

  // The controls the manager's lists fill and the commands write.
  platform::FormControl& Memo1() { return Form.At(memo1_); }        // the name list
  platform::FormControl& Memo5() { return Form.At(memo5_); }        // the GM log
  platform::FormControl& StringGrid3() { return Form.At(grid3_); }  // the online list
  platform::FormControl& StringGrid4() { return Form.At(grid4_); }  // the channel monitor
  platform::FormControl& Memo7() { return Form.At(memo7_); }
  platform::FormControl& StringGrid5() { return Form.At(grid5_); }  // the letters
  platform::FormControl& Memo8() { return Form.At(memo8_); }
  platform::FormControl& Edit4() { return Form.At(edit4_); }
  platform::FormControl& Label26() { return Form.At(label26_); }  // the mute-channel key

  // Page 0 of the form's page control made active and the form shown.
  void ShowFirstPage();
  // The reply manager changed: the controls take its lists, and a name list that asked for the
  // first page shows it.
  void FollowManage(TGmPart part);
  // The manager's rewrites of its growing lists seen so far.
  uint32_t RewritesSeen = 0;
  // The name lists' asks for the first page seen so far.
  uint32_t FirstPageAsksSeen = 0;
  // The selected player ids, one decimal text each.
  std::vector<std::string> IdList;
  // A click on a letter row adds its id instead of replacing the list.
  bool AppendFlag = false;

  // A node of the scene tree: the record's scene number, x and y.
  struct TTreeNode {
    std::string Caption;
    int32_t Scene = 0;
    int32_t X = 0;
    int32_t Y = 0;
  };
  std::vector<TTreeNode> TreeNodes;

  // The handlers with an action, as the controls call them.
  void ChannelKeyClick();
  void TreeClick();
  void MailKeyDown(int shiftState);
  void MailRowClick(int row);
  void SendReplies();
  void ClearIdList();
  void QueryPlayers();

 private:
  int memo1_ = 0, memo5_ = 0, grid3_ = 0, grid4_ = 0, memo7_ = 0, grid5_ = 0, memo8_ = 0,
      edit4_ = 0, label26_ = 0, pages_ = 0;
};

// The one GM form, made at start-up after the main form.
extern TGmForm* GmForm;

// The shift state bits the letters grid's key-down tells apart.
inline constexpr int kShiftCtrl = 0x04;
inline constexpr int kShiftLeftButton = 0x08;

// The server-monitor form, built from its description; nothing shows it and none of its
// handlers acts.
class TForm5 {
 public:
  TForm5();
  platform::ModelessForm Form;
};
extern TForm5* Form5;
