/*
 * Checks loading of asset files by name, with or without extension, and the names that must be
 * refused. The fixture fills a temporary assets folder and puts one more file in a folder outside
 * it, which no name may reach.
 */
#include "platform/io/Resources.h"
#include "fixtures/TempFolder.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;

class ResourcesTest : public testing::Test {
protected:
    // Members are built before SetUp runs, so the harness is already up when the override is set.
    void SetUp() override {
        Paths::SetAssetsFolder(m_assets.Path());
        ASSERT_TRUE(Files::MakeFolder(m_assets / "Torvane"));
        ASSERT_TRUE(Files::WriteBytes(m_assets / "Torvane" / "book.bin", std::vector<std::uint8_t>{1, 2, 3}));
        ASSERT_TRUE(Files::WriteText(m_assets / "Torvane" / "rules.json", "{}"));
        // Shares its stem with rules.json, which makes the bare name "Torvane/rules" ambiguous.
        ASSERT_TRUE(Files::WriteText(m_assets / "Torvane" / "rules.txt", "x"));
        ASSERT_TRUE(Files::WriteText(m_outside / "secret", "no"));
    }
    // The assets override belongs to this runtime and ends with the test.
    HeadlessHarness m_harness;
    Torvane::Testing::TempFolder m_assets, m_outside;
};

TEST_F(ResourcesTest, LoadsByNameWithOrWithoutExtension) {
    EXPECT_EQ(Resources::LoadBytes("Torvane/book").Value(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Resources::LoadBytes("Torvane/book.bin").Value(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Resources::LoadText("Torvane/rules.json").Value(), "{}");
}

TEST_F(ResourcesTest, MissingAmbiguousAndEscapingNamesAreErrors) {
    EXPECT_FALSE(Resources::LoadText("Torvane/none"));
    EXPECT_FALSE(Resources::LoadText("Torvane/rules")) << "two files share the stem";
    // Climbs out of the assets folder and into its neighbour. This relies on both temporary
    // folders having the same parent.
    const std::string escape = "../" + m_outside.Path().filename().string() + "/secret";
    EXPECT_FALSE(Resources::LoadText(escape));
    EXPECT_FALSE(Resources::LoadText((m_outside / "secret").string()));
    EXPECT_FALSE(Resources::LoadText(""));
}
