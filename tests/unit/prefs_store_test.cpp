// The progress store: exact keys and defaults in memory, values that outlive the process (also a
// SIGKILL), files that are not a store, and files that cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {
namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// A fresh folder per test, removed afterwards (made writable again first).
class TempDir {
  public:
    // mkdtemp fills in the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    TempDir() {
        char pattern[] = "/tmp/prefs_store_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // The error_code overloads report failures through ec instead of throwing, which would end
        // the process if it happened in a destructor.
        std::error_code ec;
        // The iterator yields a directory before it descends into it, so each folder gets its
        // owner permissions back just in time to be listed. Without this, the 0555 folder of the
        // ReadOnlyFolder case could not be emptied by remove_all when its test stops early.
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Reads raw bytes, whitespace included, so results can be compared byte for byte. A file that
// cannot be opened gives an empty string rather than an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that closes at the semicolon, so the
// bytes are in the file when the call returns. The folder must already exist.
void spit(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Counts newline characters, so a message counts as one line only when it ends with a newline, and
// a last line without one is not counted.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs `body` in a child process; true when it returned true there. The child leaves with
// _exit, so nothing of it is closed or flushed on the way out, as in a crash.
bool inChild(const std::function<bool()>& body) {
    // The child works on its own copy of memory: what body changes, and any gtest failure recorded
    // in it, stays there. Only the returned bool gets back, as exit status 0 or 1.
    const pid_t pid = fork();
    // Objects local to body are still destroyed when it returns. What _exit skips is everything
    // after that, such as atexit handlers and stdio buffers copied from the parent, and it keeps
    // the child from running on into the remaining tests.
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so a crash inside body counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs SQL on a file directly, as another program would.
void sql(const fs::path& file, const char* text) {
    sqlite3* db = nullptr;
    // ASSERT_EQ leaves only this function, which must return void for that; the calling test
    // carries on with the failure recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &error), SQLITE_OK) << error;
    // On success error is still null, which sqlite3_free accepts, so both outcomes share this
    // line.
    sqlite3_free(error);
    sqlite3_close(db);
}

// --- memory ---

TEST(PrefsStoreMemory, NeverStoredReadsZeroOrTheDefault) {
    PrefsStore store;
    const PrefKey color{"truckcolor"};
    // Reading by text and reading by PrefKey are separate overloads, so each expectation is made
    // for both.
    EXPECT_EQ(store.read("truckcolor"), 0);
    EXPECT_EQ(store.read("truckcolor", 3), 3);
    EXPECT_EQ(store.read(color), 0);
    EXPECT_EQ(store.read(color, 3), 3);
    EXPECT_FALSE(store.exists("truckcolor"));
    EXPECT_FALSE(store.exists(color));
    // Reading by a constant key must not make the key exist.
    EXPECT_TRUE(store.entries().empty());

    store.store("truckcolor", 0);  // a stored 0 exists and beats the default
    EXPECT_TRUE(store.exists(color));
    EXPECT_EQ(store.read(color, 3), 0);
    EXPECT_EQ(store.read("truckcolor", 3), 0);
}

TEST(PrefsStoreMemory, KeysAreExactTextAndValuesSpanInt32) {
    // Four of the keys differ only in spaces or in one capital, and the empty key is valid too.
    // All are stored before any is read, so a store that trimmed keys would return 7 instead of
    // INT32_MIN for the first one.
    const Entries cases = {
        {"level3 point2 is active", INT32_MIN},
        {"level3point2isactive", INT32_MAX},
        {"Level3 point2 is active", -1},
        {"level3 point2 is active ", 7},
        {"", 42},
    };
    PrefsStore store;
    for (const auto& [key, value] : cases) store.store(key, value);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        // A new PrefKey for each case starts without a cached slot, so the first read has to find
        // the key by its text.
        const PrefKey constant{key};
        EXPECT_EQ(store.read(key), value);
        EXPECT_EQ(store.read(constant), value);
        EXPECT_EQ(store.read(constant), value);  // now through the cached slot
        EXPECT_EQ(store.read(constant, 5), value);
        EXPECT_TRUE(store.exists(constant));
    }
    EXPECT_EQ(store.entries().size(), cases.size());
}

TEST(PrefsStoreMemory, ConstantKeyCacheBelongsToOneStore) {
    const PrefKey levels{"levels"};
    auto a = std::make_unique<PrefsStore>();
    PrefsStore b;
    a->store("load", 1);  // "levels" in slot 1 of a, slot 0 of b
    a->store("levels", 4);
    b.store("levels", 6);
    b.store("load", 2);
    // The reads alternate so that the key keeps changing stores. Slot 1, cached from a, holds
    // "load" in b and would give 2 instead of 6; slot 0, cached from b, would give 1 instead of 4
    // in a.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a->read(levels), 4);
        EXPECT_EQ(b.read(levels), 6);
    }
    a.reset();
    PrefsStore c;  // a later store never takes over an earlier one's cache
    c.store("x", 9);
    // The key was last read through b, where it sits in slot 0. In c slot 0 holds "x", so a cache
    // accepted from another store would return 9 here.
    EXPECT_EQ(c.read(levels), 0);
    EXPECT_FALSE(c.exists(levels));
    EXPECT_EQ(b.read(levels), 6);

    // A slot made by reading a constant key is the one a store by text fills.
    const PrefKey later{"later"};
    EXPECT_EQ(c.read(later), 0);
    c.store("later", 11);
    EXPECT_EQ(c.read(later), 11);
}

TEST(PrefsStoreMemory, ObserverSeesEveryStoreAndEntriesAreSorted) {
    PrefsStore store;
    Entries seen;
    // The key arrives as a view, and emplace_back makes a string of it, so seen does not depend on
    // how long the viewed text lasts.
    store.setObserver([&](std::string_view key, std::int32_t v) { seen.emplace_back(key, v); });
    const PrefKey pick{"pickuptrash"};
    store.store(pick, 1);
    store.store(pick, 1);  // a repeated value is still a store
    store.store("b", 2);
    store.store("A", 3);
    // The observer reports in call order, four stores in all, while entries() has one row per key
    // in byte order: "A" comes before "b" because capitals sort first.
    EXPECT_EQ(seen, (Entries{{"pickuptrash", 1}, {"pickuptrash", 1}, {"b", 2}, {"A", 3}}));
    EXPECT_EQ(store.entries(), (Entries{{"A", 3}, {"b", 2}, {"pickuptrash", 1}}));
    store.commitFrame();  // memory only: nothing to write, nothing lost
    EXPECT_EQ(store.read(pick), 1);
    EXPECT_FALSE(store.persistent());
}

TEST(PrefsStoreMemory, DefaultFileFollowsXdgDataHomeElseHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The text is copied because the setenv calls below may invalidate the pointer from getenv.
    // After them, saved is only tested for null.
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(PrefsStore::defaultFile(), fs::path("/data/home/binrovia/prefs.sqlite3"));
    // The fallback path is built from HOME, so without that variable there is nothing to compare
    // and this part is left out.
    if (const char* home = std::getenv("HOME")) {
        setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
        EXPECT_EQ(PrefsStore::defaultFile(),
                  fs::path(home) / ".local/share/binrovia/prefs.sqlite3");
    }
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was unset is removed again, which is different from setting it to an empty
    // string.
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// --- the file ---

class PrefsStoreFile : public ::testing::Test {
  protected:
    // Must be declared before file, whose initializer calls dir.path(); members are initialized in
    // order of declaration.
    TempDir dir;
    fs::path file = dir.path() / "data" / "prefs.sqlite3";  // folder made by the store
};

TEST_F(PrefsStoreFile, ValuesCommittedInOneProcessReadBackInTheNext) {
    // Listed in byte order, "Level 1" first and "level1" before "levels", because the list is
    // compared directly with the sorted result of entries().
    const Entries written = {
        {"Level 1", -5}, {"level1", 5}, {"levels", INT32_MAX}, {"truckcolor", INT32_MIN}};
    // Writing in a child means that nothing left in this process's memory can supply the values
    // read below; they have to come from the file.
    ASSERT_TRUE(inChild([&] {
        auto store = PrefsStore::open(file);
        for (const auto& [key, value] : written) store->store(key, value);
        store->commitFrame();
        return store->persistent();
    }));
    {
        auto store = PrefsStore::open(file);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->entries(), written);
        store->store("levels", 3);
        store->store("level1", 5);  // unchanged: may be skipped, must not be lost
        store->store("new key", 1);
        store->commitFrame();
    }
    // The block above has destroyed its store, so no open SQLite connection is carried across this
    // fork; SQLite does not allow using one in the child.
    EXPECT_TRUE(inChild([&] {
        auto store = PrefsStore::open(file);
        return store->read("levels") == 3 && store->read("level1") == 5 &&
               store->read("new key") == 1 && store->read("Level 1") == -5;
    }));
}

TEST_F(PrefsStoreFile, SigkillRightAfterACommitLosesNothingCommitted) {
    // The pipe tells the parent when the commits are done, so the kill cannot come too early and
    // no sleep is needed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        auto store = PrefsStore::open(file);
        for (int frame = 1; frame <= 5; ++frame) {
            store->store("frame", frame);
            store->store("level" + std::to_string(frame) + " unlock", 1);
            store->commitFrame();
        }
        // The child's view of persistent() travels in the byte itself, because a process that gets
        // killed cannot report through its exit status.
        const char byte = store->persistent() ? 'k' : 'x';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        // The store stays open here until the kill, so its destructor never runs and cannot write
        // anything the commits left out. The loop is there because pause returns after a handled
        // signal.
        for (;;) pause();
    }
    // With this copy of the write end open, the read below would wait forever if the child died
    // before writing. Closed, the read returns 0 and the assertion fails.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Confirms that the signal ended the child, and not an exit of its own that might have closed
    // the store.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(byte, 'k');

