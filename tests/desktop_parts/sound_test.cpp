// The desktop's sound, measured on the mixed samples: the global volume, the freeze, the sources'
// plays, stops and pauses, and the game's cues (the engine note's pitch with the truck's speed,
// the pickup press, the dialogs' jingles) from the real gameplay scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "frontends/desktop/audio/clip_synth.h"
#include "frontends/desktop/audio/game_sounds.h"
#include "frontends/desktop/audio/mixer.h"
#include "game/level/level_manager.h"
#include "game/progress/progress_keys.h"
#include "platform/vehicle_controller.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

// The mixer, the clips and the pitch measurement all count in this rate, so a buffer of 512 frames
// lasts 512 / 48000 s, about 10.7 ms.
constexpr int kRate = 48000;

// `seconds` of the mixer's output, left channel.
std::vector<float> mixFor(Mixer& mixer, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    // Pulls the output in buffers of at most 512 frames, the last one shorter: 0.05 s is 2400
    // frames, so four calls of 512 and one of 352. The samples are interleaved left and right,
    // hence the offset of 2 * at.
    for (int at = 0; at < frames; at += 512)
        mixer.mix(stereo.data() + 2 * at, std::min(512, frames - at));
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        left[static_cast<size_t>(i)] = stereo[2 * static_cast<size_t>(i)];
    return left;
}

// The voices the mixer holds once it has read what was handed to it.
int voicesNow(Mixer& mixer) {
    // Asking for zero frames makes the mixer take in the events without moving any sound on, so
    // counting never lets a voice play out; with nothing to write, the buffer can be null.
    mixer.mix(nullptr, 0);
    return mixer.voices();
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The fundamental in Hz: the shortest lag whose autocorrelation comes near the best one.
float pitchOf(const std::vector<float>& s) {
    // The mean is taken off first: a constant offset would add to the correlation at every lag and
    // blur the period.
    double mean = 0;
    for (float x : s) mean += x;
    mean /= static_cast<double>(s.size());
    // Lags from 48 to 1920 samples, so pitches from 1000 down to 25 Hz. The input must be well
    // longer than the longest lag; the 0.25 s used below is 12000 samples.
    const int lo = kRate / 1000, hi = kRate / 25;
    std::vector<double> corr(static_cast<size_t>(hi + 1), 0);
    double best = 0;
    for (int lag = lo; lag <= hi; ++lag) {
        double c = 0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < s.size(); ++i)
            c += (s[i] - mean) * (s[i + static_cast<size_t>(lag)] - mean);
        corr[static_cast<size_t>(lag)] = c;
        best = std::max(best, c);
    }
    // A periodic sound matches itself at every multiple of its period: 100 Hz peaks at lags 480,
    // 960 and 1440. Taking the best lag could land on a multiple and read an octave or more too
    // low, so the first lag within 90% of the best wins.
    for (int lag = lo; lag <= hi; ++lag)
        if (corr[static_cast<size_t>(lag)] >= 0.9 * best) return static_cast<float>(kRate) / lag;
    return 0;
}

AudioEvent event(AudioEvent::Type type, std::uint64_t source, const char* clip = "",
                 bool pausesWithGame = true) {
    AudioEvent e;
    e.type = type;
    e.source = source;
    e.clip = clip;
    e.pausesWithGame = pausesWithGame;
    return e;
}

TEST(Mixer, TheVolumeOffSilencesTheVeryNextBuffer) {
    Mixer mixer(kRate);
    AudioEvent horn = event(AudioEvent::Type::Play, 1, "brake");
    // Looped, so that the clip cannot run out and pass for silence made by the volume.
    horn.loop = true;
    mixer.apply(horn);
    mixer.setEngineNote(true, 100, 0.3f);
    EXPECT_GT(peak(mixFor(mixer, 0.05)), 0.05f);
    mixer.setMasterVolume(0);
    // Exactly zero, not merely quiet: a fade-out in this buffer would fail here.
    EXPECT_EQ(peak(mixFor(mixer, 512.0 / kRate)), 0.0f) << "one buffer, less than a frame";
    mixer.setMasterVolume(1);
    EXPECT_GT(peak(mixFor(mixer, 0.05)), 0.05f) << "and back at once";
}

