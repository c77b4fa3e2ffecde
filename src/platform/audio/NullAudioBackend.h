#pragma once

#include "platform/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace Torvane::Platform {

enum class AudioCallKind : std::uint8_t { Load = 0, Play = 1, Stop = 2, Gain = 3 };

struct AudioCall {
    AudioCallKind kind = AudioCallKind::Load;
    int voice = -1;
    std::string clip;
    bool loop = false;
    float gain = 0.0f;
};

// A silent backend that records every call, for tests and machines without sound. A voice plays until it
// is stopped, or, for a one-shot, until the test says its clip has ended (FinishOneShots).
class NullAudioBackend final : public AudioBackend {
public:
    Result<ClipHandle> LoadClip(std::string_view name, std::span<const std::uint8_t> encoded) override;
    void FreeClip(ClipHandle clip) override;
    void SetVoiceCount(int count) override;
    void Play(int voice, ClipHandle clip, bool loop, float gain) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;

    void FinishOneShots();
    const std::vector<AudioCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    float Gain(int voice) const;
    int LiveClipCount() const;

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float gain = 0.0f;
    };

    std::vector<std::string> m_clips; // empty name: freed
    std::vector<Voice> m_voices;
    std::vector<AudioCall> m_calls;
};

} // namespace Torvane::Platform
