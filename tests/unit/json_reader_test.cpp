// The one JSON reader behind scenes, the build list and the settings file: the same message
// for the same fault in each, FILE:LINE:COLUMN for a syntax error, the depth guard, comments.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/builtin_classes.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "platform/settings.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

// What each reader says about `text`, empty when it took it.
std::string sceneSays(const std::string& text, const fs::path& file) {
    registerEngineClasses();
    std::string error;
    auto scene = readSceneText(text, file.string(), file.parent_path(), "s", 0, error);
    return scene ? std::string() : error;
}
std::string buildListSays(const std::string& text, const fs::path& file) {
    std::ofstream(file) << text;
    BuildList list;
    std::string error;
    return BuildList::load(file.parent_path(), list, error) ? std::string() : error;
}
std::string settingsSays(const std::string& text, const fs::path& file) {
    testing::internal::CaptureStderr();
    Settings::parse(text, file.string());
    return testing::internal::GetCapturedStderr();
}

TEST(JsonReader, ScenesBuildListAndSettingsReportAlike) {
    char pattern[] = "/tmp/json_reader_test.XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const fs::path file = dir / "build.json";
    const struct {
        const char* name;
        std::function<std::string(const std::string&, const fs::path&)> says;
        std::string good;  // a text it takes, with a comment
    } readers[] = {
        {"scene", sceneSays, "// a scene\n{\"objects\": []}"},
        {"build list", buildListSays, "// the scenes\n{\"scenes\": [\"a\"]}"},
        {"settings", settingsSays, "// defaults\n{\"ads\": {}}"},
    };
    const std::string deep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.says(r.good, file), "");
        const std::string syntax = r.says("{\n  \"a\" 1}", file);
        EXPECT_NE(syntax.find(file.string() + ":2:7: syntax error while parsing object separator"),
                  std::string::npos)
            << syntax;
        EXPECT_EQ(syntax.find("last read"), std::string::npos) << syntax;
        const std::string nested = r.says(deep, file);
        EXPECT_NE(nested.find(file.string() + ": arrays and objects nest deeper than 256 levels"),
                  std::string::npos)
            << nested.substr(0, 300);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bv
