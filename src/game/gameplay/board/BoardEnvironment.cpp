/*
 * Answers the board view's questions about settings, game mode, test groups and texts through
 * replaceable callbacks. The live set looks its source up inside each call, so a manager that
 * appears or goes later is noticed without rebuilding the set. The fixed set leaves its callbacks
 * empty, and the accessors then fall back to their defaults.
 */
#include "game/gameplay/board/BoardEnvironment.h"

#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/ScreenRecords.h"
#include "game/data/screens/SettingsData.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/localization/LocalizationManager.h"
#include "platform/core/Runtime.h"

namespace Torvane::Gameplay::Board {

namespace {

// The scene's manager of a kind, without the singleton lookup's warning when there is none.
template <class T>
T* FindManager() {
    // With no current runtime the result is null, the same as when no such manager is found, so
    // callers need one check only.
    Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
    return runtime ? runtime->FindFirstObjectByType<T>(true) : nullptr;
}

std::string LastLetter(std::string_view key) {
    // The empty check comes first because size() - 1 would wrap around on an empty key.
    return key.empty() ? std::string{} : std::string(key.substr(key.size() - 1));
}

} // namespace

std::string BoardEnvironment::Localize(std::string_view key) const {
    return localize ? localize(key) : LastLetter(key);
}

BoardEnvironment BoardEnvironment::Live() {
    BoardEnvironment env;
    env.skinType = [] { return Torvane::Data::ScreenRecords::settingsData().gameSkinType; };
    env.highlightPieces = [] { return Torvane::Data::GamePreferences::Gameplay_HightlightPieces(); };
    env.displayPieceMoves = [] { return Torvane::Data::GamePreferences::Gameplay_DisplayPieceMoves(); };
    // Without a gameplay manager the answer is None, which differs from the HumanVSAI that an
    // unset callback gives.
    env.gameMode = [] {
        const auto* gameplay = FindManager<Core::GameplayManager>();
        return gameplay ? gameplay->selectedGameMode() : GameMode::None;
    };
    env.abGroup = [](Torvane::Data::ABTestId id) {
        return FindManager<Torvane::Data::DataManager>() != nullptr
                   ? Torvane::Data::DataManager::abTestData().GetABTest(id).Group
                   : Torvane::Data::ABGroup::A;
    };
    env.localize = [](std::string_view key) {
        if (FindManager<Localization::LocalizationManager>() == nullptr) return LastLetter(key);
        return Localization::LocalizationManager::GetValue(key);
    };
    env.subscribeSkinChanged = [](std::function<void()> handler) {
        // The handler takes no argument, so the new skin type is dropped here and must be read
        // again through skinType.
        return Torvane::Data::SettingsData::OnSkinChanged().Subscribe(
            [handler = std::move(handler)](Skins::SkinType) { handler(); });
    };
    return env;
}

BoardEnvironment BoardEnvironment::Fixed() {
    return BoardEnvironment{};
}

} // namespace Torvane::Gameplay::Board
