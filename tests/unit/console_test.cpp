// The console and the binrovia command line, run as a player's scripts run: the real binary on
// small scripts in a temporary folder, over the console's fixture scenes. Word splitting and
// target naming are also checked in-process, where their cases are cheap to list.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "frontends/common/console_probe.h"
#include "frontends/common/console_script.h"
#include "frontends/common/console_values.h"
#include "frontends/common/target_resolver.h"

namespace fs = std::filesystem;
using namespace bv;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The status stays -1 when the process did not exit by itself, for instance when a signal ended
// it, so it cannot be mistaken for one of the exit codes 0, 1 and 2 that the tests expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads the file in one go. One that cannot be opened gives an empty string, the same as an empty
// file.
std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Inside single quotes the shell treats every character literally except the quote itself. Each
// one therefore closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The newline ending the text adds no empty last entry: "a\nb\n" gives two lines. Empty text gives
// none, so taking back() of the result requires some output.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets its own folder. console() writes its text to script.cfg there and hands it to
// binrovia(), which runs the binary through the shell and collects what it printed. where() builds
// the file and line prefix that messages about that script carry.
class ConsoleRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // tests within one program apart.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("binrovia_console_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // An existing file of the same name is overwritten. The temporary stream closes at the end of
    // its statement, so the text is on disk before a binary is started on it.
    fs::path script(const std::string& name, const std::string& text) const {
        fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file;
    }

    // The binary with `args`, on a fresh data folder of this test.
    Outcome binrovia(const std::vector<std::string>& args, const std::string& env = {}) const {
        // `env` is put in front unquoted, so that the shell reads NAME=value as a variable for
        // this command alone. The caller has to quote the value.
        std::string command = env + " " + shellQuoted(BINROVIA_EXE);
        for (const auto& a : args) command += " " + shellQuoted(a);
        // Each run overwrites the files "out" and "err", so an Outcome holds one run's output
        // only. With input from /dev/null, a read from standard input ends at once instead of
        // waiting.
        command += " >" + shellQuoted((dir_ / "out").string()) + " 2>" +
                   shellQuoted((dir_ / "err").string()) + " </dev/null";
        Outcome r;
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be unpacked,
        // and it only exists when the process exited normally.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }

    // Runs `text` as a script over the fixture scenes.
    Outcome console(const std::string& text, std::vector<std::string> extra = {}) const {
        fs::path file = script("script.cfg", text);
        std::vector<std::string> args{"--headless", "--data-dir", (dir_ / "data").string(),
                                      "--scenes",   fixtures(),   "--exec",
                                      file.string()};
        // The extra options go after --exec and its file, so `extra` has to begin with an option
        // of its own.
        args.insert(args.end(), extra.begin(), extra.end());
        return binrovia(args);
    }

    static std::string fixtures() {
        return (fs::path(BINROVIA_SOURCE_DIR) / "tests/fixtures/console").string();
    }
    // Lines count from 1, comments included. It fits only scripts run through console(), which are
    // always named script.cfg.
    std::string where(int line) const {
        return (dir_ / "script.cfg").string() + ":" + std::to_string(line);
    }

    // Shared by all runs of one test, including the data folder inside it, so keys stored by one
    // run are seen by the next. TearDown deletes it all.
    fs::path dir_;
};

// --- what a run reports ---

