#pragma once

#include <type_traits>

#include "game/data/json/StoredList.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/data/ChessGameData.h"
#include "platform/io/Json.h"

// Stored keys of the gameplay records kept inside the save files. The records themselves stay plain; these
// adapters give them their JSON form.
namespace Torvane::Data::Json {

template <class T>
struct RecordFields;

template <>
struct RecordFields<Gameplay::Core::EndGameResult> {
    static void Visit(auto& self, auto& fields) {
        fields("endingState", self.endingState)("winner", self.winner)("localColor", self.localColor)(
            "eloChange", self.eloChange)("previousPlayerElo", self.previousPlayerElo);
    }
};

// A field that refers to a gameplay record held by a container.
template <class T>
struct RecordRef {
    T* record;
    static void JsonFields(auto& self, auto& fields) {
        RecordFields<std::remove_const_t<T>>::Visit(*self.record, fields);
    }
};

template <class T>
RecordRef<T> Ref(T& record) {
    return RecordRef<T>{&record};
}

} // namespace Torvane::Data::Json

namespace Torvane::Data {

// A saved game as the games container keeps it.
struct StoredChessGame : Gameplay::Data::ChessGameData {
    StoredChessGame() = default;
    explicit StoredChessGame(const Gameplay::Data::ChessGameData& data) : ChessGameData(data) {}

    static void JsonFields(auto& self, auto& fields) {
        auto result = Json::Ref(self.endGameResult);
        fields("id", self.id)("targetScreen", self.targetScreen)("targetGameMode", self.targetGameMode);
        // A move that cannot be read keeps its place as an empty text, which is no move: the game cannot
        // resume as a different one.
        Json::VisitStoredList(fields, "moves", self.moves, Json::StoredList::Positional);
        fields("endGameResult", result)("fen", self.fen)("moveIndex", self.moveIndex)("playerPerspective",
                                                                                      self.playerPerspective);
    }
};

} // namespace Torvane::Data
