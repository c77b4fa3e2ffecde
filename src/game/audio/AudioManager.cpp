/*
 * Turns requests for sounds into delayed starts on two pools of sources and sets the mixer's
 * volumes in decibels. A request picks a free source and a clip, silences the source and joins
 * m_pending; the next run of StartPendingPlays sets the source up and starts it. A looped sound
 * also reserves its source in m_playing_loops until StopLoop releases it. With background music
 * on, screen changes switch between the two music loops along this same path.
 */
#include "game/audio/AudioManager.h"

#include "game/data/manager/DataManager.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace Torvane::Audio {

using Platform::Log;

AudioManager::AudioManager(std::shared_ptr<IAudioMixer> mixer, std::vector<Source> sfxSources,
                           std::vector<Source> musicSources, AudioSettings settings)
    : m_mixer(std::move(mixer)), m_sources_Sfx(std::move(sfxSources)),
      m_sources_GameMusic(std::move(musicSources)), m_audioSettings(std::move(settings)) {}

void AudioManager::Awake() {
    // An object that fails to register gets no frame callback, so the runtime does not start plays
    // queued on it. Start makes a matching check.
    if (!RegisterSingleton()) return;
    m_frameService = GetRuntime().RegisterService(Platform::ServicePhase::Input, "AudioManager",
                                                  [this] { StartPendingPlays(); });
}

void AudioManager::Start() {
    if (!IsRegisteredInstance()) return;
    // Without a data manager (a scene of its own) there is no test group: no music.
    bool backgroundMusic = false;
    if (Data::DataManager::HasInstance()) {
        const auto test = Data::DataManager::abTestData().GetABTest(Data::ABTestId::BACKGROUND_MUSIC);
        backgroundMusic = test.Group == Data::ABGroup::B;
    }
    const auto& settings = Data::DataManager::settingsData();
    ApplySwitches(backgroundMusic, settings.SoundsInApp, settings.MusicInApp);
}

void AudioManager::OnDestroy() {
    // Both callbacks capture this object, so they are removed before the base class finishes the
    // teardown.
    m_screenChanges.Unsubscribe();
    m_frameService.Unregister();
    SceneSingleton<AudioManager>::OnDestroy();
}

void AudioManager::ApplySwitches(bool backgroundMusic, bool soundsOn, bool musicOn) {
    m_backgroundMusic = backgroundMusic;
    // Dropping the earlier subscription first means a repeated call cannot leave two handlers, and
    // turning background music off stops the music from following the screens.
    m_screenChanges.Unsubscribe();
    if (backgroundMusic) {
        m_screenChanges =
            UI::ScreenChanges::Of(GetRuntime())
                .OnScreenChanged.Subscribe([this](UI::ScreenType previous, UI::ScreenType next) {
                    OnScreenChanged(previous, next);
                });
        if (!soundsOn) MuteChannel(AudioChannel::Sfx, true);
        if (!musicOn) MuteChannel(AudioChannel::GameMusic, true);
        return;
    }
    SetMasterVolume(soundsOn ? 100.0f : 0.0f);
}

void AudioManager::Play(SoundType type, AudioChannel channel, AudioPlayMode mode, bool overrideLoop) {
    if (auto* live = Instance()) live->PlayInternal(type, channel, mode, overrideLoop);
}

void AudioManager::PlayInternal(SoundType type, AudioChannel channel, AudioPlayMode mode, bool overrideLoop) {
    // The source is chosen before an old loop is stopped, so an overriding loop starts on a
    // different source. With no free source the request is dropped and a running loop goes on.
    auto source = GetSourceFromChannel(channel);
    if (!source) return;
    auto clip = m_audioSettings.Clip(type);
    if (clip.empty()) {
        // The set limits the warning to one per sound type, as a missing clip would otherwise be
        // reported at each request.
        if (m_reportedMissing.insert(type).second) {
            Log::Warning(
                fmt::format("[AudioManager] No clip for {}; the sound is skipped", SoundTypeName(type)));
        }
        return;
    }
    if (mode == AudioPlayMode::Loop) {
        if (m_playing_loops.contains(type)) {
            if (!overrideLoop) return;
            StopLoop(type);
        }
        // The loop owns its source from now on, so that a stop asked before it starts reaches it.
        m_playing_loops[type] = source;
    }
    // An idle source may still carry the clip and loop flag of its last sound; clearing them
    // leaves it neutral until its start comes.
    Silence(*source);
    m_pending.push_back({std::move(source), std::move(clip), mode});
}

void AudioManager::StartPendingPlays() {
    // The queue is emptied before any source starts, so a play requested during this loop would
    // wait for the next run.
    auto starts = std::move(m_pending);
    m_pending.clear();
    for (auto& start : starts) {
        const bool loop = start.mode == AudioPlayMode::Loop;
        auto& source = *start.source;
        source.SetVolume(loop ? LOOP_VOLUME : 1.0f);
        source.SetLoop(loop);
        source.SetClip(start.clip);
        source.Play();
    }
}

