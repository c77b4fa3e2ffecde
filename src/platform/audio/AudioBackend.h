#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Torvane::Platform {

using ClipHandle = int;

// What the mixer needs of a sound device: decoded clips and voices that play them. Each audio source owns
// one voice; gains are linear, 0 to 1, with the mixer's groups already applied.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual Result<ClipHandle> LoadClip(std::string_view name, std::span<const std::uint8_t> encoded) = 0;
    virtual void FreeClip(ClipHandle clip) = 0;
    // Grows the number of voices; existing voices keep playing.
    virtual void SetVoiceCount(int count) = 0;
    virtual void Play(int voice, ClipHandle clip, bool loop, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

} // namespace Torvane::Platform
