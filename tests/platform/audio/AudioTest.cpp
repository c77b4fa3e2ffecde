/*
 * Drives the audio engine, its mixer, sources and clips, mostly against a silent backend that
 * records each call and exposes the resulting gain. The fixture points the assets folder at a
 * temporary one holding two generated sounds and a broken file. A test then creates a backend and
 * an engine, sets up the mixer groups, creates sources on them, and loads clips by path. Two tests
 * use SDL instead, one with its dummy driver and one with a driver name that does not exist.
 */
#include "fixtures/TempFolder.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace Torvane::Platform;

namespace {

// A mono 16-bit PCM WAV of a quiet tone.
std::vector<std::uint8_t> MakeWav(int samples) {
    std::vector<std::uint8_t> wav;
    // WAV numbers are little-endian, so the low byte goes first: 0x12345678 is stored as 78 56 34
    // 12.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies exactly four characters and leaves out the terminating zero, which must not end up in
    // the file.
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    // Each sample takes two bytes, so 2205 samples make 4410 bytes. The size is always even, and
    // the chunk needs no padding byte.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples) * 2;
    tag("RIFF");
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk header, then the samples.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    // The format body is 16 bytes: PCM, one channel, 22050 samples per second, 44100 bytes per
    // second (22050 * 2), 2 bytes per frame and 16 bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    // Samples pass through int16_t first, because converting a negative double straight to an
    // unsigned type is undefined.
    for (int i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.1))));
    return wav;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsFolder(m_assets.Path());
        ASSERT_TRUE(Files::MakeFolder(m_assets / "sounds"));
        // At 22050 Hz, 2205 samples last 0.1 s, short enough for a test to wait for the end; the
        // music below lasts 1 s.
        ASSERT_TRUE(Files::WriteBytes(m_assets / "sounds" / "move.wav", MakeWav(2205)));
        ASSERT_TRUE(Files::WriteBytes(m_assets / "sounds" / "music.wav", MakeWav(22050)));
        // The file exists but cannot be decoded, which is a different failure from a missing one.
        ASSERT_TRUE(Files::WriteText(m_assets / "sounds" / "broken.wav", "not a sound"));
    }

    // The mixer layout the game uses: Master with Sfx and GameMusic under it.
    static void SetUpMixer(AudioMixer& mixer) {
        // Groups come before the parameters that name them. A failed assertion leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(mixer.AddGroup("Sfx"));
        ASSERT_TRUE(mixer.AddGroup("GameMusic"));
        ASSERT_TRUE(mixer.ExposeParameter("Volume_Master", "Master"));
        ASSERT_TRUE(mixer.ExposeParameter("Volume_Sfx", "Sfx"));
        ASSERT_TRUE(mixer.ExposeParameter("Volume_GameMusic", "GameMusic"));
    }

    // The assets override belongs to this runtime and ends with the test.
    HeadlessHarness m_harness;
    // Declared after the harness and so destroyed before it: the folder is removed while the
    // runtime still exists.
    Torvane::Testing::TempFolder m_assets;
};

} // namespace

TEST_F(AudioTest, PlaysLoopsAndStopsThroughTheNullBackend) {
    // The test keeps its own share of the backend so that it can inspect the calls the engine
    // makes on it.
    auto backend = std::make_shared<NullAudioBackend>();
    AudioEngine engine(backend);
    SetUpMixer(engine.Mixer());
    AudioSourcePool sfx = engine.CreatePool("Sfx", 2);
    AudioSource& music = engine.CreateSource("GameMusic");

    auto move = engine.LoadClip("sounds/move.wav");
    // The extension may be left out; this finds music.wav.
    auto tune = engine.LoadClip("sounds/music");
    ASSERT_TRUE(move);
    ASSERT_TRUE(tune);
    EXPECT_EQ(engine.LoadClip("sounds/move.wav").Value(), move.Value()) << "a clip is loaded once";

    AudioSource* first = sfx.FirstIdle();
    ASSERT_NE(first, nullptr);
    first->SetClip(move.Value());
    first->Play();
    // A source counts as idle until it plays, so the first must be started before the pool offers
    // the second.
    AudioSource* second = sfx.FirstIdle();
    ASSERT_NE(second, first);
    second->SetClip(move.Value());
    second->Play();
    EXPECT_EQ(sfx.FirstIdle(), nullptr) << "every source busy";
    EXPECT_EQ(sfx.FirstPlaying(), first);

    music.SetClip(tune.Value());
    music.SetLoop(true);
    music.SetVolume(0.4f);
    music.Play();
    // Ends the voices that do not loop, standing in for time passing.
    backend->FinishOneShots();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(music.IsPlaying()) << "a loop plays on";
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    // Three recorded calls come before this one, so the index shifts if the setup above makes more
    // or fewer backend calls.
    const AudioCall& play = backend->Calls()[3];
    EXPECT_EQ(play.kind, AudioCallKind::Play);
    EXPECT_EQ(play.clip, "sounds/move.wav");
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(backend->Calls().back().kind, AudioCallKind::Stop);
    int loops = 0;
    // Each comparison adds 0 or 1, which counts the looping plays; only the music should be among
    // them.
    for (const AudioCall& call : backend->Calls()) loops += call.kind == AudioCallKind::Play && call.loop;
    EXPECT_EQ(loops, 1);

    // A source without a clip plays nothing.
    AudioSource& empty = engine.CreateSource("Sfx");
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioTest, VolumesInDecibelsScaleTheGroups) {
    auto backend = std::make_shared<NullAudioBackend>();
    AudioEngine engine(backend);
    SetUpMixer(engine.Mixer());
    AudioSource& sfx = engine.CreateSource("Sfx");
    AudioSource& music = engine.CreateSource("GameMusic");
    music.SetVolume(0.4f);
    AudioMixer& mixer = engine.Mixer();

    struct Case {
        float master, sfx, music;
        float sfxGain, musicGain;
    };
    // Gain is 10^(dB / 20) with master and group added, times the source volume: -40 dB gives
    // 0.01, and -20 dB gives 0.1. At -80 dB the formula would leave 0.0001, more than the
    // tolerance, so that level has to be treated as full silence.
    const Case cases[] = {
        {0, 0, 0, 1.0f, 0.4f},     {0, -40, 0, 0.01f, 0.4f}, {-20, 0, -80, 0.1f, 0.0f},
        {-80, 0, 0, 0.0f, 0.0f},   {0, 150, 0, 10.0f, 0.4f}, // clamped at +20 dB
        {0, -1000, 0, 0.0f, 0.4f},
    };
    for (const Case& c : cases) {
        // All three parameters are set in each case, so nothing carries over from the one before.
        ASSERT_TRUE(mixer.SetFloat("Volume_Master", c.master));
        ASSERT_TRUE(mixer.SetFloat("Volume_Sfx", c.sfx));
        ASSERT_TRUE(mixer.SetFloat("Volume_GameMusic", c.music));
        EXPECT_NEAR(backend->Gain(sfx.Voice()), c.sfxGain, 1e-5) << c.master << " " << c.sfx;
        EXPECT_NEAR(backend->Gain(music.Voice()), c.musicGain, 1e-5) << c.master << " " << c.music;
    }
    // The last case asked for -1000, and reading it back gives the clamped value, not the
    // requested one.
    EXPECT_EQ(mixer.GetFloat("Volume_Sfx").Value(), -80.0f);
    EXPECT_FALSE(mixer.SetFloat("Volume_Unknown", 0));
    EXPECT_FALSE(mixer.GetFloat("Volume_Unknown"));
    // A group name can be used once, and a parent must already exist.
    EXPECT_FALSE(mixer.AddGroup("Sfx"));
    EXPECT_FALSE(mixer.AddGroup("Voice", "Nowhere"));
}

