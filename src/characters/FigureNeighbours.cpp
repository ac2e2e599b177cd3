/*
 * Builds the table of calls through which figures reach sound and lights, and passes clicks to the
 * handler registered for a tool. Entries not filled here stay empty until their owner sets them.
 */
#include "characters/FigureNeighbours.h"

#include <functional>
#include <string_view>
#include <utility>

#include "characters/DZ_Human.h"
#include "graphics/CY_WMG.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"

TFigureNeighbours DefaultFigureNeighbours() {
  TFigureNeighbours n;
  n.PlaySound = [](const std::string& file) { PlaySoundFile(file); };
  n.PlayVoice = [](const std::string& name) {
    const std::string member = name + ".ogg";
    // The pack pointers are read at each call, so packs opened after this table is built are still
    // found.
    for (const TCY_WmgData* pack : {OddWmg, OddD01Wmg}) {
      if (pack && pack->GetSize(member) > 0) PlaySoundFile(member);
    }
  };
  n.SoundOptionOn = [] { return SystemSoundOn(); };
  // The body drawing's lights; tests put probes in their place.
  n.ShowVipLight = [](THuman& figure, const TDrawTarget& target) {
    // The figure is passed as well as called on, because the drawing reads only its argument.
    figure.ShowVIPLight(target, figure);
  };
  n.ShowEquipLight = [](THuman& figure, const TDrawTarget& target) {
    figure.ShowEquipLight(target, figure);
  };
  return n;
}

TFigureNeighbours FigureNeighbours = DefaultFigureNeighbours();

bool RegisterClickTool(TClickTool tool, std::function<void(THuman& figure)> handler,
                       std::string_view owner) {
  return FigureNeighbours.ClickTools.Register(tool, std::move(handler), owner);
}

void TellClickTool(TClickTool tool, THuman& figure) {
  FigureNeighbours.ClickTools.Dispatch(tool, figure);
}
