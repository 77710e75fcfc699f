/*
 * Sleeps on a worker thread, then pushes a key-down and a key-up event built from the same
 * SDL_Event.
 */
#include "frontends/desktop/input/queued_key_press.h"

namespace bv {

QueuedKeyPress::~QueuedKeyPress() {
    if (thread_.joinable()) thread_.join();
}

void QueuedKeyPress::press(SDL_Keycode key, std::chrono::microseconds after) {
    // Assigning to a thread that is still joinable would terminate the program, so the previous
    // press is joined first.
    if (thread_.joinable()) thread_.join();
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    thread_ = std::thread([key, scancode, after] {
        std::this_thread::sleep_for(after);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);  // SDL stamps it as it goes in
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    });
}

}  // namespace bv
