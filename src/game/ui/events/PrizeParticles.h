#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectLayout.h"

namespace Torvane::Platform {
class GameObject;
class Image;
} // namespace Torvane::Platform

namespace Torvane::UI {

// A burst of confetti and sparkles thrown out from the middle of its node, turning and fading as they
// fly (the prize effect of the race rows and the hint offer). The pieces are made when the node is built;
// the same burst plays every time, so that the screens render alike in every run.
class PrizeParticles final : public Platform::Component {
public:
    static constexpr int PIECES = 14;
    static constexpr double LIFETIME = 0.9;
    static constexpr float RADIUS = 170.0f;
    static constexpr float PIECE_SIZE = 34.0f;

    // A node under `parent` at `place` with a built burst on it.
    static Platform::Handle<PrizeParticles> Create(Platform::GameObject& parent, std::string name,
                                                   const Platform::RectLayoutSpec& place);
    // Makes the pieces under this node (hidden); once.
    void Build();
    // Throws a new burst, cutting a running one short.
    void Play();
    // Stops the burst where it is; the pieces stay as they are until cleared.
    void Stop();
    // Hides every piece.
    void Clear();
    bool IsPlaying() const;

private:
    std::string AnimationId() const;

    std::vector<Platform::Handle<Platform::Image>> m_pieces;
};

} // namespace Torvane::UI
