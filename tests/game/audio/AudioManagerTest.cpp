/*
 * Tests how the audio manager turns requests, screen changes and switches into source and mixer
 * calls, using fakes that only remember what they were told. Play queues a request and
 * StartPendingPlays, or the next frame, gives it a free source from the pool of its channel. Most
 * tests drive that queue by hand on a manager whose start-up has not run; the start-up tests step
 * real frames so that the manager reads its test group and switches itself. Sources and mixer are
 * shared between test and manager, so each effect can be read back directly.
 */
#include "game/audio/AudioManager.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <fmt/format.h>

using namespace Torvane::Audio;
using Torvane::Data::ABGroup;
using Torvane::Data::ABTestId;
using Torvane::Data::DataManager;
using Torvane::Platform::LogCapture;
using Torvane::UI::ScreenChanges;
using Torvane::UI::ScreenType;

namespace {

// A source here keeps playing until Stop is called, as no sound ever runs out by itself. A pool
// therefore stays busy for as long as a test needs it to.
class FakeSource : public ISoundSource {
public:
    bool IsPlaying() const override { return playing; }
    void Stop() override { playing = false; }
    void SetLoop(bool value) override { loop = value; }
    void SetClip(const std::string& value) override { clip = value; }
    void SetVolume(float value) override { volume = value; }
    void Play() override {
        // A source without a clip stays silent, yet the call is still counted, so plays tells how
        // often Play was called and not how often something sounded.
        playing = !clip.empty();
        ++plays;
    }

    bool playing = false;
    bool loop = false;
    std::string clip;
    float volume = 0.0f;
    int plays = 0;
};

// Keeps the last value per parameter. A name that is absent was never written, which the start-up
// test distinguishes from a written 0 dB.
class FakeMixer : public IAudioMixer {
public:
    void SetFloat(std::string_view parameter, float decibels) override {
        values[std::string(parameter)] = decibels;
    }
    std::map<std::string, float> values;
};

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSettings settings;
        // Two move variants make the random choice visible. No promotion clip is set, and the
        // missing-clip test depends on that.
        settings.m_moves = {"move_1.wav", "move_2.wav"};
        settings.m_tap = "tap.wav";
        settings.m_capture = "capture.wav";
        settings.m_musicMenu = "music_menu.wav";
        settings.m_musicGameplay = {"music_game.wav"};
        std::vector<AudioManager::Source> sfx, music;
        // The same pointer goes into the fixture's array and the manager's pool, in the same
        // order. With both sources free the manager takes index 0 first, which the tests rely on.
        for (auto& source : m_sfx) sfx.push_back(source = std::make_shared<FakeSource>());
        for (auto& source : m_music) music.push_back(source = std::make_shared<FakeSource>());
        m_object = &m_harness.ActiveScene().CreateObject("audio");
        // Adding the component registers the manager at once, so the static Play works before any
        // frame has run.
        m_manager = &m_object->AddComponent<AudioManager>(m_mixer, sfx, music, std::move(settings));
    }

    // Counts over both music sources, so a loop that was doubled or left running under a new one
    // shows up as 2.
    int PlayingMusic() const {
        int count = 0;
        for (const auto& source : m_music) count += source->playing ? 1 : 0;
        return count;
    }

    Torvane::Platform::HeadlessHarness m_harness;
    // The scene owns the object and its manager; these raw pointers are valid only until a test
    // destroys the object and steps a frame.
    Torvane::Platform::GameObject* m_object = nullptr;
    std::shared_ptr<FakeMixer> m_mixer = std::make_shared<FakeMixer>();
    std::shared_ptr<FakeSource> m_sfx[2];
    std::shared_ptr<FakeSource> m_music[2];
    AudioManager* m_manager = nullptr;
};

} // namespace

