#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

// The game's sound: a mixer, the sources routed through it and the clips they play, over one backend.
// Main thread only.
class AudioEngine {
public:
    explicit AudioEngine(std::shared_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // SDL_mixer on the system's audio driver; when no device opens, a silent backend (with a warning), so
    // that the game runs the same without sound.
    static std::unique_ptr<AudioEngine> CreateDefault();

    AudioMixer& Mixer() { return m_mixer; }
    const AudioMixer& Mixer() const { return m_mixer; }
    AudioBackend& Backend() { return *m_backend; }

    // Loads a WAV or OGG clip from the assets ("sounds/move.wav"); a name loaded before is shared.
    Result<std::shared_ptr<const AudioClip>> LoadClip(std::string_view resourceName);
    // Sources live as long as the engine; an unknown group routes to Master.
    AudioSource& CreateSource(std::string_view group);
    AudioSourcePool CreatePool(std::string_view group, int size);

private:
    void ApplyGains();

    std::shared_ptr<AudioBackend> m_backend;
    AudioMixer m_mixer;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
    std::vector<std::unique_ptr<AudioSource>> m_sources;
};

} // namespace Torvane::Platform
