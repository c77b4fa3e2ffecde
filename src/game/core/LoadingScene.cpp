/*
 * Builds the whole loading scene in code and returns pointers to the three components a caller may
 * need. The manager, loader, camera and canvas come first, and LoadingScreen comes last because it
 * takes handles to the loader, the bar and the error panel. From then on the screen drives the
 * scene: it forwards the loader's progress to the bar and, on a failed start-up, swaps the bar for
 * the panel.
 */
#include "game/core/LoadingScene.h"

#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModuleLoader.h"
#include "game/ui/layout/ProgressBar.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/world/Camera2D.h"

namespace Torvane::Core {

namespace {

using namespace Platform;
namespace Theme = UI::Theme;

// Shared by the track and its fill, so a fill moved right by one full width covers the track
// exactly.
constexpr float BAR_WIDTH = 840.0f;
constexpr float BAR_HEIGHT = 36.0f;

// A node centred on the horizontal middle, `y` design units above the middle of its parent.
RectTransform& Centred(GameObject& object, Vector2 size, float y) {
    RectTransform& rect = EnsureRectTransform(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0.0f, y});
    return rect;
}

void Picture(GameObject& parent, std::string name, Vector2 size, float y, std::string_view sprite) {
    GameObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
    Centred(object, size, y);
    object.AddComponent<Image>().SetSprite(Theme::UiSprite(sprite));
}

Utility::UI::ProgressBar& BuildBar(GameObject& parent) {
    Scene& scene = parent.GetScene();
    GameObject& track = scene.CreateObject("ProgressBar", &parent);
    Centred(track, {BAR_WIDTH, BAR_HEIGHT}, -760.0f);
    track.AddComponent<Image>().SetColor(Theme::Palette::DIVIDER);
    // Clips the fill to the track; without it the part still waiting on the left would be visible
    // beside the bar.
    track.AddComponent<RectMask>();
    // The fill hangs left of the track, hidden by its mask, and slides in from the left as the bar fills.
    GameObject& fill = scene.CreateObject("Fill", &track);
    RectTransform& fillRect = EnsureRectTransform(fill);
    // Both horizontal anchors sit on the track's left edge and the pivot is the fill's right edge,
    // so at position 0 the fill lies wholly outside. Moved right by 420, it would cover half of
    // the 840 units.
    fillRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fillRect.SetPivot({1.0f, 0.5f});
    // The anchors span the track's height, so a height delta of 0 means exactly as tall as the
    // track.
    fillRect.SetSizeDelta({BAR_WIDTH, 0.0f});
    fill.AddComponent<Image>().SetColor(Theme::Palette::GOLD);
    auto& bar = track.AddComponent<Utility::UI::ProgressBar>();
    bar.m_fill = Handle<RectTransform>::From(fillRect);
    return bar;
}

} // namespace

LoadingScene BuildLoadingScene(Scene& scene, LoadingSceneOptions options) {
    LoadingScene built;
    // Made without a parent on purpose: RegisterSingleton keeps a persistent manager across scene
    // changes only when it has none.
    GameObject& managerObject = scene.CreateObject("GameManager");
    built.gameManager = &managerObject.AddComponent<GameManager>();
    // Copied, not moved, because the loader below takes the same callback.
    built.gameManager->reportNonFatal = options.reportNonFatal;

    GameObject& loaderObject = scene.CreateObject("ModuleLoader");
    built.loader = &loaderObject.AddComponent<ModuleLoader>();
    // The order of the list is the order in which the loader runs the modules.
    built.loader->initializables = std::move(options.modules);
    built.loader->reportNonFatal = options.reportNonFatal;
    built.loader->m_timeout = options.timeout;
    built.loader->m_minimun_time = options.minimumTime;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera2D>().SetBackgroundColor(Theme::Palette::BACKGROUND);

    // Above every canvas of the game scene, which loads beneath it.
    GameObject& canvasObject = scene.CreateObject("LoadingCanvas");
    canvasObject.AddComponent<Canvas>().SetSortOrder(LOADING_SORT_ORDER);
    canvasObject.AddComponent<Theme::CanvasFit>();
    EnsureRectTransform(canvasObject);
    GameObject& background = scene.CreateObject("Background", &canvasObject);
    EnsureRectTransform(background).Stretch();
    background.AddComponent<Image>().SetColor(Theme::Palette::BACKGROUND);

    // Heights are measured from the canvas middle: the mark reaches from 164 to 676 and the title
    // from -170 to 150, which leaves 14 units between them.
    Picture(canvasObject, "LogoMark", {512.0f, 512.0f}, 420.0f, "ui/logo/mark");
    Picture(canvasObject, "LogoTitle", {1024.0f, 320.0f}, -10.0f, "ui/logo/title");
    Utility::UI::ProgressBar& bar = BuildBar(canvasObject);

    // The error of a start-up that cannot go on, in place of the bar.
    GameObject& errorPanel =
        Theme::Panel(canvasObject, "ErrorPanel", Theme::PanelStyle::Dialog,
                     Theme::At({0.5f, 0.5f}, {Theme::Metrics::DIALOG_WIDTH, 600.0f}, {0.0f, -700.0f}))
            .GetGameObject();
    // Both labels start empty; LoadingScreen::ShowError fills them, with fixed English wording
    // when no localized text is available.
    Label& errorTitle = Theme::Text(
        errorPanel, "ErrorTitle", {}, Theme::TextRole::SectionTitle,
        Theme::TopBand(120.0f, Theme::Spacing::MARGIN + Theme::Spacing::GAP, Theme::Spacing::MARGIN));
    errorTitle.SetColor(Theme::Palette::GOLD);
    Label& errorText =
        Theme::Text(errorPanel, "ErrorText", {}, Theme::TextRole::Body, Theme::Fill(Theme::Spacing::MARGIN));
    RectTransform& errorTextRect = *errorText.GetGameObject().GetComponent<RectTransform>();
    // Fill insets the body equally on all sides; this lowers its top edge by a further 170 units
    // to leave room for the title band.
    errorTextRect.SetOffsetMax({-Theme::Spacing::MARGIN, -(Theme::Spacing::MARGIN + 170.0f)});
    errorText.SetWordWrap(true);
    // Stays hidden unless ShowError activates it. The panel covers the heights from -1000 to -400,
    // where the bar also lies, so ShowError hides the bar as well.
    errorPanel.SetActive(false);

    GameObject& screenObject = scene.CreateObject("LoadingScreen");
    // LoadingScreen's Awake only registers the copy and the handles are first read from Start on,
    // so they must be filled in before Start runs.
    built.screen = &screenObject.AddComponent<LoadingScreen>();
    built.screen->m_moduleLoader = Handle<ModuleLoader>::From(*built.loader);
    built.screen->m_progressBar = Handle<Utility::UI::ProgressBar>::From(bar);
    built.screen->m_errorPanel = Handle<GameObject>::From(errorPanel);
    built.screen->m_errorTitle = Handle<Label>::From(errorTitle);
    built.screen->m_errorText = Handle<Label>::From(errorText);
    built.screen->m_gameScene = options.gameScene;
    // The pointers do not own anything. The loader and the screen go away when LoadingScreen
    // unloads this scene, so do not keep them past the switch.
    return built;
}

} // namespace Torvane::Core
