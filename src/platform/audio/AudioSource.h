#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Torvane::Platform {

class AudioEngine;

// One voice of the mixer, routed to a group: a clip, a loop switch and a volume (0 to 1) that the group's
// gain scales. Made and owned by the AudioEngine; main thread only.
class AudioSource {
public:
    AudioSource(AudioEngine& engine, int voice, std::string group)
        : m_engine(engine), m_voice(voice), m_group(std::move(group)) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    void SetVolume(float volume);
    float Volume() const { return m_volume; }
    const std::string& Group() const { return m_group; }
    int Voice() const { return m_voice; }

    // Plays the clip from its start (restarting it if it plays); nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

    // Brings the voice's gain in line with the volume and the group (after mixer changes).
    void ApplyGain();

private:
    float EffectiveGain() const;

    AudioEngine& m_engine;
    int m_voice;
    std::string m_group;
    std::shared_ptr<const AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
};

// A fixed set of sources of one group, for "the first idle source" the way the game picks them.
class AudioSourcePool {
public:
    explicit AudioSourcePool(std::vector<AudioSource*> sources) : m_sources(std::move(sources)) {}

    std::size_t Size() const { return m_sources.size(); }
    AudioSource& At(std::size_t index) const { return *m_sources.at(index); }
    // The first source that is not playing, or null when all are busy.
    AudioSource* FirstIdle() const;
    AudioSource* FirstPlaying() const;

private:
    std::vector<AudioSource*> m_sources;
};

} // namespace Torvane::Platform
