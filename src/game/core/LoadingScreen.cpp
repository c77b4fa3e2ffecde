#include "game/core/LoadingScreen.h"

#include "game/core/GameManager.h"
#include "game/core/ModuleLoader.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/layout/ProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Label.h"

#include <fmt/format.h>

namespace Torvane::Core {

using Platform::Log;

namespace {

// The error must be readable even when the texts never loaded.
std::string TextOr(std::string_view key, std::string_view fallback) {
    std::string text = Localization::LocalizationManager::HasInstance()
                           ? Localization::LocalizationManager::GetValue(key)
                           : std::string();
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

void LoadingScreen::Awake() {
    RegisterSingleton();
}

void LoadingScreen::Start() {
    if (!IsRegisteredInstance()) return;
    StartRoutine(I_Start(), "LoadingScreen");
}

Platform::Routine LoadingScreen::I_Start() {
    if (ModuleLoader* loader = m_moduleLoader.Get()) {
        m_progress = loader->OnProgressUpdated.Subscribe([this](float progress) {
            m_lastProgressAt = GetRuntime().GetTime().RealtimeSinceStartup();
            if (auto* bar = m_progressBar.Get()) bar->Move(progress, true);
        });
    }
    co_await Platform::WaitForEndOfFrame{};
    LoadGame();
}

void LoadingScreen::LoadGame() {
    const ModuleLoader* loader = m_moduleLoader.Get();
    if (m_loadStarted || loader == nullptr || !loader->isReady()) return;
    m_loadStarted = true;
    StartRoutine(I_LoadGame(), "LoadingScreen.LoadGame");
}

Platform::Routine LoadingScreen::I_LoadGame() {
    Log::Info("[LoadingScreen] Start loading game now....");
    Platform::SceneManager& scenes = GetRuntime().Scenes();
    const std::shared_ptr<Platform::SceneLoadOperation> load =
        scenes.LoadSceneAsync(m_gameScene, Platform::LoadSceneMode::Additive);
    if (!load) {
        ShowError({m_gameScene, "the scene is not registered"});
        co_return;
    }
    while (!load->IsDone()) co_await Platform::NextFrame{};
    // Objects made from now on belong to the game scene, not to this one that goes away.
    if (Platform::Scene* game = scenes.GetSceneByName(m_gameScene)) scenes.SetActiveScene(*game);

    const double begun = GetRuntime().GetTime().RealtimeSinceStartup();
    ModuleLoader* loader = m_moduleLoader.Get();
    if (loader == nullptr) co_return;
    const Platform::RoutineHandle loading = loader->StartLoading();
    co_await loading;
    while (GetRuntime().GetTime().RealtimeSinceStartup() - begun < 0.1) co_await Platform::NextFrame{};
    loader = m_moduleLoader.Get();
    if (loader != nullptr && loader->CoreFailure()) {
        ShowError(*loader->CoreFailure());
        co_return;
    }

    // The bar's last move has had its time to show full. The game scene is loaded already, so this runs
    // alongside the loader's minimum time instead of after it.
    while (GetRuntime().GetTime().RealtimeSinceStartup() - m_lastProgressAt < m_activationDelay)
        co_await Platform::NextFrame{};
    Log::Info(fmt::format("[LoadingScreen] switching to the scene \"{}\"", m_gameScene));
    // Only the persistent managers and the game scene stay; the game's data set-up waits for this.
    GameManager::MarkGameSceneReady();
    scenes.UnloadScene(GetGameObject().GetScene());
}

void LoadingScreen::ShowError(const ModuleFailure& failure) {
    m_failed = true;
    Log::Error(fmt::format("[LoadingScreen] the game cannot start: {} ({})", failure.module, failure.reason));
    if (auto* title = m_errorTitle.Get()) title->SetText(TextOr(ERROR_TITLE_KEY, "The game could not start"));
    if (auto* text = m_errorText.Get())
        text->SetText(TextOr(ERROR_BODY_KEY,
                             "Your games and progress are safe and untouched. Please close the "
                             "game and start it again."));
    if (auto* panel = m_errorPanel.Get()) panel->SetActive(true);
    if (auto* bar = m_progressBar.Get()) bar->GetGameObject().SetActive(false);
}

} // namespace Torvane::Core
