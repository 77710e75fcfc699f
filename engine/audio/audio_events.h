#pragma once
// What the game's audio sources did in a frame, as events a front end drains after the frame and
// sounds (the desktop mixer) or drops (headless), plus the global volume. The engine itself never
// plays anything.
//
// Each event names its source by a number that no other source of the process shares, so a
// front end can stop or pause the voices of a source that has since gone. Clip names and lengths
// are copied: the scene that owned the clip may have been replaced by the time the events are
// drained.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace bv {

struct AudioEvent {
    enum class Type {
        Play,      // the source's own clip, replacing what the source played
        PlayOnce,  // a clip played once over whatever the source plays
        Stop,      // everything of the source falls silent (also when it stops running)
        Pause,     // the source holds its place...
        UnPause,   // ...and goes on from there
        Loop,      // the source's own clip loops from now on, or plays out (`loop`)
    };
    Type type = Type::Play;
    std::uint64_t source = 0;
    std::string clip;   // Play, PlayOnce
    float length = 0;   // the clip's length in seconds
    float volume = 1;   // the source's (Play) or the call's (PlayOnce) volume, 0..1
    bool loop = false;  // Play, Loop
    // The game ran (time scale above 0) when the sound began: it pauses while the game is
    // frozen. A sound begun while frozen (a dialog's click) plays through.
    bool pausesWithGame = true;
};

class AudioEvents {
  public:
    // A front end that drains after every frame never meets it; with none draining (unit tests
    // that step the engine by hand) the oldest events go, so the queue stays bounded.
    static constexpr std::size_t kMaxQueued = 4096;

    void push(AudioEvent event);
    // The events since the last drain, oldest first; the queue is left empty.
    std::vector<AudioEvent> drain();
    std::size_t queued() const { return queue_.size(); }

    // The global volume, 0..1: the mixer's master gain, applied at once to everything playing.
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v; }

  private:
    std::deque<AudioEvent> queue_;
    float volume_ = 1;
};

}  // namespace bv
