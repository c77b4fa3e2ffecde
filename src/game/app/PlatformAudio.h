#pragma once

#include "game/audio/AudioManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"

#include <memory>

namespace Torvane::App {

// The audio manager on the platform's engine: the mixer groups "Sfx" and "GameMusic" under "Master" with
// the parameters "Volume_Master", "Volume_Sfx" and "Volume_GameMusic", and a pool of sources per channel.
struct PlatformAudioPools {
    int sfx = 4;
    int gameMusic = 2;
};

// Adds the manager to a scene object; it wakes (and registers) at once when the object is live.
Audio::AudioManager& AddPlatformAudioManager(Platform::GameObject& object,
                                             const std::shared_ptr<Platform::AudioEngine>& engine,
                                             Audio::AudioSettings settings, PlatformAudioPools pools = {});

} // namespace Torvane::App