    auto store = PrefsStore::open(file);
    // "frame" is overwritten by each commit, so 5 shows that the last one survived; the five level
    // keys show that the earlier ones did too.
    EXPECT_EQ(store->read("frame"), 5);
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(store->read("level" + std::to_string(level) + " unlock"), 1) << level;
}

// The frame's own commit, not a call of commitFrame: deleting it from the frame would lose every
// key of a session that then crashes.
TEST_F(PrefsStoreFile, OneEngineFrameCommitsTheKeysStoredInIt) {
    // The engine gets only a raw pointer, so the store is declared first and outlives it.
    auto store = PrefsStore::open(file);
    Engine engine;
    engine.setPrefs(store.get());
    engine.setScene(std::make_unique<Scene>("empty", 0));
    engine.frame(1 / 60.0f);
    store->store("levels", 5);
    store->store("level2 unlock", 1);
    // A second store on the same file sees only what has been committed, so the default 0 shows
    // that store() alone has written nothing yet.
    EXPECT_EQ(PrefsStore::open(file)->read("levels"), 0);  // not before the frame ends
    engine.frame(1 / 60.0f);
    auto second = PrefsStore::open(file);
    EXPECT_EQ(second->entries(), (Entries{{"level2 unlock", 1}, {"levels", 5}}));
}

