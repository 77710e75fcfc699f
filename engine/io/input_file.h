#pragma once
// Reading a file the player or a script names (a scene, a console script, the settings file, the
// build list): only a regular file (or a link to one), only up to a size limit, never blocking on
// a FIFO and never taking more memory than the limit, so that /dev/zero, a pipe or a huge file
// gets one clear line instead of a hang or an abort.
#include <cstddef>
#include <filesystem>
#include <string>

namespace bv {

inline constexpr std::size_t kMaxSceneFileBytes = 16u << 20;   // scenes, prefabs, the build list
inline constexpr std::size_t kMaxScriptFileBytes = 16u << 20;  // console scripts
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// The whole of `file` in `text`; false otherwise, with `why` saying what is wrong with it
// ("is a folder, not a file", "is a FIFO, not a regular file", "is larger than 16 MB",
// "cannot be read (No such file or directory)"), for the caller to put after the file's name.
bool readInputFile(const std::filesystem::path& file, std::size_t limit, std::string& text,
                   std::string& why);

}  // namespace bv