TEST_F(ConsoleRun, FailedExpectationsAreReportedAndTheRunGoesOn) {
    Outcome r = console(
        "# line 1: a comment\n"
        "set levels 2\n"
        "expect key levels 2\n"
        "expect key levels 3\n"
        "frames 1\n"
        "expect field /first/truck:ConsoleProbe value 2.6\n"
        "expect text /first/ui/title \"Hello, driver\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(linesOf(r.out).back(), "2 passed, 2 failed");
    EXPECT_THAT(r.out, HasSubstr(where(4) + ": expected key \"levels\" = 3, got 2\n"));
    EXPECT_THAT(
        r.out, HasSubstr(where(6) + ": expected /first/truck:ConsoleProbe.value = 2.6, got 2.5\n"));
    // Failed expectations are results and go to standard output. Standard error stays empty here,
    // unlike in a run ended by a line that cannot be run.
    EXPECT_EQ(r.err, "");
}

TEST_F(ConsoleRun, VectorAndColourFieldsMatchOnlyWithinTheirTolerance) {
    Outcome r = console(
        "expect field /first/truck:ConsoleProbe point \"1 2 3\"\n"
        "expect field /first/truck:ConsoleProbe point \"1 2.00001 3\"\n"
        "expect field /first/truck:ConsoleProbe point \"1 2 3.001\"\n"
        "expect field /first/truck:ConsoleProbe point \"0.999 2 3\"\n"
        "expect field /first/ui/title:Text color \"1 1 1 1\"\n"
        "expect field /first/ui/title:Text color \"1 1 0.999 1\"\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(linesOf(r.out).back(), "3 passed, 3 failed");
    for (int line : {3, 4, 6}) EXPECT_THAT(r.out, HasSubstr(where(line) + ": expected")) << r.out;
}

TEST_F(ConsoleRun, AllPassingExitsZeroWithTheClosingLine) {
    // The closing line counts the two expectations. "frames 2" is run but not counted.
    Outcome r = console("expect scene first\nframes 2\nexpect log \"root: start\"\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).back(), "2 passed, 0 failed");
}

TEST_F(ConsoleRun, ALineThatCannotBeRunEndsTheRunWithStatus2) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // Each case needs a different refusal. Some match only part of the message, so that the rest
    // of the wording can change without touching the table.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames many", "the frame count must be a whole number, got \"many\""},
        {"seconds -1", "seconds cannot be negative"},
        {"click /first/nowhere", "no object at /first/nowhere: /first has the children ui, door"},
        {"click /first/ui/title", "cannot click: /first/ui/title has no Button"},
        {"click /first/ui/locked", "the Button on /first/ui/locked is not interactable"},
        {"click /first/hidden/inside", "/first/hidden/inside has no Button"},
        {"call ConsoleProbe bump", "components of class ConsoleProbe"},
        {"call /first:ConsoleProbe fly", "ConsoleProbe has no operation \"fly\""},
        {"call /first:ConsoleProbe add", "takes a whole number"},
        {"call Nothing bump", "no class named \"Nothing\""},
        {"expect field /first:ConsoleProbe speed 3", "ConsoleProbe has no field \"speed\""},
        {"expect active /first maybe", "must be yes or no"},
        {"expect key levels", "usage: expect key KEY VALUE"},
        {"ready BannerNetwork yes", "no ad client named \"BannerNetwork\""},
        {"expect ads BannerAdNetwork show_intersitial 0", "no ad operation named"},
        {"scene nowhere", "no scene named \"nowhere\""},
        {"expect text /first \"unclosed", "a double quote is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome r = console("expect scene first\n" + c.line + "\nexpect scene first\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(where(2) + ": "));
        EXPECT_THAT(r.err, HasSubstr(c.reason));
        // One problem gives one line: the run stops there, so no follow-up errors may appear.
        EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
        // The first expectation did pass, yet the closing count must be absent, so that a broken
        // script cannot be read as a finished one.
        EXPECT_THAT(r.out, Not(HasSubstr("passed")));
    }
}

TEST_F(ConsoleRun, QuotedWordsKeepTheirSpaces) {
    Outcome r = console(
        "set \"Level 3 stars\" 2\n"
        "expect key \"Level 3 stars\" 2\n"
        "expect key Level 0\n"
        "expect text /first/ui/title \"Hello, driver\"\n"
        "expect text /first/ui/title Hello,\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr(where(5) + ": expected text \"Hello,\" on /first/ui/title, got "
                                            "\"Hello, driver\""));
    EXPECT_EQ(linesOf(r.out).back(), "3 passed, 1 failed");
}

TEST_F(ConsoleRun, ScriptsRunInOrderOnOneGameAndCountTogether) {
    fs::path first = script("a.cfg", "set levels 4\nexpect key levels 4\n");
    fs::path second = script("b.cfg", "expect key levels 4\nexpect key levels 5\n");
    // The second script finds levels at 4 because the first one set it in the same game. The
    // counts are summed, one pass from each file and one failure, while line numbers start again
    // in each file.
    Outcome r = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--scenes",
                          fixtures(), "--exec", first.string(), "--exec", second.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr(second.string() + ":2: expected key \"levels\" = 5, got 4"));
    EXPECT_EQ(linesOf(r.out).back(), "2 passed, 1 failed");
}

