// The platform services of the main menu: the URL opener (https only, an argument vector and no
// shell), the share sheet's text, and a toast shown through the Android bridge on the UI thread.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/engine.h"
#include "frontends/headless/headless_front_end.h"
#include "game/menus/show_toast.h"
#include "platform/android_bridge.h"
#include "platform/share_sheet.h"
#include "platform/toast_board.h"
#include "platform/ui_thread.h"
#include "platform/url_opener.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

// Counts line feeds, so "a\nb\n" gives 2 and a last line without its line feed isn't counted. The
// tests use it to require exactly one complete message for a fault.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Reads bytes unchanged. A file that can't be opened gives an empty string rather than an error,
// so a caller sees a failed comparison.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary folder with a fake opener program that writes its argument count and arguments, one
// a line, to a file beside it.
class FakeOpener {
  public:
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    FakeOpener() {
        char pattern[] = "/tmp/services_test.XXXXXX";
        dir_ = mkdtemp(pattern);
        program_ = dir_ / "fake-opener";
        // The script prints `$#` first and then each argument on its own line, so a single
        // argument `u` leaves "1\nu\n". The stream is a temporary that closes at the end of this
        // statement, so the script is complete before it is made executable.
        std::ofstream(program_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '"
                                << argsFile().string() << "'\n";
        fs::permissions(program_, fs::perms::owner_all);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~FakeOpener() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    const fs::path& program() const { return program_; }
    fs::path argsFile() const { return dir_ / "args.txt"; }

  private:
    fs::path dir_;
    fs::path program_;
};

// The opener's launch switch, program and record are static and shared by all tests in the
// process, so each test starts with an empty record and puts back launching off and "xdg-open"
// afterwards. TearDown waits for openers still running before it resets that state.
class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override { UrlOpener::clearOpened(); }
    void TearDown() override {
        UrlOpener::waitForOpeners();
        UrlOpener::setLaunch(false);
        UrlOpener::setOpenerProgram("xdg-open");
        UrlOpener::clearOpened();
    }
};

TEST_F(UrlOpenerTest, RefusesAnythingButHttpsAndOnlyRecordsWhileLaunchIsOff) {
    FakeOpener fake;
    UrlOpener::setOpenerProgram(fake.program().string());
    // Each entry breaks one rule: another scheme, the scheme in capitals, no host after the
    // prefix, or white space before or inside the address. The entry with "\n--help" shows that a
    // valid beginning is not enough.
    const std::vector<std::string> refused = {
        "http://apps.binrovia.example/store",
        "HTTPS://apps.binrovia.example/",
        "ftp://apps.binrovia.example/",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "https://apps.binrovia.example/a b",
        "https://apps.binrovia.example/\n--help",
        " https://apps.binrovia.example/",
        "",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(UrlOpener::open(url));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
    }
    // Refused addresses leave no trace in the record, so what opened() returns can be read as the
    // accepted ones.
    EXPECT_TRUE(UrlOpener::opened().empty());

    const std::string url =
        "https://apps.binrovia.example/store/apps/details?id=com.binrovia.truck";
    EXPECT_TRUE(UrlOpener::open(url));
    // The wait comes before the check for the arguments file. If an opener had been started by
    // mistake, it would have finished writing by then and the check would catch it.
    UrlOpener::waitForOpeners();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{url});
    EXPECT_FALSE(fs::exists(fake.argsFile())) << "nothing is launched while launching is off";
}

