// The sprites named by the board and interface resource settings exist under assets/sprites, load as PNGs
// of the size the board and screens are laid out for, carry an alpha channel, and the two piece skins hold
// every piece with its overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/data/settings/BoardResources.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/data/settings/UIResources.h"
#include "platform/io/Paths.h"
#include "platform/render/Texture.h"

namespace {

using Torvane::Data::BoardResources;
using Torvane::Data::SettingsAssets;
using Torvane::Data::UIResources;
using Torvane::Platform::Paths;
using Torvane::Platform::Texture;

namespace fs = std::filesystem;

struct PngHeader {
    int width = 0;
    int height = 0;
    int colourType = -1;
    bool transparencyChunk = false;

    bool HasAlpha() const {
        return colourType == 4 || colourType == 6 || (colourType == 3 && transparencyChunk);
    }
};

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The signature, the IHDR chunk and whether a tRNS chunk comes before the image data; nullopt when the
// file is not a PNG.
std::optional<PngHeader> ReadPngHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 || !std::equal(signature.begin(), signature.end(), bytes.begin()))
        return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR") return std::nullopt;
    PngHeader header;
    header.width = static_cast<int>(BigEndian(&bytes[16]));
    header.height = static_cast<int>(BigEndian(&bytes[20]));
    header.colourType = bytes[25];
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::size_t length = BigEndian(&bytes[at]);
        const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (type == "IDAT") break;
        if (type == "tRNS") header.transparencyChunk = true;
        at += 12 + length;
    }
    return header;
}

fs::path SpritePath(const std::string& name) {
    return Paths::AssetsFolder() / "sprites" / (name + ".png");
}

struct Size {
    int width;
    int height;
};

// The sprite sizes of the art set, by the start of the resource name (the first match counts). The board
// shares one scale, 192 px to a square.
std::optional<Size> ExpectedSize(const std::string& name) {
    static const std::vector<std::pair<std::string_view, Size>> table{
        {"pieces/", {192, 192}},
        {"board/squares/", {192, 192}},
        {"board/marks/", {192, 192}},
        {"board/moves/", {192, 192}},
        {"board/lesson/square_mark", {192, 192}},
        {"board/lesson/hand", {288, 384}},
        {"board/hints/arrow", {112, 384}},
        {"board/hints/knight", {576, 960}},
        {"board/figures/", {96, 96}},
        {"vfx/", {96, 96}},
        {"ui/race/horse_", {192, 192}},
        {"ui/race/medal_", {160, 160}},
        {"ui/race/gift_", {256, 256}},
        {"ui/avatars/", {256, 256}},
    };
    for (const auto& [prefix, size] : table)
        if (name.starts_with(prefix)) return size;
    return std::nullopt;
}

// Checks one named sprite; returns the loaded texture (null on failure).
std::shared_ptr<Texture> ExpectSprite(const std::string& key, const std::string& name) {
    SCOPED_TRACE(key + " = \"" + name + "\"");
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find(".."), std::string::npos);
    const std::optional<Size> size = ExpectedSize(name);
    EXPECT_TRUE(size.has_value()) << "not a sprite folder of the art set";
    const fs::path path = SpritePath(name);
    if (!fs::is_regular_file(path)) {
        ADD_FAILURE() << "missing " << path;
        return nullptr;
    }
    const std::optional<PngHeader> header = ReadPngHeader(path);
    if (!header) {
        ADD_FAILURE() << "not a PNG: " << path;
        return nullptr;
    }
    EXPECT_TRUE(header->HasAlpha()) << "colour type " << header->colourType;
    std::shared_ptr<Texture> texture = Texture::LoadPng(path.string()).ValueOr(nullptr);
    if (!texture) {
        ADD_FAILURE() << "does not load: " << path;
        return nullptr;
    }
    EXPECT_EQ(texture->Width(), header->width);
    EXPECT_EQ(texture->Height(), header->height);
    if (size) {
        EXPECT_EQ(texture->Width(), size->width);
        EXPECT_EQ(texture->Height(), size->height);
    }
    return texture;
}

