// Damaged and hostile outside input. The game's own files (scenes, prefabs, the build list, the
// settings example, console scripts, a progress store) are cut short, bit-flipped, have lines
// dropped or doubled and values swapped for values of other types, by a fixed-seed mutator, and
// go to the real readers. Nothing may crash or hang (run under the asan preset: the sanitizers
// judge that), every refusal is one non-empty line, and what is accepted holds no infinity.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/console_script.h"
#include "frontends/common/console_values.h"
#include "frontends/common/target_resolver.h"
#include "game/game_classes.h"
#include "platform/settings.h"
#include "tests/unit/input_mutator.h"

namespace bv::test {
namespace {
namespace fs = std::filesystem;

// Feeds damaged and hand-made input to the readers and turns each result into a fault text, which
// is empty when the reader behaved. Most tests first make a list of mutants from a good input,
// then pass each one through a fault function into a Faults collector, so that one run shows many
// bad cases instead of stopping at the first. A test's mutants share one seeded generator, so
// changing a count or the order of calls changes the mutants drawn after it. Files that get
// damaged are written in temporary folders, and the source tree is only read.
const fs::path kSource = BINROVIA_SOURCE_DIR;

// Reads in binary, so zero bytes and broken characters arrive unchanged. A file that cannot be
// opened gives an empty string, which is why the tests check the undamaged text before they rely
// on it.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, std::string_view text) {
    // The stream is a temporary, so the file is closed when this statement ends and callers can
    // stamp or read it right away.
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A fresh folder under /tmp, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/bad_input_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Values of every other type and form, in JSON text (some of it deliberately not JSON).
std::vector<std::string> hostileValues() {
    // Opening and closing brackets balance, so the text is well formed and only its depth of 10000
    // is unusual.
    std::string deepArrays = std::string(10000, '[') + std::string(10000, ']');
    std::string deepObjects;
    for (int i = 0; i < 10000; ++i) deepObjects += "{\"a\":";
    deepObjects += "1" + std::string(10000, '}');
    // Many numbers sit just past a limit: 2147483648 is one above the largest 32-bit int, 1e39 is
    // beyond a float while 3e38 still fits, and 1e999 is beyond a double. The string with a raw
    // zero byte is given its length, 5, because it would otherwise end at that byte.
    return {"\"text\"",
            "1e308",
            "-1e308",
            "1e39",
            "3e38",
            "1e999",
            "-2147483649",
            "2147483648",
            "18446744073709551615",
            "-9223372036854775809",
            "-1",
            "0.5",
            "true",
            "null",
            "[]",
            "{}",
            "[1, 2, 3]",
            "{\"a\": [1]}",
            "NaN",
            "\"NaN\"",
            "Infinity",
            "\"-inf\"",
            "\"" + std::string(100000, 'x') + "\"",
            "\"a\\u0000b\"",
            "\"two\\nlines\"",
            "\"\xff\xfe\"",
            "\"\xc3\"",
            std::string("\"a\0b\"", 5),
            "\"${N}\"",
            "\"/\"",
            "\"/gameplay:\"",
            deepArrays,
            deepObjects};
}

// Empty when `message` is one non-empty line, else what is wrong with it.
std::string lineFault(const std::string& message) {
    if (message.empty()) return "empty message";
    if (message.find_first_of("\r\n") == std::string::npos) return {};
    // Shows at most 300 characters and turns the breaks into bars, so the fault itself stays on
    // one line of the report.
    std::string shown = message.substr(0, 300);
    for (char& c : shown)
        if (c == '\n' || c == '\r') c = '|';
    return "message of several lines: " + shown;
}

// Empty when every line of `out` (what one read printed on stderr) starts with `prefix`.
std::string printedFault(const std::string& out, const std::string& prefix) {
    // A message broken over two lines is caught here because its second half lacks the prefix.
    // Printing nothing is no fault, but a line holding the prefix alone is.
    for (const auto& line : linesOf(out)) {
        if (line.empty()) continue;
        if (!line.starts_with(prefix) || line.size() == prefix.size())
            return "a line that is not one whole message: " + line.substr(0, 300);
    }
    return {};
}

// Faults found over many cases, reported together with the first few.
class Faults {
  public:
    // Counts the case even when it has no fault, so the report can say, for example, 3 of 120
    // cases.
    void check(const std::string& where, const std::string& fault) {
        ++cases_;
        if (!fault.empty()) found_.push_back(where + ": " + fault);
    }
    int cases() const { return cases_; }
    std::string report() const {
        std::string out =
            std::to_string(found_.size()) + " of " + std::to_string(cases_) + " cases:";
        // Lists ten faults at most; the count in front still covers all of them.
        for (std::size_t i = 0; i < found_.size() && i < 10; ++i) out += "\n  " + found_[i];
        return out;
    }
    bool none() const { return found_.empty(); }