TEST_F(ConsoleRun, TheFirstScriptChoosesTheScenesFolder) {
    // No --scenes is given here, so finding the scene "first" proves that the #!scenes line was
    // used.
    fs::path file = script("s.cfg", "#!scenes " + fixtures() + "\nexpect scene first\n");
    Outcome r = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--exec", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the first may: a later one is refused before anything runs.
    Outcome twice = binrovia(
        {"--headless", "--data-dir", (dir_ / "data").string(), "--exec", file.string(), "--exec", file.string()});
    // The same file is passed twice. What is accepted the first time is refused the second,
    // because only the position among the --exec scripts differs.
    EXPECT_EQ(twice.status, 2);
    EXPECT_THAT(twice.err, HasSubstr(file.string() + ":1: only the first --exec script"));
    // Without one, $BINROVIA_SCENES; --scenes wins over both.
    fs::path plain = script("p.cfg", "expect scene first\n");
    EXPECT_EQ(binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--exec", plain.string()},
                       "BINROVIA_SCENES=" + shellQuoted(fixtures()))
                  .status,
              0);
    // The script names a working folder, but --scenes points at one without a build.json. The
    // failure to read that file shows that the option won.
    Outcome elsewhere = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--scenes", dir_.string(),
                                  "--exec", file.string()});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_THAT(elsewhere.err, HasSubstr("build.json: cannot be read"));
}

TEST_F(ConsoleRun, StartsInTheSceneNamedOnTheCommandLine) {
    // Without the option a run starts in "first", as the other tests show, so this passes only if
    // --scene took effect.
    EXPECT_EQ(console("expect scene second\n", {"--scene", "second"}).status, 0);
    Outcome r = console("expect scene second\n", {"--scene", "third"});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("no scene named \"third\" in the build list"));
}

TEST_F(ConsoleRun, TraceShowsScenesDelayedCallsAndKeysWithFrameAndClock) {
    // One frame plus 0.5 s at 60 frames a second makes 31 frames, and 31 / 60 s is 0.517 s. The
    // store and the scene change follow without time passing, so they carry the same frame and
    // clock. The first scene is loaded before any frame and shows frame 0.
    Outcome r = console(
        "frames 1\n"
        "call /first:ConsoleProbe later\n"
        "seconds 0.5\n"
        "call /first:ConsoleProbe store\n"
        "scene second\n",
        {"--trace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("trace: frame 0, 0.000 s: scene \"first\" (position 0)\n"));
    EXPECT_THAT(r.out, HasSubstr("trace: frame 31, 0.517 s: call /first:ConsoleProbe.say\n"));
    EXPECT_THAT(r.out, HasSubstr("trace: frame 31, 0.517 s: key \"root count\" = 0\n"));
    EXPECT_THAT(r.out, HasSubstr("trace: frame 31, 0.517 s: scene \"second\" (position 1)\n"));
}