// Every field of a resource record as (key, names), through the record's own JSON field list.
template <class Record>
std::vector<std::pair<std::string, std::vector<std::string>>> Fields(const Record& record) {
    std::vector<std::pair<std::string, std::vector<std::string>>> fields;
    Record::JsonFields(record, [&](const char* key, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>)
            fields.emplace_back(key, std::vector<std::string>{value});
        else
            fields.emplace_back(key, std::vector<std::string>(value.begin(), value.end()));
    });
    return fields;
}

int CountAlphaAbove(const Texture& texture, std::uint32_t threshold) {
    int count = 0;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            if ((texture.PixelAt(x, y) & 0xFFu) > threshold) ++count;
    return count;
}

class SpriteAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::BOARD_RESOURCES, board));
        ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::UI_RESOURCES, ui));
    }

    BoardResources board;
    UIResources ui;
};

TEST_F(SpriteAssetsTest, EveryBoardResourceIsASpriteOfItsSize) {
    int checked = 0;
    for (const auto& [key, names] : Fields(board)) {
        if (key == "m_skin2DPieces" || key == "m_skin3DPieces") continue; // folders, checked below
        EXPECT_FALSE(names.empty()) << key;
        for (const std::string& name : names) {
            ExpectSprite(key, name);
            ++checked;
        }
    }
    EXPECT_GE(checked, 50);
    // the square arrays pair up, so the board can alternate variants square by square
    EXPECT_EQ(board.whiteSquares().size(), board.blackSquares().size());
}

TEST_F(SpriteAssetsTest, EveryInterfaceResourceIsASpriteOfItsSize) {
    for (const auto& [key, names] : Fields(ui))
        for (const std::string& name : names) ExpectSprite(key, name);
    EXPECT_EQ(ui.gifts().size(), 3u);
    EXPECT_EQ(ui.rankingMedals().size(), 3u);
    // the race shows element 1 for the player's horse and element 0 for everyone else
    EXPECT_GE(ui.UI_horses().size(), 2u);
    EXPECT_GE(ui.avatars().size(), 8u);
}

TEST_F(SpriteAssetsTest, BothSkinsHoldEveryPieceWithItsOverlay) {
    static constexpr std::array<std::string_view, 6> pieces{"pawn", "knight", "bishop",
                                                            "rook", "queen",  "king"};
    for (const std::string& skin : {board.skin2DPieces(), board.skin3DPieces()}) {
        ASSERT_FALSE(skin.empty());
        EXPECT_TRUE(fs::is_directory(Paths::AssetsFolder() / "sprites" / skin)) << skin;
        for (const std::string_view colour : {"white", "black"}) {
            for (const std::string_view piece : pieces) {
                const std::string name = skin + "/" + std::string(colour) + "_" + std::string(piece);
                const auto sprite = ExpectSprite("piece", name);
                const auto overlay = ExpectSprite("overlay", name + "_overlay");
                if (!sprite || !overlay) continue;
                // the overlay is the piece's own silhouette: about as many covered pixels, none of them far
                // outside the piece
                const int body = CountAlphaAbove(*sprite, 128);
                const int cover = CountAlphaAbove(*overlay, 64);
                EXPECT_GT(body, 192 * 192 / 20) << name;
                EXPECT_GT(cover, body * 8 / 10) << name;
                EXPECT_LT(cover, body * 13 / 10) << name;
            }
        }
        ExpectSprite("spare pawn", skin + "/pawn_random");
    }
    EXPECT_NE(board.skin2DPieces(), board.skin3DPieces());
}

TEST_F(SpriteAssetsTest, ThePngCheckRefusesWhatIsNoImage) {
    const fs::path json = Paths::AssetsFolder() / "settings" / "board_resources.json";
    EXPECT_FALSE(ReadPngHeader(json).has_value());
    EXPECT_FALSE(ReadPngHeader(Paths::AssetsFolder() / "sprites" / "no_such_sprite.png").has_value());
    EXPECT_FALSE(ExpectedSize("board/unknown").has_value());
}

} // namespace