TEST_F(PrefsStoreFile, FlushPutsEverythingIntoTheMainFile) {
    auto store = PrefsStore::open(file);
    store->store("levels", 2);
    store->commitFrame();
    // This value is still uncommitted when flush is called, and the copied file must hold it as
    // well.
    store->store("pickuptrash", 1);
    store->flush();
    store->commitFrame();  // the game goes on while the file is synced
    // The copy has to wait for this, since flushing overlaps with later frames and an earlier copy
    // could miss data or catch the file half written.
    store->waitForFlush();
    // The main file alone, without its log, holds both values.
    const fs::path copy = dir.path() / "copy" / "prefs.sqlite3";
    fs::create_directories(copy.parent_path());
    // The copy goes to a folder of its own, where SQLite finds no log beside it that could supply
    // missing values.
    fs::copy_file(file, copy);
    auto reread = PrefsStore::open(copy);
    EXPECT_EQ(reread->entries(), (Entries{{"levels", 2}, {"pickuptrash", 1}}));
}

TEST_F(PrefsStoreFile, FileThatIsNotAStoreIsMovedAsideAndAFreshOneMade) {
    std::string random(4096, '\0');
    // A generator with a fixed start gives the same bytes in every run. Bits 16 to 23 are used
    // because the lowest bits of such a generator repeat quickly. The first byte is 12345 >> 16,
    // which is 0, so the data does not begin like a database header. Overflow of the unsigned x
    // simply wraps.
    for (std::size_t i = 0, x = 12345; i < random.size(); ++i, x = x * 1103515245 + 12345)
        random[i] = static_cast<char>(x >> 16);
    // The header case passes the length 16 because the header includes its closing NUL; the plain
    // string constructor would stop after 15 characters.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"random bytes", [&](const fs::path& f) { spit(f, random); }},
        {"short text", [](const fs::path& f) { spit(f, "level1 = 1\n"); }},
        {"a database header over garbage",
         [&](const fs::path& f) { spit(f, std::string("SQLite format 3\0", 16) + random); }},
        {"a database of another program",
         [](const fs::path& f) {
             // SQLite opens this file without complaint, so a missing prefs table alone must be
             // enough for the store to set it aside.
             sql(f, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('a')");
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so exactly one moved file is expected in it.
        const fs::path folder = dir.path() / std::to_string(++n);
        const fs::path store_file = folder / "prefs.sqlite3";
        fs::create_directories(folder);
        c.make(store_file);
        const std::string original = slurp(store_file);

        testing::internal::CaptureStderr();
        auto store = PrefsStore::open(store_file);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->entries().empty());
        EXPECT_TRUE(store->persistent());
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
                aside.push_back(entry.path());
        // An ASSERT, because aside[0] is used below and needs an element to be there.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), original);
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find(store_file.string()), std::string::npos) << err;
        EXPECT_NE(err.find(aside[0].string()), std::string::npos) << err;

        store->store("levels", 3);
        store->commitFrame();
        // Closing the store first makes the next line read from the file through a new one.
        store.reset();
        EXPECT_EQ(PrefsStore::open(store_file)->read("levels"), 3);
    }
}

