// The kill soak: the game plays on the autopilot and is killed with SIGKILL at random moments,
// again and again on the same store. After each kill the file passes SQLite's integrity check
// and holds every key that was committed before the kill with its committed value (or a value
// stored after it, in the frame the kill cut short): nothing committed ever goes back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autoplay.h"
#include "frontends/headless/headless_front_end.h"
#include "game/game_classes.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {
namespace fs = std::filesystem;
using Keys = std::map<std::string, std::int32_t>;

void say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// The child: the game from its start-up scene on the autopilot, on the store in `file`. Every key
// stored is written to `fd` as "s KEY VALUE" at once, and "c" after each frame, whose end commits.
[[noreturn]] void play(const fs::path& file, int fd) {
    Log::setEcho(false);
    auto store = PrefsStore::open(file);
    store->setObserver([fd](std::string_view key, std::int32_t value) {
        say(fd, fmt::format("s {} {}", key, value));
    });
    PreferencesStore::use(store.get());
    Engine engine;
    engine.setPrefs(store.get());
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    BuildList list;
    std::string error;
    if (!BuildList::load(fs::path(BINROVIA_SOURCE_DIR) / "scenes", list, error)) _exit(4);
    engine.setBuildList(std::move(list));
    engine.setSceneReader(&readSceneFile);
    if (!engine.loadScene(0, error)) _exit(5);
    HeadlessFrontEnd frontEnd(60);
    std::FILE* timeline = std::fopen("/dev/null", "w");
    runAutoplay(engine, {8, &frontEnd, 60, timeline, [fd] {
                             say(fd, "c");
                             return false;
                         }});
    _exit(0);  // not reached in the time given; no clean close either way
}

// The rows of the store as another program sees them, and whether the file is intact.
Keys fileKeys(const fs::path& file, std::string& integrity) {
    Keys keys;
    sqlite3* db = nullptr;
    integrity = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                keys[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return keys;
}

TEST(KillSoak, SigkillDuringAutopilotPlayNeverTakesACommittedKeyBack) {
    registerEngineClasses();
    registerGameClasses();
    char pattern[] = "/tmp/kill_soak_test.XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const fs::path file = dir / "prefs.sqlite3";
    std::mt19937 random(2026);  // the same moments every run, so a failure can be replayed
    std::uniform_int_distribution<int> moment(100, 450);  // ms after the start

    Keys expected;  // what the file must hold: verified after the last kill, plus commits since
    int kills = 0, commits = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            play(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        const auto killAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(moment(random));
        std::string heard;
        char buffer[65536];
        bool killed = false;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  killAt - std::chrono::steady_clock::now())
                                  .count();
            if (!killed && left <= 0) {
                kill(pid, SIGKILL);
                killed = true;
            }
            pollfd p{pipeFds[0], POLLIN, 0};
            poll(&p, 1, killed ? 1000 : static_cast<int>(std::max<long long>(left, 1)));
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the child is gone and everything it wrote is read
            heard.append(buffer, static_cast<std::size_t>(n));
        }
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        ++kills;

        // Stores before the last "c" were committed; those after it were in the frame cut short.
        std::map<std::string, std::set<std::int32_t>> cutShort;
        std::istringstream lines(heard);
        std::string line;
        Keys frame;
        while (std::getline(lines, line)) {
            if (line == "c") {
                for (const auto& [k, v] : frame) expected[k] = v;
                frame.clear();
                ++commits;
                continue;
            }
            // "s KEY VALUE": keys may hold spaces, the value is the last word.
            if (!line.starts_with("s ") || lines.eof()) continue;  // a line cut by the kill
            const auto space = line.rfind(' ');
            frame[line.substr(2, space - 2)] = std::stoi(line.substr(space + 1));
            cutShort[line.substr(2, space - 2)].insert(std::stoi(line.substr(space + 1)));
        }

        std::string integrity;
        const Keys found = fileKeys(file, integrity);
        EXPECT_EQ(integrity, "ok");
        for (const auto& [key, value] : expected) {
            const auto it = found.find(key);
            const bool laterValue = it != found.end() && cutShort[key].contains(it->second);
            EXPECT_TRUE(it != found.end() && (it->second == value || laterValue))
                << "key \"" << key << "\" committed as " << value << ", found "
                << (it == found.end() ? std::string("none") : std::to_string(it->second));
        }
        expected = found;  // the next run starts from what this kill left
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 10);
    EXPECT_GT(commits, 100) << "the game hardly ran between the kills";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace bv
