/*
 * Checks the review tool that draws a screen into a PNG, and the registry that ties screen names,
 * types and builders together. The drawing tests walk through screens and languages, then load
 * pictures back from disk, so they judge the written file and not just the reported success. The
 * registry tests look for duplicates, compare the lookups in both directions and fix the order of
 * the rows. The last test makes sure that a bad request returns a telling message and leaves no
 * file.
 */
#include "game/review/ScreenReview.h"
#include "game/app/ScreenRegistry.h"

#include "fixtures/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Torvane;

namespace {

TEST(ScreenReviewTest, EveryRegisteredScreenRendersInEnglishAndArabic) {
    Testing::TempFolder folder;
    for (const std::string& name : Review::ReviewScreenNames())
        for (const char* language : {"en", "ar"}) {
            SCOPED_TRACE(name + " " + language);
            // A new capture for each picture, so a warning is reported under the screen and
            // language that caused it.
            Platform::LogCapture log;
            const Review::ReviewShot shot{name, language, 414, 896,
                                          folder / (name + "_" + language + ".png")};
            const Platform::Result<void> done = Review::RenderScreen(shot);
            ASSERT_TRUE(done) << done.Message();
            // A failed load becomes a null pointer here, which the next line catches before the
            // size is read.
            const auto image = Platform::Texture::LoadPng(shot.file.string()).ValueOr(nullptr);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Width(), 414);
            EXPECT_EQ(image->Height(), 896);
            // The review plays offline, so the one language download fails as it should.
            for (const Platform::LogLine& line : log.Lines()) {
                if (line.text.find("Language Download failed") != std::string::npos) continue;
                // Levels rise with severity, so any line at warning level or above fails the test,
                // apart from the download message skipped above.
                EXPECT_LT(line.level, Platform::LogLevel::Warning) << line.text;
            }
        }
}

// Every screen in English, Arabic and German at both shapes. With TORVANE_REVIEW_DIR set the pictures are
// written there and kept, for a reviewer to look at.
TEST(ScreenReviewTest, RenderAllWritesEveryScreenInThreeLanguagesAndTwoShapes) {
    Testing::TempFolder scratch;
    const char* kept = std::getenv("TORVANE_REVIEW_DIR");
    // The scratch folder is created in either case, but it receives the pictures only when the
    // variable is not set.
    const std::filesystem::path folder =
        kept != nullptr ? std::filesystem::path(kept) : scratch.Path() / "shots";
    const auto written = Review::RenderAllScreens(folder);
    ASSERT_TRUE(written) << written.Message();
    // Three languages times two shapes make six pictures a screen, so ten screens would give 60
    // files.
    EXPECT_EQ(written.Value().size(), Review::ReviewScreenNames().size() * 6);
    for (const auto& file : written.Value()) EXPECT_TRUE(Platform::Files::Exists(file)) << file;
    // Taking front() of an empty list is undefined, so the sample is skipped when no screens are
    // registered.
    if (!Review::ReviewScreenNames().empty()) {
        // One picture stands for the rest. Its name is built from language, shape and screen, so
        // this also fixes the naming pattern.
        const auto tablet =
            Platform::Texture::LoadPng(
                (folder / ("de_tablet_" + Review::ReviewScreenNames().front() + ".png")).string())
                .ValueOr(nullptr);
        ASSERT_NE(tablet, nullptr);
        EXPECT_EQ(tablet->Width(), 1536);
        EXPECT_EQ(tablet->Height(), 2048);
    }
}

