#pragma once

#include "game/audio/AudioTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Audio {

// The clips of every sound, as paths. A clip whose file is missing is left empty, so that its sound is
// skipped rather than failing in the mixer.
class AudioSettings {
public:
    // Uniform index in [0, count).
    using Pick = std::function<std::size_t(std::size_t count)>;

    // The game's shared random source (seedable, main thread only): what every settings object draws its
    // variants with until it is given another pick.
    static Pick SharedRandomPick();

    // Reads the clip list of an assets folder (JSON of file names in that folder); clips are kept as asset
    // names ("sounds/tap.wav"). A broken or missing list gives no clips.
    static AudioSettings Load(std::string_view folder = "sounds");

    void SetPick(Pick pick) { m_pick = std::move(pick); }

    const std::vector<std::string>& Moves() const { return m_moves; }
    const std::string& Checkmate() const { return m_checkmate; }
    const std::string& Castling() const { return m_castling; }
    const std::string& Capture() const { return m_capture; }
    const std::string& IllegalMove() const { return m_illegalMove; }
    const std::string& Promotion() const { return m_promotion; }
    const std::string& WinGame() const { return m_winGame; }
    const std::string& Tap() const { return m_tap; }
    const std::string& Slider() const { return m_slider; }
    const std::string& MusicMenu() const { return m_musicMenu; }
    // A random element on each read.
    std::string MusicGameplay() const;

    // The clip a sound plays; empty when there is none.
    std::string Clip(SoundType type) const;

    std::vector<std::string> m_moves;
    std::string m_checkmate;
    std::string m_castling;
    std::string m_capture;
    std::string m_illegalMove;
    std::string m_promotion;
    std::string m_winGame;
    std::string m_tap;
    std::string m_slider;
    std::string m_musicMenu;
    std::vector<std::string> m_musicGameplay;

private:
    std::string PickFrom(const std::vector<std::string>& clips) const;

    Pick m_pick = SharedRandomPick();
};

} // namespace Torvane::Audio
