#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

// The gambling tables' pictures, labelled placeholders at the windows' sizes: the chess
// board, its pieces, action buttons and win marks, the result and waiting windows' buttons,
// the big-small table's bet fields and amount icons, the three-dice throw button, the lotto's
// buttons and ball strip.
bool WriteTableGameFiles(const TSampleContext& context, std::string* error) {
  using uipics::TCut;
  const std::vector<uipics::TNamedPicture> pictures = {
      {"ZMChess", 800, 600, TCut::Plain, 1, 0},
      {"ZMC_Piece", 62, 62, TCut::Plain, 1, 0},
      {"ZMC_Btn1", 72, 270, TCut::StateRows, 3, 0},
      {"ZMC_Btn2", 68, 270, TCut::StateRows, 3, 0},
      {"ZMC_Btn3", 72, 270, TCut::StateRows, 3, 0},
      {"ZMC_Btn4", 78, 270, TCut::StateRows, 3, 0},
      {"ZMC_Bingo1", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo2", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo3", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo4", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo5", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo6", 100, 24, TCut::Plain, 1, 0},
      {"ZMC_Bingo7", 100, 24, TCut::Plain, 1, 0},
      {"btn_quit", 70, 75, TCut::StateRows, 3, 0},
      {"btn_WantQuit", 70, 75, TCut::StateRows, 3, 0},
      {"btn_WantConti", 70, 75, TCut::StateRows, 3, 0},
      {"btn_GetBill", 70, 75, TCut::StateRows, 3, 0},
      {"btn_QuitGame", 70, 75, TCut::StateRows, 3, 0},
      {"BiDaXiao_Da", 248, 188, TCut::Plain, 1, 0},
      {"BiDaXiao_Xiao", 250, 188, TCut::Plain, 1, 0},
      {"icon_price1", 16, 16, TCut::Plain, 1, 0},
      {"icon_price2", 16, 16, TCut::Plain, 1, 0},
      {"icon_price3", 16, 16, TCut::Plain, 1, 0},
      {"icon_price4", 16, 16, TCut::Plain, 1, 0},
      {"Btn_TDice1", 42, 108, TCut::StateRows, 3, 0},
      {"Btn_Makebet", 90, 90, TCut::StateRows, 3, 0},
      {"Btn_Sel", 90, 90, TCut::StateRows, 3, 0},
      {"Btn_ClearN", 90, 90, TCut::StateRows, 3, 0},
      {"Btn_LHelp", 90, 90, TCut::StateRows, 3, 0},
      {"Btn_Lexit", 90, 90, TCut::StateRows, 3, 0},
      {"Lottosball", 32, 32, TCut::Plain, 1, 0},
      {"icon_HELP", 32, 32, TCut::Plain, 1, 0},
  };
  return WriteSkinnedPictures(context, pictures, error);
}

}  // namespace samplefolder
