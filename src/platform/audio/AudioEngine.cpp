/*
 * Makes clips and sources over one backend and keeps the voices' gains in step with the mixer: a
 * parameter change calls back into the engine, which has each source send its gain again. Clips
 * are cached by resource name. A source's index in m_sources is also its voice number in the
 * backend, so sources are only added until the engine ends.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

namespace Torvane::Platform {

AudioEngine::AudioEngine(std::shared_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    m_mixer.SetOnChange([this] { ApplyGains(); });
}

AudioEngine::~AudioEngine() {
    // The callback captures this, so it goes first. The sources go while the backend is still
    // held, because their destructors stop their voices through it; the clips they might be
    // playing follow.
    m_mixer.SetOnChange({});
    m_sources.clear();
    m_clips.clear();
}

std::unique_ptr<AudioEngine> AudioEngine::CreateDefault() {
    Result<std::unique_ptr<SdlAudioBackend>> sdl = SdlAudioBackend::Create();
    if (sdl) return std::make_unique<AudioEngine>(std::shared_ptr<AudioBackend>(std::move(sdl.Value())));
    Log::Warning(fmt::format("[Audio] No sound: {}", sdl.Message()));
    return std::make_unique<AudioEngine>(std::make_shared<NullAudioBackend>());
}

Result<std::shared_ptr<const AudioClip>> AudioEngine::LoadClip(std::string_view resourceName) {
    if (const auto it = m_clips.find(resourceName); it != m_clips.end()) return it->second;
    Result<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(resourceName);
    // A failed read carries its error into the handle, so one check serves both steps. Failures
    // are not cached, and a later call tries again.
    Result<ClipHandle> handle = bytes ? m_backend->LoadClip(resourceName, bytes.Value()) : bytes.GetError();
    if (!handle) {
        Log::Warning(fmt::format("[Audio] Cannot load clip: {}", handle.Message()));
        return handle.GetError();
    }
    auto clip = std::make_shared<const AudioClip>(std::string(resourceName), handle.Value(), m_backend);
    m_clips.emplace(std::string(resourceName), clip);
    return std::shared_ptr<const AudioClip>(clip);
}

AudioSource& AudioEngine::CreateSource(std::string_view group) {
    const int voice = static_cast<int>(m_sources.size());
    // Voices count from 0, so the third source gets voice 2 and needs a count of 3.
    m_backend->SetVoiceCount(voice + 1);
    const std::string routed(m_mixer.HasGroup(group) ? group : AudioMixer::MASTER);
    // Each source has its own allocation, so the references returned here and the pointers in
    // pools stay valid when the vector grows.
    m_sources.push_back(std::make_unique<AudioSource>(*this, voice, routed));
    return *m_sources.back();
}

AudioSourcePool AudioEngine::CreatePool(std::string_view group, int size) {
    std::vector<AudioSource*> sources;
    // A negative size would turn into a huge unsigned number; it counts as 0 and gives an empty
    // pool.
    sources.reserve(static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) sources.push_back(&CreateSource(group));
    return AudioSourcePool(std::move(sources));
}

void AudioEngine::ApplyGains() {
    for (const auto& source : m_sources) source->ApplyGain();
}

} // namespace Torvane::Platform
