// torvane-search: runs the game's AI on one position, or lists the opening book's moves for it.
//
//   torvane-search --fen FEN --level NAME|0-5 --depth D
//   torvane-search --book FEN [--book-file PATH]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/AIController.h"
#include "ai/polyglot/PolyglotBook.h"
#include "engine/ChessBoard.h"
#include "engine/EngineLog.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"

namespace {

using namespace TorvaneEngine;
using namespace TorvaneEngine::AI;

// Turns command-line text into optionals in one pass, checks them as a set, and validates the FEN
// before either mode runs. A search takes AIController through Init, NewGame and GetBestMove in
// that order, then prints a result line and a pv line. A book listing loads the whole file into a
// PolyglotBook, looks up the position and prints a key line followed by one line per entry.
// Results go to standard output; bad arguments, an unreadable book and standard exceptions go
// through Fail, whose return value becomes the exit status.
constexpr int EXIT_USAGE = 2;
constexpr const char* USAGE =
    "usage: torvane-search --fen FEN --level NAME|0-5 --depth D | --book FEN [--book-file PATH]";
constexpr const char* HELP =
    "usage: torvane-search --fen FEN --level NAME|0-5 --depth D\n"
    "       torvane-search --book FEN [--book-file PATH]\n"
    "  --fen/--level/--depth  run the game's AI on FEN at a level (0-5 or VeryBeginner .. GrandMaster) to a\n"
    "                         fixed depth (1-63); prints the best move (0000 when there is no legal move),\n"
    "                         score, nodes, time and the principal variation\n"
    "  --book                 list the opening book's moves for FEN (default book: the game's asset, or\n"
    "                         $TORVANE_ASSETS/Torvane/book)\n"
    "  --help                 this text\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "torvane-search: %s\n", message.c_str());
    return EXIT_USAGE;
}