TEST(Mixer, AFrozenGameHoldsItsSoundsButNotThoseBegunWhileFrozen) {
    Mixer mixer(kRate);
    AudioEvent engineHum = event(AudioEvent::Type::Play, 1, "brake");
    engineHum.loop = true;
    mixer.apply(engineHum);
    mixer.setEngineNote(true, 90, 0.3f);
    // Lets the hum and the note get under way, so that the freeze catches them in the middle of
    // playing.
    mixFor(mixer, 0.2);
    mixer.setGamePaused(true);
    mixFor(mixer, 0.1);  // the note fades out
    EXPECT_LT(peak(mixFor(mixer, 0.1)), 1e-3f) << "the game's sounds and the note stop";

    // The false is pausesWithGame: this sound is exempt from the freeze set above.
    mixer.apply(event(AudioEvent::Type::PlayOnce, 2, "click", false));
    EXPECT_GT(peak(mixFor(mixer, 0.03)), 0.1f) << "a dialog's click plays through the freeze";
    mixFor(mixer, 0.1);
    // The one voice left is the looping hum. The engine note is not counted among the voices.
    EXPECT_EQ(voicesNow(mixer), 1) << "the click played out; the held sound waits";

    // No event is applied again after this, so what is heard next comes from what was held.
    mixer.setGamePaused(false);
    EXPECT_GT(peak(mixFor(mixer, 0.1)), 0.05f) << "going on where it was";
}

TEST(Mixer, SourcesReplaceTheirOwnClipLayerOneShotsAndStopOrPauseBoth) {
    Mixer mixer(kRate);
    mixer.apply(event(AudioEvent::Type::Play, 7, "waste"));
    mixer.apply(event(AudioEvent::Type::Play, 7, "waste"));
    EXPECT_EQ(voicesNow(mixer), 1) << "a second Play replaces the first";
    mixer.apply(event(AudioEvent::Type::PlayOnce, 7, "click"));
    mixer.apply(event(AudioEvent::Type::PlayOnce, 8, "click"));
    // Source 7's clip, its one-shot click on top, and source 8's click: PlayOnce adds a voice
    // where Play replaces one.
    EXPECT_EQ(voicesNow(mixer), 3);

    mixer.apply(event(AudioEvent::Type::Pause, 7));
    mixFor(mixer, 0.2);
    EXPECT_EQ(voicesNow(mixer), 2) << "source 8's click played out; source 7 holds";
    mixer.apply(event(AudioEvent::Type::UnPause, 7));
    EXPECT_GT(peak(mixFor(mixer, 0.05)), 0.01f);
    mixer.apply(event(AudioEvent::Type::Stop, 7));
    // Both of source 7's voices go at once, the clip and the one-shot, from 2 to 0.
    EXPECT_EQ(voicesNow(mixer), 0);
    EXPECT_EQ(peak(mixFor(mixer, 0.02)), 0.0f);
}

TEST(Mixer, EveryClipOfTheGameIsMadeAndAudible) {
    // The last name is one the synthesizer does not know; it must still give an audible sound.
    for (const char* name : {"click", "brake", "waste", "pickup", "dump", "countdown",
                             "countdown_last", "win", "fail", "a clip nobody made"}) {
        auto samples = synthesizeClip(name, 0, kRate);
        ASSERT_FALSE(samples->empty()) << name;
        EXPECT_GT(peak(*samples), 0.1f) << name;
        EXPECT_LE(peak(*samples), 1.0f) << name;
    }
    // 1.25 s at 48000 Hz is 60000 samples, give or take one for rounding. The calls above pass 0
    // and still get samples.
    EXPECT_NEAR(static_cast<double>(synthesizeClip("waste", 1.25f, kRate)->size()), 1.25 * kRate, 1)
        << "a scene's clip length holds";
}

// The real gameplay scene, level 1, arrow steering picked.
class GameSoundsTest : public MenuTest {
  protected:
    void SetUp() override {
        PreferencesStore::store(keys::levels, 1);
        loadGameScene("gameplay");
        run(0.05);
        manager = engine.scene()->find("/gameplay/manager")->getComponent<LevelManager>();
        ASSERT_TRUE(manager);
        manager->steering();
        run(0.05);
        // Takes the scene's starting state as seen and throws away the events queued while it
        // loaded, so each test hears only what it causes itself.
        sounds.update(engine, mixer);
        engine.audio().drain();
    }
    Mixer mixer{kRate};
    GameSounds sounds;
    LevelManager* manager = nullptr;
};

TEST_F(GameSoundsTest, TheEngineNoteRisesWithTheTrucksSpeed) {
    VehicleController* truck = VehicleController::current();
    ASSERT_TRUE(truck);
    float last = 0;
    for (float speed : {0.0f, 15.0f, 30.0f, 50.0f}) {
        // Set by hand, with no engine frame run inside the loop, so the simulation cannot change
        // it before update reads it.
        truck->speed = speed;
        sounds.update(engine, mixer);
        mixFor(mixer, 0.6);  // the note glides to its pitch
        const float pitch = pitchOf(mixFor(mixer, 0.25));
        EXPECT_NEAR(pitch, engineNotePitch(speed, 0), engineNotePitch(speed, 0) * 0.05)
            << "at " << speed << " km/h";
        EXPECT_GT(pitch, last) << "at " << speed << " km/h";
        last = pitch;
    }
}

