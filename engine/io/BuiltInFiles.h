// The web build's content (the levels, the font), compiled into the module as data: the page
// has no file system (emscripten's would cost 7 KB of the gzipped JavaScript, and the
// std::filesystem that lists a folder 9 KB of code), so ReadInputFile and the level listing
// find these files in this table instead. web/Web.cmake generates the table from the files
// (web/BuiltInFiles.cmake); desktop and headless builds read the real files and have no table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

struct BuiltInFile {
    const char* path;  // as the game asks for it: "/content/levels/level01.json"
    const unsigned char* bytes;
    std::size_t size;
};

#if defined(__EMSCRIPTEN__)
// In order of path.
extern const BuiltInFile kBuiltInFiles[];
extern const std::size_t kBuiltInFileCount;

// The file at exactly `path`, or null.
const BuiltInFile* FindBuiltInFile(std::string_view path);

// The paths of the files directly in the folder `dir` (no sub-folders), in order.
std::vector<std::string> BuiltInFilesIn(std::string_view dir);
#endif

}  // namespace pl
