// The character screens' files of the sample game folder: the page pictures (JPEG files
// under menu\skins\white\), labelled placeholders of their buttons, icons, gauges, career
// icons and number strips, the portrait sprite sets "002f".."005f" (with the quiz's and the
// area-answer event's life figures) and "008", and a few role voices.
#include <string>
#include <string_view>
#include <vector>

#include "datwriters/sample_tables.h"
#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "spritewriters/sprite_writers.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

using uipics::TCut;
using uipics::TNamedPicture;

struct TPage {
  const char* Name;
  int Width;
  int Height;
  uint32_t Colour;
};

constexpr TPage kPages[] = {
    {"Form_SelectRole_Empty_L", 340, 330, 0x38404C},
    {"Form_SelectRole_Empty_R", 340, 330, 0x38404C},
    {"Form_SelectRole_Info_L", 340, 330, 0x4C4038},
    {"Form_SelectRole_Info_R", 340, 330, 0x4C4038},
    {"Form_CreateRole_1", 740, 390, 0x34443C},
    {"Form_CreateRole_2", 740, 390, 0x3C3444},
    {"Form_CreateRole_3", 740, 390, 0x443C34},
    {"Form_CreateRole_4", 548, 390, 0x343C44},
    {"Form_InputPw_1", 300, 260, 0x404040},
    {"Form_InputPw_2", 300, 260, 0x483838},
};

