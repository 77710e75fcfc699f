// Bindings by name: which hooks a class overrides, fields set and read by name with clear errors
// for values of the wrong kind, the private access flag, operations with and without an int, and
// calls whose target has gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {
using ::testing::HasSubstr;

// The base case of the hook table: with nothing overridden the recorded mask must be 0, so hooks
// that are merely inherited from Component do not count.
struct Plain : Component {
    static constexpr const char* kClassName = "BindingPlain";
    static void bind(Binding<Plain>&) {}
};
struct Updater : Component {
    static constexpr const char* kClassName = "BindingUpdater";
    static void bind(Binding<Updater>&) {}
    void update() override {}
};
// Two flags each cover a pair of methods. This class overrides only onPointerDown and onEnable,
// yet must get HookPointer and HookEnableDisable; PointerUpOnly and DisableOnly check the same
// flags from the other half of each pair.
struct Everything : Component {
    static constexpr const char* kClassName = "BindingEverything";
    static void bind(Binding<Everything>&) {}
    void start() override {}
    void update() override {}
    void fixedUpdate() override {}
    void onTriggerEnter(const Collider&) override {}
    void onTriggerExit(const Collider&) override {}
    void onPointerDown() override {}
    void onEnable() override {}
    void animate(float) override {}
};
// Hooks overridden by a class between the bound one and Component count too.
struct Inherits : Updater {
    // Hides the name inherited from Updater, so this class is described under its own. Its
    // expected mask is HookStart from here plus HookUpdate from Updater.
    static constexpr const char* kClassName = "BindingInherits";
    static void bind(Binding<Inherits>&) {}
    void start() override {}
};
struct PointerUpOnly : Component {
    static constexpr const char* kClassName = "BindingPointerUp";
    static void bind(Binding<PointerUpOnly>&) {}
    void onPointerUp() override {}
};
struct DisableOnly : Component {
    static constexpr const char* kClassName = "BindingDisable";
    static void bind(Binding<DisableOnly>&) {}
    void onDisable() override {}
};

TEST(Binding, RecordsExactlyTheHooksAClassOverrides) {
    const unsigned all = HookStart | HookUpdate | HookFixedUpdate | HookTriggerEnter |
                         HookTriggerExit | HookPointer | HookEnableDisable | HookAnimate;
    struct {
        const ClassInfo& info;
        unsigned hooks;
    } cases[] = {
        {ClassInfo::of<Plain>(), 0},
        {ClassInfo::of<Updater>(), HookUpdate},
        {ClassInfo::of<Everything>(), all},
        {ClassInfo::of<Inherits>(), HookStart | HookUpdate},
        {ClassInfo::of<PointerUpOnly>(), HookPointer},
        {ClassInfo::of<DisableOnly>(), HookEnableDisable},
    };
    // The class name is printed on failure because the rows share one loop and the masks alone
    // would not tell which class is wrong.
    for (const auto& c : cases) EXPECT_EQ(c.info.hooks(), c.hooks) << c.info.name();
}

// A component with one field of every plain kind.
struct Sample : Component {
    static constexpr const char* kClassName = "BindingSample";
    // The names given here are the keys the tests look up. Adding a member to the struct does not
    // make it reachable; it has to be registered here as well.
    static void bind(Binding<Sample>& b) {
        b.field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("on", &Sample::on)
            .field("label", &Sample::label)
            .field("offset", &Sample::offset)
            .field("tint", &Sample::tint)
            .field("turn", &Sample::turn)
            .field("levels", &Sample::levels)
            .field("secret", &Sample::secret, Access::Private)
            .staticField("shared", &Sample::shared);
        // Both member function shapes go through the same op(): reset takes nothing and setLevel
        // takes an int, which is later read back as takesInt.
        b.op("reset", &Sample::reset).op("setLevel", &Sample::setLevel);
    }
    void reset() { count = 0; }
    void setLevel(int n) { count = n; }

    int count = 3;
    float speed = 1;
    bool on = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    std::vector<int> levels;
    int secret = 7;
    // One value for the whole class, so text() gives 42 whichever object is passed to it.
    static inline int shared = 42;
};

// Primitive fields never ask the scene for anything.
class NoScene : public SceneResolver {
public:
    GameObject* object(std::string_view) override { return nullptr; }
    // Look-ups with an error parameter must fill it as well as return null, so a read that did
    // come here would have a reason to report.
    Component* component(std::string_view, bool (*)(Component*), std::string& e) override {
        e = "no scene";
        return nullptr;
    }
    Material* material(std::string_view) override { return nullptr; }
    AudioClip* audioClip(std::string_view) override { return nullptr; }
    AnimationClip* animationClip(std::string_view) override { return nullptr; }
    Mesh* mesh(std::string_view) override { return nullptr; }
    bool boundCall(const nlohmann::json&, BoundCall&, std::string& e) override {
        e = "no scene";
        return false;
    }
};

// ok comes last and defaults to true, so rows that should succeed leave it out and only failing
// rows spell out false.
struct FieldCase {
    const char* field;
    const char* json;
    const char* textOrError;  // the field's text after the read, or a part of the error
    bool ok = true;
};

class BindingField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BindingField, IsSetByNameOrSaysWhatItExpected) {
    const auto& c = GetParam();
    const FieldInfo* f = ClassInfo::of<Sample>().field(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    Sample s;
    // Taken before the read, since a failing row has to compare against the untouched value. Text
    // is used because it lets one test body compare fields of every type.
    const std::string before = f->text(s);
    NoScene scene;
    // An empty string means success. The json column must itself be valid JSON, so a string value
    // carries its own quotes, as in "\"a b\"".
    std::string error = f->read(s, nlohmann::json::parse(c.json), scene);
    if (c.ok) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(f->text(s), c.textOrError);
    } else {
        EXPECT_THAT(error, HasSubstr(c.textOrError));
        EXPECT_EQ(f->text(s), before) << "a bad value must leave the field as it was";
    }
}

