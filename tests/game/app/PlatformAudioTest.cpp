/*
 * Attaches an audio manager to a real engine whose backend makes no sound but records its calls,
 * and checks that volumes reach the mixer and plays reach the backend. Play requests only queue;
 * one test starts them by hand with StartPendingPlays, the other lets the next frame do it.
 */
#include "game/app/PlatformAudio.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

using namespace Torvane::Audio;
using Torvane::App::AddPlatformAudioManager;
using Torvane::Platform::AudioCallKind;
using Torvane::Platform::AudioEngine;
using Torvane::Platform::NullAudioBackend;

class PlatformAudio : public ::testing::Test {
protected:
    // The object below belongs to this harness's active scene, so the harness has to be declared
    // first.
    Torvane::Platform::HeadlessHarness harness;
    Torvane::Platform::GameObject& object = harness.ActiveScene().CreateObject("audio");
};

TEST_F(PlatformAudio, CommittedClipsPlayThroughTheNullMixer) {
    auto backend = std::make_shared<NullAudioBackend>();
    auto engine = std::make_shared<AudioEngine>(backend);
    auto* manager = &AddPlatformAudioManager(object, engine, AudioSettings::Load(), {2, 2});

    manager->SetChannelVolume(AudioChannel::Sfx, 50);
    // Volume 50 lies halfway between silence at -80 dB and full level at 0 dB, which gives -40 dB.
    EXPECT_FLOAT_EQ(engine->Mixer().GetFloat("Volume_Sfx").Value(), -40.0f);
    manager->MuteMaster(true);
    EXPECT_FLOAT_EQ(engine->Mixer().GetFloat("Volume_Master").Value(), -80.0f);
    manager->MuteMaster(false);

    AudioManager::Play(SoundType::Capture, AudioChannel::Sfx, AudioPlayMode::OneShot);
    AudioManager::Play(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop);
    manager->StartPendingPlays();
    int plays = 0;
    bool loopedMusic = false;
    for (const auto& call : backend->Calls()) {
        // The backend records other kinds of call too, so only plays are counted: one capture
        // sound and one music loop.
        if (call.kind != AudioCallKind::Play) continue;
        ++plays;
        // Searches for part of the name, because a loaded clip carries its folder as well.
        loopedMusic |= call.loop && call.clip.find("music_menu") != std::string::npos;
    }
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(loopedMusic);
    EXPECT_NE(manager->GetPlayingChannel(AudioChannel::GameMusic), nullptr);

    // Both effect sources busy: the third sound is dropped.
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    manager->StartPendingPlays();
    // The capture sound still holds one effect source and the first tap took the other, so no free
    // source is left and the result is null.
    EXPECT_EQ(manager->GetSourceFromChannel(AudioChannel::Sfx), nullptr);
    manager->StopLoop(SoundType::Music_Menu);
    EXPECT_EQ(manager->GetPlayingChannel(AudioChannel::GameMusic), nullptr);
}

TEST_F(PlatformAudio, TheManagerStartsItsPlaysOnTheNextFrame) {
    auto backend = std::make_shared<NullAudioBackend>();
    auto* manager =
        &AddPlatformAudioManager(object, std::make_shared<AudioEngine>(backend), AudioSettings::Load());
    AudioManager::Play(SoundType::Tap, AudioChannel::Sfx, AudioPlayMode::OneShot);
    // Nothing plays yet, since the request waits in the queue until a frame runs.
    EXPECT_EQ(manager->GetPlayingChannel(AudioChannel::Sfx), nullptr);
    harness.Step();
    EXPECT_NE(manager->GetPlayingChannel(AudioChannel::Sfx), nullptr);
    object.Destroy();
    // Destroy is completed by a frame, so the instance is checked only after this step.
    harness.Step();
    EXPECT_FALSE(AudioManager::HasInstance());
    harness.Step(); // the frame service went with the manager
}
