// The torvane executable: opens the game's window and runs the game at 60 frames a second until the window
// is closed. With --screenshot it runs the game headless on a manual clock instead and writes a frame as
// PNG, so a reviewer can look at the game without a display; such runs keep their data in a temporary
// folder and never touch the player's. Without a display and without that option it says so and ends with
// status 1; bad options end with status 2.
#define SDL_MAIN_HANDLED

#include "game/app/GameScene.h"
#include "game/app/GameServices.h"
#include "game/app/ScreenRegistry.h"
#include "game/localization/ApplicationLanguage.h"
#include "game/review/ScreenReview.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/WindowRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Screen.h"

#include <SDL.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

using namespace Torvane;
using namespace Torvane::Platform;

namespace {

// The phone shape the screens are laid out for, when the desktop cannot be asked.
constexpr int DEFAULT_WIDTH = 414;
// With DEFAULT_WIDTH this is exactly a third of the 1242x2688 layout, so the default keeps its
// proportions.
constexpr int DEFAULT_HEIGHT = 896;
// Window and image sides the game can draw sensibly; the screens are laid out for 1242x2688.
constexpr int MIN_SIDE = 64;
// Tied to the headless renderer's own limit, so that --size does not accept a side above it.
constexpr int MAX_SIDE = HeadlessRenderer::MAX_SIDE;
constexpr int MAX_FRAMES = 36'000;

// The limits and defaults are typed out in this text. A change to MIN_SIDE, MAX_SIDE, MAX_FRAMES,
// the default size or Options::frames has to be repeated here by hand.
constexpr const char* USAGE = R"(usage: torvane [options]
Opens the game's window. Without a display, draw headless with --screenshot.

  --screenshot FILE     run the game headless and write a frame as PNG to FILE; with --screen, draw that
                        registered screen or dialog instead (at 1242x2688 unless --size says otherwise)
  --screen NAME         the screen or dialog of --screenshot, by its registry name ("MainMenu")
  --language CODE       the texts' language of a headless run (two letters, default en)
  --screenshot-all DIR  every registered screen and dialog in en, ar and de at the phone and the tablet
                        shape, as DIR/<language>_<phone|tablet>_<name>.png
  --headless            run the game headless without writing anything
  --frames N            frames to run before the screenshot of the game (1 to 36000, default 2)
  --size WxH            window or image size in pixels (each side 64 to 8192; the window's default fits
                        the desktop in the portrait shape, the game's image is 414x896)
  --help, -h            show this text
)";

// The parsed command line. An empty string means the option was not given, and a non-empty error
// means the rest must not be used; main checks it first.
struct Options {
    bool headless = false;
    std::string screenshot;
    std::string screen;
    std::string language;
    std::string screenshotAll;
    int frames = 2;
    // Left unset when not given because the default depends on the run: the window measures the
    // desktop, RunHeadless takes DEFAULT_WIDTH by DEFAULT_HEIGHT, and RunScreenShot keeps the size
    // ReviewShot starts with.
    std::optional<std::pair<int, int>> size;
    bool help = false;
    std::string error;
};

// The whole text must be one number within min and max: "12px", "+5" and an empty text are
// refused. out is written only on success, so a default in it survives a failure.
bool ParseInt(std::string_view text, int& out, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    // Parsing stops at the first error, which is the one reported. A repeated option simply
    // overwrites its earlier value.
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--screenshot" || arg == "--frames" || arg == "--size" ||
                                arg == "--screen" || arg == "--language" || arg == "--screenshot-all";
        // Checked once here so that the argv[++i] in the branches below cannot run past the last
        // argument.
        if (takesValue && i + 1 >= argc) {
            o.error = fmt::format("{} needs a value", arg);
            break;
        }
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--screenshot") {
            // Writing an image implies a headless run, so --headless need not be given as well.
            o.headless = true;
            o.screenshot = argv[++i];
            if (o.screenshot.empty()) o.error = "--screenshot needs a file name";
        } else if (arg == "--screen") {
            o.screen = argv[++i];
            if (o.screen.empty()) o.error = "--screen needs a name";
        } else if (arg == "--language") {
            o.language = argv[++i];
            if (!Localization::FindLanguage(o.language))
                o.error =
                    fmt::format("--language needs the code of a language of the game, not '{}'", o.language);
        } else if (arg == "--screenshot-all") {
            o.headless = true;
            o.screenshotAll = argv[++i];
            if (o.screenshotAll.empty()) o.error = "--screenshot-all needs a folder";
        } else if (arg == "--frames") {
            if (!ParseInt(argv[++i], o.frames, 1, MAX_FRAMES))
                o.error = fmt::format("--frames needs a number from 1 to {}", MAX_FRAMES);
        } else if (arg == "--size") {
            const std::string_view size = argv[++i];
            // "414x896" splits at index 3 into "414" and "896". Only the first x splits, so
            // "414x896x2" leaves "896x2", which ParseInt refuses.
            const auto x = size.find('x');
            int width = 0;
            int height = 0;
            if (x == std::string_view::npos || !ParseInt(size.substr(0, x), width, MIN_SIDE, MAX_SIDE) ||
                !ParseInt(size.substr(x + 1), height, MIN_SIDE, MAX_SIDE))
                o.error =
                    fmt::format("--size needs WIDTHxHEIGHT with each side from {} to {}", MIN_SIDE, MAX_SIDE);
            else
                o.size = {width, height};
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            o.error = fmt::format("unknown option '{}'", arg);
        }
    }
    // Combinations are checked after the loop because the options may come in any order.
    if (o.error.empty() && !o.screen.empty() && o.screenshot.empty())
        o.error = "--screen needs --screenshot FILE";
    if (o.error.empty() && !o.screenshotAll.empty() && (!o.screenshot.empty() || !o.screen.empty()))
        o.error = "--screenshot-all goes without --screenshot and --screen";
    return o;
}

