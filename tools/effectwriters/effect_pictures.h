#pragma once
// Placeholder strips of the scene effects' pictures at plausible sizes: one frame a row,
// each row numbered, on the pictures' transparent green.
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"

namespace effectwriters {

// The archive of the sample folder that holds them (one the loader appends).
inline constexpr const char* kEffectArchive = "pic/images2_01.Bmg";

// Members "<name>.bmp" of the leaves, snow, rain, star, steam, bubble, ribbon, candy and
// pouch strips.
std::vector<picwriters::Member> SampleEffectPictures();
// Their names, which the list files preload.
std::vector<std::string> SampleEffectPictureNames();

}  // namespace effectwriters
