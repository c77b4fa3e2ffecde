/*
 * Plays decoded clips through SDL_mixer, with a voice number used directly as a mixer channel
 * number. LoadClip turns encoded bytes into a chunk and returns its index in m_chunks, which Play
 * later looks up. SetVoiceCount has to raise m_voices above zero before Play, Stop or SetGain have
 * an effect, since calls with an out-of-range voice are dropped. Create starts SDL audio and then
 * the mixer device, and the destructor undoes this in reverse.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Torvane::Platform {
namespace {

int MixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Error{fmt::format("cannot start SDL audio: {}", SDL_GetError())};
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls, which could overwrite SDL's shared error text.
        const std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{fmt::format("cannot open the audio device: {}", reason)};
    }
    // Voices are allocated as sources are made; SDL_mixer starts with eight channels of its own.
    Mix_AllocateChannels(0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channel -1 means all channels; they must be silent before their chunks are freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : m_chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<ClipHandle> SdlAudioBackend::LoadClip(std::string_view name, std::span<const std::uint8_t> encoded) {
    SDL_RWops* stream = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    // The stream is closed here rather than by SDL_mixer, whose failure paths can leak it.
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream != nullptr) SDL_RWclose(stream);
    if (chunk == nullptr) return Error{fmt::format("cannot decode clip '{}': {}", name, Mix_GetError())};
    m_chunks.push_back(chunk);
    // The handle is the slot index. Freed slots stay as null and are not reused, so older handles
    // keep their meaning.
    return static_cast<ClipHandle>(m_chunks.size() - 1);
}

void SdlAudioBackend::FreeClip(ClipHandle clip) {
    if (clip < 0 || clip >= static_cast<int>(m_chunks.size())) return;
    Mix_Chunk*& chunk = m_chunks[static_cast<std::size_t>(clip)];
    if (chunk == nullptr) return;
    // A chunk must not be freed while a channel still plays it.
    for (int voice = 0; voice < m_voices; ++voice) {
        if (Mix_GetChunk(voice) == chunk) Mix_HaltChannel(voice);
    }
    Mix_FreeChunk(chunk);
    chunk = nullptr;
}

void SdlAudioBackend::SetVoiceCount(int count) {
    // The voice count grows but does not shrink, so a smaller request leaves playing voices alone.
    if (count <= m_voices) return;
    m_voices = Mix_AllocateChannels(count);
}

void SdlAudioBackend::Play(int voice, ClipHandle clip, bool loop, float gain) {
    if (voice < 0 || voice >= m_voices || clip < 0 || clip >= static_cast<int>(m_chunks.size())) return;
    Mix_Chunk* chunk = m_chunks[static_cast<std::size_t>(clip)];
    if (chunk == nullptr) return;
    // Volume is set before playback starts, so the clip does not begin at the channel's previous
    // gain.
    Mix_Volume(voice, MixVolume(gain));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::Stop(int voice) {
    if (voice >= 0 && voice < m_voices) Mix_HaltChannel(voice);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
    if (voice >= 0 && voice < m_voices) Mix_Volume(voice, MixVolume(gain));
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    return voice >= 0 && voice < m_voices && Mix_Playing(voice) != 0;
}

} // namespace Torvane::Platform
