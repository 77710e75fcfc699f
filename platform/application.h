#pragma once
// The application's quit request: the main menu's quit asks, the frame loop polls it after each
// frame and ends cleanly (flushing the progress store). Safe from any thread.

namespace bv {

class Application {
  public:
    // Asks the application to end after the current frame.
    static void quit();
    // Whether quit() was called since the start or the last resetQuit(); the loop polls it.
    static bool quitRequested();
    // Withdraws the request (tests, a console that goes on after a quit).
    static void resetQuit();
};

}  // namespace bv
