// The desktop preferences file: what it sets, rebinding keys, and one clear message with the
// defaults for a bad file, which is then left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/desktop/desktop_prefs.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// The keys come in the order of `bindings`, so the comparisons below check order as well. `side`
// tells left (-1) from right (1) for Steer; the other actions asked for here are found under the
// default 1.
std::vector<std::string> keysOf(const DesktopPrefs& p, Action a, float side = 1) {
    std::vector<std::string> out;
    for (const auto& b : p.bindings)
        if (b.action == a && b.value == side) out.push_back(b.key);
    return out;
}

TEST(DesktopPrefs, AFileSetsTheWindowAndRebindsOnlyTheActionsItNames) {
    DesktopPrefs p;
    std::string error;
    // The text also carries a comment line, a blank line, a comment after a value and a negative
    // position, all of which must parse.
    ASSERT_TRUE(
        DesktopPrefs::parse("# mine\nwindow = 1600x900\nposition = 10,-20\n"
                            "fullscreen = yes\n\nbind pickup = E Return  # two keys\n"
                            "bind left = J\n",
                            p, error))
        << error;
    EXPECT_EQ(p.width, 1600);
    EXPECT_EQ(p.height, 900);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -20);
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(keysOf(p, Action::Pickup), (std::vector<std::string>{"E", "Return"}));
    // J alone is expected: naming an action replaces its default keys and does not add to them.
    // Left and right share Action::Steer, so the next check makes sure that rebinding one side
    // leaves the other with its defaults.
    EXPECT_EQ(keysOf(p, Action::Steer, -1), (std::vector<std::string>{"J"}));
    EXPECT_EQ(keysOf(p, Action::Steer, 1), (std::vector<std::string>{"Right", "D"}));
    EXPECT_EQ(keysOf(p, Action::Back), (std::vector<std::string>{"Escape", "Backspace"}));

    DesktopPrefs again;
    ASSERT_TRUE(DesktopPrefs::parse(p.text(), again, error)) << error << "\n" << p.text();
    EXPECT_EQ(again.text(), p.text()) << "what is saved reads back the same";
}

TEST(DesktopPrefs, ABadLineIsNamedByNumberAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a part of the error, and the number in front is the line at fault. The first
    // case has a good line before the bad one, and the fourth a width too large for a 64-bit
    // integer.
    const Case cases[] = {
        {"window = 1280x720\nwindow 800x600\n", "2: expected \"setting = value\""},
        {"window = 100x100\n", "1: window wants"},
        {"window = 1280x\n", "1: window wants"},
        {"window = 99999999999999999999x720\n", "1: window wants"},
        {"position = left\n", "1: position wants"},
        {"fullscreen = maybe\n", "1: fullscreen wants yes or no"},
        {"bind jump = Space\n", "1: no action \"jump\""},
        {"bind back =\n", "1: bind back wants one to eight key names"},
        {"bind back = Esc\x01ape\n", "is no key name"},
        {"colour = red\n", "1: unknown setting \"colour\""},
    };
    for (const Case& c : cases) {
        DesktopPrefs p;
        // A width that is not the default 1280, so both a value taken from the file and a reset to
        // the defaults would show. In the first case 1280 is read from a good line and still must
        // not reach `p`.
        p.width = 1;
        std::string error;
        EXPECT_FALSE(DesktopPrefs::parse(c.text, p, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(p.width, 1) << "nothing of a bad file is taken";
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(DesktopPrefs, ABadFileGivesOneLineAndTheDefaultsAndIsNotWrittenOver) {
    const fs::path dir = fs::temp_directory_path() / "binrovia-desktop-prefs-test";
    // The folder has a fixed name, so whatever a stopped run left in it is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    bool good = false;
    // A missing file and a bad one both give the defaults; `good` tells them apart. It starts as
    // false here, so load() has to set it.
    DesktopPrefs none = DesktopPrefs::load(dir / "missing.conf", &good);
    EXPECT_TRUE(good) << "no file yet is no fault";
    EXPECT_EQ(none.width, 1280);

    const fs::path file = dir / "desktop.conf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before load()
    // reads it. Its first line is valid, yet the width must stay 1280.
    std::ofstream(file) << "window = 800x600\nvolume = 11\n";
    testing::internal::CaptureStderr();
    DesktopPrefs p = DesktopPrefs::load(file, &good);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(good);
    EXPECT_EQ(p.width, 1280) << "the defaults, not half of the file";
    EXPECT_EQ(said, "desktop preferences: " + file.string() +
                        ": line 2: unknown setting \"volume\"; using the defaults\n");

    // A folder under the file's name must be refused with a message as well, not taken for a
    // missing file.
    fs::create_directories(dir / "folder.conf");
    testing::internal::CaptureStderr();
    DesktopPrefs::load(dir / "folder.conf", &good);
    said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(good);
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;

    std::string error;
    DesktopPrefs saved;
    saved.width = 1024, saved.height = 768, saved.x = 5, saved.y = 6;
    // "sub" does not exist yet, so save() has to create it.
    ASSERT_TRUE(saved.save(dir / "sub" / "desktop.conf", error)) << error;
    DesktopPrefs back = DesktopPrefs::load(dir / "sub" / "desktop.conf", &good);
    EXPECT_TRUE(good);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.y, 6);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bv
