// Fuzz target: the scene loader on arbitrary bytes. The input is a scene file; after a NUL byte,
// the rest is a prefab file "fuzz.json" beside the game's own prefabs, so that mutations reach
// prefab reading, parameters and instances too. A load either builds the scene or refuses it in
// one line; the sanitizers judge the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/builtin_classes.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"

namespace fs = std::filesystem;

namespace {

// A folder of links to the game's prefabs plus the input's own, made once per process and
// removed when it ends.
struct PrefabFolder {
    fs::path path = fs::temp_directory_path() / ("binrovia-fuzz-scene-" + std::to_string(getpid()));
    PrefabFolder() {
        std::error_code ec;
        fs::create_directories(path, ec);
        const fs::path own = fs::path(BINROVIA_SOURCE_DIR) / "scenes" / "prefabs";
        for (const auto& entry : fs::directory_iterator(own, ec))
            fs::create_symlink(entry.path(), path / entry.path().filename(), ec);
    }
    ~PrefabFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& prefabDir() {
    static const PrefabFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        bv::registerEngineClasses();
        bv::registerGameClasses();
        bv::Log::setEcho(false);
        return true;
    }();
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view scene = input.substr(0, nul);
    {
        std::ofstream prefab(prefabDir() / "fuzz.json", std::ios::binary | std::ios::trunc);
        if (nul != std::string_view::npos) prefab << input.substr(nul + 1);
    }
    std::string error;
    auto loaded = bv::readSceneText(scene, "fuzz.json", prefabDir(), "fuzz", 0, error);
    if (!loaded && error.empty()) __builtin_trap();  // a refusal always says why
    bv::Log::clear();
    return 0;
}