TEST_F(AudioManagerTest, VolumeToDecibels) {
    // Volume is clamped to 0..100 and mapped in a straight line to -80..0 dB. So 150 counts as 100
    // and gives 0, 50 gives -40, and -5 counts as 0 and gives -80.
    const std::pair<float, float> rows[] = {{150, 0}, {100, 0}, {50, -40}, {0, -80}, {-5, -80}};
    for (auto [volume, decibels] : rows) {
        m_manager->SetChannelVolume(AudioChannel::Sfx, volume);
        m_manager->SetChannelVolume(AudioChannel::GameMusic, volume);
        m_manager->SetMasterVolume(volume);
        EXPECT_FLOAT_EQ(m_mixer->values["Volume_Sfx"], decibels) << volume;
        EXPECT_FLOAT_EQ(m_mixer->values["Volume_GameMusic"], decibels) << volume;
        EXPECT_FLOAT_EQ(m_mixer->values["Volume_Master"], decibels) << volume;
    }
    // Emptied so that a single write for the unknown channel below would be noticed.
    m_mixer->values.clear();
    m_manager->SetChannelVolume(static_cast<AudioChannel>(7), 50);
    EXPECT_TRUE(m_mixer->values.empty());
}

TEST_F(AudioManagerTest, StartWithoutBackgroundMusicMutesEverythingWhenSoundIsOff) {
    // The arguments are background music, sounds and music, in that order. Without background
    // music the sounds switch governs the master volume, so the music switch being on does not
    // keep anything audible.
    m_manager->ApplySwitches(false, false, true);
    EXPECT_FLOAT_EQ(m_mixer->values["Volume_Master"], -80);
    LogCapture log;
    // With background music on, effects and music are muted through their own channels.
    m_manager->ApplySwitches(true, false, false);
    EXPECT_FLOAT_EQ(m_mixer->values["Volume_Sfx"], -80);
    EXPECT_FLOAT_EQ(m_mixer->values["Volume_GameMusic"], -80);
    EXPECT_TRUE(log.Contains("[AudioManager] Mute Sfx = True"));
}

TEST_F(AudioManagerTest, OneShotStartsNextFrameAndABusyPoolDropsTheSound) {
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    EXPECT_FALSE(m_sfx[0]->playing);
    // Stands in for the next frame: the queued tap moves to the first free source and starts
    // there.
    m_manager->StartPendingPlays();
    EXPECT_TRUE(m_sfx[0]->playing);
    EXPECT_EQ(m_sfx[0]->clip, "tap.wav");
    EXPECT_FLOAT_EQ(m_sfx[0]->volume, 1.0f);
    EXPECT_FALSE(m_sfx[0]->loop);

    AudioManager::Play(SoundType::Capture, AudioChannel::Sfx, AudioPlayMode::OneShot);
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot); // both sources taken
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_sfx[1]->clip, "capture.wav");
    // The first tap holds source 0 and the capture takes source 1, so the last tap adds no third
    // play.
    EXPECT_EQ(m_sfx[0]->plays + m_sfx[1]->plays, 2);
    EXPECT_EQ(m_manager->GetSourceFromChannel(AudioChannel::Sfx), nullptr);
    // Of two busy sources the first one is returned.
    EXPECT_EQ(m_manager->GetPlayingChannel(AudioChannel::Sfx), m_sfx[0]);
}

TEST_F(AudioManagerTest, MissingClipIsSkippedWithOneLogLine) {
    LogCapture log;
    // Three requests for the same missing clip must occupy no source and leave one log line, not
    // three.
    for (int i = 0; i < 3; ++i)
        AudioManager::Play(SoundType::Promotion, AudioChannel::Sfx, AudioPlayMode::OneShot);
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_sfx[0]->plays + m_sfx[1]->plays, 0);
    EXPECT_EQ(log.Count("[AudioManager] No clip for Promotion"), 1);
}

