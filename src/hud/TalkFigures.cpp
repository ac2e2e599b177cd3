#include "hud/TalkFigures.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Human.h"
#include "items/LookPreviews.h"
#include "shell/DZ_GameGlobals.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

namespace {

// Figures shown in windows carry this object number: they are never the scene's.
constexpr int32_t kTalkFiguresWindowFigure = -2;
constexpr uint8_t kStandingPose = 8;

}  // namespace

TTalkFigure TalkFigureOf(const THuman& Human, bool Basic) {
  auto preview = std::make_shared<THuman>(kTalkFiguresWindowFigure);
  if (Basic) {
    preview->AssignBasic(Human);
  } else {
    preview->Assign(Human);
  }
  preview->TransformNpcId = Human.TransformNpcId;
  preview->SetUp = Human.SetUp;
  preview->NpcIndex = Human.NpcIndex;
  TTalkFigure figure;
  figure.Id = Human.Id;
  figure.HumanKind = Human.Kind;
  figure.BodyKind = Human.BodyType;
  figure.Look = Human.HeadLook;
  figure.Name = Human.Name;
  figure.DisguiseNpc = Human.TransformNpcId;
  preview->Frame = kStandingPose;
  figure.Width = std::max(preview->GetPictureWidth(), 0);
  figure.Height = std::max(preview->GetPictureHeight(), 0);
  figure.Preview = std::move(preview);
  return figure;
}

void DrawTalkFigure(const TTalkFigure& Figure, TTalkFigureLook Look) {
  std::shared_ptr<THuman> preview = Figure.Preview;
  if (!preview) {
    // A description alone: an NPC of the table, or nothing.
    if (Figure.BodyKind != 0 || Figure.Id <= 0 || Figure.Id > 0xFFFF || FNpc == nullptr ||
        FNpc->IndexOfId(static_cast<uint16_t>(Figure.Id)) == 0) {
      return;
    }
    preview = std::make_shared<THuman>(kTalkFiguresWindowFigure);
    preview->LoadNpcLook(static_cast<uint16_t>(Figure.Id));
    preview->Kind = Figure.HumanKind;
  }
  THuman& figure = *preview;
  // A figure drawn on the screen stands where the box puts it (a figure placed at no point
  // is not drawn at all).
  figure.PosX = figure.ScreenX = std::max(Figure.X, 1);
  figure.PosY = figure.ScreenY = std::max(Figure.Y, 1);
  figure.Frame = static_cast<uint8_t>((Look == TTalkFigureLook::kFigure ? kStandingPose : 0) +
                                      Figure.Direction % 8);
  figure.FrameIndex = Figure.Expression;
  figure.ForcedFrame = Look == TTalkFigureLook::kFigure ? kNoFrame : Figure.Expression;
  switch (Look) {
    case TTalkFigureLook::kFigure:
      if (Twb_MemSur* back = DrawableBackSurface()) {
        figure.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
      }
      break;
    case TTalkFigureLook::kPortrait:
      DrawHumanLook(figure);
      break;
    case TTalkFigureLook::kLargePortrait:
      DrawLookPortrait(figure);
      break;
  }
}
