#pragma once
// CollectionPoint: the pickup sequence that all 25 collection point classes run, written once
// (collection_sequence.cpp) and driven by the class's row of the point table
// (collection_table.h). A point waits with its root active; a collider entering its trigger shows
// the pickup button; the next pickup request it polls hides its marker cube, 3 s later the clip
// plays on the animation camera and its key is stored, 11 s later the driving view comes back and
// the level's completion is checked, and 1 s later the point closes and opens the next one.
//
// Each point class (level1_points.h … level8_points.h) is thin: it holds its own-root field and
// its next-point field under its own names and hands them to the sequence through ownRoot() and
// nextPoint(); bindPoint() binds the shared fields and operations with those two.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/collection/collection_table.h"
#include "game/collection/pickup_site.h"
#include "game/level/missioncomplete.h"
#include "platform/vehicle_controller.h"

namespace bv {

struct Material;

class CollectionPoint : public PickupSite {
public:
    // --- engine hooks (the request poll is PickupSite's) ---
    void start() override;  // resets the own key, stores "fillimage", paints the truck
    // Any collider shows the pickup button; one carrying the point's tag removes the point.
    void onTriggerEnter(const Collider& other) override;

    // --- operations run by delayed calls, by these names ---
    void pickupanimation();   // 3 s after a request: the clip on the animation camera
    void maincamerainvoke();  // 11 s later: driving view, steering mode, completion check
    void trashcans();         // with maincamerainvoke: the bin shows again
    void collider();          // 1 s after maincamerainvoke: close, open the next point
    void truckslection();     // paints the truck body in the colour "truckcolor"

    // The point's own root object (activated to open it, deactivated when it closes).
    virtual const Ref<GameObject>& ownRoot() const = 0;
    // The component in the next-point field: the next point, or the dump point (trashthrow).
    virtual Component* nextPoint() const = 0;
    // This class's row of the point table.
    const PointRow& row() const { return *row_; }

    // The bin, shown again when the driving view returns; the other scene references are
    // PickupSite's.
    Ref<GameObject> trashcan;

protected:
    explicit CollectionPoint(std::string_view className) : row_(&pointRow(className)) {}

    // Binds the shared fields in the order of the model class, with the class's own-root and
    // next-point fields in their places, and the five operations. `checkAccess` is public only
    // for the one class whose `check` the pickup button reads.
    template <class T, class Next>
    static void bindPoint(Binding<T>& b, Ref<GameObject> T::*ownRootField, Ref<Next> T::*nextField,
                          Access checkAccess = Access::Private);

    bool check = false;  // read by the pickup button on level 3's first point only

private:
    void paintTruckBody();
    void playClip();
    void restoreSteering();
    void checkCompletion();
    void store(const std::vector<KeyStore>& stores) const;
    // The root object that closing this point opens, or null (a set-up fault, reported).
    GameObject* nextRoot() const;

    const PointRow* row_;
};

template <class T, class Next>
void CollectionPoint::bindPoint(Binding<T>& b, Ref<GameObject> T::*ownRootField,
                                Ref<Next> T::*nextField, Access checkAccess) {
    using Obj = Ref<GameObject>;
    const PointRow& r = pointRow(T::kClassName);
    b.template field<Obj>("animationcamera", &CollectionPoint::animationcamera)
        .template field<Obj>("maincamera", &CollectionPoint::maincamera)
        .template field<Obj>("animationObj", &CollectionPoint::animationObj)
        .template field<Obj>("truck", &CollectionPoint::truck)
        .template field<Obj>("collidercube", &CollectionPoint::collidercube)
        .field(std::string(r.ownRootField), ownRootField)
        .template field<Obj>("trashcan", &CollectionPoint::trashcan)
        .template field<Obj>("levelcomplete", &CollectionPoint::levelcomplete)
        .template field<Obj>("missioncontrolls", &CollectionPoint::missioncontrolls)
        .template field<Ref<missioncomplete>>("missionComplete", &CollectionPoint::missionComplete)
        .template field<Obj>("fillimg", &CollectionPoint::fillimg)
        .template field<Ref<VehicleController>>("steeringwheel", &CollectionPoint::steeringwheel)
        .template field<bool>("check", &CollectionPoint::check, checkAccess)
        .field(std::string(r.nextField), nextField)
        .template field<std::vector<Material*>>("materials", &CollectionPoint::materials)
        .template field<Obj>("truckBody", &CollectionPoint::truckBody)
        .template field<Obj>("pickupbtn", &CollectionPoint::pickupbtn);
    b.op("pickupanimation", &CollectionPoint::pickupanimation)
        .op("maincamerainvoke", &CollectionPoint::maincamerainvoke)
        .op("trashcans", &CollectionPoint::trashcans)
        .op("collider", &CollectionPoint::collider)
        .op("truckslection", &CollectionPoint::truckslection);
}

}  // namespace bv
