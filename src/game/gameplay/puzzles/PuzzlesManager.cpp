/*
 * Loads the puzzle collections when it wakes and keeps one selected puzzle, with its line, in step
 * with the puzzles save file. Waking reads the collections before the saved selection, because the
 * stored Id is looked up in the collection of the current difficulty. Picking a puzzle goes the
 * other way, from memory to the file. The line is derived from the puzzle, so it is rebuilt after
 * the puzzle is set, and both have to agree before a game may run.
 */
#include "game/gameplay/puzzles/PuzzlesManager.h"

#include "game/data/manager/DataManager.h"
#include "game/gameplay/puzzles/PuzzleValidation.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace Torvane::Gameplay::Puzzles {

namespace {

using ::Torvane::Data::DataManager;

} // namespace

std::optional<PuzzleMove> PuzzlesManager::GetSelectedPuzzleMove(int index) const {
    // For a line of three moves, 0 to 2 give a move, while 3 and the stored "no move" index -1
    // give none.
    if (index < 0 || index >= static_cast<int>(m_selectedPuzzleMoves.size())) return std::nullopt;
    return m_selectedPuzzleMoves[static_cast<std::size_t>(index)];
}

bool PuzzlesManager::HasPlayableSelection() const {
    // The sizes are compared because all_of alone accepts an empty or shortened line: two valid
    // engine moves for a puzzle of three would pass it.
    return m_selectedPuzzle.IsValid() && m_selectedPuzzleMoves.size() == m_selectedPuzzle.moves.size() &&
           std::ranges::all_of(m_selectedPuzzleMoves, [](const PuzzleMove& move) { return move.IsValid(); });
}

PuzzleDifficulty PuzzlesManager::selectedDifficulty() {
    if (!DataManager::HasInstance()) return PuzzleDifficulty::Mixed;
    // The test group outranks the stored choice, which stays untouched in the data and counts
    // again outside group B.
    if (DataManager::abTestData().GetABTest(::Torvane::Data::ABTestId::Puzzles_DifficultyLevels).Group ==
        ::Torvane::Data::ABGroup::B)
        return PuzzleDifficulty::Mixed;
    return DataManager::puzzlesData().selectedDifficulty;
}

void PuzzlesManager::setSelectedDifficulty(PuzzleDifficulty difficulty) {
    if (DataManager::HasInstance()) DataManager::puzzlesData().selectedDifficulty = difficulty;
}

const GamePuzzleCollection* PuzzlesManager::GetCollection(PuzzleDifficulty difficulty) const {
    switch (difficulty) {
    case PuzzleDifficulty::Intermediate: return puzzleCollection_intermediate();
    case PuzzleDifficulty::Hard: return puzzleCollection_hard();
    case PuzzleDifficulty::Mixed: return puzzleCollection_mixed();
    default: return puzzleCollection_easy();
    }
}

const GamePuzzleCollection* PuzzlesManager::GetCurrentCollection() const {
    return GetCollection(selectedDifficulty());
}

void PuzzlesManager::SelectPuzzle(const GamePuzzle& puzzle, int levelNumber) {
    m_selectedPuzzle = puzzle;
    // The line is built from m_selectedPuzzle, so the puzzle has to be assigned first.
    LoadPuzzleBinaryMoves();
    m_selectedLevelNumber = levelNumber;
    // Without a data manager the selection lives in memory only.
    if (!DataManager::HasInstance()) return;
    ::Torvane::Data::PuzzlesData& data = DataManager::puzzlesData();
    data.selectedPuzzleID = puzzle.Id;
    data.selectedLevelNumber = levelNumber;
    data.Save();
}

int PuzzlesManager::GetPuzzleDifficulyIndex(PuzzleDifficulty puzzleDifficulty) {
    switch (puzzleDifficulty) {
    case PuzzleDifficulty::Hard: return 4;
    case PuzzleDifficulty::Intermediate: return 3;
    default: return 2;
    }
}

void PuzzlesManager::LoadPuzzleBinaryMoves() {
    if (!m_selectedPuzzle.IsValid()) return;
    // The qualifier picks the free function of the namespace; the bare name would find this
    // member, which takes no argument.
    m_selectedPuzzleMoves = Puzzles::LoadPuzzleBinaryMoves(m_selectedPuzzle);
}

