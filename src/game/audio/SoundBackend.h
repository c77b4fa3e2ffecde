#pragma once

#include <string>
#include <string_view>

namespace Torvane::Audio {

// One voice of the mixer, as the audio manager drives it. The platform mixer's sources stand behind it in
// the game, recording fakes in tests.
class ISoundSource {
public:
    virtual ~ISoundSource() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
    virtual void SetLoop(bool loop) = 0;
    // A clip by its path; the empty text clears it.
    virtual void SetClip(const std::string& clip) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void Play() = 0;
};

// The mixer's exposed parameters ("Volume_Master", "Volume_Sfx", "Volume_GameMusic"), in decibels.
class IAudioMixer {
public:
    virtual ~IAudioMixer() = default;
    virtual void SetFloat(std::string_view parameter, float decibels) = 0;
};

} // namespace Torvane::Audio