TEST_F(UrlOpenerTest, LaunchPassesTheAddressAsOneArgumentWithoutAShell) {
    FakeOpener fake;
    UrlOpener::setOpenerProgram(fake.program().string());
    UrlOpener::setLaunch(true);
    // A shell would run these and split the address.
    const std::string marker = (fake.dir() / "pwned").string();
    // `${IFS}` stands where a shell command needs a space, because open() refuses an address that
    // contains a real one. The quotes, `&` and `|` at the end would also split or change the text
    // if a shell read it.
    const std::string url = "https://apps.binrovia.example/a;touch${IFS}" + marker +
                            ";$(touch${IFS}" + marker + "2)`touch${IFS}" + marker +
                            "3`&id='x'\"y\"|z";
    ASSERT_TRUE(UrlOpener::open(url));
    UrlOpener::waitForOpeners();
    // The leading 1 is the argument count. The whole address follows on one line, byte for byte,
    // with nothing expanded or removed.
    EXPECT_EQ(slurp(fake.argsFile()), "1\n" + url + "\n");
    // One marker file for each way a shell could run the text: no suffix for the command after
    // `;`, "2" for `$(...)` and "3" for the backticks.
    for (const char* suffix : {"", "2", "3"})
        EXPECT_FALSE(fs::exists(marker + suffix)) << marker + suffix;
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsOneMessage) {
    UrlOpener::setOpenerProgram("binrovia-no-such-opener");
    UrlOpener::setLaunch(true);
    testing::internal::CaptureStderr();
    // The failure to start comes back as false from open() itself, so no wait is needed before the
    // message is read.
    EXPECT_FALSE(UrlOpener::open("https://apps.binrovia.example/"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("binrovia-no-such-opener"), std::string::npos) << err;
}

TEST(ShareSheetTest, SharesTitleLineFeedAndAddressToTheClipboardAndRecordsIt) {
    ShareSheet::clearShared();
    const std::string url =
        "https://apps.binrovia.example/store/apps/details?id=com.binrovia.truck";
    ShareSheet::share("Binrovia", url);  // no clipboard: recorded only

    std::vector<std::string> clipboard;
    bool accept = true;
    // Both locals are captured by reference, so changing `accept` later changes the answer of the
    // callback already installed. The text is stored before the answer is given, so a refused
    // share still adds an entry to `clipboard`.
    ShareSheet::setClipboard([&](std::string_view text) {
        clipboard.emplace_back(text);
        return accept;
    });
    ShareSheet::share("Binrovia", url);
    accept = false;
    testing::internal::CaptureStderr();
    ShareSheet::share("Binrovia", url);
    const std::string err = testing::internal::GetCapturedStderr();
    // The callback refers to locals of this test and has to be removed before they go out of
    // scope, or a later share would write through dangling references.
    ShareSheet::setClipboard({});

    const std::string text = "Binrovia\n" + url;
    // Three shares were made: without a clipboard, accepted and refused. All three are recorded,
    // the clipboard saw the last two, and the refused one printed a message.
    EXPECT_EQ(ShareSheet::shared(), std::vector<std::string>(3, text));
    EXPECT_EQ(clipboard, std::vector<std::string>(2, text));
    EXPECT_EQ(lineCount(err), 1) << err;
    ShareSheet::clearShared();
}

class AndroidBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tasks left on the UI thread by an earlier test could still add toasts or log lines, so
        // the thread has to be idle before the board, trace and log are cleared.
        UiThread::waitIdle();
        ToastBoard::clear();
        AndroidBridge::clearTrace();
        Log::clear();
    }
    void TearDown() override {
        UiThread::waitIdle();
        Log::setObserver({});
        ToastBoard::clear();
    }
};

TEST_F(AndroidBridgeTest, ShowToastMessageReachesTheBoardFromTheUiThread) {
    std::mutex mutex;
    std::vector<std::thread::id> uiLines;
    // The observer runs on the thread that logs the line, so the mutex guards `uiLines`, and the
    // thread id stored is the id of the logging thread.
    Log::setObserver([&](std::string_view line) {
        std::lock_guard lock(mutex);
        if (line == "Running on UI thread") uiLines.push_back(std::this_thread::get_id());
    });

    ShowToast::showToastMessage("Level 3 unlocked");
    // The toast is made by a task on another thread. Without this wait the checks below would race
    // with it.
    UiThread::waitIdle();

    // take() hands over the waiting toasts and empties that queue, while shown() keeps its own
    // record.
    EXPECT_EQ(ToastBoard::take(), (std::vector<Toast>{{"Level 3 unlocked", 0}}));
    EXPECT_TRUE(ToastBoard::take().empty()) << "a toast is taken once";
    EXPECT_EQ(ToastBoard::shown().size(), 1u) << "and stays on the record";
    EXPECT_TRUE(Log::printed("Running on UI thread"));
    ASSERT_EQ(uiLines.size(), 1u);
    EXPECT_NE(uiLines[0], std::this_thread::get_id());
    // The trace fixes the order of the bridge calls: the activity is fetched and runOnUiThread
    // called first, then the context, the text and the duration are gathered before makeText and
    // show.
    EXPECT_EQ(AndroidBridge::trace(),
              (std::vector<std::string>{
                  "open org.binrovia.engine.PlayerActivity",
                  "get org.binrovia.engine.PlayerActivity.currentActivity",
                  "call org.binrovia.engine.PlayerActivity.runOnUiThread",
                  "call org.binrovia.engine.PlayerActivity.getApplicationContext",
                  "open android.widget.Toast",
                  "new java.lang.String",
                  "get android.widget.Toast.LENGTH_SHORT",
                  "call android.widget.Toast.makeText",
                  "call android.widget.Toast.show",
              }));
}