TEST_F(AudioTest, MissingOrBrokenClipsAreErrorValues) {
    auto backend = std::make_shared<NullAudioBackend>();
    AudioEngine engine(backend);
    LogCapture log;
    EXPECT_FALSE(engine.LoadClip("sounds/none.wav"));
    EXPECT_FALSE(engine.LoadClip("sounds/broken.wav"));
    // A missing file and an undecodable one log the same warning, once per attempt.
    EXPECT_EQ(log.Count("[Audio] Cannot load clip", LogLevel::Warning), 2);
}

TEST_F(AudioTest, ClipsAreFreedWithTheirLastHolder) {
    auto backend = std::make_shared<NullAudioBackend>();
    std::shared_ptr<const AudioClip> kept;
    {
        AudioEngine engine(backend);
        kept = engine.LoadClip("sounds/move.wav").Value();
        // The returned pointer is dropped at once, yet two clips stay alive because the engine
        // holds on to what it loaded.
        engine.LoadClip("sounds/music.wav").Value();
        EXPECT_EQ(backend->LiveClipCount(), 2);
    }
    // The engine's share is gone, but the clip in `kept` outlives it and is freed on the backend
    // only when that last pointer is reset.
    EXPECT_EQ(backend->LiveClipCount(), 1);
    kept.reset();
    EXPECT_EQ(backend->LiveClipCount(), 0);
}

TEST_F(AudioTest, SdlMixerWorksOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver name has to be in the environment before this call, since SDL reads it when audio
    // starts.
    Result<std::unique_ptr<SdlAudioBackend>> created = SdlAudioBackend::Create();
    ASSERT_TRUE(created) << created.Message();
    AudioEngine engine(std::shared_ptr<AudioBackend>(std::move(created.Value())));
    SetUpMixer(engine.Mixer());
    EXPECT_FALSE(engine.LoadClip("sounds/broken.wav"));
    auto clip = engine.LoadClip("sounds/move.wav");
    ASSERT_TRUE(clip) << clip.Message();

    AudioSource& loop = engine.CreateSource("GameMusic");
    loop.SetClip(clip.Value());
    loop.SetLoop(true);
    loop.Play();
    EXPECT_TRUE(loop.IsPlaying());
    // Changes the volume while a voice is playing, which has to work on the real mixer too.
    EXPECT_TRUE(engine.Mixer().SetFloat("Volume_Master", -40));
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());

    // A 0.1 s one-shot ends by itself; the dummy driver plays in real time.
    AudioSource& shot = engine.CreateSource("Sfx");
    shot.SetClip(clip.Value());
    shot.Play();
    EXPECT_TRUE(shot.IsPlaying());
    // Waits at most two seconds for a 0.1 s sound, and leaves as soon as it ends.
    for (int i = 0; i < 200 && shot.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(shot.IsPlaying());
}

TEST_F(AudioTest, DefaultEngineFallsBackToSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    std::unique_ptr<AudioEngine> engine = AudioEngine::CreateDefault();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(log.Contains("[Audio] No sound", LogLevel::Warning));
    // Loading still succeeds without a sound device, so callers need no separate path for silence.
    EXPECT_TRUE(engine->LoadClip("sounds/move.wav"));
}
