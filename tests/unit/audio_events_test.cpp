// Audio sources as events a front end drains: what each call and each change of running state
// queues, and the bound on a queue nobody drains.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/assets.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {

using Type = AudioEvent::Type;

// Tests build sources in the scene, load it, trigger playback or switch objects on and off, and
// then drain the engine's queue to see which events came out. Draining empties the queue, so each
// call to types() reports only what happened since the previous drain, and a second call straight
// after would return nothing.
class AudioEvents_ : public EngineTest {
  protected:
    AudioClip horn{"horn", 1.5f, ""};
    AudioClip click{"click", 0.2f, ""};
    std::vector<Type> types() {
        std::vector<Type> out;
        for (const AudioEvent& e : engine.audio().drain()) out.push_back(e.type);
        return out;
    }
};

TEST_F(AudioEvents_, EachCallIsOneEventOfItsSourceWithTheClipCopied) {
    AudioSource* source = scene->addRoot("truck")->addComponent<AudioSource>();
    source->clip = &horn;
    source->volume = 0.5f;
    load();
    frame();
    // Discards whatever starting up queued, so that index 0 below is the event of play().
    engine.audio().drain();

    source->play();
    source->playOneShot(&click, 0.25f);
    source->setLoop(true);
    source->pause();
    source->unPause();
    source->stop();
    std::vector<AudioEvent> events = engine.audio().drain();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, Type::Play);
    EXPECT_EQ(events[0].clip, "horn");
    EXPECT_EQ(events[0].length, 1.5f);
    // play() takes the source's volume of 0.5, while the one-shot carries its own 0.25, not
    // multiplied by the source's.
    EXPECT_EQ(events[0].volume, 0.5f);
    // The event holds the loop state at the moment of play(); the later setLoop(true) arrives as
    // an event of its own.
    EXPECT_FALSE(events[0].loop);
    EXPECT_EQ(events[1].type, Type::PlayOnce);
    EXPECT_EQ(events[1].clip, "click");
    EXPECT_EQ(events[1].volume, 0.25f);
    EXPECT_EQ(events[2].type, Type::Loop);
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[3].type, Type::Pause);
    EXPECT_EQ(events[4].type, Type::UnPause);
    EXPECT_EQ(events[5].type, Type::Stop);
    for (const AudioEvent& e : events) EXPECT_EQ(e.source, source->id());
    EXPECT_EQ(engine.audio().queued(), 0u) << "drained";
    // One-shots count as plays too, and neither stop() nor draining resets the count or the last
    // play.
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_EQ(source->lastPlay().clip, &click);
}

TEST_F(AudioEvents_, PlayOnAwakePlaysEachTimeTheSourceStartsRunningAndStoppingSilencesIt) {
    GameObject* dialog = scene->addRoot("dialog");
    AudioSource* fanfare = dialog->addComponent<AudioSource>();
    fanfare->clip = &horn;
    fanfare->playOnAwake = true;
    AudioSource* quiet = dialog->addComponent<AudioSource>();
    quiet->clip = &click;
    dialog->setActive(false);
    load();
    frame();
    EXPECT_TRUE(types().empty()) << "nothing plays while the dialog is off";

    dialog->setActive(true);
    EXPECT_EQ(types(), (std::vector<Type>{Type::Play}));
    dialog->setActive(false);
    // Two stops, because the quiet source is silenced as well although it never began a sound by
    // itself.
    EXPECT_EQ(types(), (std::vector<Type>{Type::Stop, Type::Stop}));
    dialog->setActive(true);
    EXPECT_EQ(types(), (std::vector<Type>{Type::Play}));
    EXPECT_NE(fanfare->id(), quiet->id());
}

TEST_F(AudioEvents_, ASoundBegunWhileFrozenPlaysThroughThePause) {
    AudioSource* source = scene->addRoot("menu")->addComponent<AudioSource>();
    load();
    frame();
    source->playOneShot(&click, 1);
    // The flag is fixed when the event is queued: the first click, queued before the freeze, still
    // pauses with the game even though it is drained afterwards.
    engine.setTimeScale(0);
    source->playOneShot(&click, 1);
    std::vector<AudioEvent> events = engine.audio().drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].pausesWithGame);
    EXPECT_FALSE(events[1].pausesWithGame);
}

TEST_F(AudioEvents_, AQueueNobodyDrainsKeepsOnlyTheNewest) {
    AudioSource* source = scene->addRoot("radio")->addComponent<AudioSource>();
    load();
    // The index doubles as the volume to tell the events apart: with ten too many, volumes 0 to 9
    // are dropped and the oldest one left has volume 10.
    for (std::size_t i = 0; i < AudioEvents::kMaxQueued + 10; ++i)
        source->playOneShot(&click, static_cast<float>(i));
    std::vector<AudioEvent> events = engine.audio().drain();
    ASSERT_EQ(events.size(), AudioEvents::kMaxQueued);
    EXPECT_EQ(events.front().volume, 10.0f);
}

}  // namespace
}  // namespace bv::probe_test
