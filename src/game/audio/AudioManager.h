#pragma once

#include "game/audio/AudioSettings.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundBackend.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Torvane::Audio {

// The one entry point for sound effects and music: plays clips on small pools of sources per channel,
// keeps at most one loop per sound type and drives the mixer's volumes.
class AudioManager {
public:
    using Source = std::shared_ptr<ISoundSource>;

    static constexpr float LOOP_VOLUME = 0.4f;

    AudioManager(std::shared_ptr<IAudioMixer> mixer, std::vector<Source> sfxSources,
                 std::vector<Source> musicSources, AudioSettings settings);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    static AudioManager* Instance();

    // Without the background-music feature there is no music and the sound switch mutes everything.
    void Start(bool backgroundMusic, bool soundsOn, bool musicOn);
    bool BackgroundMusic() const { return m_backgroundMusic; }

    void Play(SoundType type, AudioChannel channel, AudioPlayMode mode, bool overrideLoop = false);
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
    // menu music elsewhere; settings and dialogs change nothing. The screen manager's change event calls it.
    void OnScreenChanged(UI::ScreenType previous, UI::ScreenType next);

    // Starts the plays asked in the previous frame; called once per frame.
    void Update();
    // Lets the runtime call Update at the start of every frame (its input phase).
    void AttachTo(Platform::Runtime& runtime);

    AudioSettings& Settings() { return m_audioSettings; }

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