TEST_F(AudioManagerTest, LoopsWithAndWithoutOverride) {
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    m_manager->StartPendingPlays();
    ASSERT_TRUE(m_music[0]->playing);
    EXPECT_TRUE(m_music[0]->loop);
    // The menu loop plays at 0.4, while the one-shot tap in the earlier test plays at full volume.
    EXPECT_FLOAT_EQ(m_music[0]->volume, 0.4f);
    EXPECT_TRUE(m_manager->IsLoopPlaying(SoundType::Music_Menu));

    // Without the override flag a request for a loop that already runs is ignored, so the play
    // count stays at 1.
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_music[0]->plays, 1);
    EXPECT_EQ(PlayingMusic(), 1);

    // The last argument is the override flag, which forces a restart. The plays of both sources
    // are added up because the restarted loop may land on either.
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop, true);
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_music[0]->plays + m_music[1]->plays, 2); // restarted: the old source stopped, a new one plays
    EXPECT_EQ(PlayingMusic(), 1);

    m_manager->StopLoop(SoundType::Music_Menu);
    EXPECT_FALSE(m_manager->IsLoopPlaying(SoundType::Music_Menu));
    EXPECT_EQ(PlayingMusic(), 0);
    // Stopping a loop also clears the clip, so a freed source keeps no trace of its former type.
    EXPECT_TRUE(m_music[0]->clip.empty() && m_music[1]->clip.empty());
}

TEST_F(AudioManagerTest, GameToMenuLeavesExactlyOneMusicSource) {
    // Into the game and straight back out within one frame.
    AudioManager::Play(SoundType::Music_Gameplay, AudioChannel::GameMusic, AudioPlayMode::Loop);
    // The gameplay loop is still only queued here, so StopLoop has to cancel waiting requests as
    // well as running sources. Otherwise both loops would start together below.
    m_manager->StopLoop(SoundType::Music_Gameplay);
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    m_manager->StartPendingPlays();
    EXPECT_EQ(PlayingMusic(), 1);
    EXPECT_EQ(m_music[0]->clip, "music_menu.wav");
    EXPECT_FALSE(m_manager->IsLoopPlaying(SoundType::Music_Gameplay));
    EXPECT_TRUE(m_manager->IsLoopPlaying(SoundType::Music_Menu));

    // Menu music asked again while the game music still holds a source: one loop per type, nothing doubles.
    m_manager->StopLoop(SoundType::Music_Menu);
    AudioManager::Play(SoundType::Music_Gameplay, AudioChannel::GameMusic, AudioPlayMode::Loop);
    m_manager->StartPendingPlays();
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    // At this point one source plays the game music and two menu requests wait. Stopping the first
    // and collapsing the other two into one leaves a single playing source.
    m_manager->StopLoop(SoundType::Music_Gameplay);
    m_manager->StartPendingPlays();
    EXPECT_EQ(PlayingMusic(), 1);
    m_manager->StopLoop(SoundType::Music_Menu);
    EXPECT_EQ(PlayingMusic(), 0);
}

TEST_F(AudioManagerTest, MusicFollowsTheScreensOnlyWithBackgroundMusic) {
    // Counts the sources that play one particular clip, so a test can tell which music is running
    // as well as how much.
    auto playing = [&](const char* clip) {
        int count = 0;
        for (const auto& source : m_music) count += source->playing && source->clip == clip ? 1 : 0;
        return count;
    };
    // Both sound switches are on, so background music being off is the only thing that keeps the
    // screen change silent.
    m_manager->ApplySwitches(false, true, true);
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::None, ScreenType::MainMenu);
    m_manager->StartPendingPlays();
    EXPECT_EQ(PlayingMusic(), 0);

    m_manager->ApplySwitches(true, true, true);
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::None, ScreenType::MainMenu);
    m_manager->StartPendingPlays();
    EXPECT_EQ(playing("music_menu.wav"), 1);
    // Remembered because an unwanted restart would end with the same clip playing and could be
    // seen only in the play count.
    const int menuPlays = m_music[0]->plays;
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::MainMenu, ScreenType::PlayVSComputer);
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::PlayVSComputer,
                                                   ScreenType::LanguageSelectorDialog);
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::PlayVSComputer, ScreenType::Settings);
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_music[0]->plays, menuPlays); // the menu loop runs on, not restarted

    // Entering the game swaps the loop: the game clip runs and the total stays at 1, so the menu
    // loop has stopped.
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::PlayVSComputer, ScreenType::Game);
    m_manager->StartPendingPlays();
    EXPECT_EQ(playing("music_game.wav"), 1);
    EXPECT_EQ(PlayingMusic(), 1);
    // Leaving for the overview brings the menu loop back and must end the game loop in the same
    // way.
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::Game, ScreenType::GameOverview);
    m_manager->StartPendingPlays();
    EXPECT_EQ(playing("music_menu.wav"), 1);
    EXPECT_EQ(PlayingMusic(), 1);
}