// A store of any other layout would show no keys, refuse commits or lose them at the next start:
// it is moved aside untouched and every key it holds with an integer value is carried over.
TEST_F(PrefsStoreFile, ForeignLayoutIsMovedAsideAndItsReadableKeysCarriedOver) {
    // No column names are given, so these rows fit only the cases whose table has exactly two
    // columns. The others bring their own INSERT.
    const char* const rows = "INSERT INTO prefs VALUES('levels', 4), ('level2 unlock', 1);";
    const struct {
        const char* name;
        std::string sql;
        // In the byte order of entries(). Values count when they are whole numbers in any storage:
        // text '4' and real 4.0 both carry over as 4, and the integer key 7 becomes "7". 2.5 and
        // 'x' are dropped, and of two rows for "levels" the later 5 wins. Columns go by position,
        // as the case with other names shows.
        Entries carried;
    } cases[] = {
        // One flipped bit: the schema row names its table by a blob; SQLite still reads the table.
        {"table named by a blob in its schema row",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);") +
             rows +
             "PRAGMA writable_schema=ON;"
             "UPDATE sqlite_schema SET name = CAST(name AS BLOB) WHERE type = 'table';",
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"value column TEXT",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);") + rows,
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"value column REAL",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value REAL);") + rows,
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"key column INTEGER",
         "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES(7, "
         "1)",
         {{"7", 1}}},
        {"a view",
         "CREATE TABLE data(key TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO data VALUES('levels', 4); CREATE VIEW prefs AS SELECT * FROM data",
         {{"levels", 4}}},
        {"an extra NOT NULL column",
         std::string(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER, note TEXT NOT NULL);") +
             "INSERT INTO prefs VALUES('levels', 4, 'x')",
         {{"levels", 4}}},
        {"a CHECK",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER CHECK(value > 0));") +
             rows,
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"a trigger",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);") + rows +
             "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"key without a unique index, the later row winning",
         "CREATE TABLE prefs(key TEXT, value INTEGER);"
         "INSERT INTO prefs VALUES('levels', 2), ('levels', 5), ('half', 2.5)",
         {{"levels", 5}}},
        {"key compared without case",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER);") +
             rows,
         {{"level2 unlock", 1}, {"levels", 4}}},
        {"other column names",
         "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('a', 1), ('b', 'x')",
         {{"a", 1}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path store_file = dir.path() / std::to_string(++n) / "prefs.sqlite3";
        fs::create_directories(store_file.parent_path());
        sql(store_file, c.sql.c_str());
        const std::string original = slurp(store_file);

        testing::internal::CaptureStderr();
        auto store = PrefsStore::open(store_file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->entries(), c.carried);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find(store_file.string()), std::string::npos) << err;
        EXPECT_NE(err.find("moved it to"), std::string::npos) << err;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(store_file.parent_path()))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
                ++aside;
                // The rows were read out of this file, yet its bytes must be unchanged: it is
                // moved, not converted.
                EXPECT_EQ(slurp(entry.path()), original);
            }
        EXPECT_EQ(aside, 1);

        // Carried before the first frame's commit: a crash now loses none of them.
        EXPECT_TRUE(inChild([&] { return PrefsStore::open(store_file)->entries() == c.carried; }));
        // None of the cases uses this key, so it must appear as exactly one entry more.
        store->store("truckcolor", 3);
        store->commitFrame();
        store.reset();
        testing::internal::CaptureStderr();
        Entries expected = c.carried;
        expected.emplace_back("truckcolor", 3);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(PrefsStore::open(store_file)->entries(), expected);
        // Silence on the second start shows that the rebuilt file has a layout the store accepts.
        // Otherwise it would be moved aside again at every start.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(PrefsStoreFile, SecondBadFileInTheSameSecondKeepsTheFirstAside) {
    fs::create_directories(file.parent_path());
    // Both rounds normally fall within one second, so the names of the moved files must differ by
    // more than a time in seconds, or the second move would replace the first file.
    for (const char* garbage : {"first garbage", "second garbage"}) {
        spit(file, garbage);
        testing::internal::CaptureStderr();
        PrefsStore::open(file).reset();
        testing::internal::GetCapturedStderr();
        // Clears away the fresh store and its side files, leaving only moved files in the folder
        // for the loop below, which reads everything it finds. A name that does not exist is no
        // error for fs::remove.
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
        fs::remove(file);
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        kept.push_back(slurp(entry.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PrefsStoreFile, RowsWhoseValueIsNotAnInt32AreSkippedWithOneMessage) {
    fs::create_directories(file.parent_path());
    // An INTEGER column in SQLite still keeps 2.5 as a real and 'abc' as text. 1099511627776 is 2
    // to the power of 40, an integer to SQLite but far above the INT32_MAX of 2147483647.
    sql(file,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
        "INSERT INTO prefs VALUES('levels', 4), ('half', 2.5), ('huge', 1099511627776),"
        "('word', 'abc')");
    testing::internal::CaptureStderr();
    auto store = PrefsStore::open(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->entries(), (Entries{{"levels", 4}}));
    EXPECT_FALSE(store->exists("huge"));
    EXPECT_EQ(lineCount(err), 1) << err;
    for (const char* named : {"half", "huge", "word"})
        EXPECT_NE(err.find(named), std::string::npos);
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;

    store->store("huge", 1);  // a store repairs the row
    store->commitFrame();
    store.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrefsStore::open(file)->read("huge"), 1);
    // Only "huge" was stored again; the other two rows are still unreadable and may be named once
    // more, so the output is not required to be empty.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("huge"), std::string::npos);
}

TEST_F(PrefsStoreFile, LockedFileFailsOnceThenCatchesUp) {
    auto store = PrefsStore::open(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. SQLite
    // locks work between connections, so this one blocks the store although both are in the same
    // process.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    testing::internal::CaptureStderr();
    store->store("levels", 1);
    store->commitFrame();
    store->store("load", 1);
    // The second failure in a row must add no line to the output.
    store->commitFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->read("levels"), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    testing::internal::CaptureStderr();
    // Nothing new is stored before this call, so both keys can reach the file only if the failed
    // commits kept them pending.
    store->commitFrame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(inChild([&] {
        auto reread = PrefsStore::open(file);
        return reread->read("levels") == 1 && reread->read("load") == 1;
    }));
}

TEST_F(PrefsStoreFile, ReadableButUnwritableFileStillShowsTheProgress) {
    // The log's shared-memory name taken: by a folder the file opens and reads but cannot take
    // the write lock; by a dangling link it opens for reading only.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> block;
    } cases[] = {
        {"-shm is a folder", [](const fs::path& shm) { fs::create_directory(shm); }},
        {"-shm is a dangling link",
         [](const fs::path& shm) { fs::create_symlink("/nonexistent/shm", shm); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path store_file = dir.path() / std::to_string(++n) / "prefs.sqlite3";
        const fs::path shm = store_file.string() + "-shm";
        // No commitFrame is called: the temporary store is destroyed at the semicolon, and that
        // has to write the key.
        PrefsStore::open(store_file)->store("level2 unlock", 1);  // closed cleanly
        // Works only after the close above, since SQLite removes its -shm file when the last
        // connection ends and so leaves the name free.
        c.block(shm);

        testing::internal::CaptureStderr();
        auto store = PrefsStore::open(store_file);
        store->store("level3 unlock", 1);
        store->commitFrame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->read("level2 unlock"), 1);

        // Removes the empty folder, or the link itself and not its target. The same store object
        // must then recover without being reopened.
        fs::remove(shm);
        store->commitFrame();
        EXPECT_TRUE(store->persistent());
        store.reset();
        EXPECT_EQ(PrefsStore::open(store_file)->entries(),
                  (Entries{{"level2 unlock", 1}, {"level3 unlock", 1}}));
    }
}

// --- a store that cannot be written ---

struct UnwritableCase {
    const char* name;
    // Makes writing fail under `root`; the store's file, or empty to skip with `skip` saying why.
    std::function<fs::path(const fs::path& root, std::string& skip)> breakIt;
    // Has to undo breakIt completely, since the test expects the very next commitFrame to succeed.
    // It gets only root and so works out the same path again.
    std::function<void(const fs::path& root)> fixIt;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {
  protected:
    // Created anew for each case, so every breakIt starts from an empty folder.
    TempDir dir;
};

TEST_P(PrefsStoreUnwritable, KeepsRunningOnMemorySaysSoOnceAndRetries) {
    std::string skip;
    const fs::path file = GetParam().breakIt(dir.path(), skip);
    // GTEST_SKIP returns from the test, so nothing below runs with an empty path.
    if (file.empty()) GTEST_SKIP() << skip;

    testing::internal::CaptureStderr();
    auto store = PrefsStore::open(file);
    store->store("levels", 2);
    store->commitFrame();
    store->store("truckcolor", 3);
    store->commitFrame();
    // The capture spans the open, two commits and this flush, and all of them together may print
    // only one line.
    store->flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->read("levels"), 2);
    EXPECT_EQ(store->read("truckcolor"), 3);

    GetParam().fixIt(dir.path());
    testing::internal::CaptureStderr();
    // With no store call in between, this commit has to create whatever the failed open could not
    // and write both keys from memory.
    store->commitFrame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store->persistent());
    store.reset();
    EXPECT_EQ(PrefsStore::open(file)->entries(), (Entries{{"levels", 2}, {"truckcolor", 3}}));
}

// The last argument turns each case's name into part of the test name, where gtest accepts only
// letters, digits and underscores; hence the names without spaces.
INSTANTIATE_TEST_SUITE_P(
    , PrefsStoreUnwritable,
    ::testing::Values(
        UnwritableCase{"ReadOnlyFolder",
                       [](const fs::path& root, std::string& skip) {
                           const fs::path folder = root / "data";
                           fs::create_directory(folder);
                           // 0555 allows listing and entering the folder but not creating files in
                           // it, so neither the database nor its side files can be made.
                           chmod(folder.c_str(), 0555);
                           // Root writes through permission bits; the other cases cover it.
                           if (access(folder.c_str(), W_OK) == 0) {
                               skip = "permission bits do not stop this user's writes (root)";
                               return fs::path();
                           }
                           return folder / "prefs.sqlite3";
                       },
                       [](const fs::path& root) { chmod((root / "data").c_str(), 0755); }},
        UnwritableCase{"FolderBlockedByARegularFile",
                       [](const fs::path& root, std::string&) {
                           // A regular file cannot contain anything, so creating the folders below
                           // this name fails, for root as well.
                           spit(root / "data", "a file where the folder should be");
                           return root / "data" / "binrovia" / "prefs.sqlite3";
                       },
                       [](const fs::path& root) { fs::remove(root / "data"); }},
        UnwritableCase{"FileNameTakenByAFolder",
                       [](const fs::path& root, std::string&) {
                           // The inner folder keeps the outer one from being empty, so a plain
                           // remove cannot clear the name; fixIt needs remove_all for the same
                           // reason.
                           fs::create_directories(root / "prefs.sqlite3" / "inside");
                           return root / "prefs.sqlite3";
                       },
                       [](const fs::path& root) { fs::remove_all(root / "prefs.sqlite3"); }}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

// --- the game's face of the store ---

TEST(PrefsStoreFacade, ForwardsToTheStoreInUseAndDropsStoresWithoutOne) {
    const PrefKey sound{"soundOnOff"};
    // The store in use is shared by the whole process, so the test sets the empty state itself
    // instead of relying on what ran before.
    PreferencesStore::use(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PreferencesStore::read(sound), 0);
    EXPECT_EQ(PreferencesStore::read("truckcolor", 2), 2);
    EXPECT_FALSE(PreferencesStore::exists(sound));
    PreferencesStore::store(sound, 1);
    PreferencesStore::store("levels", 1);
    PreferencesStore::flush();
    const std::string err = testing::internal::GetCapturedStderr();
    // Reads, two dropped stores and a flush lead to one line in total, not one per call.
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("soundOnOff"), std::string::npos) << err;

    PrefsStore store;
    PreferencesStore::use(&store);
    PreferencesStore::store(sound, 1);
    PreferencesStore::store("truckcolor", 0);
    // Asks the store directly and by text, which shows that the value stored through the facade
    // with a constant key arrived under the same name.
    EXPECT_EQ(store.read("soundOnOff"), 1);
    EXPECT_TRUE(PreferencesStore::exists("truckcolor"));
    EXPECT_EQ(PreferencesStore::read("truckcolor", 2), 0);
    EXPECT_EQ(PreferencesStore::read(sound, 7), 1);
    EXPECT_EQ(PreferencesStore::current(), &store);
    // The store is a local about to be destroyed, and the facade would otherwise keep a pointer to
    // it for later tests.
    PreferencesStore::use(nullptr);
}

}  // namespace
}  // namespace bv