TEST(ScreenReviewTest, TheRegistryNamesEachTypeOnce) {
    std::set<std::string> names;
    std::set<int> types;
    for (const App::ScreenRegistration& row : App::ScreenRegistry()) {
        // Inserting into a set reports false when the value is already there, which exposes a name
        // or type used by two rows.
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
        EXPECT_TRUE(types.insert(static_cast<int>(row.type)).second) << row.name;
        // Looking up the name must lead to this row's type and looking up the type back to its
        // name, so neither direction can find another row.
        EXPECT_EQ(App::ScreenTypeOfName(row.name), row.type);
        EXPECT_EQ(App::ScreenNameOf(row.type), row.name);
        EXPECT_NE(row.build, nullptr);
    }
#ifdef TORVANE_DEVELOPER_TOOLS
    // The developer screen is registered only in builds that define the macro, so the expected
    // answer depends on the build.
    EXPECT_TRUE(App::ScreenTypeOfName("DEVELOPER_TOOLS").has_value());
#else
    EXPECT_FALSE(App::ScreenTypeOfName("DEVELOPER_TOOLS").has_value()) << "release builds leave it out";
#endif
    // A value with no screen behind it.
    EXPECT_FALSE(App::ScreenNameOf(UI::ScreenType::NoInternetDialog).has_value());
}

// The screens start up in the registry's order: the game and replay screens first (they build the boards
// the others show), then the menus, then the dialogs by rising value.
TEST(ScreenReviewTest, TheRegistryRunsInTheScreenManagersOrder) {
    using UI::ScreenType;
    std::vector<ScreenType> full;
    std::vector<int> dialogs;
    for (const App::ScreenRegistration& row : App::ScreenRegistry()) {
        if (row.type == ScreenType::DEVELOPER_TOOLS) {
            EXPECT_TRUE(full.empty() && dialogs.empty()) << "developer tools come first";
            // Left out of both lists, so the expected order below holds with and without the
            // developer tools.
            continue;
        }
        if (UI::IsDialog(row.type)) {
            dialogs.push_back(static_cast<int>(row.type));
        } else {
            // Once a dialog has been seen, any further full screen is out of place.
            EXPECT_TRUE(dialogs.empty()) << row.name << " after a dialog";
            full.push_back(row.type);
        }
    }
    // The whole sequence is compared, so adding, removing or moving a full screen in the registry
    // also needs a change here.
    const std::vector<ScreenType> expected{ScreenType::Game,
                                           ScreenType::GameView,
                                           ScreenType::MainMenu,
                                           ScreenType::Settings,
                                           ScreenType::PuzzlesDifficultySelection,
                                           ScreenType::PuzzlesLevelSelection,
                                           ScreenType::PlayVSComputer,
                                           ScreenType::GameOverview,
                                           ScreenType::LearningLessonsScreen,
                                           ScreenType::HorseRaceEventScreen};
    EXPECT_EQ(full, expected);
    // Equal neighbours would pass as sorted; the test for unique types is what rules them out.
    EXPECT_TRUE(std::is_sorted(dialogs.begin(), dialogs.end()));
}

TEST(ScreenReviewTest, BadRequestsAreRefusedAndWriteNothing) {
    Testing::TempFolder folder;
    struct Case {
        Review::ReviewShot shot;
        const char* why;
    };
    // With no screens registered the name "None" matches nothing, so the cases built on it expect
    // the unknown-name message instead of their own.
    const std::string someScreen =
        Review::ReviewScreenNames().empty() ? "None" : Review::ReviewScreenNames()[0];
    // NoInternetDialog is a real screen type but has no registry row, so it is refused like an
    // invented name. The other cases use a valid name to get past that check and fail on the
    // language, a width of 10 or a height of 9000.
    const Case cases[] = {
        {{"NoSuchScreen", "en", 414, 896, folder / "a.png"}, "no screen named"},
        {{"NoInternetDialog", "en", 414, 896, folder / "b.png"}, "no screen named"},
        {{someScreen, "xx", 414, 896, folder / "c.png"},
         someScreen == "None" ? "no screen named" : "language"},
        {{someScreen, "en", 10, 896, folder / "d.png"}, someScreen == "None" ? "no screen named" : "outside"},
        {{someScreen, "en", 414, 9000, folder / "e.png"},
         someScreen == "None" ? "no screen named" : "outside"},
    };
    for (const Case& c : cases) {
        const Platform::Result<void> done = Review::RenderScreen(c.shot);
        ASSERT_FALSE(done) << c.shot.screen;
        // Only a part of the message is compared, so the wording around it may change.
        EXPECT_NE(done.Message().find(c.why), std::string::npos) << done.Message();
        EXPECT_FALSE(Platform::Files::Exists(c.shot.file));
    }
}

} // namespace