TEST_F(AudioManagerTest, GameMusicReplacesTheMenuMusicFromEveryScreen) {
    const ScreenType fromScreens[] = {ScreenType::MainMenu,
                                      ScreenType::PlayVSComputer,
                                      ScreenType::PuzzlesLevelSelection,
                                      ScreenType::PuzzlesDifficultySelection,
                                      ScreenType::LearningLessonsScreen,
                                      ScreenType::GameOverview,
                                      ScreenType::GameView,
                                      ScreenType::HorseRaceEventScreen};
    m_manager->ApplySwitches(true, true, true);
    for (ScreenType from : fromScreens) {
        // From the second round on, the game music of the previous round is still playing here, so
        // this step also checks the way back to the menu music.
        ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::MainMenu, from);
        m_manager->StartPendingPlays();
        // Asserted, because the switch below would prove nothing if the menu loop had not been
        // running.
        ASSERT_TRUE(m_manager->IsLoopPlaying(SoundType::Music_Menu)) << static_cast<int>(from);
        ScreenChanges::Current().OnScreenChanged.Raise(from, ScreenType::Game);
        m_manager->StartPendingPlays();
        EXPECT_EQ(PlayingMusic(), 1) << static_cast<int>(from);
        EXPECT_FALSE(m_manager->IsLoopPlaying(SoundType::Music_Menu)) << static_cast<int>(from);
        EXPECT_TRUE(m_manager->IsLoopPlaying(SoundType::Music_Gameplay)) << static_cast<int>(from);
    }
}

TEST_F(AudioManagerTest, MoveSoundDrawsItsVariantFromTheSeededSharedSource) {
    const auto draw = [&](std::uint64_t seed) {
        // Reseeding at the start of each run makes the sequence depend on the seed alone, so two
        // runs can be compared.
        Torvane::Platform::Random::SeedShared(seed);
        std::vector<std::string> clips;
        for (int i = 0; i < 24; ++i) {
            AudioManager::Play(SoundType::Move, AudioChannel::Sfx, AudioPlayMode::OneShot);
            m_manager->StartPendingPlays();
            clips.push_back(m_sfx[0]->clip);
            // Frees source 0 so that the next draw lands there too. Without it the pool of two
            // would be full after two sounds and later clips would not be recorded.
            m_sfx[0]->Stop();
        }
        return clips;
    };
    const auto clips = draw(17);
    // The two counts must add up to all 24 draws, so no other clip and no empty name slipped in.
    // The checks below then require each variant to occur at least once.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "move_1.wav") +
                  std::count(clips.begin(), clips.end(), "move_2.wav"),
              24);
    EXPECT_GT(std::count(clips.begin(), clips.end(), "move_2.wav"), 0) << "always the first variant";
    EXPECT_GT(std::count(clips.begin(), clips.end(), "move_1.wav"), 0);
    EXPECT_EQ(draw(17), clips) << "the same seed draws the same variants";
}