// Accepts the digit or the name by exact comparison, so "3" matches but "03" does not. The upper
// bound 5 is repeated in USAGE, HELP and main's error text, which have to change with it.
std::optional<EvaluationLevel> ParseLevel(std::string_view text) {
    for (int value = 0; value <= 5; ++value) {
        const auto level = static_cast<EvaluationLevel>(value);
        if (text == std::to_string(value) || text == EvaluationLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

std::optional<int> ParseDepth(std::string_view text) {
    // Two characters cap the value at 99, so the sum below cannot overflow. "07" still passes as
    // 7, while "007" is refused.
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int depth = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // For "42" depth goes 0, 4, then 4 * 10 + 2 = 42.
        depth = depth * 10 + (c - '0');
    }
    if (depth < 1 || depth > 63) {
        return std::nullopt;
    }
    return depth;
}

std::string DefaultBookPath() {
    const char* assets = std::getenv("TORVANE_ASSETS");
    // A variable that is set but empty counts as unset; otherwise the path would become
    // "/Torvane/book" at the file system root.
    return std::string(assets != nullptr && *assets != '\0' ? assets : TORVANE_BUILD_ASSETS) +
           "/Torvane/book";
}

int RunSearch(const std::string& fen, EvaluationLevel level, int depth) {
    AIController::Init();
    AIController::NewGame(fen);
    // Started after Init and NewGame so that setup does not lower the nps figure. The time printed
    // below comes from the result instead, so the two need not agree exactly.
    const auto start = std::chrono::steady_clock::now();
    const AIResults result = AIController::GetBestMove(depth, level, SearchType::FixedDepth);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 50000 nodes in 0.25 s give 200000; an elapsed time of zero gives 0 instead of a division by
    // zero.
    const auto nps = static_cast<unsigned long long>(seconds > 0 ? result.NodesSearched / seconds : 0);
    // UCI's null move: a position without a legal move has no best move.
    const std::string best = result.BestMove != 0 ? MoveUtility::GetUCIMove(result.BestMove) : "0000";
    std::printf("bestmove %s score %d nodes %u time %.0f ms nps %llu\n", best.c_str(), result.BestScore,
                result.NodesSearched, result.TotalMilliseconds, nps);
    std::string line = "pv";
    for (const std::uint16_t move : result.pv) {
        line += ' ';
        line += MoveUtility::GetUCIMove(move);
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

int RunBook(const BoardPositionData& position, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Fail("cannot read the book file " + path);
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators take every byte, including those that look like white
    // space.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    Polyglot::PolyglotBook book;
    // The book's own warnings (a size that is not whole entries, no entries) go to standard error.
    EngineLog::SetSink([](std::string_view message) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "torvane-search: %.*s\n", static_cast<int>(message.size()), message.data());
    });
    book.OpenBook(bytes, -1);
    EngineLog::SetSink(nullptr);
    ChessBoard board;
    board.LoadPosition(position);
    const auto entries = book.FindEntries(board);
    std::printf("key 0x%016llX entries %zu\n",
                static_cast<unsigned long long>(Polyglot::PolyglotBook::ComputePolyglotHash(board)),
                entries.size());
    for (const auto& entry : entries) {
        const std::string text = entry.move.ToUCINotation();
        // Going through text lets the book's move be matched against the legal moves of this
        // board. Zero means no match, and the entry is then listed with its own text and a note
        // rather than dropped.
        const std::uint16_t move = MoveUtility::ParseLegalMove(board, text);
        std::printf("%s weight %u%s\n", move != 0 ? MoveUtility::GetUCIMove(move).c_str() : text.c_str(),
                    static_cast<unsigned>(entry.weight), move != 0 ? "" : " (not legal here)");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> fen;
    std::optional<std::string> bookFen;
    std::optional<std::string> bookFile;
    std::optional<EvaluationLevel> level;
    std::optional<int> depth;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        // Tested before the missing-value check, so an unknown word at the end is reported as
        // unknown. A FEN passed without quotes also ends here, since its second field is read as
        // an option.
        if (option != "--fen" && option != "--book" && option != "--book-file" && option != "--level" &&
            option != "--depth") { // the last branch below reads --depth
            return Fail("unknown option " + std::string(option) + "; " + USAGE);
        }
        if (i + 1 >= argc) {
            return Fail(std::string("missing value for ") + argv[i] + "; " + USAGE);
        }
        // Whatever follows an option is its value, even if it starts with dashes, and the
        // increment keeps the loop from reading it again. A repeated option overwrites the earlier
        // value.
        const std::string value = argv[++i];
        if (option == "--fen") {
            fen = value;
        } else if (option == "--book") {
            bookFen = value;
        } else if (option == "--book-file") {
            bookFile = value;
        } else if (option == "--level") {
            level = ParseLevel(value);
            if (!level) {
                return Fail("unknown level '" + value + "' (0-5 or VeryBeginner .. GrandMaster)");
            }
        } else {
            depth = ParseDepth(value);
            if (!depth) {
                return Fail("depth must be a whole number from 1 to 63, not '" + value + "'");
            }
        }
    }
    const std::optional<std::string>& position = bookFen ? bookFen : fen;
    // Exactly one of --fen and --book must be given, and --fen also needs both level and depth.
    // The dereferences further down rely on this check.
    if (!position || (bookFen && fen) || (!bookFen && (!level || !depth))) {
        return Fail(USAGE);
    }
    std::string reason;
    // A search uses this result only as a check, because NewGame takes the FEN text; the book
    // listing loads the parsed position itself.
    const std::optional<BoardPositionData> parsed = NotationUtility::TryParseFEN(*position, &reason);
    if (!parsed) {
        return Fail("not a valid FEN: " + *position + " (" + reason + ")");
    }
    try {
        return bookFen ? RunBook(*parsed, bookFile.value_or(DefaultBookPath()))
                       : RunSearch(*fen, *level, *depth);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
