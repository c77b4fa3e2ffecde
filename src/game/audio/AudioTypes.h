/*
 * Small vocabulary shared by the audio code: which sound, on which channel, played once or looped,
 * with two functions that give a sound or a channel as text.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Torvane::Audio {

enum class SoundType : std::uint8_t {
    IllegalMove = 0,
    Move = 1,
    Capture = 2,
    Castling = 3,
    Promotion = 4,
    WinGame = 5,
    Check = 6,
    Tap = 7,
    Slider = 8,
    Music_Menu = 9,
    Music_Gameplay = 10,
};

enum class AudioChannel : std::uint8_t { Sfx = 0, GameMusic = 1 };

enum class AudioPlayMode : std::uint8_t { OneShot = 0, Loop = 1 };

std::string_view SoundTypeName(SoundType type);
std::string_view ChannelName(AudioChannel channel);

} // namespace Torvane::Audio