// A data folder of its own for a headless run, removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvane-headless-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string, and creates
        // the folder under that unique name. On failure m_path stays empty, which RunHeadless
        // tests before going on.
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~ScratchFolder() {
        // The overload taking an error code reports a failed removal without throwing, as an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Offline, silent, and on its own folder: a review run leaves no trace.
App::GameServices HeadlessServices(const std::filesystem::path& folder, const std::string& language) {
    App::GameServices services;
    services.dataFolder = folder;
    services.preferences = std::make_shared<PreferenceStore>(folder / PreferenceStore::FILE_NAME);
    services.audio = std::make_shared<AudioEngine>(std::make_shared<NullAudioBackend>());
    // English is the fallback, so the texts of a headless run do not follow the machine's
    // language.
    services.app = {"headless-review", language.empty() ? "en" : language};
    return services;
}

// Common to the window and headless runs. The scenes must be registered before the loading scene
// is asked for by name, and both callers set the screen size beforehand.
void StartGame(Runtime& runtime, App::GameServices services) {
    App::RegisterStartupScenes(runtime.Scenes(), std::move(services));
    runtime.Scenes().LoadScene(App::LOADING_SCENE);
}

int RunHeadless(const Options& o) {
    const auto [width, height] = o.size.value_or(std::pair{DEFAULT_WIDTH, DEFAULT_HEIGHT});
    // Declared before the harness so that it is destroyed after it: the folder goes away only once
    // the runtime using it is gone.
    ScratchFolder folder;
    if (folder.Path().empty()) {
        std::fprintf(stderr, "torvane: cannot make a temporary data folder\n");
        return 1;
    }
    Result<std::unique_ptr<HeadlessRenderer>> renderer = HeadlessRenderer::Create(width, height);
    if (!renderer) {
        std::fprintf(stderr, "torvane: cannot draw headless: %s\n", renderer.Message().c_str());
        return 1;
    }
    HeadlessHarness harness;
    Screen::SetSize(width, height);
    StartGame(harness.GetRuntime(), HeadlessServices(folder.Path(), o.language));
    SceneDrawer drawer;
    // All frames are stepped first and only the final state is drawn: --frames 10 means ten
    // updates and one drawing. A plain --headless run draws too but stops before saving.
    harness.Step(o.frames);
    drawer.DrawFrame(*renderer.Value(), harness.GetRuntime());
    if (o.screenshot.empty()) return 0;
    if (Result<void> saved = renderer.Value()->SavePng(o.screenshot); !saved) {
        std::fprintf(stderr, "torvane: %s\n", saved.Message().c_str());
        return 1;
    }
    std::fprintf(stdout, "torvane: screenshot written: %s\n", o.screenshot.c_str());
    return 0;
}

// One registered screen or dialog, drawn by the screen review on a data folder of its own.
int RunScreenShot(const Options& o) {
    Review::ReviewShot shot;
    shot.screen = o.screen;
    // Only what was given replaces the values ReviewShot starts with. --frames plays no part in
    // this kind of run.
    if (!o.language.empty()) shot.language = o.language;
    if (o.size) std::tie(shot.width, shot.height) = *o.size;
    shot.file = o.screenshot;
    if (Result<void> done = Review::RenderScreen(shot); !done) {
        std::fprintf(stderr, "torvane: %s\n", done.Message().c_str());
        // A failure may have nothing to do with the name, so the registered names are listed only
        // when the name itself is unknown.
        if (!App::ScreenTypeOfName(o.screen)) {
            const std::vector<std::string> names = Review::ReviewScreenNames();
            std::fputs(names.empty() ? "no screen or dialog is registered in this build" : "registered:",
                       stderr);
            for (const std::string& name : names) std::fprintf(stderr, " %s", name.c_str());
            std::fputs("\n", stderr);
        }
        return 1;
    }
    std::fprintf(stdout, "torvane: screenshot written: %s\n", o.screenshot.c_str());
    return 0;
}

// Only the folder is passed on; a language, size or frame count given alongside has no effect
// here.
int RunScreenShotAll(const Options& o) {
    Result<std::vector<std::filesystem::path>> written = Review::RenderAllScreens(o.screenshotAll);
    if (!written) {
        std::fprintf(stderr, "torvane: %s\n", written.Message().c_str());
        return 1;
    }
    std::fprintf(stdout, "torvane: %zu screenshots written to %s\n", written.Value().size(),
                 o.screenshotAll.c_str());
    return 0;
}

// The window's close button asks like the back key on the main menu: the exit dialog when the game has one
// (a second close while it shows ends the game), otherwise the game ends at once.
void RequestClose(Runtime& runtime) {
    // The manager is looked up on each request, and there may be none, for example when no scene
    // has created it yet. The game then quits without asking.
    auto* screens = runtime.FindFirstObjectByType<UI::ScreenManager>();
    if (screens != nullptr && screens->GetScreenRef(UI::ScreenType::ExitAppDialog) != nullptr &&
        !screens->isDisplayingScreen(UI::ScreenType::ExitAppDialog, false)) {
        screens->ShowScreen(UI::ScreenType::ExitAppDialog);
        return;
    }
    runtime.Quit();
}

// Portrait in the design's shape, as tall as the desktop's usable height allows with a margin.
std::pair<int, int> DefaultWindowSize() {
    // The video subsystem is started just to measure the desktop and is released again below. If
    // it cannot start, the phone-sized default is returned and creating the window reports the
    // problem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {DEFAULT_WIDTH, DEFAULT_HEIGHT};
    SDL_Rect usable{};
    std::pair<int, int> size{DEFAULT_WIDTH, DEFAULT_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // On a usable area of 1920x1040 the height is 936 and the width 432, from 936 * 1242 /
        // 2688.
        int height = std::clamp(static_cast<int>(usable.h * 0.9), MIN_SIDE, MAX_SIDE);
        int width = static_cast<int>(std::lround(height * Canvas::DESIGN_WIDTH / Canvas::DESIGN_HEIGHT));
        // On a narrow desktop the width decides instead: an area of 400x1000 would first give
        // about 416x900, so the width becomes 400 and the height shrinks to about 866.
        if (width > usable.w) {
            width = usable.w;
            height = static_cast<int>(std::lround(width * Canvas::DESIGN_HEIGHT / Canvas::DESIGN_WIDTH));
        }
        // Clamped again because fitting the shape can push a side below MIN_SIDE after the first
        // clamp.
        size = {std::clamp(width, MIN_SIDE, MAX_SIDE), std::clamp(height, MIN_SIDE, MAX_SIDE)};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

int RunWindow(const Options& o) {
    // With SDL_MAIN_HANDLED defined the program has its own main, and SDL has to be told so before
    // its first initialisation, which DefaultWindowSize may do on the next line.
    SDL_SetMainReady();
    // Not value_or as in RunHeadless: that would measure the desktop even when a size was given.
    const auto [width, height] = o.size ? *o.size : DefaultWindowSize();
    Result<std::unique_ptr<WindowRenderer>> created = WindowRenderer::Create("Torvane Chess", width, height);
    if (!created) {
        std::fprintf(stderr, "torvane: %s; to draw without a display use --screenshot FILE.png\n",
                     created.Message().c_str());
        return 1;
    }
    WindowRenderer& window = *created.Value();
    Runtime runtime;
    runtime.GetTime().SetTargetFrameRate(60);
    // The event pump runs before the input service reads what it queued.
    PointerInput* input = nullptr;
    // The pump has to be registered before PointerInput is constructed, yet it feeds that object.
    // It therefore captures the pointer variable by reference, which is null until the assignment
    // further down.
    ServiceRegistration pump = runtime.RegisterService(ServicePhase::Input, "SdlEvents", [&] {
        SDL_Event event;
        // The queue is emptied every frame. A quit event is also handed on to the input service
        // like the others.
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) RequestClose(runtime);
            if (input != nullptr) input->QueueSdlEvent(event);
        }
    });
    PointerInput pointer(runtime);
    input = &pointer;
    SceneDrawer drawer;
    ServiceRegistration draw = runtime.RegisterService(ServicePhase::Render, "SceneDrawer",
                                                       [&] { drawer.DrawFrame(window, runtime); });
    // The size is read back from the window instead of reusing the requested one, since a
    // high-density display can have more pixels than window units. It is set before the game
    // starts, so the first scene already sees it.
    const PixelSize pixels = window.OutputSize();
    Screen::SetSize(pixels.width, pixels.height);
    StartGame(runtime, App::PlatformGameServices(runtime));
    // The callback never changes its answer, so closing goes through runtime.Quit() in
    // RequestClose.
    runtime.RunRealtime([] { return true; });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // Errors come before help: "--help --bogus" prints the error with the usage text to stderr and
    // ends with 2, while --help alone prints to stdout and ends with 0.
    if (!options.error.empty()) {
        std::fprintf(stderr, "torvane: %s\n%s", options.error.c_str(), USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    int status = 0;
    // The order matters, because the image options set headless as well: the specific runs are
    // tested first, and the headless flag only decides between what is left.
    if (!options.screenshotAll.empty())
        status = RunScreenShotAll(options);
    else if (!options.screen.empty())
        status = RunScreenShot(options);
    else
        status = options.headless ? RunHeadless(options) : RunWindow(options);
    // Reached after the chosen run has returned, so its window, renderer and runtime are already
    // destroyed when SDL shuts down.
    SDL_Quit();
    return status;
}