TEST_F(AudioManagerTest, SoundPlayerPlaysThroughTheManager) {
    auto& player = m_harness.ActiveScene().CreateObject("button").AddComponent<SoundPlayer>();
    player.m_type = SoundType::Move;
    // Replaces the random choice with a fixed index. The function receives the number of variants
    // and returns the one to use, here index 0, which is the first move clip.
    m_manager->Settings().SetPick([](std::size_t) { return std::size_t{0}; });
    player.Play();
    m_manager->StartPendingPlays();
    EXPECT_EQ(m_sfx[0]->clip, "move_1.wav");
    m_object->Destroy();
    m_harness.Step();
    ASSERT_FALSE(AudioManager::HasInstance());
    LogCapture log;
    player.Play(); // no manager: nothing happens, not even a warning
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    // The single warning belongs to the direct Play call. A second one would mean that the sound
    // player had called through without checking for a manager.
    EXPECT_EQ(log.Count("No instance of AudioManager"), 1);
}

TEST_F(AudioManagerTest, ASecondManagerIsRemovedWhenItWakes) {
    // The newcomer finds the place taken while it is being added and asks for its own destruction.
    // Its pools are empty, so if it had replaced the first manager, the tap below could not reach
    // a source.
    auto& second = m_harness.ActiveScene().CreateObject("audio 2").AddComponent<AudioManager>(
        m_mixer, std::vector<AudioManager::Source>{}, std::vector<AudioManager::Source>{}, AudioSettings{});
    EXPECT_TRUE(second.IsDestroyRequested());
    EXPECT_EQ(AudioManager::Instance(), m_manager);
    // Completes the removal, so the tap is queued with only the first manager left.
    m_harness.Step();
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    m_harness.Step(); // the plays start in the next frame's input phase
    EXPECT_EQ(m_sfx[0]->clip, "tap.wav");
    EXPECT_TRUE(m_sfx[0]->playing);
}

// Reads the real clip list and needs no manager or runtime, hence a plain test without the
// fixture.
TEST(AudioSettings, CommittedClipListResolvesEveryClip) {
    LogCapture log;
    auto settings = AudioSettings::Load();
    EXPECT_FALSE(log.Contains("[AudioSettings]"));
    EXPECT_GE(settings.Moves().size(), 3u);
    EXPECT_EQ(settings.MusicGameplay().empty(), false);
    // Walks the numeric values from 0 up to Music_Gameplay. A sound type added after that one
    // would not be checked unless the bound is changed.
    for (auto type = 0; type <= static_cast<int>(SoundType::Music_Gameplay); ++type) {
        EXPECT_FALSE(settings.Clip(static_cast<SoundType>(type)).empty()) << type;
    }
    EXPECT_EQ(settings.Tap(), "sounds/tap.wav");
    // A folder that does not exist gives settings with empty clips instead of a failure, which the
    // manager can then skip.
    auto missing = AudioSettings::Load("no-such-folder");
    EXPECT_TRUE(missing.Clip(SoundType::Tap).empty());
}

namespace {

// The manager's own start-up: the test group from the A/B container and the switches from the settings
// record of a live data manager.
class AudioManagerStartTest : public Torvane::Testing::SaveFixture {
protected:
    // Gives the manager one source per pool and returns the music source for inspection. Its
    // start-up has not run yet; the caller must set up the switches first and then step a frame.
    std::shared_ptr<FakeSource> AddManager() {
        auto music = std::make_shared<FakeSource>();
        AudioSettings settings;
        settings.m_musicMenu = "music_menu.wav";
        m_harness.ActiveScene().CreateObject("audio").AddComponent<AudioManager>(
            m_mixer, std::vector<AudioManager::Source>{std::make_shared<FakeSource>()},
            std::vector<AudioManager::Source>{music}, std::move(settings));
        return music;
    }

    // Another name for the harness that the base fixture already owns, not a second runtime.
    Torvane::Platform::HeadlessHarness& m_harness = harness;
    std::shared_ptr<FakeMixer> m_mixer = std::make_shared<FakeMixer>();
};

} // namespace