std::vector<TNamedPicture> Placeholders() {
  std::vector<TNamedPicture> list = {
      {"Btn_Login", 96, 72, TCut::NineSlice, 3, 6},
      {"Btn_CreateCharacter", 96, 72, TCut::NineSlice, 3, 6},
      {"Btn_DeleteCharacter_1", 96, 72, TCut::NineSlice, 3, 6},
      {"Btn_Prev_1", 96, 72, TCut::NineSlice, 3, 6},
      {"Btn_ArrowL_1", 24, 72, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_1", 24, 72, TCut::StateRows, 3, 0},
      {"Btn_Next_1", 96, 72, TCut::StateRows, 3, 0},
      {"Btn_Ok_1", 96, 72, TCut::StateRows, 3, 0},
      {"Btn_Cancel_1", 96, 72, TCut::StateRows, 3, 0},
      {"Btn_TurnL_1", 32, 72, TCut::StateRows, 3, 0},
      {"Btn_TurnR_1", 32, 72, TCut::StateRows, 3, 0},
      {"Btn_Minus_1", 20, 60, TCut::StateRows, 3, 0},
      {"Btn_Plus_1", 20, 60, TCut::StateRows, 3, 0},
      {"Btn_ColorDown_1", 24, 60, TCut::StateRows, 3, 0},
      {"Btn_ColorUp_1", 24, 60, TCut::StateRows, 3, 0},
      {"Btn_Default_1", 80, 72, TCut::StateRows, 3, 0},
      {"Icon_Empty", 80, 40, TCut::Plain, 1, 0},
      {"Icon_SelectRole_1", 240, 40, TCut::Plain, 1, 0},
      {"Icon_CreateRole_1", 240, 40, TCut::Plain, 1, 0},
      {"Icon_Career_2", 48, 20, TCut::Plain, 1, 0},
      {"Color_R", 108, 10, TCut::Plain, 1, 0},
      {"Color_G", 108, 10, TCut::Plain, 1, 0},
      {"Color_B", 108, 10, TCut::Plain, 1, 0},
      {"Panel25", 48, 48, TCut::Plain, 1, 0},
      {"Panel28", 54, 54, TCut::Plain, 1, 0},
  };
  for (int r = 1; r <= 14; ++r)
    list.push_back({"Btn_RolePic_" + std::to_string(r), 64, 288, TCut::StateRows, 3, 0});
  for (int n = 1; n <= 4; ++n) {
    list.push_back({"Icon_Element_" + std::to_string(n) + "_2", 48, 144, TCut::StateRows, 3, 0});
    list.push_back({"Icon_Part_" + std::to_string(n), 40, 120, TCut::StateRows, 3, 0});
    list.push_back({"ElementInfo_" + std::to_string(n), 200, 80, TCut::Plain, 1, 0});
  }
  for (const char* career :
       {"Icon_Asn", "Icon_Samurai", "Icon_Knight", "Icon_Sage", "Icon_Clergyman", "Icon_Prophet"}) {
    list.push_back({career, 16, 16, TCut::Plain, 1, 0});
    list.push_back({std::string(career) + "_2", 18, 18, TCut::Plain, 1, 0});
  }
  // The experience bar's frame and fill.
  list.push_back({"Panel37", 50, 6, TCut::Plain, 1, 0});
  list.push_back({"Panel38", 46, 4, TCut::Plain, 1, 0});
  for (const char* info :
       {"RoleInfo_2_1", "RoleInfo_2_2", "RoleInfo_1_1", "RoleInfo_4_3", "RoleInfo_4_2",
        "RoleInfo_3_1", "RoleInfo_3_2", "RoleInfo_4_5", "RoleInfo_4_6", "RoleInfo_4_1",
        "RoleInfo_4_7", "RoleInfo_3_3", "RoleInfo_3_4", "RoleInfo_4_8"}) {
    list.push_back({info, 240, 200, TCut::Plain, 1, 0});
  }
  return list;
}

// Ten digits side by side, one cell each.
std::string RoleScreensNumberStrip(const TSampleContext& context, uint32_t colour) {
  constexpr int kCell = 10, kHeight = 14;
  TRgbPicture strip = PlainPicture(10 * kCell, kHeight, 0x202020);
  for (int digit = 0; digit <= 9; ++digit) {
    DrawLabel(context, strip, std::to_string(digit), 12, digit * kCell + 2, 1, colour, true);
  }
  return picwriters::MakeBmp24(strip.width, strip.height, strip.pixels);
}

// Digits under each other, one row each: "Num_White3_1" the ten digits; "Num_MainInfo" the
// ten digits, the percent sign and the separator, its cell the height div 11 (the
// separator's row below the eleventh).
std::string DigitColumn(const TSampleContext& context, uint32_t colour, bool mainInfo) {
  constexpr int kWidth = 9, kCell = 12;
  const int height = mainInfo ? 11 * kCell + kCell - 1 : 10 * kCell;
  TRgbPicture strip{kWidth, height,
                    std::vector<uint32_t>(static_cast<size_t>(kWidth) * height, kTransparent)};
  std::vector<std::string> rows;
  for (int digit = 0; digit <= 9; ++digit) rows.push_back(std::to_string(digit));
  if (mainInfo) rows.insert(rows.end(), {"%", "/"});
  for (size_t row = 0; row < rows.size(); ++row) {
    DrawLabel(context, strip, rows[row], 11, 1, static_cast<int>(row) * kCell, colour, true);
  }
  return picwriters::MakeBmp24(strip.width, strip.height, strip.pixels);
}

// A portrait picture: eight facings, eyes open (frame 0) and shut (frame 1).
spritewriters::SpritePicture Portrait(int band, const std::string& label) {
  spritewriters::SpritePicture picture;
  picture.Palette = spritewriters::SamplePalette();
  for (int code = 0; code < 8; ++code) {
    for (int frame = 0; frame < 2; ++frame) {
      picture.Codes[static_cast<size_t>(code)].push_back(
          spritewriters::FigureFrame(64, 96, band, code, frame, label));
    }
  }
  return picture;
}

// A life figure: a small figure in eight facings, one frame each, hanging below its place
// (the life rows put the count beside it).
spritewriters::SpritePicture LifeFigure(int band) {
  spritewriters::SpritePicture picture;
  picture.Palette = spritewriters::SamplePalette();
  for (int code = 0; code < 8; ++code) {
    picture.Codes[static_cast<size_t>(code)].push_back(
        spritewriters::FigureFrame(24, 32, band, code, 0, "L", -26));
  }
  return picture;
}

std::vector<spritewriters::SpritePicture> Rows(size_t count) {
  std::vector<spritewriters::SpritePicture> rows(count);
  for (auto& row : rows) row.Palette = spritewriters::SamplePalette();
  return rows;
}

// A light box where a page's editor lies, with its label left of it: the editors have no
// skin of their own, so a page's picture shows where to type.
void DrawField(const TSampleContext& context, TRgbPicture& picture, int x, int y, int width,
               std::string_view label) {
  constexpr int kHeight = 20;
  for (int row = y; row < y + kHeight && row < picture.height; ++row) {
    for (int column = x; column < x + width && column < picture.width; ++column) {
      const bool edge =
          row == y || row == y + kHeight - 1 || column == x || column == x + width - 1;
      picture.At(column, row) = edge ? 0x202020 : 0xF0F0E8;
    }
  }
  TRgbPicture scratch = PlainPicture(1, 1, 0);
  const int labelWidth = DrawLabel(context, scratch, label, 14, 0, 0, 0);
  DrawLabel(context, picture, label, 14, x - labelWidth - 8, y + 3, 0xFFFFFF);
}

// The editors' places on the pages, as the creation window and its password window set them.
void DrawPageFields(const TSampleContext& context, std::string_view page, TRgbPicture& picture) {
  if (page == "Form_CreateRole_1") {
    // The name editor at (593, 400) of the screen; the page is drawn at (30, 77).
    DrawField(context, picture, 593 - 30, 400 - 77, 100, "名字");
  } else if (page == "Form_InputPw_1" || page == "Form_InputPw_2") {
    const char* labels[] = {"密碼", "再輸入密碼", "第二密碼", "再輸入第二密碼"};
    for (int n = 1; n <= 4; ++n) DrawField(context, picture, 120, 40 + 36 * n, 120, labels[n - 1]);
  }
}

bool WriteSet(const TSampleContext& context, const std::string& name,
              const std::vector<spritewriters::SpritePicture>& rows, std::string* error) {
  return WriteSampleFile(context, "jma/" + name + ".jma", spritewriters::MakeJma(rows), error) &&
         WriteSampleFile(context, "jma/" + name + ".jxa", spritewriters::MakeJxa(rows), error);
}

}  // namespace

