/*
 * Turns the live scene objects into draw calls on a Renderer. DrawFrame brackets Draw between
 * BeginFrame and EndFrame; Draw brings Screen up to date, then draws the world and after it the
 * canvases, so UI lies over sprites. World objects are gathered into one list and sorted afresh on
 * each call, while UI items pass through m_items, whose storage is reused from canvas to canvas.
 */
#include "platform/present/SceneDrawer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/world/Camera2D.h"
#include "platform/world/ParticleBurst.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/WorldMatrix.h"

#include <algorithm>
#include <tuple>

namespace Torvane::Platform {

namespace {
// Exactly one of sprite and burst is set. The pointers are borrowed for a single DrawWorld call.
struct WorldItem {
    int layer;
    int order;
    float z;
    std::size_t sequence;
    const SpriteRenderer* sprite;
    const ParticleBurst* burst;
};

int DrawWorld(Renderer& renderer, const Runtime& runtime, PixelSize size) {
    // Without a main camera the world is skipped, yet the canvases are still drawn.
    const Camera2D* camera = Camera2D::Main();
    if (camera == nullptr) return 0;
    std::vector<WorldItem> items;
    std::size_t sequence = 0;
    for (const SpriteRenderer* sr : runtime.FindObjectsByType<SpriteRenderer>(false))
        if (sr->IsActiveAndEnabled() && !sr->GetSprite().IsEmpty())
            items.push_back({sr->SortingLayer(), sr->SortingOrder(), sr->GetTransform().Position().z,
                             sequence++, sr, nullptr});
    // Bursts sort as layer 0, and their sequence numbers follow the sprites', so on a full tie a
    // burst draws over a sprite.
    for (const ParticleBurst* pb : runtime.FindObjectsByType<ParticleBurst>(false))
        if (pb->IsActiveAndEnabled() && pb->IsPlaying())
            items.push_back(
                {0, pb->SortingOrder(), pb->GetTransform().Position().z, sequence++, nullptr, pb});
    // Farther (higher z) first, so nearer sprites cover them.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        // With equal layer and order, z 5 and z 2 compare as -5 and -2, so z 5 is drawn first.
        return std::tuple(a.layer, a.order, -a.z, a.sequence) <
               std::tuple(b.layer, b.order, -b.z, b.sequence);
    });
    const Affine2D worldToScreen = camera->WorldToScreen(size.width, size.height);
    for (const WorldItem& item : items) {
        if (item.burst != nullptr) {
            item.burst->Draw(renderer, worldToScreen);
            continue;
        }
        const Sprite& sprite = item.sprite->GetSprite();
        const Affine2D m = worldToScreen * LocalToWorld(item.sprite->GetTransform());
        renderer.DrawQuad(TransformedCorners(m, sprite.LocalBounds()), sprite.texture.get(), sprite.region,
                          item.sprite->DrawColor());
    }
    return static_cast<int>(items.size());
}
} // namespace

DrawStats SceneDrawer::Draw(Renderer& renderer, const Runtime& runtime) {
    DrawStats stats;
    const PixelSize size = renderer.OutputSize();
    if (size.width <= 0 || size.height <= 0) {
        // Warned once per run of empty frames; the next frame with an area rearms it.
        if (!m_reportedEmpty) Log::Warning("[Render] Output has no area; nothing drawn");
        m_reportedEmpty = true;
        return stats;
    }
    m_reportedEmpty = false;
    if (Screen::Width() != size.width || Screen::Height() != size.height)
        Screen::SetSize(size.width, size.height);
    stats.sprites = DrawWorld(renderer, runtime, size);
    std::optional<Rect> clip;
    for (Canvas* canvas : CanvasesInDrawOrder(runtime)) {
        m_items.clear();
        CollectCanvasItems(*canvas, m_items);
        for (const UiDrawItem& item : m_items) {
            if (item.alpha <= 0.0f) continue;
            // The clip is set only when it differs from the previous item's, even across canvases.
            // Starting from none relies on BeginFrame having lifted the clip.
            if (item.clip != clip) renderer.SetClip(clip = item.clip);
            item.graphic->Draw(renderer, item.toScreen, item.rect, item.alpha);
            ++stats.graphics;
        }
    }
    if (clip) renderer.SetClip(std::nullopt);
    return stats;
}

DrawStats SceneDrawer::DrawFrame(Renderer& renderer, const Runtime& runtime) {
    const Camera2D* camera = Camera2D::Main();
    renderer.BeginFrame(camera ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f});
    DrawStats stats = Draw(renderer, runtime);
    // BeginFrame zeroed this count, so it covers this frame alone; after a bare Draw, quads stays
    // 0.
    stats.quads = renderer.QuadsThisFrame();
    renderer.EndFrame();
    return stats;
}

} // namespace Torvane::Platform