void PuzzlesManager::Awake() {
    // An instance that fails to register reads nothing and keeps its collections unset.
    if (!RegisterSingleton()) return;
    LoadCollections();
    LoadData();
}

void PuzzlesManager::LoadCollections() {
    if (!m_services.configuration) {
        const std::string message =
            "Value cannot be null. (Parameter '[PuzzlesManager] No Puzzles Configuration found.')";
        Platform::Log::Error(message);
        if (m_services.reportNonFatal) m_services.reportNonFatal(message);
        return;
    }
    const PuzzlesConfiguration& configuration = *m_services.configuration;
    // This array and the assets array run in parallel: index i means the same difficulty in both,
    // so a change to the order of one has to be made in the other.
    const std::array<std::pair<std::optional<GamePuzzleCollection>*, std::string_view>, 4> slots = {{
        {&m_puzzleCollection_easy, "puzzles_easy"},
        {&m_puzzleCollection_intermediate, "puzzles_intermediate"},
        {&m_puzzleCollection_hard, "puzzles_hard"},
        {&m_puzzleCollection_mixed, "puzzles_mixed"},
    }};
    const std::array<const std::string*, 4> assets = {
        &configuration.puzzles_easy(), &configuration.puzzles_intermediate(), &configuration.puzzles_hard(),
        &configuration.puzzles_mixed()};
    // Ids are unique across the collections: progress and the saved selection find a puzzle by its Id.
    std::set<std::string, std::less<>> ids;
    // The order decides who keeps a shared Id: one found in both easy and mixed stays in easy and
    // is left out of mixed.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& [collection, name] = slots[i];
        const std::string& asset = *assets[i];
        // Starting as an error sends an empty asset name down the same path as a failed read: one
        // warning, then the next collection is tried.
        Platform::Result<std::string> text = Platform::Error{"no file named"};
        if (!asset.empty())
            text = m_services.loadText ? m_services.loadText(asset) : Platform::Resources::LoadText(asset);
        if (!text) {
            Platform::Log::Warning(fmt::format("[PuzzlesManager] No puzzle JSON file for '{}'", name));
            continue;
        }
        Platform::Result<GamePuzzleCollection> parsed = GamePuzzleCollection::Parse(text.Value(), asset);
        if (!parsed) {
            Platform::Log::Error(fmt::format("[PuzzlesManager] {}", parsed.Message()));
            continue;
        }
        *collection = std::move(parsed).Value();
        // A collection that loses all its rows here is still set, so its getter returns an empty
        // collection and not null.
        RemoveUnplayablePuzzles(**collection, ids, asset);
    }
}

void PuzzlesManager::RestoreSavedSelection() {
    // The check keeps a playable selection in memory from being replaced by the saved one.
    if (!HasPlayableSelection()) LoadData();
}

void PuzzlesManager::LoadData() {
    if (!DataManager::HasInstance()) return;
    ::Torvane::Data::PuzzlesData& data = DataManager::puzzlesData();
    if (data.selectedPuzzleID.empty()) return;
    const GamePuzzleCollection* collection = GetCurrentCollection();
    // A collection that was not read yields an empty puzzle, so it ends in the same validity check
    // below as an Id that is not found.
    m_selectedPuzzle = collection ? collection->FindPuzzle(data.selectedPuzzleID) : GamePuzzle{};
    m_selectedLevelNumber = data.selectedLevelNumber;
    LoadPuzzleBinaryMoves();
    if (m_selectedPuzzle.IsValid()) return;
    // The stored puzzle is no longer in the collection of the current difficulty (the difficulty or the A/B
    // group changed, or the collection was updated): a resumed game would wait for a line it cannot read, so
    // the selection is dropped and the player picks a puzzle again.
    Platform::Log::Warning(fmt::format("[PuzzlesManager] The selected puzzle '{}' is not in the current "
                                       "collection; the selection is dropped",
                                       data.selectedPuzzleID));
    // The rebuild above returns early for an invalid puzzle and leaves the former line in place,
    // so it is cleared here.
    m_selectedPuzzleMoves.clear();
    // The Id is cleared only after the warning that prints it, and the move index goes with it so
    // that no progress outlives the puzzle.
    data.selectedPuzzleID.clear();
    data.selectedPuzzleMoveIndex = -1;
    data.Save();
}

} // namespace Torvane::Gameplay::Puzzles
