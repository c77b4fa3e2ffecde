#pragma once

#include "game/audio/AudioSettings.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundBackend.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/ScreenChanges.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Torvane::Audio {

// The one entry point for sound effects and music: plays clips on small pools of sources per channel,
// keeps at most one loop per sound type and drives the mixer's volumes. A scene manager: it registers when
// it wakes and, when it starts, reads the background-music test and the sound and music switches.
//
// Threads: main thread only.
class AudioManager final : public Utility::SceneSingleton<AudioManager> {
public:
    using Source = std::shared_ptr<ISoundSource>;

    static constexpr float LOOP_VOLUME = 0.4f;

    AudioManager(std::shared_ptr<IAudioMixer> mixer, std::vector<Source> sfxSources,
                 std::vector<Source> musicSources, AudioSettings settings);

    // Plays a sound on the live manager; nothing (after the lookup's warning) when there is none.
    static void Play(SoundType type, AudioChannel channel, AudioPlayMode mode, bool overrideLoop = false);
    void PlayInternal(SoundType type, AudioChannel channel, AudioPlayMode mode, bool overrideLoop);

    // What starting does, with the switches given: in group B of the background-music test the music
    // follows the screens and each channel has its own mute; otherwise there is no music and the sound
    // switch mutes everything.
    void ApplySwitches(bool backgroundMusic, bool soundsOn, bool musicOn);
    bool BackgroundMusic() const { return m_backgroundMusic; }
    void StopLoop(SoundType type);
    bool IsLoopPlaying(SoundType type) const { return m_playing_loops.contains(type); }

    void MuteChannel(AudioChannel channel, bool mute);
    void MuteMaster(bool mute);
    void SetMasterVolume(float volume);
    void SetChannelVolume(AudioChannel channel, float volume);
    static float ToDecibels(float volume);

    // The first idle source of the channel's pool that no start is waiting for, or none.
    Source GetSourceFromChannel(AudioChannel channel) const;
    Source GetPlayingChannel(AudioChannel channel) const;

    // Music follows the screens when the background-music feature is on: the game music in the game, the
    // menu music elsewhere; settings and dialogs change nothing. Subscribed to the runtime's
    // UI::ScreenChanges.
    void OnScreenChanged(UI::ScreenType previous, UI::ScreenType next);

    // Starts the plays asked in the previous frame; the runtime calls it at the start of every frame (its
    // input phase) once the manager has woken.
    void StartPendingPlays();

    AudioSettings& Settings() { return m_audioSettings; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct PendingStart {
        Source source;
        std::string clip;
        AudioPlayMode mode;
    };

    const std::vector<Source>& Pool(AudioChannel channel) const;
    static void Silence(ISoundSource& source);
    void CancelPending(const Source& source);

    std::shared_ptr<IAudioMixer> m_mixer;
    std::vector<Source> m_sources_Sfx;
    std::vector<Source> m_sources_GameMusic;
    AudioSettings m_audioSettings;
    std::map<SoundType, Source> m_playing_loops;
    std::vector<PendingStart> m_pending;
    std::set<SoundType> m_reportedMissing;
    bool m_backgroundMusic = false;
    Platform::ServiceRegistration m_frameService;
    Platform::EventSubscription m_screenChanges;
};

// Plays one configured sound when an interface element triggers it (bound to its events in the scene).
class SoundPlayer final : public Platform::Component {
public:
    SoundType m_type = SoundType::Tap;
    AudioChannel m_channel = AudioChannel::Sfx;
    AudioPlayMode m_mode = AudioPlayMode::OneShot;

    void Play() const;
};

} // namespace Torvane::Audio
