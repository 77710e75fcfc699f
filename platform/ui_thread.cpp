#include "platform/ui_thread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/log.h"

namespace bv {
namespace {

class UiLoop {
  public:
    // Log's own state must outlive this one, since tasks still running at exit may print: make
    // sure it exists first, so it is destroyed after us.
    UiLoop() { (void)Log::lines(); }
    ~UiLoop() { stop(); }

    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        if (!started_) start();
        wake_.notify_one();
    }

    void waitIdle() {
        if (isCurrent()) return;
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
    }

    void stop() {
        if (isCurrent()) {
            Log::error("ui thread: stop() called on the UI thread itself; ignored");
            return;
        }
        std::lock_guard stopLock(stopMutex_);
        std::unique_lock lock(mutex_);
        while (started_) {
            stopping_ = true;
            wake_.notify_one();
            std::thread ending = std::move(thread_);
            lock.unlock();
            ending.join();
            lock.lock();
            // A task posted while the thread was ending gets a thread of its own to run on.
            if (tasks_.empty()) {
                started_ = false;
                stopping_ = false;
                id_ = {};
            } else {
                start();
            }
        }
    }

    bool isCurrent() {
        std::lock_guard lock(mutex_);
        return started_ && std::this_thread::get_id() == id_;
    }

  private:
    // With mutex_ held.
    void start() {
        thread_ = std::thread([this] { run(); });
        id_ = thread_.get_id();
        started_ = true;
    }

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) break;  // stopping, and nothing left to run
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            busy_ = true;
            lock.unlock();
            runGuarded(task);
            lock.lock();
            busy_ = false;
            if (tasks_.empty()) idle_.notify_all();
        }
    }

    // A throwing task is reported and the thread goes on, as the platform's UI loop would.
    static void runGuarded(const std::function<void()>& task) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::error(std::string("ui thread: a task failed: ") + e.what());
        } catch (...) {
            Log::error("ui thread: a task failed");
        }
    }

    std::mutex stopMutex_;  // one stop at a time
    std::mutex mutex_;      // everything below
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
    std::thread::id id_;
    bool started_ = false;
    bool busy_ = false;
    bool stopping_ = false;
};

UiLoop& loop() {
    static UiLoop l;
    return l;
}

}  // namespace

void UiThread::post(std::function<void()> task) {
    loop().post(std::move(task));
}
void UiThread::waitIdle() {
    loop().waitIdle();
}
void UiThread::stop() {
    loop().stop();
}
bool UiThread::isCurrent() {
    return loop().isCurrent();
}

}  // namespace bv
