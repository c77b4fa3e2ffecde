#pragma once

#include "game/core/SceneSingleton.h"
#include "game/gameplay/puzzles/GamePuzzle.h"
#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzleDifficulty.h"
#include "game/gameplay/puzzles/PuzzleMove.h"
#include "game/gameplay/puzzles/PuzzlesConfiguration.h"
#include "platform/core/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// Reads the four puzzle collections when it wakes, keeps the puzzle the player picked with its line in
// engine form, and remembers the pick in the puzzles save file so that an interrupted puzzle comes back after
// a restart. A puzzle row that cannot be played (bad FEN, a move that does not parse or is illegal, no type,
// an Id already used) is left out with one warning; the others load.
//
// Threads: main thread only.
class PuzzlesManager final : public Utility::SceneSingleton<PuzzlesManager> {
public:
    struct Services {
        // The settings asset naming the collection files; none means nothing is read.
        std::optional<PuzzlesConfiguration> configuration;
        // The crash reporter's non-fatal report; none when unset.
        std::function<void(const std::string&)> reportNonFatal;
        // Reads a collection file by asset name; unset reads the assets (Platform::Resources).
        std::function<Platform::Result<std::string>(std::string_view asset)> loadText;
    };

    PuzzlesManager() = default;
    explicit PuzzlesManager(Services services) : m_services(std::move(services)) {}

    // Each collection, or null until read (no configuration, no file, or a file that is not JSON).
    const GamePuzzleCollection* puzzleCollection_easy() const { return Get(m_puzzleCollection_easy); }
    const GamePuzzleCollection* puzzleCollection_intermediate() const {
        return Get(m_puzzleCollection_intermediate);
    }
    const GamePuzzleCollection* puzzleCollection_hard() const { return Get(m_puzzleCollection_hard); }
    const GamePuzzleCollection* puzzleCollection_mixed() const { return Get(m_puzzleCollection_mixed); }

    const GamePuzzle& selectedPuzzle() const { return m_selectedPuzzle; }
    const std::vector<PuzzleMove>& selectedPuzzleMoves() const { return m_selectedPuzzleMoves; }
    // The move of the selected line at that index; none outside the line, so a stale index never reads past
    // its end.
    std::optional<PuzzleMove> GetSelectedPuzzleMove(int index) const;
    // A valid puzzle is selected and its whole line is in engine form: a puzzle game can start or resume.
    bool HasPlayableSelection() const;
    // Reads the selection of the puzzles file again when none is playable: the manager wakes before the
    // player's files are loaded, so a game resumed at start-up finds its puzzle through this.
    void RestoreSavedSelection();

    int selectedLevelNumber() const { return m_selectedLevelNumber; }
    void setSelectedLevelNumber(int levelNumber) { m_selectedLevelNumber = levelNumber; }

    // Mixed in group B of the A/B test Puzzles_DifficultyLevels, else the stored choice (Mixed without a data
    // manager). Writing stores the choice without saving the file.
    static PuzzleDifficulty selectedDifficulty();
    static void setSelectedDifficulty(PuzzleDifficulty difficulty);

    // The collection of the selected difficulty (easy for an unknown value); null when it was not read.
    const GamePuzzleCollection* GetCurrentCollection() const;
    const GamePuzzleCollection* GetCollection(PuzzleDifficulty difficulty) const;

    // Selects the puzzle with its line, and stores its Id and level number in the puzzles save file.
    void SelectPuzzle(const GamePuzzle& puzzle, int levelNumber);

    // 4 for Hard, 3 for Intermediate, 2 for Easy and Mixed: the computer level whose name the difficulty
    // borrows ("difficulty_name_{0}_upper").
    static int GetPuzzleDifficulyIndex(PuzzleDifficulty puzzleDifficulty);

    // Rebuilds the selected line in engine form; nothing changes when the selected puzzle is not valid.
    void LoadPuzzleBinaryMoves();

protected:
    void Awake() override;

private:
    static const GamePuzzleCollection* Get(const std::optional<GamePuzzleCollection>& collection) {
        return collection ? &*collection : nullptr;
    }
    void LoadCollections();
    void LoadData();

    Services m_services;
    std::optional<GamePuzzleCollection> m_puzzleCollection_easy;
    std::optional<GamePuzzleCollection> m_puzzleCollection_intermediate;
    std::optional<GamePuzzleCollection> m_puzzleCollection_hard;
    std::optional<GamePuzzleCollection> m_puzzleCollection_mixed;
    GamePuzzle m_selectedPuzzle;
    std::vector<PuzzleMove> m_selectedPuzzleMoves;
    int m_selectedLevelNumber = 0;
};

} // namespace Torvane::Gameplay::Puzzles
