/*
 * Keeps one opening book per runtime and forwards lookups to it. Access goes through Book(), whose
 * first call builds the state and loads the file; Init makes that call early so that the first
 * lookup need not wait for it.
 */
#include "game/gameplay/ai/AIBook.h"

#include "game/core/RuntimeState.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace Torvane::Gameplay::AI {

namespace {

using TorvaneEngine::AI::Polyglot::PolyglotBook;

struct AIBookState {
    PolyglotBook openingBook;

    AIBookState() {
        auto bytes = Platform::Resources::LoadBytes(AIBook::BOOK_RESOURCE);
        if (!bytes) {
            Platform::Log::Warning("[AI] no opening book file found!");
            // The book stays as default-constructed, so later calls still have an object to ask.
            return;
        }
        openingBook.OpenBook(bytes.Value(), -1);
    }
};

PolyglotBook& Book() {
    return Utility::CurrentState<AIBookState>().openingBook;
}

} // namespace

void AIBook::Init() {
    Book();
}

std::uint16_t AIBook::GetBookMove(TorvaneEngine::ChessBoard& _board) {
    return Book().GetBookMove(_board, TorvaneEngine::AI::Polyglot::SelectionMode::Weighted);
}

const PolyglotBook& AIBook::openingBook() {
    return Book();
}

} // namespace Torvane::Gameplay::AI
