#pragma once
// Which kinds of collision object meet in the broadphase. A pair exists only when each side's
// group is in the other's mask, so two static colliders (solid or trigger) never pair, and
// characters never pair with static solids (their own sweeps find those).
namespace bv::physics {

enum Group : int {
    kBody = 1 << 0,           // dynamic or kinematic rigid body (solid)
    kStatic = 1 << 1,         // static solid collider or terrain
    kCharacter = 1 << 2,      // character controller capsule
    kStaticTrigger = 1 << 3,  // trigger without a body
    kBodyTrigger = 1 << 4,    // trigger that rides on a body
    kQuery = 1 << 5,          // rays and sweeps
};

inline constexpr int kSolidGroups = kBody | kStatic;
inline constexpr int kTriggerGroups = kStaticTrigger | kBodyTrigger;

// Static colliders (solid or trigger) sit in the broadphase alone, not in Bullet's list of
// collision objects, so its loops over that list each step see only what moves; the broadphase
// keeps them in its tree of objects that have not moved, and the masks above keep them from
// pairing with each other.
constexpr bool broadphaseOnly(int group) { return group == kStatic || group == kStaticTrigger; }

constexpr int maskOf(int group) {
    switch (group) {
        case kBody: return kBody | kStatic | kCharacter | kTriggerGroups | kQuery;
        case kStatic: return kBody | kBodyTrigger | kQuery;
        case kCharacter: return kBody | kTriggerGroups | kQuery;
        case kStaticTrigger: return kBody | kCharacter | kBodyTrigger | kQuery;
        case kBodyTrigger: return kBody | kStatic | kCharacter | kTriggerGroups | kQuery;
        default: return 0;
    }
}

}  // namespace bv::physics