TEST_F(AudioManagerStartTest, StartReadsTheMusicTestAndTheSwitches) {
    struct Case {
        std::optional<ABGroup> group; // none: no stored record, which reads as group A
        bool sounds;
        bool music;
        // An empty value means that the parameter must not be written at all, which is stricter
        // than expecting 0 dB.
        std::optional<float> master, sfx, gameMusic;
        bool menuMusic;
    };
    // With no record, group A or group C only the master is written: 0 dB with sounds on, -80 with
    // sounds off, and the music switch changes nothing. Group B never touches the master and
    // writes a channel only to mute it. In the last row the menu music still plays, because muting
    // lowers its channel but does not stop its source.
    const Case cases[] = {
        {std::nullopt, true, true, 0.0f, std::nullopt, std::nullopt, false},
        {ABGroup::A, false, true, -80.0f, std::nullopt, std::nullopt, false},
        {ABGroup::C, true, false, 0.0f, std::nullopt, std::nullopt, false},
        {ABGroup::B, true, true, std::nullopt, std::nullopt, std::nullopt, true},
        {ABGroup::B, false, false, std::nullopt, -80.0f, -80.0f, true},
    };
    m_harness.ActiveScene().CreateObject("data").AddComponent<DataManager>();
    for (const auto& c : cases) {
        const std::string label = fmt::format("group {} sounds {} music {}",
                                              c.group ? static_cast<int>(*c.group) : -1, c.sounds, c.music);
        // Removes the record of the previous case; without this, a case with no group would read
        // the old one.
        DataManager::abTestData().ResetData();
        if (c.group) DataManager::abTestData().SetABTest({ABTestId::BACKGROUND_MUSIC, *c.group});
        DataManager::settingsData().SoundsInApp = c.sounds;
        DataManager::settingsData().MusicInApp = c.music;
        // Cleared before the manager exists, so everything found later was written by this
        // manager's start-up.
        m_mixer->values.clear();
        auto music = AddManager();
        m_harness.Step(); // Start
        // Uses find because indexing the map would insert a missing name with the value 0 and make
        // it look like a written 0 dB.
        const auto value = [&](const char* name) -> std::optional<float> {
            auto it = m_mixer->values.find(name);
            return it == m_mixer->values.end() ? std::nullopt : std::optional<float>(it->second);
        };
        EXPECT_EQ(value("Volume_Master"), c.master) << label;
        EXPECT_EQ(value("Volume_Sfx"), c.sfx) << label;
        EXPECT_EQ(value("Volume_GameMusic"), c.gameMusic) << label;

        ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::None, ScreenType::MainMenu);
        m_harness.Step();
        EXPECT_EQ(music->playing && music->clip == "music_menu.wav", c.menuMusic) << label;

        // The next case adds its own manager, which would be rejected as a duplicate if this one
        // were still registered.
        AudioManager::Instance()->GetGameObject().Destroy();
        m_harness.Step();
        ASSERT_FALSE(AudioManager::HasInstance());
        // A destroyed manager no longer listens.
        music->playing = false;
        ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::Game, ScreenType::MainMenu);
        m_harness.Step();
        EXPECT_FALSE(music->playing) << label;
    }
}

TEST_F(AudioManagerStartTest, WithoutADataManagerThereIsNoMusic) {
    // The settings record can be reached without a live data manager, and the manager still obeys
    // it: sounds off mutes the master. Background music counts as off in this situation.
    DataManager::settingsData().SoundsInApp = false;
    auto music = AddManager();
    m_harness.Step();
    EXPECT_FLOAT_EQ(m_mixer->values["Volume_Master"], -80.0f);
    ScreenChanges::Current().OnScreenChanged.Raise(ScreenType::None, ScreenType::MainMenu);
    m_harness.Step();
    EXPECT_FALSE(music->playing);
}
