#include "game/traffic/waypointstraffic.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/core/routine_pool.h"
#include "engine/scene/assets.h"

namespace bv {

using WT = waypointstraffic;

void WT::bind(Binding<WT>& b) {
    b.field("moveSpeed", &WT::moveSpeed)
        .field("rotationSpeed", &WT::rotationSpeed, Access::Private)
        .field("starttarget", &WT::starttarget)
        .field("target2", &WT::target2)
        .field("target3", &WT::target3)
        .field("target4", &WT::target4)
        .field("myTransform", &WT::myTransform)
        .field("distance", &WT::distance, Access::Private)
        .field("starttar", &WT::starttar, Access::Private)
        .field("number", &WT::number, Access::Private);
}

WT::~waypointstraffic() {
    if (waitsExpected_) routine_pool::unexpect(kWaitsAtOnce);
}

void WT::start() {
    // Every frame within reach of a goal starts another wait: at 60 frames a second some sixty
    // run at once, the longest being 1 s.
    if (!waitsExpected_) routine_pool::expect(kWaitsAtOnce);
    waitsExpected_ = true;
    reserveRoutines(kWaitsAtOnce);
    // A wait made and dropped unstarted takes the pool's room from the heap now, as the scene
    // starts, rather than in play at the first goal.
    { Routine unstarted = waitThenGo(0, number); }
    myTransform = gameObject();
    clips_ = gameObject()->getComponent<Animation>();
    if (!clips_) setupFault("Animation", "no clip player on the walker");
}

void WT::play(std::string_view clip) {
    if (!clips_) return;
    // The clip already playing goes on rather than starting over in every frame. Both names are
    // four letters: compared at that length, the look takes a few instructions in line.
    static_assert(kWalk.size() == kClipName && kIdle.size() == kClipName);
    assert(clip.size() == kClipName);
    if (const AnimationClip* now = clips_->currentClip()) {
        const std::string& name = now->name;
        if (name.size() == kClipName && std::memcmp(name.data(), clip.data(), kClipName) == 0) return;
    }
    clips_->play(clip);
}

const WT::Leg WT::kLegs[4] = {
    {&WT::target2, "target2", 0.5f, &WT::Waittwo},
    {&WT::target3, "target3", 1.0f, &WT::Waitthree},
    {&WT::target4, "target4", 0.5f, &WT::Waitfour},
    {&WT::starttarget, "starttarget", 1.0f, &WT::Waitone},
};

const WT::Leg* WT::legFor(float number) {
    // One range test and one index, not a test for each leg: which leg a walker is on differs
    // from walker to walker, so a test per leg goes the wrong way often.
    if (!(number >= 1 && number <= 4)) return nullptr;
    const int n = static_cast<int>(number);
    return static_cast<float>(n) == number ? &kLegs[n - 1] : nullptr;
}

void WT::update() {
    const Leg* first = starttar ? &kLegs[3] : nullptr;
    const Leg* numbered = legFor(number);
    // The goal and the clip player lie apart in memory: asked for first, they arrive while the
    // ground snap runs.
    if (const Leg* heading = first ? first : numbered)
        if (const GameObject* g = (this->*heading->goal).get()) g->prefetchTransform();
    if (clips_) __builtin_prefetch(clips_);
    GameObject& self = *gameObject();
    // The snap and the steps go to `at`, written to the transform once at the end.
    Vec3 at = self.position();
    bool moved = false;
    if (const Terrain* ground = Terrain::active()) {
        at.y = ground->sampleHeight(at, groundCell_);
        moved = true;
    } else {
        setupFault("Terrain", "no active terrain in the scene");
    }
    const float dt = engine().time().deltaTime;
    if (first && approach(*first, self, dt, at, moved)) starttar = false;
    // A wait only moves the walker on when it runs out, never within this frame.
    if (numbered) approach(*numbered, self, dt, at, moved);
    if (moved) self.setPosition(at);
}

bool WT::approach(const Leg& leg, GameObject& self, float dt, Vec3& at, bool& moved) {
    const GameObject* p = (this->*leg.goal).get();
    if (!p) {
        setupFault(leg.field, "empty reference");
        return false;
    }
    const Vec3 d = p->position() - at;
    distance = glm::length(d);
    if (distance > kReach) {
        play(kWalk);
        // A goal straight above or below gives no heading: the walker keeps its own.
        if (d.x * d.x + d.z * d.z > 1e-12f)
            self.setRotation(slerp(self.rotation(), lookRotationLevel(d),
                                   std::min(rotationSpeed * dt, 1.0f)));
        at += self.forward() * moveSpeed * dt;
        moved = true;
    }
    if (distance < kReach) {
        play(kIdle);
        startRoutine((this->*leg.routine)(leg.waitTime));
        return true;
    }
    return false;
}

Routine WT::waitThenGo(float waitTime, float leg) {
    co_await wait(waitTime);
    number = leg;
}

Routine WT::Waitone(float waitTime) { return waitThenGo(waitTime, 1); }
Routine WT::Waittwo(float waitTime) { return waitThenGo(waitTime, 2); }
Routine WT::Waitthree(float waitTime) { return waitThenGo(waitTime, 3); }
Routine WT::Waitfour(float waitTime) { return waitThenGo(waitTime, 4); }

}  // namespace bv
