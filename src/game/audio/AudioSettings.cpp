/*
 * Loads the list of clip paths from a JSON file and answers which clip to play for a sound type.
 * Load checks each listed clip as it reads, so a missing one becomes an empty path or is left out
 * of its list. Clip then returns the stored path, or a pick from a list for moves and gameplay
 * music. An empty result means there is nothing to play, and the audio manager skips the sound.
 */
#include "game/audio/AudioSettings.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Torvane::Audio {

using Platform::Log;

std::string_view SoundTypeName(SoundType type) {
    switch (type) {
    case SoundType::IllegalMove: return "IllegalMove";
    case SoundType::Move: return "Move";
    case SoundType::Capture: return "Capture";
    case SoundType::Castling: return "Castling";
    case SoundType::Promotion: return "Promotion";
    case SoundType::WinGame: return "WinGame";
    case SoundType::Check: return "Check";
    case SoundType::Tap: return "Tap";
    case SoundType::Slider: return "Slider";
    case SoundType::Music_Menu: return "Music_Menu";
    case SoundType::Music_Gameplay: return "Music_Gameplay";
    }
    return "Unknown";
}

std::string_view ChannelName(AudioChannel channel) {
    switch (channel) {
    case AudioChannel::Sfx: return "Sfx";
    case AudioChannel::GameMusic: return "GameMusic";
    }
    return "Unknown";
}

AudioSettings AudioSettings::Load(std::string_view folder) {
    AudioSettings settings;
    // The slash is added here, so the folder is given without one: "Audio" and the name "tap" give
    // "Audio/tap".
    const std::string prefix = std::string(folder) + "/";
    auto text = Platform::Resources::LoadText(prefix + "AudioSettings.json");
    if (!text) {
        Log::Warning("[AudioSettings] No clip list: " + text.Message());
        return settings;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below just as an array would.
    auto json = nlohmann::json::parse(text.Value(), nullptr, false);
    if (!json.is_object()) {
        Log::Warning(fmt::format("[AudioSettings] Clip list of {} is not a JSON object", folder));
        return settings;
    }
    auto resolve = [&](const nlohmann::json& name) -> std::string {
        if (!name.is_string()) return {};
        auto clip = prefix + name.get<std::string>();
        if (!Platform::Resources::Find(clip)) {
            Log::Warning("[AudioSettings] Missing clip: " + clip);
            return {};
        }
        return clip;
    };
    auto one = [&](const char* key, std::string& field) {
        // An absent key leaves the field as it was, while a present key that cannot be resolved
        // empties it.
        if (auto it = json.find(key); it != json.end()) field = resolve(*it);
    };
    auto many = [&](const char* key, std::vector<std::string>& field) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_array()) return;
        for (const auto& name : *it) {
            // Unresolved names are dropped, so a list of three with one missing clip ends up with
            // two entries and no empty paths.
            if (auto path = resolve(name); !path.empty()) field.push_back(std::move(path));
        }
    };
    many("m_moves", settings.m_moves);
    one("m_checkmate", settings.m_checkmate);
    one("m_castling", settings.m_castling);
    one("m_capture", settings.m_capture);
    one("m_illegalMove", settings.m_illegalMove);
    one("m_promotion", settings.m_promotion);
    one("m_winGame", settings.m_winGame);
    one("m_tap", settings.m_tap);
    one("m_slider", settings.m_slider);
    one("m_musicMenu", settings.m_musicMenu);
    many("m_musicGameplay", settings.m_musicGameplay);
    return settings;
}

AudioSettings::Pick AudioSettings::SharedRandomPick() {
    return [](std::size_t count) {
        return static_cast<std::size_t>(Platform::Random::Shared().Range(0, static_cast<int>(count)));
    };
}

// An empty list gives an empty path, and without a pick function the first clip is used. An index
// outside the list falls back to the first as well: with three clips, a pick of 3 plays clip 0.
std::string AudioSettings::PickFrom(const std::vector<std::string>& clips) const {
    if (clips.empty()) return {};
    const std::size_t index = m_pick ? m_pick(clips.size()) : 0;
    return clips[index < clips.size() ? index : 0];
}

std::string AudioSettings::MusicGameplay() const {
    return PickFrom(m_musicGameplay);
}

// The two list-based types are picked anew on each call, so repeated calls may return different
// clips.
std::string AudioSettings::Clip(SoundType type) const {
    switch (type) {
    case SoundType::IllegalMove: return m_illegalMove;
    case SoundType::Move: return PickFrom(m_moves);
    case SoundType::Capture: return m_capture;
    case SoundType::Castling: return m_castling;
    case SoundType::Promotion: return m_promotion;
    case SoundType::WinGame: return m_winGame;
    case SoundType::Check: return m_checkmate;
    case SoundType::Tap: return m_tap;
    case SoundType::Slider: return m_slider;
    case SoundType::Music_Menu: return m_musicMenu;
    case SoundType::Music_Gameplay: return MusicGameplay();
    }
    return {};
}

} // namespace Torvane::Audio
