/*
 * Draws small frames into memory with the headless renderer and reads single pixels back to check
 * placement, texturing, tint, clipping and PNG output. Quads go between BeginFrame, which clears
 * to a colour, and EndFrame, after which these tests read pixels or save. Expected colours are
 * exact, so sample points sit well inside flat areas and away from edges where filtering could
 * blend neighbours. Failures are checked through empty results and captured warnings.
 */
#include "platform/render/HeadlessRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

// Colours are packed as 0xRRGGBBAA, with red in the highest byte and alpha in the lowest; PixelAt
// values compare directly with these.
constexpr std::uint32_t RED = 0xFF0000FF;
constexpr std::uint32_t GREEN = 0x00FF00FF;
constexpr std::uint32_t BLUE = 0x0000FFFF;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0x000000FF;

std::array<Vector2, 4> ScreenRect(float x, float y, float w, float h) {
    // Upright on screen: bottom-left, bottom-right, top-right, top-left with y growing downwards.
    return {Vector2{x, y + h}, Vector2{x + w, y + h}, Vector2{x + w, y}, Vector2{x, y}};
}

// A 2x2 image: red, green on top; blue, white below.
std::shared_ptr<Texture> Quadrants() {
    auto t = Texture::Solid(2, 2, WHITE);
    auto* px = static_cast<std::uint8_t*>(t->Surface()->pixels);
    const auto put = [&](int x, int y, std::uint32_t c) {
        // Rows are stepped by the surface's pitch and not by width * 4, since a surface may pad
        // its rows. Each pixel takes four bytes, written in the order red, green, blue, alpha.
        std::uint8_t* p =
            px + static_cast<std::ptrdiff_t>(y) * t->Surface()->pitch + static_cast<std::ptrdiff_t>(x) * 4;
        p[0] = static_cast<std::uint8_t>(c >> 24), p[1] = static_cast<std::uint8_t>(c >> 16);
        p[2] = static_cast<std::uint8_t>(c >> 8), p[3] = static_cast<std::uint8_t>(c);
    };
    put(0, 0, RED), put(1, 0, GREEN), put(0, 1, BLUE), put(1, 1, WHITE);
    return t;
}

TEST(HeadlessRendererTest, DrawsFilledAndTexturedQuadsUpright) {
    auto r = HeadlessRenderer::Create(40, 20).ValueOr(nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->OutputSize(), (PixelSize{40, 20}));
    r->BeginFrame({0, 0, 0, 1});
    r->FillQuad(ScreenRect(0, 0, 10, 10), {1, 0, 0, 1});
    const auto image = Quadrants();
    // The source region is in texels, so the whole 2x2 image is stretched to 20x20 and each texel
    // covers 10x10 pixels. Column 24 falls in the left texel and 35 in the right; rows 4 and 15
    // fall in the upper and lower ones. A flipped image would swap red with blue.
    r->DrawQuad(ScreenRect(20, 0, 20, 20), image.get(), {0, 0, 2, 2}, Color::White());
    r->EndFrame();
    EXPECT_EQ(r->QuadsThisFrame(), 2);
    EXPECT_EQ(r->PixelAt(5, 5), RED);
    EXPECT_EQ(r->PixelAt(15, 5), BLACK);
    EXPECT_EQ(r->PixelAt(24, 4), RED);
    EXPECT_EQ(r->PixelAt(35, 4), GREEN);
    EXPECT_EQ(r->PixelAt(24, 15), BLUE);
    EXPECT_EQ(r->PixelAt(35, 15), WHITE);
}

TEST(HeadlessRendererTest, RegionTintAndClipApply) {
    auto r = HeadlessRenderer::Create(20, 10).ValueOr(nullptr);
    ASSERT_TRUE(r);
    const auto image = Quadrants();
    r->BeginFrame({0, 0, 0, 1});
    // Only the green texel, tinted half-red: green times (0.5, 1, 1) stays green.
    r->DrawQuad(ScreenRect(0, 0, 10, 10), image.get(), {1, 0, 1, 1}, {0.5f, 1, 1, 1});
    // The clip keeps columns 10 to 14 of a quad that covers 10 to 19, so column 12 turns blue
    // while 17 keeps the black of the clear.
    r->SetClip(Rect{10, 0, 5, 10});
    r->FillQuad(ScreenRect(10, 0, 10, 10), {0, 0, 1, 1});
    r->EndFrame();
    EXPECT_EQ(r->PixelAt(5, 5), GREEN);
    EXPECT_EQ(r->PixelAt(12, 5), BLUE);
    EXPECT_EQ(r->PixelAt(17, 5), BLACK);
}