TEST_F(GameSoundsTest, APickupPressSoundsAtOnceAndLoadsTheTruck) {
    // The truck at the first point: the pickup button shows.
    Collider& truckBody = *VehicleController::current()->gameObject()->getComponent<Collider>();
    GameObject& trigger = *engine.scene()->find("/gameplay/levels/level1/p1/trigger");
    Engine::dispatchTriggerEnter(trigger, truckBody);
    run(0.05);
    ASSERT_TRUE(engine.scene()->find("/gameplay/ui/driving/pickup")->activeInHierarchy());
    // A look before the press finds no cue, so the true below can only come from the click.
    EXPECT_FALSE(sounds.update(engine, mixer));
    const int before = voicesNow(mixer);
    engine.queueUi(Engine::UiEventType::Click, engine.scene()->find("/gameplay/ui/driving/pickup"));
    run(0.01);  // the point takes the request in the same frame
    EXPECT_TRUE(sounds.update(engine, mixer));
    EXPECT_EQ(voicesNow(mixer), before + 1);
    EXPECT_EQ(sounds.load(), 1);
    EXPECT_FALSE(sounds.update(engine, mixer)) << "one cue per press";
    EXPECT_GT(engineNotePitch(20, 1), engineNotePitch(20, 0)) << "the load raises it too";
}

// In the window the press sounds from its click, before the press's own work; the frame's
// after-look then adds nothing. Any other button just clicks.
TEST_F(GameSoundsTest, APressSeenAtItsClickSoundsOnce) {
    Collider& truckBody = *VehicleController::current()->gameObject()->getComponent<Collider>();
    Engine::dispatchTriggerEnter(*engine.scene()->find("/gameplay/levels/level1/p1/trigger"),
                                 truckBody);
    run(0.05);
    sounds.update(engine, mixer);
    GameObject& pickup = *engine.scene()->find("/gameplay/ui/driving/pickup");
    const int before = voicesNow(mixer);
    EXPECT_TRUE(sounds.clicked(pickup, mixer));
    EXPECT_EQ(voicesNow(mixer), before + 1);
    engine.queueUi(Engine::UiEventType::Click, &pickup);
    run(0.01);
    EXPECT_FALSE(sounds.update(engine, mixer));
    EXPECT_EQ(voicesNow(mixer), before + 1) << "not a second time";
    // The result tells whether the press had a cue of its own, not whether anything sounded: false
    // here, yet a click is added. No time is mixed between the counts, so the pickup's voice is
    // still there too.
    EXPECT_FALSE(sounds.clicked(*engine.scene()->find("/gameplay/manager"), mixer));
    EXPECT_EQ(voicesNow(mixer), before + 2) << "a click";
}

TEST_F(GameSoundsTest, TheWinDialogPlaysItsJingleThroughTheFreeze) {
    GameObject* dialog = engine.scene()->findByName("completedialogs");
    ASSERT_TRUE(dialog);
    const int before = voicesNow(mixer);
    dialog->setActive(true);
    engine.setTimeScale(0);
    // The jingle is begun with the time scale already 0, and must go on once the mixer is frozen
    // as well.
    sounds.update(engine, mixer);
    mixer.setGamePaused(true);
    EXPECT_EQ(voicesNow(mixer), before + 1);
    EXPECT_GT(peak(mixFor(mixer, 0.3)), 0.1f);
}

TEST_F(GameSoundsTest, TheSoundToggleOffIsSilenceInTheNextBuffer) {
    AudioSource* au = engine.scene()->find("/gameplay/manager")->getComponent<AudioSource>();
    ASSERT_TRUE(au);
    au->playOneShot(manager->brakesound, 1);
    // Nothing links the engine's audio queue to this mixer, so the test carries the events over by
    // hand, as it does the volume below.
    for (const AudioEvent& e : engine.audio().drain()) mixer.apply(e);
    // Heard first, so that the silence below is the volume's doing.
    EXPECT_GT(peak(mixFor(mixer, 0.05)), 0.05f);
    engine.setVolume(0);  // what the sound toggle does
    mixer.setMasterVolume(engine.volume());
    EXPECT_EQ(peak(mixFor(mixer, 512.0 / kRate)), 0.0f);
}

}  // namespace
}  // namespace bv::test