// The count rows sit on the edge of a 32-bit int: -2147483648 is accepted and -2147483649, one
// less, is refused. A colour may have three or four numbers, with alpha becoming 1 when left out,
// so [1, 0.5, 0] reads back as "1 0.5 0 1". List errors count entries from 0, and the good first
// entry of [1, "two"] must not be kept either.
INSTANTIATE_TEST_SUITE_P(
    , BindingField,
    ::testing::Values(FieldCase{"count", "12", "12"}, FieldCase{"count", "-2147483648", "-2147483648"},
                      FieldCase{"speed", "2.5", "2.5"}, FieldCase{"speed", "4", "4"},
                      FieldCase{"on", "true", "yes"}, FieldCase{"label", "\"a b\"", "a b"},
                      FieldCase{"offset", "[1, 2.5, -3]", "1 2.5 -3"},
                      FieldCase{"tint", "[1, 0.5, 0]", "1 0.5 0 1"},
                      FieldCase{"tint", "[0, 0, 0, 0.25]", "0 0 0 0.25"},
                      FieldCase{"turn", "[0, 90, 0]", "0 90 0"},
                      FieldCase{"levels", "[3, 1, 2]", "[3, 1, 2]"},
                      FieldCase{"count", "2.5", "expected a whole number", false},
                      FieldCase{"count", "5000000000", "expected a whole number", false},
                      FieldCase{"count", "-2147483649", "expected a whole number", false},
                      FieldCase{"speed", "\"fast\"", "expected a number", false},
                      FieldCase{"on", "1", "expected a bool", false},
                      FieldCase{"offset", "[1, 2]", "expected an array of 3 numbers", false},
                      FieldCase{"tint", "[1, 1]", "expected a colour", false},
                      FieldCase{"levels", "[1, \"two\"]", "entry 1: expected a whole number", false},
                      FieldCase{"shared", "1", "static", false}));

TEST(Binding, FindsFieldsByNameWithTheirAccessAndReadsEveryOne) {
    const ClassInfo& info = ClassInfo::of<Sample>();
    EXPECT_EQ(info.name(), "BindingSample");
    EXPECT_EQ(info.field("nosuch"), nullptr);
    EXPECT_EQ(info.field("count")->access, Access::Public);
    EXPECT_EQ(info.field("secret")->access, Access::Private);
    // staticField was given no access when bound, and such a field counts as private.
    EXPECT_EQ(info.field("shared")->access, Access::Private);
    EXPECT_EQ(info.field("levels")->typeName, "list of int");

    Sample s;
    s.on = true;
    s.levels = {4, 5};
    EXPECT_EQ(info.field("secret")->text(s), "7");
    EXPECT_EQ(info.field("shared")->text(s), "42");
    EXPECT_EQ(info.field("on")->number(s), 1.0);
    // The number of a list is its length, not its contents: {4, 5} gives 2. A string has no number
    // at all, hence nullopt for label.
    EXPECT_EQ(info.field("levels")->number(s), 2.0);
    EXPECT_EQ(info.field("label")->number(s), std::nullopt);
}

TEST(Binding, OperationsRunByNameWithOrWithoutAnInt) {
    const ClassInfo& info = ClassInfo::of<Sample>();
    const OpInfo* reset = info.op("reset");
    const OpInfo* setLevel = info.op("setLevel");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(setLevel, nullptr);
    EXPECT_EQ(info.op("Reset"), nullptr);  // names are exact
    EXPECT_FALSE(reset->takesInt);
    EXPECT_TRUE(setLevel->takesInt);

    Sample s;
    setLevel->call(s, 6);
    EXPECT_EQ(s.count, 6);
    // Every operation is called with an int, and one that takes none ignores it: count goes from 6
    // to 0 and the 9 is dropped.
    reset->call(s, 9);
    EXPECT_EQ(s.count, 0);
}

TEST(Binding, BoundCallToAGoneTargetDoesNothing) {
    auto scene = std::make_unique<Scene>("binding", 0);
    // The scene owns the component, so this plain pointer dangles after scene.reset() and must not
    // be used past that point.
    auto* s = scene->addRoot("o")->addComponent<Sample>();
    BoundCall call{s, ClassInfo::of<Sample>().op("setLevel"), 4};
    // Shows the call works while its target lives, so the later call doing nothing can only come
    // from the target being gone.
    call();
    EXPECT_EQ(s->count, 4);
    scene.reset();
    call();  // must not touch the freed component
    // The target turns false by itself when the component dies, which a plain pointer would not
    // do. That is what lets a BoundCall outlive its target.
    EXPECT_FALSE(call.target);
}

TEST(Binding, RegistryMakesComponentsByClassName) {
    ClassRegistry::instance().add<Sample>();
    const ClassInfo* info = ClassRegistry::instance().find("BindingSample");
    // Compares addresses: the registry hands back the very ClassInfo that of() returns, not a
    // copy. The assert also guards the use of info below.
    ASSERT_EQ(info, &ClassInfo::of<Sample>());
    EXPECT_EQ(ClassRegistry::instance().find("bindingsample"), nullptr);
    auto c = info->create();
    // create() returns an owned component that belongs to no game object here; the cast checks its
    // real type rather than the name it reports.
    ASSERT_NE(dynamic_cast<Sample*>(c.get()), nullptr);
    EXPECT_EQ(c->className(), "BindingSample");
    EXPECT_EQ(&c->classInfo(), info);
}

}  // namespace
}  // namespace bv