TEST(HeadlessRendererTest, SavesPngThatLoadsBack) {
    auto r = HeadlessRenderer::Create(8, 8).ValueOr(nullptr);
    ASSERT_TRUE(r);
    r->BeginFrame({0, 1, 0, 1});
    // Blue covers columns 0 to 3 over the green clear, so a reload with swapped channels or
    // mirrored columns would fail at x = 1 or x = 6.
    r->FillQuad(ScreenRect(0, 0, 4, 8), {0, 0, 1, 1});
    r->EndFrame();
    const auto path = std::filesystem::temp_directory_path() / "torvane_headless_test.png";
    ASSERT_TRUE(r->SavePng(path.string()));
    const auto loaded = Texture::LoadPng(path.string()).ValueOr(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->PixelAt(1, 1), BLUE);
    EXPECT_EQ(loaded->PixelAt(6, 1), GREEN);
    std::filesystem::remove(path);
}

TEST(HeadlessRendererTest, BadSizesAndMissingFilesGiveNullAndALogLine) {
    // The capture starts before the refused calls so that their warnings are there to search.
    LogCapture log;
    EXPECT_FALSE(HeadlessRenderer::Create(0, 10));
    EXPECT_FALSE(HeadlessRenderer::Create(10, HeadlessRenderer::MAX_SIDE + 1));
    EXPECT_TRUE(log.Contains("[Render] Headless image of 0x10 pixels refused", LogLevel::Warning));
    EXPECT_FALSE(Texture::LoadPng("/nonexistent/piece.png"));
    EXPECT_TRUE(log.Contains("[Render] Image not loaded: /nonexistent/piece.png", LogLevel::Warning));
    auto r = HeadlessRenderer::Create(4, 4).ValueOr(nullptr);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->SavePng("/nonexistent/dir/shot.png"));
    EXPECT_TRUE(log.Contains("[Render] Screenshot not written", LogLevel::Warning));
}

TEST(HeadlessRendererTest, ScreenshotReplacesOnlyTheFileAskedFor) {
    auto r = HeadlessRenderer::Create(4, 4).ValueOr(nullptr);
    ASSERT_TRUE(r);
    r->BeginFrame({1, 0, 0, 1});
    r->EndFrame();
    const auto folder = std::filesystem::temp_directory_path() / "torvane_screenshot_test";
    // A failed ASSERT returns before the cleanup at the end, so leftovers of an earlier run are
    // cleared here; otherwise the listing below could hold extra names.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "shot.png";
    {
        // The inner scope closes the stream, so the old text is on disk before SavePng replaces
        // it.
        std::ofstream old(path);
        old << "an older file";
    }
    ASSERT_TRUE(r->SavePng(path.string()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"shot.png"}) << "no temporary file or second copy is left";
    const auto loaded = Texture::LoadPng(path.string()).ValueOr(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->PixelAt(0, 0), RED);
    std::filesystem::remove_all(folder);
}

TEST(HeadlessRendererTest, ReleasedTexturesAreDroppedAndNewOnesUploaded) {
    auto r = HeadlessRenderer::Create(4, 4).ValueOr(nullptr);
    ASSERT_TRUE(r);
    // One renderer serves both passes while each texture dies at the end of its pass. The second
    // may get the address of the first, so a stale upload found by address would still show red.
    for (std::uint32_t color : {RED, GREEN}) {
        auto t = Texture::Solid(1, 1, color);
        r->BeginFrame({0, 0, 0, 1});
        r->DrawQuad(ScreenRect(0, 0, 4, 4), t.get(), {0, 0, 1, 1}, Color::White());
        r->EndFrame();
        EXPECT_EQ(r->PixelAt(2, 2), color);
    }
}

} // namespace
} // namespace Torvane::Platform
