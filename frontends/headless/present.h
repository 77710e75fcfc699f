#pragma once
namespace bv {
// What the headless front end shows of a frame once it has run: the toasts the Android bridge
// pinned since the last frame, one line each ("toast: TEXT") on stdout.
void presentFrame();
}  // namespace bv
