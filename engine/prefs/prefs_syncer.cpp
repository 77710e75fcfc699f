#include "engine/prefs/prefs_syncer.h"

#include <chrono>
#include <memory>
#include <utility>

#include "engine/prefs/prefs_sqlite.h"

namespace bv {

namespace {
// A checkpoint finds the log busy only while the game's own connection checkpoints it by itself
// (a log grown past its limit); that takes a moment, so it is tried again shortly.
constexpr int kBusyTries = 50;
constexpr auto kBusyPause = std::chrono::milliseconds(2);
}  // namespace

PrefsSyncer::PrefsSyncer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

PrefsSyncer::~PrefsSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PrefsSyncer::request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
    }
    changed_.notify_all();
}

void PrefsSyncer::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ == requested_; });
}

std::string PrefsSyncer::takeError() {
    if (!failed_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    failed_.store(false, std::memory_order_relaxed);
    return std::exchange(error_, {});
}

void PrefsSyncer::run() {
    std::unique_ptr<PrefsDatabase> db;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || done_ != requested_; });
        if (done_ == requested_) return;  // stopping, with nothing left to sync
        const std::uint64_t serving = requested_;
        lock.unlock();

        std::string error;
        if (!db) db = PrefsDatabase::attach(file_, error);
        bool synced = false;
        for (int tries = 0; db && !synced && tries < kBusyTries; ++tries) {
            error.clear();
            synced = db->checkpoint(error);
            if (!synced && db->stale()) break;  // not a lock: trying again will not help
            if (!synced) std::this_thread::sleep_for(kBusyPause);
        }
        if (!synced && db && db->stale()) db.reset();  // the next sync opens the file afresh

        lock.lock();
        if (!synced) {
            error_ = error;
            failed_.store(true, std::memory_order_release);
        }
        done_ = serving;
        changed_.notify_all();
    }
}

}  // namespace bv
