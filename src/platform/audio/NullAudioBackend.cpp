/*
 * Makes no sound but keeps the state a sound device would have: clip names by handle, a playing
 * flag, loop switch and gain for each voice, and a record of calls. No time passes here, so a
 * voice plays until Stop or FinishOneShots ends it. SetVoiceCount must come before a voice is
 * used, because at() throws for one that does not exist.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <fmt/format.h>

namespace Torvane::Platform {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view tag) {
    // The length test comes first, so input too short for the tag gives false and is not read past
    // its end.
    return bytes.size() >= offset + tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin() + offset);
}

} // namespace

Result<ClipHandle> NullAudioBackend::LoadClip(std::string_view name, std::span<const std::uint8_t> encoded) {
    // Checks the container as the real decoder would, so that a broken clip fails here too.
    const bool wav = StartsWith(encoded, 0, "RIFF") && StartsWith(encoded, 8, "WAVE");
    // A WAV needs at least 12 bytes to pass (offset 8 plus 4), an OGG 4. A refused clip gets no
    // handle and leaves no entry in the record.
    if (!wav && !StartsWith(encoded, 0, "OggS")) {
        return Error{fmt::format("clip '{}' is neither WAV nor OGG", name)};
    }
    m_calls.push_back({AudioCallKind::Load, -1, std::string(name), false, 0.0f});
    m_clips.emplace_back(name);
    // The handle is the clip's index, so the first clip gets 0.
    return static_cast<ClipHandle>(m_clips.size() - 1);
}

void NullAudioBackend::FreeClip(ClipHandle clip) {
    // The name is emptied and its slot kept, so the other handles stay valid and none is reused.
    // LiveClipCount takes an empty name as freed.
    if (clip >= 0 && clip < static_cast<int>(m_clips.size())) m_clips[static_cast<std::size_t>(clip)].clear();
}

void NullAudioBackend::SetVoiceCount(int count) {
    // A smaller count is ignored: voices are only added, and existing ones keep their state.
    if (count > static_cast<int>(m_voices.size())) m_voices.resize(static_cast<std::size_t>(count));
}

void NullAudioBackend::Play(int voice, ClipHandle clip, bool loop, float gain) {
    // A freed or out-of-range clip is recorded with an empty name, and the voice still counts as
    // playing.
    const std::string name =
        clip >= 0 && clip < static_cast<int>(m_clips.size()) ? m_clips[static_cast<std::size_t>(clip)] : "";
    m_calls.push_back({AudioCallKind::Play, voice, name, loop, gain});
    m_voices.at(static_cast<std::size_t>(voice)) = {true, loop, gain};
}

void NullAudioBackend::Stop(int voice) {
    m_calls.push_back({AudioCallKind::Stop, voice, {}, false, 0.0f});
    m_voices.at(static_cast<std::size_t>(voice)).playing = false;
}

void NullAudioBackend::SetGain(int voice, float gain) {
    m_calls.push_back({AudioCallKind::Gain, voice, {}, false, gain});
    m_voices.at(static_cast<std::size_t>(voice)).gain = gain;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return m_voices.at(static_cast<std::size_t>(voice)).playing;
}

void NullAudioBackend::FinishOneShots() {
    for (Voice& voice : m_voices) {
        // A looping sound has no end of its own, so its voice is left for Stop.
        if (!voice.loop) voice.playing = false;
    }
}

float NullAudioBackend::Gain(int voice) const {
    return m_voices.at(static_cast<std::size_t>(voice)).gain;
}

int NullAudioBackend::LiveClipCount() const {
    return static_cast<int>(
        std::count_if(m_clips.begin(), m_clips.end(), [](const auto& n) { return !n.empty(); }));
}

} // namespace Torvane::Platform