bool WriteRoleScreenFiles(const TSampleContext& context, std::string* error) {
  for (const TPage& page : kPages) {
    TRgbPicture picture = LabelledPicture(context, page.Name, page.Width, page.Height, page.Colour);
    DrawPageFields(context, page.Name, picture);
    if (!WriteSampleFile(context, std::string("menu/skins/white/") + page.Name + ".jpg",
                         picwriters::MakeJpeg(picture.width, picture.height, picture.pixels),
                         error)) {
      return false;
    }
  }
  for (const TNamedPicture& p : Placeholders()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + p.Name + ".bmp",
                         uipics::MakePlaceholderBmp(p), error)) {
      return false;
    }
  }
  if (!WriteSampleFile(context, "menu/skins/default/Num_Yellow3_1.bmp",
                       RoleScreensNumberStrip(context, 0xFFE040), error) ||
      !WriteSampleFile(context, "menu/skins/default/Num_White3_2.bmp",
                       RoleScreensNumberStrip(context, 0xFFFFFF), error) ||
      !WriteSampleFile(context, "menu/skins/default/Num_White3_1.bmp",
                       DigitColumn(context, 0xFFFFFF, false), error) ||
      !WriteSampleFile(context, "menu/skins/default/Num_MainInfo.bmp",
                       DigitColumn(context, 0xFFE080, true), error)) {
    return false;
  }
  // Portraits: rows from picture 601 (the look index's portrait) and 621 (the other one);
  // from 641 the small life figures the quiz and the area-answer event count lives with.
  for (int body = 2; body <= 5; ++body) {
    std::vector<spritewriters::SpritePicture> rows = Rows(48);
    for (int look = 0; look < 8; ++look) {
      rows[static_cast<size_t>(look)] = Portrait(2 + look % 2, "P" + std::to_string(look));
      rows[static_cast<size_t>(20 + look)] = Portrait(4 + look % 2, "Q" + std::to_string(look));
      rows[static_cast<size_t>(40 + look)] = LifeFigure(2 + look % 2);
    }
    if (!WriteSet(context, "00" + std::to_string(body) + "f", rows, error)) return false;
  }
  // The staff look 8084 and the elder's portrait.
  std::vector<spritewriters::SpritePicture> staff = Rows(85);
  staff[84] = Portrait(8, "GM");
  staff[datwriters::kSampleElderPortrait % 1000] = Portrait(6, "ELDER");
  if (!WriteSet(context, "008", staff, error)) return false;
  const std::vector<int16_t> voice = soundwriters::Sine(1, 22050, 22050 / 2, 660.0);
  for (const char* name : {"1002_nm01", "1002_nm02", "1002_nm03", "1003_nm01"}) {
    if (!WriteSampleFile(context, std::string("voice/") + name + ".ogg",
                         soundwriters::MakeOggClip(1, 22050, voice), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
