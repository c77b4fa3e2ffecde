// The torvane executable: opens the game's window and runs the frame loop at 60 frames a second until the
// window is closed. With --screenshot it draws frames into an image instead and writes it as PNG, so a
// reviewer can look at the screen without a display. Without a display and without that option it says so
// and ends with status 1; bad options end with status 2.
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
// Window and image sides the game can draw sensibly; the screens are laid out for 1242x2688.
constexpr int MIN_SIDE = 64;
constexpr int MAX_SIDE = HeadlessRenderer::MAX_SIDE;
constexpr int MAX_FRAMES = 36'000;

constexpr const char* USAGE = R"(usage: torvane [options]
Opens the game's window. Without a display, draw headless with --screenshot.

  --screenshot FILE  draw headless and write the frame as PNG to FILE
  --headless         draw headless without writing anything
  --frames N         frames to run before the screenshot (1 to 36000, default 2)
  --size WxH         window or image size in pixels (each side 64 to 8192, default 414x896)
  --help, -h         show this text
)";

struct Options {
    bool headless = false;
    std::string screenshot;
    int frames = 2;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    bool help = false;
    std::string error;
};

bool ParseInt(std::string_view text, int& out, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--screenshot" || arg == "--frames" || arg == "--size";
        if (takesValue && i + 1 >= argc) {
            o.error = fmt::format("{} needs a value", arg);
            break;
        }
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--screenshot") {
            o.headless = true;
            o.screenshot = argv[++i];
            if (o.screenshot.empty()) o.error = "--screenshot needs a file name";
        } else if (arg == "--frames") {
            if (!ParseInt(argv[++i], o.frames, 1, MAX_FRAMES))
                o.error = fmt::format("--frames needs a number from 1 to {}", MAX_FRAMES);
        } else if (arg == "--size") {
            const std::string_view size = argv[++i];
            const auto x = size.find('x');
            if (x == std::string_view::npos || !ParseInt(size.substr(0, x), o.width, MIN_SIDE, MAX_SIDE) ||
                !ParseInt(size.substr(x + 1), o.height, MIN_SIDE, MAX_SIDE))
                o.error =
                    fmt::format("--size needs WIDTHxHEIGHT with each side from {} to {}", MIN_SIDE, MAX_SIDE);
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
    Result<std::unique_ptr<HeadlessRenderer>> renderer = HeadlessRenderer::Create(o.width, o.height);
    if (!renderer) {
        std::fprintf(stderr, "torvane: cannot draw headless: %s\n", renderer.Message().c_str());
        return 1;
    }
    SceneDrawer drawer;
    harness.Step(o.frames);
    drawer.DrawFrame(*renderer.Value(), harness.GetRuntime());
    if (o.screenshot.empty()) return 0;
    if (Result<void> saved = renderer.Value()->SavePng(o.screenshot); !saved) {
        std::fprintf(stderr, "torvane: %s\n", saved.Message().c_str());
        return 1;
    }
    Log::Info(fmt::format("[Torvane] Screenshot written: {}", o.screenshot));
    return 0;
}

int RunWindow(const Options& o) {
    SDL_SetMainReady();
    Result<std::unique_ptr<WindowRenderer>> created =
        WindowRenderer::Create("Torvane Chess", o.width, o.height);
    if (!created) {
        std::fprintf(stderr, "torvane: %s; to draw without a display use --screenshot FILE.png\n",
                     created.Message().c_str());
        return 1;
    }
    WindowRenderer& window = *created.Value();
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
                                                       [&] { drawer.DrawFrame(window, runtime); });
    runtime.RunRealtime([] { return true; });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "torvane: %s\n%s", options.error.c_str(), USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const int status = options.headless ? RunHeadless(options) : RunWindow(options);
    SDL_Quit();
    return status;
}