TEST_F(AndroidBridgeTest, TheHeadlessFrontEndShowsEachToastOnceAfterItsFrame) {
    ShowToast::showToastMessage("Level 3 unlocked");
    // The toast has to be on the board before the first present(). That call prints it and takes
    // it off, so the second present() adds nothing to the output.
    UiThread::waitIdle();
    testing::internal::CaptureStdout();
    HeadlessFrontEnd frontEnd(60);
    Engine engine;
    frontEnd.present(engine);
    frontEnd.present(engine);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "toast: Level 3 unlocked\n");
}

TEST_F(AndroidBridgeTest, WrongNamesAndArgumentsAreOneMessageEachAndGiveNull) {
    const BridgeClass toast("android.widget.Toast");
    const BridgeObject context = BridgeClass("org.binrovia.engine.PlayerActivity")
                                     .getStatic<BridgeObject>("currentActivity")
                                     .call<BridgeObject>("getApplicationContext");
    // A null context would make the makeText call below fail for another reason than the one
    // tested, so the test stops here if the chain of calls broke.
    ASSERT_FALSE(context.isNull());
    const auto text = BridgeObject::construct("java.lang.String", {std::string("hi")});

    testing::internal::CaptureStderr();
    const bool unknownClass = BridgeClass("android.widget.Tost").found();
    // A missing int field gives 0, which a real field could also hold, so the message is the only
    // sign of the fault.
    const int missingField = toast.getStatic<int>("LENGTH_MEDIUM");
    // Text and context are swapped: makeText takes the context first. The message lists the
    // argument types in the order passed, which shows the swap.
    const auto wrongArgs = toast.callStatic<BridgeObject>("makeText", {text, context, 0});
    const auto nullCall = BridgeObject().call("show");
    // The field exists but holds an int, so asking for it as an object is a fault of kind and not
    // of name.
    const auto wrongKind = toast.getStatic<BridgeObject>("LENGTH_SHORT");
    const auto notConstructible = BridgeObject::construct("android.widget.Toast", {});
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(unknownClass);
    EXPECT_EQ(missingField, 0);
    EXPECT_TRUE(wrongArgs.isNull());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(nullCall));
    EXPECT_TRUE(wrongKind.isNull());
    EXPECT_TRUE(notConstructible.isNull());
    EXPECT_EQ(lineCount(err), 6) << err;
    EXPECT_NE(
        err.find(
            "android.widget.Toast.makeText cannot take the arguments (object java.lang.String, "
            "object android.content.Context, int)"),
        std::string::npos)
        << err;
    EXPECT_TRUE(ToastBoard::shown().empty());
}

TEST_F(AndroidBridgeTest, UiThreadRunsTasksInOrderSurvivesAFailingTaskAndRestartsAfterStop) {
    std::vector<int> order;  // written on the UI thread only, read after waitIdle
    std::vector<std::thread::id> threads;
    // The closure runs after this lambda has returned, so `n` is captured by copy. The two vectors
    // are captured by reference and outlive the queue because the test waits for it.
    const auto task = [&](int n) {
        return [&, n] {
            order.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    testing::internal::CaptureStderr();
    UiThread::post(task(1));
    // The exception must stay inside the UI thread's loop. If it escaped the thread function,
    // std::terminate would end the whole test program.
    UiThread::post([] { throw std::runtime_error("boom"); });
    UiThread::post(task(2));
    UiThread::stop();  // runs what is queued first
    // Posting after stop() has to start a thread again, or task 3 would never run.
    UiThread::post(task(3));
    UiThread::waitIdle();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    // Tasks 1 and 2 lie on either side of the throwing one, so equal ids show that the same thread
    // carried on. The id of task 3 isn't compared because it ran after the restart.
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("boom"), std::string::npos) << err;
    EXPECT_FALSE(UiThread::isCurrent());
}

}  // namespace
}  // namespace bv
