/*
 * A first-in, first-out queue with a bound: a push onto a full queue drops the oldest event first.
 */
#include "engine/audio/audio_events.h"

#include <iterator>
#include <utility>

namespace bv {

void AudioEvents::push(AudioEvent event) {
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back(std::move(event));
}

std::vector<AudioEvent> AudioEvents::drain() {
    std::vector<AudioEvent> out(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.end()));
    // Moving the events out leaves emptied ones behind, which the next drain would return again.
    queue_.clear();
    return out;
}

}  // namespace bv
