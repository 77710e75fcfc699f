/*
 * Keeps one atomic flag that quit sets, quitRequested reads and resetQuit clears, without a lock.
 */
#include "platform/application.h"

#include <atomic>

namespace bv {
namespace {
std::atomic<bool> quitFlag{false};
}  // namespace

void Application::quit() {
    quitFlag.store(true);
}
bool Application::quitRequested() {
    return quitFlag.load();
}
void Application::resetQuit() {
    quitFlag.store(false);
}

}  // namespace bv
