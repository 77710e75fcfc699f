#pragma once
// Deterministic damage to the game's own files for the bad-input tests: the same seed makes the
// same mutants on every machine and every run, so a failure names a case that can be replayed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bv::test {

// One damaged copy of a file and how it was made ("cut at byte 120"), for failure messages.
struct Mutant {
    std::string what;
    std::string text;
};

// splitmix64: tiny, and the same numbers everywhere (std's distributions are not).
class MutantRng {
  public:
    explicit MutantRng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A number in [0, n); n > 0.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

  private:
    std::uint64_t state_;
};

// The text cut short at `count` evenly spaced points (every Nth byte), the empty text included.
inline std::vector<Mutant> cuts(std::string_view text, int count) {
    std::vector<Mutant> out;
    const std::size_t step =
        std::max<std::size_t>(1, text.size() / static_cast<std::size_t>(count));
    for (std::size_t at = 0; at < text.size(); at += step)
        out.push_back({"cut at byte " + std::to_string(at), std::string(text.substr(0, at))});
    return out;
}

// `count` copies, each with 1 to 4 bytes XOR-ed by a non-zero value.
inline std::vector<Mutant> flips(std::string_view text, int count, MutantRng& rng) {
    std::vector<Mutant> out;
    if (text.empty()) return out;
    for (int i = 0; i < count; ++i) {
        Mutant m{"flip", std::string(text)};
        for (std::size_t n = 1 + rng.below(4); n > 0; --n) {
            const std::size_t at = rng.below(m.text.size());
            m.text[at] = static_cast<char>(m.text[at] ^ static_cast<char>(1 + rng.below(255)));
            m.what += " " + std::to_string(at);
        }
        out.push_back(std::move(m));
    }
    return out;
}

inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// `count` copies, each with one random line deleted or written twice.
inline std::vector<Mutant> lineEdits(std::string_view text, int count, MutantRng& rng) {
    std::vector<Mutant> out;
    const auto lines = linesOf(text);
    for (int i = 0; i < count; ++i) {
        auto edited = lines;
        const std::size_t at = rng.below(edited.size());
        const bool drop = rng.below(2) == 0;
        if (drop)
            edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
        else
            edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), edited[at]);
        out.push_back({(drop ? "line deleted " : "line doubled ") + std::to_string(at + 1),
                       joinLines(edited)});
    }
    return out;
}

// Every value of the document but the top one, as JSON pointers.
inline void valuePointers(const nlohmann::json& node, const nlohmann::json::json_pointer& at,
                          std::vector<nlohmann::json::json_pointer>& out) {
    if (node.is_object())
        for (auto& [key, child] : node.items()) {
            out.push_back(at / key);
            valuePointers(child, at / key, out);
        }
    else if (node.is_array())
        for (std::size_t i = 0; i < node.size(); ++i) {
            out.push_back(at / i);
            valuePointers(node[i], at / i, out);
        }
}

// `count` copies of the document, each with one random value replaced by one of `values` in
// turn (raw JSON-ish text, which need not be valid JSON). The document is rewritten without its
// comments, two spaces an indent.
inline std::vector<Mutant> retypes(std::string_view jsonText,
                                   const std::vector<std::string>& values, int count,
                                   MutantRng& rng) {
    static const std::string kMark = "@@bv-mutant@@";
    const auto doc = nlohmann::json::parse(jsonText, nullptr, true, /*ignore_comments=*/true);
    std::vector<nlohmann::json::json_pointer> pointers;
    valuePointers(doc, nlohmann::json::json_pointer(), pointers);
    std::vector<Mutant> out;
    if (pointers.empty()) return out;
    for (int i = 0; i < count; ++i) {
        const std::size_t v = static_cast<std::size_t>(i) % values.size();
        auto copy = doc;
        const auto& at = pointers[rng.below(pointers.size())];
        copy[at] = kMark;
        std::string text = copy.dump(2);
        text.replace(text.find('"' + kMark + '"'), kMark.size() + 2, values[v]);
        out.push_back({"value " + std::to_string(v) + " at " + at.to_string(), std::move(text)});
    }
    return out;
}

}  // namespace bv::test