void AudioManager::OnScreenChanged(UI::ScreenType /*previous*/, UI::ScreenType next) {
    using UI::ScreenType;
    // Settings and dialogs leave the current music alone, so closing them does not restart a
    // track.
    if (!m_backgroundMusic || next == ScreenType::Settings || UI::IsDialog(next)) return;
    if (next == ScreenType::Game) {
        // Whatever screen the game is entered from (the menus, the puzzle grid, the lessons, the overview),
        // the menu music gives way: one music loop plays at a time.
        StopLoop(SoundType::Music_Menu);
        PlayInternal(SoundType::Music_Gameplay, AudioChannel::GameMusic, AudioPlayMode::Loop, false);
        return;
    }
    // The old loop is stopped first, which returns its source to the pool for the new one. Going
    // from one menu screen to another finds Music_Menu already looping, and the request ends
    // there.
    StopLoop(SoundType::Music_Gameplay);
    PlayInternal(SoundType::Music_Menu, AudioChannel::GameMusic, AudioPlayMode::Loop, false);
}

void AudioManager::StopLoop(SoundType type) {
    auto it = m_playing_loops.find(type);
    if (it == m_playing_loops.end()) return;
    // A loop stopped in the frame it was requested still has its start in the queue; without this
    // step it would begin playing after the stop.
    CancelPending(it->second);
    Silence(*it->second);
    m_playing_loops.erase(it);
}

void AudioManager::MuteChannel(AudioChannel channel, bool mute) {
    Log::Info(fmt::format("[AudioManager] Mute {} = {}", ChannelName(channel), mute ? "True" : "False"));
    SetChannelVolume(channel, mute ? 0.0f : 100.0f);
}

void AudioManager::MuteMaster(bool mute) {
    Log::Info(fmt::format("[AudioManager] Mute Master = {}", mute ? "True" : "False"));
    SetMasterVolume(mute ? 0.0f : 100.0f);
}

// Maps 0 to 100 in a straight line onto -80 to 0 dB and clamps values outside: 100 gives 0, 50
// gives -40, 0 gives -80, and 150 gives 0 again.
float AudioManager::ToDecibels(float volume) {
    const float level = volume / 100.0f;
    if (level < 0.0f) return -80.0f;
    return std::min(level, 1.0f) * 80.0f - 80.0f;
}

void AudioManager::SetMasterVolume(float volume) {
    if (m_mixer) m_mixer->SetFloat("Volume_Master", ToDecibels(volume));
}

void AudioManager::SetChannelVolume(AudioChannel channel, float volume) {
    if (!m_mixer) return;
    switch (channel) {
    case AudioChannel::Sfx: m_mixer->SetFloat("Volume_Sfx", ToDecibels(volume)); break;
    case AudioChannel::GameMusic: m_mixer->SetFloat("Volume_GameMusic", ToDecibels(volume)); break;
    }
}

const std::vector<AudioManager::Source>& AudioManager::Pool(AudioChannel channel) const {
    return channel == AudioChannel::GameMusic ? m_sources_GameMusic : m_sources_Sfx;
}

AudioManager::Source AudioManager::GetSourceFromChannel(AudioChannel channel) const {
    const auto& pool = Pool(channel);
    // Pool falls back to the Sfx sources for an unknown channel value, so such values are refused
    // here.
    if (channel != AudioChannel::Sfx && channel != AudioChannel::GameMusic) return nullptr;
    for (const auto& source : pool) {
        // A source that is not playing may still be taken: its start may be queued, or a loop may
        // own it. Both are checked below, so two requests in one frame get different sources.
        if (!source || source->IsPlaying()) continue;
        const bool waiting = std::any_of(m_pending.begin(), m_pending.end(),
                                         [&](const auto& start) { return start.source == source; });
        const bool heldByLoop = std::any_of(m_playing_loops.begin(), m_playing_loops.end(),
                                            [&](const auto& loop) { return loop.second == source; });
        if (!waiting && !heldByLoop) return source;
    }
    return nullptr;
}

AudioManager::Source AudioManager::GetPlayingChannel(AudioChannel channel) const {
    for (const auto& source : Pool(channel)) {
        if (source && source->IsPlaying()) return source;
    }
    return nullptr;
}

void AudioManager::Silence(ISoundSource& source) {
    source.Stop();
    source.SetLoop(false);
    source.SetClip({});
}

void AudioManager::CancelPending(const Source& source) {
    // Matching by source is enough, since a source with a waiting start is not handed out again.
    std::erase_if(m_pending, [&](const auto& start) { return start.source == source; });
}

void SoundPlayer::Play() const {
    if (AudioManager::HasInstance()) AudioManager::Play(m_type, m_channel, m_mode, false);
}

} // namespace Torvane::Audio
