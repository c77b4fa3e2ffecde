/*
 * Checks how the data folder is chosen from three environment values, and that folder overrides
 * end with the runtime they were set under. The rule is tested with plain arguments, so the real
 * environment plays no part in it.
 */
#include "platform/io/Paths.h"
#include "fixtures/TempFolder.h"
#include "platform/core/HeadlessHarness.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;

TEST(Paths, DataFolderRule) {
    using Env = std::optional<std::string>;
    struct Case {
        // nullopt stands for an unset variable. An empty torvane value is treated the same way and
        // falls through to xdg.
        Env torvane, xdg, home;
        const char* expected;
    };
    // The first value is used exactly as given, while the other two get a subfolder appended. A
    // relative xdg path is ignored in favour of home.
    const Case cases[] = {
        {"/custom/dir", "/xdg", "/home/p", "/custom/dir"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/torvane"},
        {"", "/xdg", "/home/p", "/xdg/torvane"},
        {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/torvane"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/torvane"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::ResolveDataFolder(c.torvane, c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

TEST(Paths, OverridesHoldUntilTheirRuntimeEnds) {
    Torvane::Testing::TempFolder folder;
    {
        HeadlessHarness harness;
        Paths::SetDataFolder(folder.Path());
        Paths::SetAssetsFolder(folder / "assets");
        EXPECT_EQ(Paths::DataFolder(), folder.Path());
        EXPECT_EQ(Paths::AssetsFolder(), folder / "assets");
    }
    // The first harness must be gone before this one starts, hence the inner scope above.
    HeadlessHarness fresh;
    EXPECT_NE(Paths::DataFolder(), folder.Path());
    // The test runner points TORVANE_ASSETS at the repository's assets.
    EXPECT_EQ(Paths::AssetsFolder(), std::filesystem::path(std::getenv("TORVANE_ASSETS")));
}
