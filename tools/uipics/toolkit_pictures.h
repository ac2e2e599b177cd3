#pragma once
// Placeholder pictures for the game's named pictures, which we do not have: a picture of the
// named size, cut the way the widget that shows it cuts it (nine-slice skins with their state
// rows, state strips in rows or columns, animation frames under each other), each part in
// its own shade with a frame around it and the name written on it. The toolkit's table of
// named pictures lists them at their sizes; each widget adds its own. The sample game folder
// maker writes them, and the cursor files, with the two Write functions.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace uipics {

enum class TCut : uint8_t {
  Plain,         // one picture
  NineSlice,     // Parts state rows under each other, each with borders of Border pixels
  StateRows,     // Parts equal rows under each other (a fixed button's states)
  StateColumns,  // Parts equal columns side by side
  Frames,        // Parts animation frames under each other
  Rail,          // a scroll bar's rail: an arrow piece of Border rows at each end, the track
                 // between them
};

struct TNamedPicture {
  std::string Name;
  int32_t Width = 0;  // the whole picture
  int32_t Height = 0;
  TCut Cut = TCut::Plain;
  int32_t Parts = 1;
  int32_t Border = 0;  // nine-slice skins; a rail's arrow pieces
};

// The part rectangles of a picture, in its own pixels ({Left, Top, Right, Bottom}, right and
// bottom outside), in order.
struct TPartRect {
  int32_t Left, Top, Right, Bottom;
};
std::vector<TPartRect> PartsOf(const TNamedPicture& Picture);

// The placeholder's pixels (0xRRGGBB, top row first). No pixel is pure green, the
// transparent colour of the picture cache, so every pixel of a placeholder is opaque.
std::vector<uint32_t> PaintPlaceholder(const TNamedPicture& Picture);
// As a 24-bit bitmap file.
std::string MakePlaceholderBmp(const TNamedPicture& Picture);

// Where a file of the sample folder goes: the game looks its files up without regard to case,
// as its own file system does, so a file already there under another case is the one written
// again (one file a name, whatever order the folder lists them in).
std::filesystem::path CaseFoldedFile(const std::filesystem::path& file);

// The toolkit's named pictures, which the widget issues extend.
const std::vector<TNamedPicture>& ToolkitPictures();
// The toolkit's pictures that are loose files of the program folder's default\ (the combo
// box's background).
const std::vector<TNamedPicture>& DefaultFolderPictures();

// Writes every picture of the table as "<name>.bmp" into `folder`\menu\skins\default\, and
// those of the default folder into `folder`\default\; false (with the reason) when a file
// cannot be written.
bool WriteSampleToolkitPictures(const std::filesystem::path& folder, std::string* error = nullptr);

// The cursor files of the cursor table as sample animated cursors (two frames each, the
// file's number written on them) in `folder`\cursor\; false when one cannot be written.
bool WriteSampleCursors(const std::filesystem::path& folder, std::string* error = nullptr);
// One sample cursor: two 32 x 32 frames with the hot spot at the tip of the arrow.
std::string MakeSampleCursor(int32_t FileNumber);

}  // namespace uipics
