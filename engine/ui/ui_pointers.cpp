/*
 * Tracks which widget each pointer id holds and turns presses and releases into queued UI events.
 * A press adds an entry to the held list, moves update its position, and a release removes it. An
 * id has at most one entry, which the lookup by id relies on.
 */
#include "engine/ui/ui_pointers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace bv {

UiPointers::Held* UiPointers::find(int id) {
    auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
    return it == held_.end() ? nullptr : &*it;
}

void UiPointers::down(int id, Vec2 point) {
    if (find(id)) up(id, point);  // a lost release: finish the old press first
    const Scene* scene = engine_.scene();
    GameObject* target = scene ? pickAt(*scene, layout_, point) : nullptr;
    // A press that hits nothing leaves no entry, so its later move and release are ignored, even
    // over a widget.
    if (!target) return;
    held_.push_back(Held{id, target, point});
    engine_.queueUi(Engine::UiEventType::PointerDown, target);
}

void UiPointers::move(int id, Vec2 point) {
    if (Held* h = find(id)) h->at = point;
}

void UiPointers::up(int id, Vec2 point) {
    Held* h = find(id);
    if (!h) return;
    // Taken before the erase, which invalidates h.
    GameObject* target = h->target.get();
    std::erase_if(held_, [id](const Held& x) { return x.id == id; });
    if (!target) return;  // destroyed while held
    engine_.queueUi(Engine::UiEventType::PointerUp, target);
    const Scene* scene = engine_.scene();
    // Pressing A and releasing over B gives A its PointerUp but neither a Tap.
    if (scene && pickAt(*scene, layout_, point) == target)
        engine_.queueUi(Engine::UiEventType::Tap, target);
}

void UiPointers::releaseAll() {
    for (auto& h : held_)
        if (GameObject* target = h.target.get())
            engine_.queueUi(Engine::UiEventType::PointerUp, target);
    held_.clear();
}

bool UiPointers::pressed(const GameObject& object) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Held& h) { return h.target.get() == &object; });
}

std::optional<Vec2> UiPointers::pointerOn(const GameObject& object) const {
    // Entries stay in press order, so with two pointers on one widget the earlier press answers.
    for (const auto& h : held_)
        if (h.target.get() == &object) return h.at;
    return std::nullopt;
}

}  // namespace bv