TEST_F(ConsoleRun, KeysSetByAScriptAreInTheStoreOfTheNextRun) {
    // Both runs are separate processes on the same data folder, so the value can only have come
    // through the file checked below.
    EXPECT_EQ(console("set levels 6\n").status, 0);
    Outcome r = console("expect key levels 6\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
}

// --- the command line ---

TEST_F(ConsoleRun, BadCommandLinesGetOneLineAndStatus2) {
    // The script is valid, so the case that joins it with --frames is refused for the combination
    // and not for the file.
    fs::path ok = script("ok.cfg", "expect scene first\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--fps", "0"},
        {"--fps", "fast"},
        {"--seed", "-1"},
        {"--frames", "-1"},
        {"--frames", "2", "--exec", ok.string()},
        {"--exec", (dir_ / "missing.cfg").string()},
        {"--scenes", (dir_ / "no such folder").string()},
        {"stray"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::vector<std::string> all{"--data-dir", (dir_ / "data").string()};
        // Each case is added to a valid --data-dir, so its own words are the only reason for the
        // refusal.
        all.insert(all.end(), args.begin(), args.end());
        Outcome r = binrovia(all);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr("binrovia: "));
        // Nothing on standard output shows that the command line was refused before a game ran or
        // printed anything.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ConsoleRun, HelpAndVersion) {
    Outcome help = binrovia({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--data-dir", "--seed", "--fps", "--frames", "--exec",
                               "--scene", "--scenes", "--settings", "--trace"})
        EXPECT_THAT(help.out, HasSubstr(option));
    Outcome version = binrovia({"--version"});
    EXPECT_EQ(version.status, 0);
    // MatchesRegex has to match the whole text, so extra output before or after the version line
    // fails.
    EXPECT_THAT(version.out, ::testing::MatchesRegex("binrovia [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST_F(ConsoleRun, FramesRunsThatManyFramesAndStops) {
    // Start steps run in the first frame: none with 0 frames, once with 3.
    Outcome none = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--scenes",
                             fixtures(), "--frames", "0"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");
    Outcome three = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--scenes",
                              fixtures(), "--frames", "3"});
    EXPECT_EQ(three.status, 0) << three.err;
    EXPECT_THAT(three.out, ::testing::StartsWith("root: start\n"));
    // Still one line per probe after three frames: start steps do not run again in later frames.
    EXPECT_EQ(linesOf(three.out).size(), 6u) << three.out;  // the six probes of the scene
}

TEST_F(ConsoleRun, AStartSceneThatCannotBeReadEndsWithStatus2) {
    fs::create_directories(dir_ / "scenes");
    // The build list itself is valid and only the scene it names is broken, so the error has to
    // come from reading the scene.
    std::ofstream(dir_ / "scenes" / "build.json") << R"({"scenes": ["broken"]})";
    std::ofstream(dir_ / "scenes" / "broken.json") << "{\"objects\": [\n{\"name\": }\n]}";
    Outcome r = binrovia({"--headless", "--data-dir", (dir_ / "data").string(), "--scenes",
                          (dir_ / "scenes").string(), "--frames", "1"});
    EXPECT_EQ(r.status, 2);
    // The value missing after "name" is on the second line of the file, and the message must point
    // there.
    EXPECT_THAT(r.err, HasSubstr("broken.json:2:"));
    // The test folder holds a "scenes" folder but no build.json of its own, so here the list is
    // what cannot be read.
    Outcome none = binrovia(
        {"--headless", "--data-dir", (dir_ / "data").string(), "--scenes", dir_.string(), "--frames", "1"});
    EXPECT_EQ(none.status, 2);
    EXPECT_THAT(none.err, HasSubstr("build.json: cannot be read"));
}

// --- in-process: word splitting and naming ---

TEST(ConsoleWords, SplitOnSpacesWithQuotesGrouping) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes group but do not end a word: a"b c"d is the one word ab cd. An empty pair of quotes
    // gives an empty word, while an empty line gives no words at all.
    const Case cases[] = {
        {"set levels 3", {"set", "levels", "3"}},
        {"  set\t\"Level 3 stars\"   2 ", {"set", "Level 3 stars", "2"}},
        {"expect text /ui \"\"", {"expect", "text", "/ui", ""}},
        {"a\"b c\"d", {"ab cd"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(splitWords(c.line, words, error)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(splitWords("set \"Level 3", words, error));
    EXPECT_EQ(error, "a double quote is not closed");
}

TEST(ConsoleWords, ScriptsDropCommentsAndKeepLineNumbers) {
    ConsoleScript s;
    std::string error;
    ASSERT_TRUE(parseScript("#!scenes ../x\n# note\n\nframes 2\r\n  # indented note\nkey U\n",
                            "dir/a.cfg", s, error));
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].number, 4);
    EXPECT_EQ(s.lines[0].words, (std::vector<std::string>{"frames", "2"}));
    EXPECT_EQ(s.lines[1].number, 6);
    // The folder is taken relative to the script's own: "../x" seen from "dir" is dir/../x, which
    // shortens to x.
    EXPECT_EQ(s.scenesDir, fs::path("x"));
    EXPECT_FALSE(parseScript("frames 1\n#!scenes ../x\n", "a.cfg", s, error));
    EXPECT_EQ(error, "a.cfg:2: #!scenes DIR belongs on the first line, with a folder");
}

// The tree is /level with the children truck.1 and dump. The root carries probeA_, truck.1 carries
// probeB_ and probeC_, and dump has no components. Counted over the scene in that order, the
// probes are ConsoleProbe#0, #1 and #2.
class ConsoleNames : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* root = scene_.addRoot("level");
        probeA_ = root->addComponent<ConsoleProbe>();
        // The dot in the name is deliberate ground for the tests: a dot also starts a field name,
        // so the resolver has to tell the two apart.
        GameObject* truck = root->addChild("truck.1");
        truck_ = truck;
        probeB_ = truck->addComponent<ConsoleProbe>();
        probeC_ = truck->addComponent<ConsoleProbe>();
        GameObject* dump = root->addChild("dump");
        dump_ = dump;
        probeB_->target = dump;
        probeB_->next = probeA_;
        // One filled and one empty entry, so that a test can tell an entry holding nothing from an
        // index past the end.
        probeB_->marks = {Ref<GameObject>(dump), Ref<GameObject>()};
        probeA_->target = truck;
    }
    Scene scene_{"level", 0};
    ConsoleProbe *probeA_ = nullptr, *probeB_ = nullptr, *probeC_ = nullptr;
    GameObject *truck_ = nullptr, *dump_ = nullptr;
};

