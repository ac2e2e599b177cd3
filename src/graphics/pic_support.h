#pragma once
// Small helpers shared by the pack, archive, bitmap, JPEG and picture cache code: the log
// line sink (the main form's log memo), name comparison without regard to ASCII case, and
// the path resolution they share.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Where the picture loaders' log lines go (Big5 bytes). The start-up sequence points it at
// the main form's log memo; until then lines are dropped.
using PicLogSink = std::function<void(const std::string&)>;
void SetPicLogSink(PicLogSink sink);
void PicLog(const std::string& line);

namespace pic {

char AsciiLower(char c);
std::string AsciiLowerCopy(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The extension of a Windows-style path, with its dot ("" when there is none).
std::string_view Extension(std::string_view path);

// Log and error texts of the picture loaders (Big5).
extern const std::string_view kTextFileNotFound;  // "找不到檔案:" before a path
extern const std::string_view kTextNotThere;      // " 不存在" after a name or path

// The real file for a game path (through the program folder's resolver); empty when the
// file is not there or the path is refused.
std::filesystem::path FindGameFile(std::string_view path);

}  // namespace pic
