#pragma once
// The named pictures of the message boxes, the closing prompt, the command menus and the
// skin windows, at their sizes; the skin list file; and the sample skins: the white skin and
// a second one with the same pictures in other colours, listed with a third entry whose
// folder is missing.
#include <string>
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& BoxPictures();
// The pictures loaded from the program folder's pic\ rather than a skin folder.
const std::vector<TNamedPicture>& BoxPicFolderPictures();

// One entry of the skin list as written: the colour as text, so that a test can write a bad
// one.
struct TSkinListLines {
  std::string Name;
  std::string Colour;
  std::string Folder;
};
// menu\skins\Skins.Flst: three CR LF lines per entry.
std::string MakeSkinList(const std::vector<TSkinListLines>& Entries);

// The sample skins' list.
const std::vector<TSkinListLines>& SampleSkinList();

// A placeholder in other colours: lighter (the white skin), or with its channels turned.
std::string MakeTintedPlaceholderBmp(const TNamedPicture& Picture, bool Light);

}  // namespace uipics
