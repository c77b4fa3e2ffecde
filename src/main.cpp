// The torvane executable: opens the game's window and runs the frame loop at 60 frames a second until the
// window is closed. With --headless it draws frames into an image instead and writes it as PNG, so a
// reviewer can look at the screen without a display.
#define SDL_MAIN_HANDLED

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WindowRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera2D.h"
#include "platform/world/SpriteRenderer.h"

#include <SDL.h>
#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <string_view>

using namespace Torvane::Platform;

namespace {

constexpr int DEFAULT_WIDTH = 414;
constexpr int DEFAULT_HEIGHT = 896;

struct Options {
    bool headless = false;
    std::string screenshot = "torvane.png";
    int frames = 2;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    bool help = false;
    std::string error;
};

bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out > 0;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--screenshot" && hasValue) {
            o.headless = true;
            o.screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            if (!ParseInt(argv[++i], o.frames)) o.error = "--frames needs a positive number";
        } else if (arg == "--size" && hasValue) {
            const std::string_view size = argv[++i];
            const auto x = size.find('x');
            if (x == std::string_view::npos || !ParseInt(size.substr(0, x), o.width) ||
                !ParseInt(size.substr(x + 1), o.height))
                o.error = "--size needs WIDTHxHEIGHT";
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            o.error = fmt::format("unknown option '{}'", arg);
        }
    }
    return o;
}

// Until the game's own screens arrive: the board's squares in the world and a title bar above them.
void BuildPreviewScene(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    Camera2D& camera = cameraObject.AddComponent<Camera2D>();
    camera.SetOrthographicSize(9.0f);
    camera.SetBackgroundColor({0.13f, 0.12f, 0.16f, 1.0f});

    const Sprite light = Sprite::FromTexture(Texture::Solid(100, 100, 0xEEDCC0FF));
    const Sprite dark = Sprite::FromTexture(Texture::Solid(100, 100, 0xA9784FFF));
    GameObject& board = scene.CreateObject("Board");
    for (int square = 0; square < 64; ++square) {
        GameObject& o = scene.CreateObject(fmt::format("Square {}", square), &board);
        const int file = square % 8;
        const int row = square / 8;
        o.GetTransform().SetLocalPosition(
            {static_cast<float>(file) - 3.5f, 3.5f - static_cast<float>(row), 0.0f});
        o.AddComponent<SpriteRenderer>().SetSprite((file + row) % 2 == 0 ? light : dark);
    }

    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& header = scene.CreateObject("Header", &canvasObject);
    RectTransform& headerRect = EnsureRectTransform(header);
    headerRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    headerRect.SetPivot({0.5f, 1.0f});
    headerRect.SetSizeDelta({0.0f, 320.0f});
    header.AddComponent<Image>().SetColor({0.2f, 0.18f, 0.25f, 1.0f});
    GameObject& title = scene.CreateObject("Title", &header);
    EnsureRectTransform(title).Stretch();
    Label& label = title.AddComponent<Label>();
    label.SetFontSize(120.0f);
    label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label.SetText("Torvane <style=\"gold_text\">Chess</style>");
}

int RunHeadless(const Options& o) {
    HeadlessHarness harness;
    BuildPreviewScene(harness.ActiveScene());
    auto renderer = HeadlessRenderer::Create(o.width, o.height);
    if (!renderer) return 1;
    SceneDrawer drawer;
    harness.Step(o.frames);
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    if (!renderer->SavePng(o.screenshot)) return 1;
    Log::Info(fmt::format("[Torvane] Screenshot written: {}", o.screenshot));
    return 0;
}

int RunWindow(const Options& o) {
    SDL_SetMainReady();
    auto window = WindowRenderer::Create("Torvane Chess", o.width, o.height);
    if (!window) return 1;
    Runtime runtime;
    runtime.GetTime().SetTargetFrameRate(60);
    BuildPreviewScene(runtime.Scenes().ActiveScene());
    // The event pump runs before the input service reads what it queued.
    PointerInput* input = nullptr;
    ServiceRegistration pump = runtime.RegisterService(ServicePhase::Input, "SdlEvents", [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) runtime.Quit();
            if (input != nullptr) input->QueueSdlEvent(event);
        }
    });
    PointerInput pointer(runtime);
    input = &pointer;
    SceneDrawer drawer;
    ServiceRegistration draw = runtime.RegisterService(ServicePhase::Render, "SceneDrawer",
                                                       [&] { drawer.DrawFrame(*window, runtime); });
    runtime.RunRealtime([] { return true; });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) std::fprintf(stderr, "torvane: %s\n", options.error.c_str());
        std::fprintf(stderr,
                     "usage: torvane [--headless] [--screenshot FILE.png] [--frames N] [--size WxH]\n");
        return options.help ? 0 : 2;
    }
    const int status = options.headless ? RunHeadless(options) : RunWindow(options);
    SDL_Quit();
    return status;
}