  private:
    int cases_ = 0;
    std::vector<std::string> found_;
};

// Something in an accepted scene that is not a finite number, or empty.
std::string nonFinite(const Scene& scene) {
    // Generic, so the same check serves positions, scales and rotations, whatever their number of
    // components.
    auto finite = [](auto v) {
        for (int i = 0; i < v.length(); ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    };
    // Only these types have their text searched for inf and nan. In other fields such letters may
    // be rightful, as in a name that contains "info".
    static const std::set<std::string> numeric = {
        "float", "vector", "vector2", "rotation", "colour", "list of float", "list of vector"};
    for (GameObject* o : scene.objects()) {
        // The position is checked besides the local one because finite values can overflow when
        // combined: a scale of 1e30 on a parent and an offset of 1e30 on its child give 1e60,
        // beyond a float.
        if (!finite(o->localPosition()) || !finite(o->localScale()) || !finite(o->position()) ||
            !finite(o->localRotation()))
            return o->path() + ": a transform that is not finite";
        for (auto& c : o->components())
            for (auto& f : c->classInfo().fields()) {
                // A field without a single number, such as a list, gives nothing here and is
                // judged by its text alone.
                auto n = f.number(*c);
                const std::string text = f.text(*c);
                if ((n && !std::isfinite(*n)) ||
                    (numeric.contains(f.typeName) && (text.find("inf") != std::string::npos ||
                                                      text.find("nan") != std::string::npos)))
                    return fmt::format("{}: {}.{} = {}", o->path(), c->className(), f.name, text);
            }
    }
    return {};
}

// Judges one scene text: an accepted scene must be finite, and a refused one must leave a single
// line in error. An exception is a fault too, since a refusal has to come back as a null scene.
std::string sceneFault(std::string_view text, const std::string& label, const fs::path& prefabs) {
    std::string error;
    try {
        auto scene = readSceneText(text, label, prefabs, "mutant", 0, error);
        return scene ? nonFinite(*scene) : lineFault(error);
    } catch (const std::exception& e) {
        return std::string("threw ") + e.what();
    }
}

// Takes the second list by value and moves its elements out, so large mutant texts handed over as
// temporaries are not copied.
void append(std::vector<Mutant>& all, std::vector<Mutant> more) {
    std::move(more.begin(), more.end(), std::back_inserter(all));
}

// Puts the four kinds of damage into one list. cuts takes no generator, so its mutants depend on
// the text and the count alone; the other three draw from rng in this order.
std::vector<Mutant> jsonMutants(const std::string& text, int cutCount, int flipCount, int lineCount,
                                int retypeCount, MutantRng& rng) {
    std::vector<Mutant> all = cuts(text, cutCount);
    append(all, flips(text, flipCount, rng));
    append(all, lineEdits(text, lineCount, rng));
    append(all, retypes(text, hostileValues(), retypeCount, rng));
    return all;
}

// Registers the engine and game classes once before the first test of the suite, because scenes
// name their components by class.
class BadInput : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerEngineClasses();
        registerGameClasses();
    }
};

TEST_F(BadInput, DamagedScenesAreRefusedInOneLineOrLoadFinite) {
    MutantRng rng(20240611);
    Faults faults;
    const fs::path prefabs = kSource / "scenes" / "prefabs";
    for (const char* name : {"startup", "Loading", "Mainmenu", "levelselection", "store"}) {
        const fs::path file = kSource / "scenes" / (std::string(name) + ".json");
        const std::string text = readFile(file);
        // The undamaged scene has to load first; otherwise refusing its mutants would prove
        // nothing. This also catches a file that could not be read, since an empty text is no
        // scene.
        ASSERT_EQ(sceneFault(text, file.string(), prefabs), "") << "the real " << name;
        for (const auto& m : jsonMutants(text, 16, 16, 6, 28, rng))
            faults.check(std::string(name) + " " + m.what,
                         sceneFault(m.text, file.string(), prefabs));
    }
    EXPECT_TRUE(faults.none()) << faults.report();
}

// The gameplay scene without its town, whose size would make each case slow.
std::string gameplayWithoutTown() {
    // Comments are accepted on reading, as plain JSON would refuse them, and they are gone from
    // the text that dump writes.
    auto doc = nlohmann::json::parse(readFile(kSource / "scenes" / "gameplay.json"), nullptr, true,
                                     /*ignore_comments=*/true);
    auto& children = doc["objects"][0]["children"];
    // erase gives back the position after the removed child, so the loop steps forward only for
    // children it keeps. A child without a prefab reads as an empty name and stays.
    for (auto it = children.begin(); it != children.end();)
        it = it->value("prefab", "") == "town" ? children.erase(it) : it + 1;
    return doc.dump(1);
}

// Prefabs are damaged inside the gameplay scene that holds them, so their references are read as
// the game reads them. Parsed prefabs are kept while a file's time and size stay the same, so
// every damaged file is stamped with a time of its own.
TEST_F(BadInput, DamagedPrefabsAreRefusedInOneLineOrLoadFinite) {
    MutantRng rng(777);
    Faults faults;
    TempDir dir;
    const fs::path prefabs = dir.path() / "prefabs";
    fs::copy(kSource / "scenes" / "prefabs", prefabs);
    auto stamp = fs::file_time_type::clock::now();
    auto place = [&](const std::string& name, const std::string& text) {
        writeFile(prefabs / (name + ".json"), text);
        // Adding a second for each write keeps the stamps apart even when several writes happen
        // within one tick of the clock.
        fs::last_write_time(prefabs / (name + ".json"), stamp += std::chrono::seconds(1));
    };
    const std::string label = (kSource / "scenes" / "gameplay.json").string();
    const std::string gameplay = readFile(kSource / "scenes" / "gameplay.json");
    const std::string small = gameplayWithoutTown();
    // Both host scenes must load with the copied prefabs before any of these is damaged, so a
    // later fault comes from the damage.
    ASSERT_EQ(sceneFault(gameplay, label, prefabs), "") << "the real gameplay";
    ASSERT_EQ(sceneFault(small, label, prefabs), "") << "gameplay without its town";
    // Damages the host only lightly, with no line edits, because the cases that follow are about
    // the prefabs.
    for (const auto& m : jsonMutants(small, 1, 1, 0, 2, rng))
        faults.check("gameplay " + m.what, sceneFault(m.text, label, prefabs));
    struct Prefab {
        const char* name;
        // A reference to one of the two texts above, which outlive the loop. Only town needs the
        // full scene, as the small one no longer holds it.
        const std::string& host;
        int count;
    };
    for (const Prefab& p :
         {Prefab{"collection_point", small, 2}, Prefab{"collection_trigger", small, 1},
          Prefab{"dump", small, 1}, Prefab{"level5", small, 2}, Prefab{"town", gameplay, 1}}) {
        const std::string text =
            readFile(kSource / "scenes" / "prefabs" / (std::string(p.name) + ".json"));
        // The count scales the kinds of damage: 2 asks for 2 cuts, 2 flips, 1 line edit and 4
        // retypes, while 1 asks for no line edit because 1 / 2 is 0.
        for (const auto& m : jsonMutants(text, p.count, p.count, p.count / 2, p.count * 2, rng)) {
            place(p.name, m.text);
            faults.check(std::string(p.name) + " " + m.what, sceneFault(p.host, label, prefabs));
        }
        // Puts the good text back under a new stamp, so the next prefab is tested among undamaged
        // ones.
        place(p.name, text);
    }
    EXPECT_TRUE(faults.none()) << faults.report();
}

// Scene files, like prefabs, are parsed once and kept while their time and size stay the same: a
// file written again is read again, whether its stamp moved or it was written within the same
// second as before, and damage written over a good file is refused, not served from before.
TEST_F(BadInput, SceneFilesWrittenAgainAreReadAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "s.json";
    auto place = [&](char name, fs::file_time_type stamp) {
        // Names are one character long, so each file placed here has the same size and a change
        // shows only in the stamp or the text.
        writeFile(file, fmt::format(R"({{"objects": [{{"name": "{}"}}]}})", name));
        fs::last_write_time(file, stamp);
    };
    // Returns "none" for a refused scene or one without roots, which cannot be mistaken for a
    // one-letter name. The error is cleared first so that it belongs to this read.
    auto rootName = [&](std::string& error) {
        error.clear();
        auto scene = readSceneFile(file, "s", 0, error);
        return scene && !scene->roots().empty() ? scene->roots().front()->name() : "none";
    };
    std::string error;
    // An hour back keeps the first two files clear of the case of a file written within the
    // current second, which the next two then test.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    place('a', old);
    EXPECT_EQ(rootName(error), "a") << error;
    place('b', old + std::chrono::seconds(1));  // the same size, a later stamp
    EXPECT_EQ(rootName(error), "b") << error;
    const auto now = fs::file_time_type::clock::now();
    place('c', now);
    EXPECT_EQ(rootName(error), "c") << error;
    place('d', now);  // the same size and stamp: only the text tells
    EXPECT_EQ(rootName(error), "d") << error;
    writeFile(file, R"({"objects": [{"name": )");
    fs::last_write_time(file, now + std::chrono::seconds(1));
    EXPECT_EQ(rootName(error), "none");
    EXPECT_NE(error.find("s.json:1:"), std::string::npos) << error;
    EXPECT_EQ(lineFault(error), "") << error;
    // A good file after a refused one must load, so the refusal may not stick to the path.
    place('e', now + std::chrono::seconds(2));
    EXPECT_EQ(rootName(error), "e") << error;
}

// A prefab's copy with an instance's parameters put in is kept for the next build of the same
// instance (each level, each retry), nested instances too, and made again once a prefab changed.
TEST_F(BadInput, PrefabCopiesWithParametersAreKeptUntilAPrefabChanges) {
    TempDir dir;
    const fs::path file = dir.path() / "s.json";
    fs::create_directories(dir.path() / "prefabs");
    auto prefab = [&](const char* name, const char* text, int second) {
        writeFile(dir.path() / "prefabs" / (std::string(name) + ".json"), text);
        // The stamps lie about an hour back, so a changed prefab is recognised by its moved stamp
        // and not by having been written just now.
        fs::last_write_time(dir.path() / "prefabs" / (std::string(name) + ".json"),
                            fs::file_time_type::clock::now() - std::chrono::hours(1) +
                                std::chrono::seconds(second));
    };
    // The first and third instances have the same parameters and the second differs, so a copy
    // handed to the wrong instance would show up in the names.
    writeFile(file, R"({"objects": [{"prefab": "p", "params": {"N": "one"}},
        {"prefab": "p", "params": {"N": "two"}}, {"prefab": "p", "params": {"N": "one"}}]})");
    // Passes its own N on as M, so "one" has to travel through both levels: the root becomes "one"
    // and its child "q-one".
    prefab("p", R"({"name": "${N}", "children": [{"prefab": "q", "params": {"M": "${N}"}}]})", 0);
    prefab("q", R"({"name": "q-${M}"})", 0);
    // Reads the scene anew on each call and writes every root with its first child. The
    // expectation does not stop the lambda, so a refused scene is skipped by the condition after
    // it.
    auto names = [&] {
        std::string error, out;
        auto scene = readSceneFile(file, "s", 0, error);
        EXPECT_TRUE(scene) << error;
        if (scene)
            for (const auto& root : scene->roots())
                out += root->name() + "/" + root->children().front()->name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "one/q-one two/q-two one/q-one ");
    // The second read may use the kept copies and must give the same names, which fails if
    // building the first scene had altered them.
    EXPECT_EQ(names(), "one/q-one two/q-two one/q-one ");
    // Only the inner prefab changes, and its size stays the same. The copies of p hold q nested
    // inside, so they have to be made again although p's own file is untouched.
    prefab("q", R"({"name": "r-${M}"})", 1);
    EXPECT_EQ(names(), "one/r-one two/r-two one/r-one ");
    // Now the outer prefab changes, while its children must still come from the newer q.
    prefab("p", R"({"name": "${N}!", "children": [{"prefab": "q", "params": {"M": "${N}"}}]})", 2);
    EXPECT_EQ(names(), "one!/r-one two!/r-two one!/r-one ");
}

