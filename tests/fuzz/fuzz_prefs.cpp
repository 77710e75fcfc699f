// Fuzz target: the progress store opened on a file of arbitrary bytes (seeded with small stores),
// then a key stored and committed, and the file opened again. It must not crash, and what was
// committed must read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder per process, removed when it ends.
    static const struct Folder {
        fs::path path =
            fs::temp_directory_path() / ("binrovia-fuzz-prefs-" + std::to_string(getpid()));
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    const fs::path& dir = folder.path;
    std::error_code ec;
    fs::remove_all(dir, ec);  // also the files moved aside by the last run
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = bv::PrefsStore::open(file);
        store->store("levels", 7);
        store->commitFrame();
        if (store->read("levels") != 7) __builtin_trap();
    }
    // A store that could be written must hand the key back.
    auto again = bv::PrefsStore::open(file);
    if (again->persistent() && again->read("levels") != 7) __builtin_trap();
    return 0;
}
