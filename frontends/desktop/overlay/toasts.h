#pragma once
// Toasts at the bottom of the window, each for its time: the Android bridge's (short 2 s, long
// 3.5 s, as the phone shows them) and the front end's own (the share sheet's "copied"). Each is
// printed as "toast: TEXT" on stdout too, as the headless front end does.
#include <string>
#include <vector>

namespace bv {

class Toasts {
  public:
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;
    // Takes the bridge's toasts off their board.
    void takeFromBoard(double now);
    void add(std::string text, double seconds, double now);
    // Inside an ImGui frame.
    void draw(double now);

  private:
    struct Shown {
        std::string text;
        double until;
    };
    std::vector<Shown> shown_;
};

}  // namespace bv
