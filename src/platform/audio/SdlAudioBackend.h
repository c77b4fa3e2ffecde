#pragma once

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <vector>

struct Mix_Chunk;

namespace Torvane::Platform {

// Sound through SDL_mixer: one mixer channel per voice, clips decoded whole (WAV or OGG). Works with any
// SDL audio driver, the silent "dummy" one included.
class SdlAudioBackend final : public AudioBackend {
public:
    static Result<std::unique_ptr<SdlAudioBackend>> Create();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    Result<ClipHandle> LoadClip(std::string_view name, std::span<const std::uint8_t> encoded) override;
    void FreeClip(ClipHandle clip) override;
    void SetVoiceCount(int count) override;
    void Play(int voice, ClipHandle clip, bool loop, float gain) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;

private:
    SdlAudioBackend() = default;

    std::vector<Mix_Chunk*> m_chunks; // null: freed
    int m_voices = 0;
};

} // namespace Torvane::Platform
