#pragma once
// Syncs the store's file to disk on a thread of its own. The game's connection has already
// committed everything into the log, which survives the process dying; what the sync adds is
// surviving a power loss, and that needs the disk, which can take milliseconds that a frame
// must not wait for. The thread checkpoints the log through its own connection.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace bv {

class PrefsSyncer {
public:
    explicit PrefsSyncer(std::filesystem::path file);
    ~PrefsSyncer();  // finishes the sync asked for last, then stops
    PrefsSyncer(const PrefsSyncer&) = delete;
    PrefsSyncer& operator=(const PrefsSyncer&) = delete;

    // Syncs everything committed before the call; requests made while one runs are served by
    // one more sync.
    void request();
    // Returns once every sync requested so far has been done (or has failed).
    void wait();
    // The message of a sync that failed since the last call, once; empty when none did.
    std::string takeError();

private:
    void run();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t requested_ = 0;  // guarded by mutex_, as are the three below
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::string error_;
    std::atomic<bool> failed_{false};  // error_ holds a message: the frame's check takes no lock
    std::thread thread_;  // last: started once everything it reads is there
};

}  // namespace bv
