#include "engine/scene/parsed_file_cache.h"

#include <chrono>
#include <map>

#include "engine/scene/json_text.h"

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

std::uint64_t parses = 0;

}  // namespace

const json& parsedFile(const std::filesystem::path& file, const std::string& what) {
    Entry& entry = cache()[file.string()];
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    // A file whose stamp was already a second old when it was read cannot have been written
    // again since without changing its stamp: reuse it unread.
    if (!ec && entry.parsed && entry.settled && entry.stamp == stamp && entry.size == size)
        return entry.value;
    std::string text = readSceneInput(file, what);
    // Otherwise the text itself says whether it changed; reading is cheap next to parsing.
    if (!entry.parsed || entry.text != text) {
        entry.parsed = false;  // a parse that throws leaves nothing to reuse
        ++parses;
        entry.value = parseJsonText(text, file.string());
        entry.text = std::move(text);
        entry.parsed = true;
    }
    entry.stamp = stamp;
    entry.size = size;
    entry.settled =
        !ec && std::filesystem::file_time_type::clock::now() - stamp > std::chrono::seconds(1);
    return entry.value;
}

std::uint64_t parsedFilesGeneration() { return parses; }

}  // namespace bv