// Hand-made scenes and prefabs of the kinds a mutator seldom makes.
TEST_F(BadInput, HostileScenesAreRefusedInOneLine) {
    TempDir dir;
    // Refers to itself by its file name, so expanding it would never end without a limit.
    writeFile(dir.path() / "self.json", R"({"name": "self", "children": [{"prefab": "self"}]})");
    // Ten copies of the next at each of 16 levels: 10^16 objects if nothing stops it.
    for (int level = 0; level < 16; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += (i ? ", " : "") + fmt::format(R"({{"prefab": "fan{}"}})", level + 1);
        writeFile(dir.path() / fmt::format("fan{}.json", level),
                  fmt::format(R"({{"name": "n", "children": [{}]}})", children));
    }
    // Ends the chain, so every prefab named by the fan files exists and the refusal cannot be put
    // down to a missing file.
    writeFile(dir.path() / "fan16.json", R"({"name": "leaf"})");
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text aims at one rule. The numbers are chosen to survive one step and fail the next:
    // 1e300 fits a double but not a float, and 4294967297 is 2^32 + 1, which would turn into a
    // harmless-looking 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"a prefab that holds itself", R"({"objects": [{"prefab": "self"}]})"},
        {"a prefab that multiplies", R"({"objects": [{"prefab": "fan0"}]})"},
        {"arrays 100,000 deep", R"({"objects": [{"name": "a", "tag": )" + std::string(100000, '[') +
                                    std::string(100000, ']') + "}]}"},
        {"a position beyond a float", R"({"objects": [{"name": "a", "position": [1e39, 0, 0]}]})"},
        {"a scale beyond a double", R"({"objects": [{"name": "a", "scale": [1e999, 1, 1]}]})"},
        {"a float field beyond a float",
         R"({"objects": [{"name": "a", "components": [{"class": "Camera", "fieldOfView": -1e300}]}]})"},
        {"a material colour beyond a float",
         R"({"assets": {"materials": [{"name": "m", "color": [1e300, 0, 0]}]}, "objects": []})"},
        {"a clip length beyond a float",
         R"({"assets": {"clips": [{"name": "c", "length": 1e300}]}, "objects": []})"},
        {"an operation argument beyond an int",
         R"({"objects": [{"name": "a", "components": [{"class": "levelselection"},
            {"class": "Button", "onClick": [{"target": "/a:levelselection", "op": "levelselect",
             "arg": 4294967297}]}]}]})"},
        {"a name of two lines", R"({"objects": [{"name": "a", "tagg\nx": 1}]})"},
        {"a tag that is a number", R"({"objects": [{"name": "a", "tag": 5}]})"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The temporary folder is given as the prefab folder, which is where self and fan0 are
        // found.
        auto scene = readSceneText(c.text, "hostile.json", dir.path(), "hostile", 0, error);
        EXPECT_FALSE(scene) << c.what;
        EXPECT_EQ(lineFault(error), "") << c.what;
        // The message must name the file label passed in, so that the refusal can be traced to its
        // source.
        EXPECT_NE(error.find("hostile.json"), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(BadInput, DamagedBuildListsAreRefusedInOneLineOrNamePlainScenes) {
    MutantRng rng(99);
    Faults faults;
    TempDir dir;
    const std::string text = readFile(kSource / "scenes" / "build.json");
    auto all = jsonMutants(text, 40, 40, 4, 32, rng);
    // Adds names that a mutator would hardly hit on: one that climbs out of the folder, an
    // absolute one, an empty one and one with a zero byte.
    for (const char* name : {"\"../startup\"", "\"/etc/startup\"", "\"\"", "\"a\\u0000b\""})
        all.push_back({std::string("scene ") + name, std::string(R"({"scenes": [)") + name + "]}"});
    for (const auto& m : all) {
        // The loader is given the folder, not the file, so each mutant has to be written under
        // this fixed name.
        writeFile(dir.path() / "build.json", m.text);
        // A new list for each mutant, so names from an earlier case cannot be judged again.
        BuildList list;
        std::string error;
        std::string fault;
        if (!BuildList::load(dir.path(), list, error))
            fault = lineFault(error);
        else
            for (const auto& scene : list.scenes)
                if (scene.empty() ||
                    scene.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
                    scene.find("..") != std::string::npos)
                    fault = "accepted the scene name \"" + scene + "\"";
        // Holds either the fault of the refusal message or the last accepted name that is empty or
        // contains a slash, a backslash, a zero byte or two dots in a row.
        faults.check(m.what, fault);
    }
    EXPECT_TRUE(faults.none()) << faults.report();
}

// Settings::parse gives nothing back to judge here, so its printed messages are captured and
// checked instead. An exception is stored first and takes precedence over what was printed.
std::string settingsFault(const std::string& text, const std::string& where) {
    testing::internal::CaptureStderr();
    std::string thrown;
    try {
        Settings::parse(text, where);
    } catch (const std::exception& e) {
        thrown = std::string("threw ") + e.what();
    }
    // Stands after the try block so that the capture ends whether or not parse threw; otherwise
    // the next capture could not begin.
    const std::string err = testing::internal::GetCapturedStderr();
    return thrown.empty() ? printedFault(err, "settings file " + where) : thrown;
}

TEST_F(BadInput, DamagedSettingsFilesGiveOneLinePerFault) {
    MutantRng rng(4242);
    Faults faults;
    const std::string where = "/home/p/.config/binrovia/settings.json";
    const std::string text = readFile(kSource / "config" / "settings.example.json");
    auto all = jsonMutants(text, 60, 60, 30, 96, rng);
    // The \n is a JSON escape inside a raw string, so the text stays one line and the key gains
    // its break only when parsed, once at the top and once in a nested object.
    all.push_back({"a key of two lines", R"({"links\n": 1, "ads": {"x\ny": 2}})"});
    all.push_back({"arrays 100,000 deep, where a wrong value is shown",
                   R"({"ads": {"fill_on_load": )" + std::string(100000, '[') +
                       std::string(100000, ']') + "}}"});
    for (const auto& m : all) faults.check(m.what, settingsFault(m.text, where));
    EXPECT_TRUE(faults.none()) << faults.report();
}

// Words a script line may hold that no reader expects.
const std::vector<std::string> kHostileWords = {"",
                                                "\"",
                                                "1e999",
                                                "nan",
                                                "-inf",
                                                "-2147483649",
                                                "99999999999999999999",
                                                "0x10",
                                                "/",
                                                "//",
                                                "/gameplay/",
                                                ":",
                                                ".",
                                                "#",
                                                "LevelManager#",
                                                "LevelManager#99999999",
                                                "Button#-1",
                                                "/gameplay:",
                                                "/gameplay.x",
                                                "/gameplay/ui:Button.onClick[",
                                                "collidescript.trash[0",
                                                "LevelManager.levelspoints[99]",
                                                "LevelManager.levelspoints[-1]",
                                                std::string(100000, 'x'),
                                                "\xff\xfe",
                                                std::string("a\0b", 3),
                                                "a\rb",
                                                "\t"};

// `count` copies of a script with one word of a random line replaced by a hostile word.
std::vector<Mutant> wordSwaps(const std::string& text, int count, MutantRng& rng) {
    std::vector<Mutant> out;
    auto lines = linesOf(text);
    for (int i = 0; i < count; ++i) {
        auto edited = lines;
        const std::size_t at = rng.below(edited.size());
        std::vector<std::string> words;
        std::string error;
        // The error is ignored because the script is being damaged anyway; whatever words were
        // split off are used.
        splitWords(edited[at], words, error);
        // An empty line gets a placeholder, so there is a word to replace or to add to.
        if (words.empty()) words.push_back("x");
        // With three words the draw is 0 to 3, where 3 appends the hostile word and leaves the
        // others as they were.
        const std::size_t word = rng.below(words.size() + 1);  // one past the end adds a word
        const std::string& hostile = kHostileWords[rng.below(kHostileWords.size())];
        if (word == words.size())
            words.push_back(hostile);
        else
            words[word] = hostile;
        edited[at].clear();
        // Puts each word in quotes, so empty words and words with blanks keep their place. A
        // hostile word that is itself a quote upsets the quoting of its line.
        for (const auto& w : words)
            edited[at] += (edited[at].empty() ? "" : " ") + ("\"" + w + "\"");
        // The word is counted from 0 and the line from 1.
        out.push_back({"word " + std::to_string(word) + " of line " + std::to_string(at + 1),
                       joinLines(edited)});
    }
    return out;
}

// Every reader a console command may use on a word; empty when each refuses in one line.
std::string wordFault(const std::string& word, const Scene& scene) {
    const std::vector<std::function<void()>> readers = {
        [&] { parseWhole(word, "a count", -1000000, 1000000); },
        [&] { parseNumber(word, "a time"); },
        [&] { parseYesNo(word, "a state"); },
        [&] { parseOnOff(word, "a switch"); },
        [&] { resolveTarget(scene, word); },
        [&] { resolveObject(scene, word); },
    };
    // The try block is the loop's body, so a refusal by one reader does not keep the others from
    // seeing the word. Accepting the word is no fault, and CommandError is the one exception
    // allowed.
    for (const auto& read : readers) try {
            read();
        } catch (const CommandError& e) {
            if (auto fault = lineFault(e.what()); !fault.empty()) return fault;
        } catch (const std::exception& e) {
            return std::string("threw ") + e.what();
        }
    return {};
}

TEST_F(BadInput, DamagedConsoleScriptsAreRefusedInOneLine) {
    MutantRng rng(31337);
    Faults faults;
    std::string error;
    // Loaded once and only looked up in, so that object and target words have something real to
    // resolve against.
    auto gameplay = readSceneFile(kSource / "scenes" / "gameplay.json", "gameplay", 5, error);
    ASSERT_TRUE(gameplay) << error;
    std::set<std::string> wordsRead;  // each distinct word goes to the readers once
    for (const char* name : {"collect_level1", "level_pointer", "console_objects", "menu_store"}) {
        const fs::path file = kSource / "tests" / "scenarios" / (std::string(name) + ".cfg");
        const std::string text = readFile(file);
        // Scripts are not JSON, so word swaps take the place of the retyped values used for scenes
        // and settings.
        std::vector<Mutant> all = cuts(text, 20);
        append(all, flips(text, 24, rng));
        append(all, lineEdits(text, 12, rng));
        append(all, wordSwaps(text, 50, rng));
        for (const auto& m : all) {
            ConsoleScript script;
            std::string why;
            // A refused script has no words to try, so only its message is judged.
            if (!parseScript(m.text, file, script, why)) {
                faults.check(std::string(name) + " " + m.what, lineFault(why));
                continue;
            }
            // Once a word fails, the remaining words of this script are skipped without being
            // marked as read, so a later mutant can still bring them to the readers.
            std::string fault;
            for (const auto& line : script.lines)
                for (const auto& word : line.words)
                    if (fault.empty() && wordsRead.insert(word).second)
                        fault = wordFault(word, *gameplay);
            faults.check(std::string(name) + " " + m.what, fault);
        }
    }
    EXPECT_TRUE(faults.none()) << faults.report();
}

// A damaged progress store is kept aside byte for byte (or used as it is), and what the player
// stores afterwards survives a restart.
TEST_F(BadInput, DamagedProgressStoreKeepsTheOldFileAndNewProgress) {
    MutantRng rng(5);
    Faults faults;
    TempDir original;
    const fs::path source = original.path() / "prefs.sqlite3";
    {
        // The store lives in a block of its own, so it is closed before the file's bytes are
        // taken.
        auto store = PrefsStore::open(source);
        // The remainder gives the values 1, 2, 3, 0 twice over, so zeros are stored as well.
        for (int level = 1; level <= 8; ++level)
            store->store(fmt::format("Level {} stars", level), level % 4);
        store->store("levels", 8);
        store->flush();
    }
    const std::string bytes = readFile(source);
    // Makes sure there is a real database to damage, with content beyond the 100 bytes split off
    // below.
    ASSERT_GT(bytes.size(), 1000u);
    std::vector<Mutant> all = cuts(bytes, 16);
    append(all, flips(bytes, 24, rng));
    // An SQLite file begins with a 100-byte header. Flips spread over the whole file would seldom
    // land there, so these are made in the header alone and the rest is joined on again.
    auto header = flips(bytes.substr(0, 100), 16, rng);
    for (auto& m : header) m.text += bytes.substr(100);
    append(all, std::move(header));
    {
        const fs::path made = original.path() / "made.sqlite3";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(made.c_str(), &db), SQLITE_OK);
        // The file is a sound database with an unsound row: SQLite keeps 'abc' as text even in an
        // INTEGER column, and char(10) puts a line break into the key, which must not split the
        // message about it.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                               "INSERT INTO prefs VALUES('two' || char(10) || 'lines', 'abc')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closing comes before reading, so the bytes taken are those of a finished file.
        sqlite3_close(db);
        all.push_back({"a bad row whose key holds a line break", readFile(made)});
    }
    for (const auto& m : all) {
        // A folder for each mutant, so files moved aside in one case are not compared with the
        // bytes of another.
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite3";
        writeFile(file, m.text);
        testing::internal::CaptureStderr();
        bool persistent = false;
        {
            // The block destroys this store before the checks, which stands in for the end of the
            // program; messages printed while closing are captured too.
            auto store = PrefsStore::open(file);
            store->store("after the damage", 7);
            store->flush();
            persistent = store->persistent();
        }
        std::string fault = printedFault(testing::internal::GetCapturedStderr(), "prefs store: ");
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string moved = entry.path().filename().string();
            // The files ending in -wal and -shm are SQLite's side files, not the database, so they
            // are not compared with the damaged bytes.
            if (moved.find(".corrupt-") != std::string::npos && !moved.ends_with("-wal") &&
                !moved.ends_with("-shm") && readFile(entry.path()) != m.text)
                fault = "the file moved aside is not the damaged file";
        }
        // Only a store that calls itself persistent has to bring the value back after reopening;
        // one that does not is judged by its messages and by any file moved aside.
        if (persistent) {
            // Captures the second opening only to keep its output off the screen; the text is
            // dropped unjudged.
            testing::internal::CaptureStderr();
            auto again = PrefsStore::open(file);
            testing::internal::GetCapturedStderr();
            if (again->read("after the damage") != 7)
                fault = "progress stored after the damage is lost";
        }
        faults.check(m.what, fault);
    }
    EXPECT_TRUE(faults.none()) << faults.report();
}

}  // namespace
}  // namespace bv::test