TEST_F(ConsoleNames, NamesLeadToTheirObjectsAndComponents) {
    // Addresses are compared, so a result has to be the very object or component, not one that
    // merely looks the same.
    EXPECT_EQ(&resolveObject(scene_, "/level/truck.1"), truck_);
    EXPECT_EQ(&resolveTarget(scene_, "/level/truck.1:ConsoleProbe"), probeB_);
    // After a path the index counts within that object, so #1 is the second probe of truck.1. In
    // the next line, without a path, it counts over the whole scene, and the same probe is #2.
    EXPECT_EQ(&resolveTarget(scene_, "/level/truck.1:ConsoleProbe#1"), probeC_);
    EXPECT_EQ(&resolveTarget(scene_, "ConsoleProbe#2"), probeC_);
    EXPECT_EQ(&resolveObject(scene_, "ConsoleProbe#1.target"), dump_);
    EXPECT_EQ(&resolveObject(scene_, "ConsoleProbe#1.marks[0]"), dump_);
    EXPECT_EQ(&resolveTarget(scene_, "ConsoleProbe#1.next"), probeA_);
    // Chains: the object held by `target` of the component held by `next`.
    EXPECT_EQ(&resolveObject(scene_, "/level/truck.1:ConsoleProbe.next.target"), truck_);
    // The target of the root's probe is truck.1, and the index then picks the second probe there.
    EXPECT_EQ(&resolveTarget(scene_, "/level:ConsoleProbe.target:ConsoleProbe#1"), probeC_);
    // A TARGET where an OBJECT is wanted: the object that carries it.
    EXPECT_EQ(&resolveObject(scene_, "ConsoleProbe#2"), truck_);
}

TEST_F(ConsoleNames, NamesThatLeadNowhereSayWhere) {
    struct Case {
        const char* name;
        const char* reason;
    };
    // "/level/truck" must not match truck.1 by its beginning. With three probes the last index is
    // 2, so #3 is refused. marks[1] exists but is empty, while marks[5] does not exist, and each
    // gets its own message.
    const Case cases[] = {
        {"/level/truck", "no object at /level/truck: /level has the children truck.1, dump"},
        {"/town", "no object at /town in scene \"level\" (its roots: /level)"},
        {"ConsoleProbe", "3 components of class ConsoleProbe"},
        {"ConsoleProbe#3", "the scene has only 3 of class ConsoleProbe"},
        {"/level/dump:ConsoleProbe", "/level/dump has no ConsoleProbe (its components: none)"},
        {"ConsoleProbe#1.marks[1]", "holds none"},
        {"ConsoleProbe#1.marks[5]", "has 2 entries, so there is no [5]"},
        {"ConsoleProbe#1.marks", "name an entry"},
        {"ConsoleProbe#1.label", "is a string, not a reference"},
        {"ConsoleProbe#2.target", "holds none"},
        {"/level/dump.target", "a field belongs to a component"},
        {"dump", "no class named \"dump\" (an object is named by its path: /level/dump)"},
    };
    for (const auto& c : cases) {
        try {
            resolveObject(scene_, c.name);
            // Reached only when the name resolved without an exception, which would otherwise let
            // the case pass unnoticed.
            ADD_FAILURE() << c.name << " resolved";
        } catch (const CommandError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.name;
        }
    }
    // The object exists, but a target has to name a component as well.
    EXPECT_THROW(resolveTarget(scene_, "/level/dump"), CommandError);
}

}  // namespace
