#pragma once

#include "ai/polyglot/PolyglotBook.h"

#include <cstdint>
#include <string_view>

namespace Torvane::Gameplay::AI {

// The opening book of the computer player, loaded from the asset "Torvane/book" the first time it is used in
// a runtime. A missing asset leaves the book empty (every lookup answers 0) and logs a warning. Main thread
// only.
class AIBook {
public:
    static constexpr std::string_view BOOK_RESOURCE = "Torvane/book";

    // Makes sure the book is loaded.
    static void Init();
    // A weighted pick among the book's moves for the position, or 0 when the book has none.
    static std::uint16_t GetBookMove(TorvaneEngine::ChessBoard& _board);
    static const TorvaneEngine::AI::Polyglot::PolyglotBook& openingBook();
};

} // namespace Torvane::Gameplay::AI
