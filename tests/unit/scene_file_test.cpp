// Scene files: every kind of value reaches its field, and every kind of fault gives one message
// that names where it is.
#include <gtest/gtest.h>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {

// Holds one field for each kind of value the reader has to fill: numbers, flag, text, vector,
// colour, references to an object and to a component, lists, and assets. The pokes list is left
// unbound, as it is the record of which operations ran and not something a scene file sets.
class FixtureComponent : public Component {
public:
    static constexpr const char* kClassName = "FixtureComponent";
    // The names given here are the ones scene files must use. secret is bound as private, so that
    // a file setting it can be told apart from one naming a field that does not exist: the two
    // faults have different messages.
    static void bind(Binding<FixtureComponent>& b) {
        b.field("speed", &FixtureComponent::speed)
            .field("count", &FixtureComponent::count)
            .field("flag", &FixtureComponent::flag)
            .field("label", &FixtureComponent::label)
            .field("offset", &FixtureComponent::offset)
            .field("tint", &FixtureComponent::tint)
            .field("target", &FixtureComponent::target)
            .field("buddy", &FixtureComponent::buddy)
            .field("targets", &FixtureComponent::targets)
            .field("paints", &FixtureComponent::paints)
            .field("sound", &FixtureComponent::sound)
            .field("secret", &FixtureComponent::secret, Access::Private)
            .op("poke", &FixtureComponent::poke)
            .op("pokeWith", &FixtureComponent::pokeWith);
    }
    // Records -1 for a call without an argument, so that it stands apart from the 7 that the
    // button passes to pokeWith.
    void poke() { pokes.push_back(-1); }
    void pokeWith(int v) { pokes.push_back(v); }

    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color tint;
    Ref<GameObject> target;
    // Typed by component: the reference must lead to a FixtureComponent, and one that leads to
    // something else is a fault of its own, wrong_component.json below.
    Ref<FixtureComponent> buddy;
    std::vector<Ref<GameObject>> targets;
    std::vector<Material*> paints;
    AudioClip* sound = nullptr;
    int secret = 0;
    std::vector<int> pokes;
};

// The build supplies the source directory as a string macro, so the fixtures are found whatever
// directory the tests run from.
const std::string kDir = std::string(BINROVIA_SOURCE_DIR) + "/tests/fixtures/scenes/";

// Registers the classes before reading, because the reader looks up each component's class by its
// name. The registry is shared and every test here comes through this function, so registering has
// to bear repetition. A null result means the file was refused, with the reason in error.
std::unique_ptr<Scene> load(const std::string& file, std::string& error) {
    registerEngineClasses();
    ClassRegistry::instance().add<FixtureComponent>();
    return readSceneFile(kDir + file, "fixture", 0, error);
}

TEST(SceneFile, EveryKindOfValueReachesItsField) {
    std::string error;
    auto scene = load("good.json", error);
    ASSERT_TRUE(scene) << error;
    GameObject* root = scene->find("/root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_NEAR(root->position().x, 1, 1e-6);
    EXPECT_NEAR(root->forward().x, 1, 1e-5);  // 90 degrees about y turns +Z to +X

    // ASSERT is used wherever the lines below follow the pointer or index the list: it leaves the
    // test at once, while EXPECT would go on and dereference null.
    auto* c = root->getComponent<FixtureComponent>();
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->count, 3);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->label, "hello");
    EXPECT_EQ(c->offset, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(c->tint.a, 1.0f);
    // Both references lead from root to its own child, which comes after root in creation order,
    // so the reader must be able to resolve a reference to an object made later than the one that
    // holds it.
    EXPECT_EQ(c->target.get(), scene->find("/root/child"));
    EXPECT_EQ(c->buddy.get(), scene->find("/root/child")->getComponent<FixtureComponent>());
    ASSERT_EQ(c->targets.size(), 2u);
    EXPECT_EQ(c->targets[0].get(), root);
    ASSERT_EQ(c->paints.size(), 2u);
    EXPECT_EQ(c->paints[1]->name, "blue");
    EXPECT_FLOAT_EQ(c->paints[1]->color.a, 0.5f);
    ASSERT_TRUE(c->sound);
    EXPECT_EQ(c->sound->name, "beep");

    GameObject* child = scene->find("/root/child");
    // The lookup by path found the child although it is inactive, and the references above reached
    // it too.
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(child->getComponent<FixtureComponent>()->enabled());

    // Buttons carry their bound operations with the optional int argument, in order.
    ASSERT_TRUE(ui::click(*scene->find("/root/button")));
    // One click runs both operations, first the one without an argument (-1), then the one given
    // 7.
    EXPECT_EQ(c->pokes, (std::vector<int>{-1, 7}));

    // A prefab instance takes its parameters: as text inside strings and keys, and as the value.
    auto* crate = scene->find("/root/crate1")->getComponent<FixtureComponent>();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->label, "crate first");
    EXPECT_FLOAT_EQ(crate->speed, 4.0f);
    EXPECT_EQ(crate->target.get(), root);  // a parameter in a field's name

    // Depth-first creation order is the scene order.
    auto objects = scene->objects();
    // Root, child, button and crate1 have been found above, so there are at least four; the check
    // also guards the index below.
    ASSERT_GE(objects.size(), 4u);
    EXPECT_EQ(objects[1]->name(), "child");
}

// A fixture with a single fault, and the pieces its message must contain. Each piece is searched
// for on its own, so the wording between them and their order stay free.
struct FaultCase {
    const char* file;
    std::vector<std::string> mentions;  // every piece the message must name
};

class SceneFileFault : public testing::TestWithParam<FaultCase> {};

// A refused file yields no scene at all, not a partly filled one, and the message has to name the
// file besides the pieces of the case.
TEST_P(SceneFileFault, IsNotLoadedAndNamesWhereAndWhat) {
    std::string error;
    auto scene = load(GetParam().file, error);
    EXPECT_FALSE(scene);
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    for (auto& piece : GetParam().mentions) EXPECT_NE(error.find(piece), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// To add a fault, put a fixture in the scenes directory and list it here. An unknown field such as
// "sped" must be refused rather than skipped, or a misspelling would silently leave the default
// value in place.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFileFault,
    testing::Values(FaultCase{"syntax_error.json", {"syntax_error.json:3:21:", "syntax error"}},
                    FaultCase{"unknown_class.json", {"/root/a", "unknown class \"NoSuchThing\""}},
                    FaultCase{"unknown_field.json", {"/root", "FixtureComponent", "unknown field \"sped\""}},
                    FaultCase{"private_field.json", {"/root", "FixtureComponent.secret", "not a public field"}},
                    FaultCase{"wrong_type.json", {"/root", "FixtureComponent.count", "expected a whole number"}},
                    FaultCase{"dangling_reference.json", {"/root", "FixtureComponent.target", "no object at \"/root/missing\""}},
                    FaultCase{"unknown_operation.json", {"/root", "Button.onClick", "no operation \"nope\""}},
                    FaultCase{"wrong_component.json", {"FixtureComponent.buddy", "is not a FixtureComponent"}}),
    [](const auto& info) {
        // Test names may not contain a dot, so the extension is cut off: "wrong_type.json" becomes
        // "wrong_type". File names must therefore be unique without their extension and hold only
        // letters, digits and underscores before it.
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

// The reader reports the failure through the same null result and error text as a faulty file, so
// callers need only one check.
TEST(SceneFile, MissingFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(load("no_such_scene.json", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace bv
