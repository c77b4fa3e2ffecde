/*
 * Turns short image names into sprites, with a map in front of the file reads. Get answers from
 * the map when it can, and otherwise stores whatever Load returns, even an empty sprite, so a
 * missing image is searched for and warned about once. LoadSkin sends each of its names through
 * Get and so fills the same map.
 */
#include "game/gameplay/board/BoardSprites.h"

#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Board {

namespace {

// The straight hint arrows turn about the middle of their bottom edge.
Platform::Vector2 PivotFor(std::string_view name) {
    // With the pivot at the bottom edge, an arrow placed on its source square can be turned and
    // stretched while its tail stays there.
    return name.starts_with("board/hints/arrow") ? Platform::Vector2{0.5f, 0.0f}
                                                 : Platform::Vector2{0.5f, 0.5f};
}

Platform::Sprite Load(std::string_view name) {
    if (name.empty()) return {};
    const std::string resource = fmt::format("sprites/{}.png", name);
    auto path = Platform::Resources::Find(resource);
    if (!path) {
        Platform::Log::Warning(fmt::format("[BoardSprites] no image {}: {}", resource, path.Message()));
        return {};
    }
    auto texture = Platform::Texture::LoadPng(path.Value().string());
    if (!texture || !texture.Value()) {
        Platform::Log::Warning(fmt::format("[BoardSprites] cannot read {}", resource));
        return {};
    }
    Platform::Sprite sprite = Platform::Sprite::FromTexture(texture.Value(), BoardSprites::PIXELS_PER_UNIT);
    sprite.pivot = PivotFor(name);
    return sprite;
}

} // namespace

const Platform::Sprite& BoardSprites::Get(std::string_view name) {
    if (auto found = m_sprites.find(name); found != m_sprites.end()) return found->second;
    // Later insertions into a std::map leave its elements where they are, so a returned reference
    // stays good while the cache lives.
    return m_sprites.emplace(std::string(name), Load(name)).first->second;
}

Skins::PiecesSkin BoardSprites::LoadSkin(std::string_view folder) {
    const auto set = [&](std::string_view colour) {
        const auto piece = [&](std::string_view type, std::string_view suffix) {
            // Folder "pieces/3d", colour "white", type "pawn" and suffix "_overlay" give
            // "pieces/3d/white_pawn_overlay". The lambda returns a copy, not the cached reference.
            return Get(fmt::format("{}/{}_{}{}", folder, colour, type, suffix));
        };
        Skins::PlayerPiecesSkin skin;
        skin.m_pawn = piece("pawn", "");
        skin.m_knight = piece("knight", "");
        skin.m_bishop = piece("bishop", "");
        skin.m_rook = piece("rook", "");
        skin.m_queen = piece("queen", "");
        skin.m_king = piece("king", "");
        skin.m_pawn_overlay = piece("pawn", "_overlay");
        skin.m_knight_overlay = piece("knight", "_overlay");
        skin.m_bishop_overlay = piece("bishop", "_overlay");
        skin.m_rook_overlay = piece("rook", "_overlay");
        skin.m_queen_overlay = piece("queen", "_overlay");
        skin.m_king_overlay = piece("king", "_overlay");
        return skin;
    };
    Skins::PiecesSkin skin;
    skin.m_whiteSkin = set("white");
    skin.m_blackSkin = set("black");
    skin.m_pawnRandom = Get(fmt::format("{}/pawn_random", folder));
    return skin;
}

} // namespace Torvane::Gameplay::Board
