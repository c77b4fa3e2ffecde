/*
 * Turns a source's settings into backend calls for its one voice, working out the gain anew each
 * time it is sent. Pools hold no playing state of their own: they ask their sources in order, and
 * those ask the backend.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioEngine.h"

#include <algorithm>

namespace Torvane::Platform {

AudioSource::~AudioSource() {
    m_engine.Backend().Stop(m_voice);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::Play() {
    if (!m_clip) return;
    // The clip and loop switch reach the backend only here, so changing them during playback waits
    // for the next Play; a volume change is sent at once.
    m_engine.Backend().Play(m_voice, m_clip->Handle(), m_loop, EffectiveGain());
}

void AudioSource::Stop() {
    m_engine.Backend().Stop(m_voice);
}

bool AudioSource::IsPlaying() const {
    return m_engine.Backend().IsPlaying(m_voice);
}

void AudioSource::ApplyGain() {
    m_engine.Backend().SetGain(m_voice, EffectiveGain());
}

float AudioSource::EffectiveGain() const {
    // Volume 0.5 in a group whose mixer gain is 0.1 gives 0.05.
    return m_volume * m_engine.Mixer().GroupGain(m_group);
}

AudioSource* AudioSourcePool::FirstIdle() const {
    const auto it =
        std::find_if(m_sources.begin(), m_sources.end(), [](AudioSource* s) { return !s->IsPlaying(); });
    return it == m_sources.end() ? nullptr : *it;
}

AudioSource* AudioSourcePool::FirstPlaying() const {
    const auto it =
        std::find_if(m_sources.begin(), m_sources.end(), [](AudioSource* s) { return s->IsPlaying(); });
    return it == m_sources.end() ? nullptr : *it;
}

} // namespace Torvane::Platform
