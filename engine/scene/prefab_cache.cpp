#include "engine/scene/prefab_cache.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/scene/json_text.h"
#include "engine/scene/load_error.h"
#include "engine/scene/plain_name.h"

namespace bv {
namespace {

using json = nlohmann::json;

struct Entry {
    std::string text;
    json value;
    std::filesystem::file_time_type stamp{};
    std::uintmax_t size = 0;
    bool parsed = false;
    bool settled = false;
};

std::map<std::string, Entry>& cache() {
    static std::map<std::string, Entry> entries;
    return entries;
}

const json& load(Entry& entry, const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    // A file whose stamp was already a second old when it was read cannot have been written
    // again since without changing its stamp: reuse it unread.
    if (!ec && entry.parsed && entry.settled && entry.stamp == stamp && entry.size == size)
        return entry.value;
    std::string text = readSceneInput(file, fmt::format("prefab \"{}\" ", name));
    // Otherwise the text itself says whether it changed; reading is cheap next to parsing.
    if (!entry.parsed || entry.text != text) {
        json j = parseJsonText(text, file.string());
        if (!j.is_object())
            throw SceneLoadError{fmt::format("{}: a prefab is one object", file.string())};
        entry.value = std::move(j);
        entry.text = std::move(text);
        entry.parsed = true;
    }
    entry.stamp = stamp;
    entry.size = size;
    entry.settled =
        !ec && std::filesystem::file_time_type::clock::now() - stamp > std::chrono::seconds(1);
    return entry.value;
}

}  // namespace

const json& PrefabCache::get(const std::string& name) {
    if (!isPlainName(name))
        throw SceneLoadError{fmt::format("prefab name \"{}\" is not a plain name", name)};
    // Within one load each prefab is looked at once, however many instances it has.
    if (auto it = thisLoad_.find(name); it != thisLoad_.end()) return *it->second;
    auto file = dir_ / (name + ".json");
    const json& value = load(cache()[file.string()], file, name);
    thisLoad_.emplace(name, &value);
    return value;
}

}  // namespace bv
