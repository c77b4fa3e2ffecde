#include "game/ui/screens/BoardFade.h"

#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/ui/components/SpriteGroup.h"
#include "platform/core/GameObject.h"

namespace Torvane::UI {

Platform::Handle<Utility::UI::SpriteGroup> BoardFade::AddTo(const Gameplay::Board::BoardView& board) {
    Platform::GameObject* root = board.root.Get();
    if (root == nullptr) return {};
    Utility::UI::SpriteGroup* group = root->GetComponent<Utility::UI::SpriteGroup>();
    if (group == nullptr) group = &root->AddComponent<Utility::UI::SpriteGroup>();
    std::vector<Platform::Handle<Platform::GameObject>> keepOwnState;
    const auto keep = [&keepOwnState](Platform::GameObject* parent) {
        if (parent != nullptr) keepOwnState.push_back(parent->GetHandle());
    };
    // A square's indicator and a piece's overlay are the children of the square and the piece.
    for (auto* square : root->GetComponentsInChildren<Gameplay::Board::BSquare>(true))
        keep(&square->GetGameObject());
    for (auto* piece : root->GetComponentsInChildren<Gameplay::Board::BoardPiece>(true))
        keep(&piece->GetGameObject());
    if (const auto* gameplay = board.gameplay.Get()) {
        keep(gameplay->m_movesParent);
        keep(gameplay->m_hintsParent);
    }
    group->m_ignoreOnShow = keepOwnState;
    group->m_ignoreOnHide = std::move(keepOwnState);
    return Platform::Handle<Utility::UI::SpriteGroup>::From(*group);
}

} // namespace Torvane::UI
