#include "game/core/LoadingScene.h"

#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModuleLoader.h"
#include "game/ui/layout/ProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/world/Camera2D.h"

#include <fmt/format.h>

namespace Torvane::Core {

namespace {

using namespace Platform;

// The interface palette: deep background, raised panel, divider, gold accent, primary text.
constexpr Color DEEP{0x1F / 255.0f, 0x1C / 255.0f, 0x2B / 255.0f, 1.0f};
constexpr Color RAISED{0x3A / 255.0f, 0x35 / 255.0f, 0x50 / 255.0f, 1.0f};
constexpr Color DIVIDER{0x55 / 255.0f, 0x50 / 255.0f, 0x6B / 255.0f, 1.0f};
constexpr Color GOLD{0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f, 1.0f};
constexpr Color TEXT{0xF4 / 255.0f, 0xF1 / 255.0f, 0xEA / 255.0f, 1.0f};

constexpr float BAR_WIDTH = 840.0f;
constexpr float BAR_HEIGHT = 36.0f;

Sprite LoadSprite(std::string_view name) {
    Result<std::filesystem::path> path = Resources::Find(fmt::format("sprites/{}.png", name));
    if (!path) {
        Log::Warning(fmt::format("[LoadingScreen] missing sprite {}: {}", name, path.Message()));
        return {};
    }
    Result<std::shared_ptr<Texture>> texture = Texture::LoadPng(path.Value().string());
    if (!texture) {
        Log::Warning(fmt::format("[LoadingScreen] unreadable sprite {}: {}", name, texture.Message()));
        return {};
    }
    return Sprite::FromTexture(texture.Value());
}

// A node centred on the horizontal middle, `y` design units above the middle of its parent.
RectTransform& Centred(GameObject& object, Vector2 size, float y) {
    RectTransform& rect = EnsureRectTransform(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0.0f, y});
    return rect;
}

GameObject& ImageNode(Scene& scene, std::string_view name, GameObject& parent, Vector2 size, float y,
                      std::string_view sprite) {
    GameObject& object = scene.CreateObject(std::string(name), &parent);
    Centred(object, size, y);
    object.AddComponent<Image>().SetSprite(LoadSprite(sprite));
    return object;
}

Utility::UI::ProgressBar& BuildBar(Scene& scene, GameObject& parent) {
    GameObject& track = scene.CreateObject("ProgressBar", &parent);
    Centred(track, {BAR_WIDTH, BAR_HEIGHT}, -760.0f);
    track.AddComponent<Image>().SetColor(DIVIDER);
    track.AddComponent<RectMask>();
    // The fill hangs left of the track, hidden by its mask, and slides in from the left as the bar fills.
    GameObject& fill = scene.CreateObject("Fill", &track);
    RectTransform& fillRect = EnsureRectTransform(fill);
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetPivot({1.0f, 0.5f});
    fillRect.SetSizeDelta({BAR_WIDTH, 0.0f});
    fill.AddComponent<Image>().SetColor(GOLD);
    auto& bar = track.AddComponent<Utility::UI::ProgressBar>();
    bar.m_fill = Handle<RectTransform>::From(fillRect);
    return bar;
}

} // namespace

LoadingScene BuildLoadingScene(Scene& scene, LoadingSceneOptions options) {
    LoadingScene built;
    GameObject& managerObject = scene.CreateObject("GameManager");
    built.gameManager = &managerObject.AddComponent<GameManager>();
    built.gameManager->reportNonFatal = options.reportNonFatal;

    GameObject& loaderObject = scene.CreateObject("ModuleLoader");
    built.loader = &loaderObject.AddComponent<ModuleLoader>();
    built.loader->initializables = std::move(options.modules);
    built.loader->reportNonFatal = options.reportNonFatal;
    built.loader->m_timeout = options.timeout;
    built.loader->m_minimun_time = options.minimumTime;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera2D>().SetBackgroundColor(DEEP);

    // Above every canvas of the game scene, which loads beneath it.
    GameObject& canvasObject = scene.CreateObject("LoadingCanvas");
    canvasObject.AddComponent<Canvas>().SetSortOrder(30000);
    EnsureRectTransform(canvasObject);
    GameObject& background = scene.CreateObject("Background", &canvasObject);
    EnsureRectTransform(background).Stretch();
    background.AddComponent<Image>().SetColor(DEEP);

    ImageNode(scene, "LogoMark", canvasObject, {512.0f, 512.0f}, 420.0f, "ui/logo/mark");
    ImageNode(scene, "LogoTitle", canvasObject, {1024.0f, 320.0f}, -10.0f, "ui/logo/title");
    Utility::UI::ProgressBar& bar = BuildBar(scene, canvasObject);

    GameObject& errorPanel = scene.CreateObject("ErrorPanel", &canvasObject);
    Centred(errorPanel, {1080.0f, 640.0f}, -700.0f);
    errorPanel.AddComponent<Image>().SetColor(RAISED);
    GameObject& errorTextObject = scene.CreateObject("ErrorText", &errorPanel);
    RectTransform& errorRect = EnsureRectTransform(errorTextObject);
    errorRect.Stretch();
    errorRect.SetOffsetMin({60.0f, 48.0f});
    errorRect.SetOffsetMax({-60.0f, -48.0f});
    Label& errorText = errorTextObject.AddComponent<Label>();
    errorText.SetFontSize(44.0f);
    errorText.SetColor(TEXT);
    errorText.SetWordWrap(true);
    errorText.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    errorPanel.SetActive(false);

    GameObject& screenObject = scene.CreateObject("LoadingScreen");
    built.screen = &screenObject.AddComponent<LoadingScreen>();
    built.screen->m_moduleLoader = Handle<ModuleLoader>::From(*built.loader);
    built.screen->m_progressBar = Handle<Utility::UI::ProgressBar>::From(bar);
    built.screen->m_errorPanel = Handle<GameObject>::From(errorPanel);
    built.screen->m_errorText = Handle<Label>::From(errorText);
    built.screen->m_gameScene = options.gameScene;
    return built;
}

} // namespace Torvane::Core
