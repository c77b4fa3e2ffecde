#!/usr/bin/env python3
"""Generates the four puzzle collections in assets/puzzles/ (easy, intermediate, hard, mixed).

Run by hand from the repository root (CI never runs it; the files it writes are committed). The committed
files come from this run, with the earlier collections of commit 9a37551 (whose lines start with the player's
move) taken in as described under "Earlier lines":

    mkdir -p /tmp/earlier && for n in easy intermediate hard mixed; do
        git show 9a37551:assets/puzzles/puzzles_$n.json > /tmp/earlier/puzzles_$n.json; done
    nice python3 tools/puzzles/generate_puzzles.py --seed 20261226 --max-games 500 --workers 4 \
        --earlier /tmp/earlier/puzzles_*.json

Later runs add to the collections without touching what they hold (players' saved progress refers to the
Ids, the level grid to the order): --append keeps every puzzle of the files in --out as it is and appends new
ones after them (see append_collections), new Ids unique across the four files and FENs unique within each.
The puzzles after the first 79 of intermediate and the first 64 of hard (71 and 55 of them) were appended
from a run to a scratch folder and its found file, dealt out after it (the run was given --minutes 68, which
stopped it after these 351 games; the games are the same whatever the machine's speed):

    nice python3 tools/puzzles/generate_puzzles.py --seed 20261227 --max-games 351 --workers 5 \
        --found /tmp/puzzleplay-gen/found.jsonl --out /tmp/puzzleplay-gen/out
    python3 tools/puzzles/generate_puzzles.py --write-only --append --found /tmp/puzzleplay-gen/found.jsonl

The last 31 of hard were appended the same way from a third run (--minutes 32; it played all 400 games):

    nice python3 tools/puzzles/generate_puzzles.py --seed 20261228 --max-games 400 --workers 4 \
        --found /tmp/gen3/found.jsonl --out /tmp/gen3/out
    python3 tools/puzzles/generate_puzzles.py --write-only --append --found /tmp/gen3/found.jsonl

(the same with --append on the run itself appends every 25 games as it goes). A later run needs a new seed
and its own found file; the Ids of positions already shipped are never taken twice.

It needs Stockfish (Debian package "stockfish", found on PATH or in /usr/games) and the Python standard
library only; each worker runs one Stockfish on one thread. Every puzzle found is appended at once to
tools/puzzles/found.jsonl (ignored by git), and the four files are rewritten from it every 25 games, so a
run can be stopped at any time and dealt out again with --write-only (--minutes stops it after that long).
The same seed, number of games and Stockfish build give the same files: every search is limited by depth
and nodes on one thread, the hash is cleared before every game, and all random choices come from a seeded
generator per game.

A puzzle's line starts with the opponent's move (the side to move of its FEN); after that move the player
has a forced mate in N, and the line holds 2N moves: opponent, player, opponent, ..., the player's mate.

How a puzzle is made:
1. Play a game between a strong side (best move at a fixed depth) and a weak side that sometimes plays a
   worse move, after an opening of a few plies picked at random among the engine's sound candidates. These
   are ordinary middle games and endings, where the weak side sooner or later allows a forced mate.
2. When the strong side's search reports a mate in five moves or fewer, look at that position and, where
   that can give a mate in four or five, at the strong side's positions one and two moves earlier (which
   may already have held the longer mate), and follow each mating line of at most five moves with deeper
   searches: the attacker plays the search's mating move, and the defender its longest resistance (the
   defender's best move by a search of its own, which must still lose in exactly the moves left).
3. Judge every attacker step of the line for uniqueness, from the mate backwards:
   - the last step counts every legal move that gives checkmate: exactly one may;
   - every earlier step with k moves left is rejected when the search's second line mates in k or fewer,
     and then every other legal move is searched on its own (Stockfish's mate distances for moves searched
     side by side are not always the shortest); none may mate in k or fewer.
   The judging stops at the first step that fails: only the steps after it can start a puzzle.
4. A tail of the line that starts at a judged attacker step is a fair puzzle: the game compares each of
   the player's moves with the one move of the line, so no other move may solve it as quickly. The puzzle's
   FEN is the position before the opponent's move that leads into that step: the weak side's move in the
   game for the first step, the defender's best reply for the later ones.
5. One game gives up to four puzzles of different lengths (tails of one line); two of them share a
   collection only when their lengths differ by two moves or more (their positions are two moves apart). Each collection gets its share of every mate length; when the rare long mates
   run short, the collection is filled up with the other lengths it holds.

Earlier lines: the collections made before this format held lines that start with the player's move, each
judged the same way (a unique mate at every attacker step). After any player move of such a mate in n >= 2 the
rest of its line is a mate in fewer moves that starts with the defender's best reply: each of these tails is
taken as a puzzle of this format, and the tails of one line count as one game.
Positions this run found first are not taken twice.

Ratings grow with the number of moves and with the search effort the first move needed; popularity is a
plausible carried value. Ids are stable: derived from the position, so a puzzle keeps its id across runs.
"""

import argparse
import hashlib
import json
import math
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import time
from pathlib import Path

TYPE_FLAGS = {1: 1, 2: 2, 3: 4, 4: 8, 5: 16}

# Puzzles per collection and mate length: easy mates in one and two, intermediate two and three, hard three
# to five, mixed every length. These are shares, dealt rarest length first up to COLLECTION_SIZE: hard, which
# has no short mates to fall back on, gets the larger share of the long ones, and the others fill up with
# the plentiful short mates. The long mates are rare; a collection short of them is filled up with the
# other lengths it holds, to COLLECTION_SIZE.
COLLECTIONS = {
    "easy": {1: 75, 2: 75},
    "intermediate": {2: 75, 3: 15},
    "hard": {3: 160, 4: 65, 5: 50},
    "mixed": {1: 30, 2: 30, 3: 10, 4: 10, 5: 5},
}
COLLECTION_ORDER = ["easy", "intermediate", "hard", "mixed"]
COLLECTION_SIZE = 150
# Extra puzzles of the common lengths kept by the run, to fill up collections short of the long mates.
FILL_MARGIN = {1: 10, 2: 15, 3: 40, 4: 0, 5: 0}
# Tails of one line kept per game (each in another collection).
MAX_TAILS = 4

MAX_PLIES = 200
PIECE_VALUES = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9, "k": 0}


def find_stockfish():
    for candidate in (shutil.which("stockfish"), "/usr/games/stockfish"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("stockfish not found: install the Debian package 'stockfish'")


class Engine:
    """A UCI engine driven line by line."""

    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 32")
        self.multipv = None
        self.verdicts = {}
        self.set_multipv(1)
        self.sync()

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("engine closed its output")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def sync(self):
        self.send("isready")
        self.wait_for("readyok")

    def set_multipv(self, count):
        if count != self.multipv:
            self.send(f"setoption name MultiPV value {count}")
            self.multipv = count

    def new_game(self):
        self.verdicts = {}
        self.send("ucinewgame")
        self.sync()

    def close(self):
        self.send("quit")
        self.process.wait(timeout=10)

    def state(self, fen, moves=()):
        """FEN after the moves, whether the side to move is in check, and its legal moves."""
        self.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))
        self.send("d")
        new_fen, checkers = None, ""
        for line in self.wait_for("Checkers:"):
            if line.startswith("Fen: "):
                new_fen = line[5:].strip()
            if line.startswith("Checkers:"):
                checkers = line[9:].strip()
        self.send(f"position fen {new_fen}")
        self.send("go perft 1")
        legal = []
        for line in self.wait_for("Nodes searched"):
            head, _, count = line.partition(": ")
            if count.strip().isdigit() and 4 <= len(head) <= 5:
                legal.append(head)
        return new_fen, bool(checkers), legal

    def search(self, fen, depth, nodes, multipv=1, searchmoves=()):
        """Final lines by rank: (kind 'cp' or 'mate', value, pv) from the side to move's view, and nodes."""
        self.set_multipv(multipv)
        self.send(f"position fen {fen}")
        self.send(f"go depth {depth} nodes {nodes}" + (" searchmoves " + " ".join(searchmoves) if searchmoves else ""))
        lines = {}
        total_nodes = 0
        for line in self.wait_for("bestmove"):
            parts = line.split()
            if not parts or parts[0] != "info" or "score" not in parts or " pv " not in line:
                continue
            if "lowerbound" in parts or "upperbound" in parts:
                continue
            rank = int(parts[parts.index("multipv") + 1]) if "multipv" in parts else 1
            at = parts.index("score")
            kind, value = parts[at + 1], int(parts[at + 2])
            pv = parts[parts.index("pv") + 1:]
            lines[rank] = (kind, value, pv)
            if "nodes" in parts:
                total_nodes = int(parts[parts.index("nodes") + 1])
        return [lines[rank] for rank in sorted(lines)], total_nodes


def mate_moves(result):
    kind, value, _ = result
    return value if kind == "mate" else None


def defender_material(fen):
    placement, side = fen.split()[0], fen.split()[1]
    defender_is_white = side == "b"
    total = 0
    for ch in placement:
        if ch.isalpha() and ch.isupper() == defender_is_white:
            total += PIECE_VALUES[ch.lower()]
    return total


def budget(remaining):
    """Extra depth and the node limit of the searches that follow a line: long mates (four and five moves)
    need the deeper searches to be seen at their true length, short ones are cheap."""
    return (2, 3_000_000) if remaining >= 4 else (0, 1_000_000)


def follow_line(engine, fen, hint):
    """Follows the mate from fen (the attacker to move; hint is the mate length the game's search saw).
    Returns the attacker steps [{position, remaining, second, nodes}] and the line, or None when the line is
    not a clean forced mate of at most five moves."""
    _, _, legal = engine.state(fen)
    extra, limit = budget(hint)
    results, nodes = engine.search(fen, 20 + 2 * extra, limit, 2 if len(legal) > 1 else 1)
    remaining = mate_moves(results[0]) if results else None
    if remaining is None or not 1 <= remaining <= 5:
        return None
    steps, line, position = [], [], fen
    while True:
        _, _, legal = engine.state(position)
        if remaining == 1:
            mating = []
            for move in legal:
                _, check, replies = engine.state(position, [move])
                if check and not replies:
                    mating.append(move)
            if not mating:
                return None
            move, second = mating[0], (1 if len(mating) > 1 else None)
        else:
            extra, limit = budget(remaining)
            depth = 12 + extra + 2 * remaining
            results, nodes = engine.search(position, depth, limit, 2 if len(legal) > 1 else 1)
            if not results or mate_moves(results[0]) != remaining:
                return None
            move = results[0][2][0]
            second = mate_moves(results[1]) if len(results) > 1 else None
        steps.append({"position": position, "remaining": remaining, "second": second, "nodes": nodes,
                      "legal": legal})
        line.append(move)
        position, check, replies = engine.state(position, [move])
        steps[-1]["after"] = position
        if remaining == 1:
            return (steps, line) if check and not replies else None
        if not replies:
            return None  # stalemate or an early mate: not the line the search promised
        extra, limit = budget(remaining)
        results, _ = engine.search(position, 10 + extra + 2 * remaining, limit, 1)
        if not results or mate_moves(results[0]) != -(remaining - 1):
            return None
        reply = results[0][2][0]
        line.append(reply)
        position, _, _ = engine.state(position, [reply])
        remaining -= 1
        nodes = 0


def step_is_unique(engine, step, move):
    """Whether the line's move is the only move that mates within the step's remaining moves. Verdicts are
    kept per game (lines followed from nearby positions of one game often meet)."""
    remaining, second = step["remaining"], step["second"]
    if second is not None and 0 < second <= remaining:
        return False
    if remaining == 1:
        return True  # every legal mate was counted
    key = (step["position"], move, remaining)
    if key not in engine.verdicts:
        engine.verdicts[key] = alternatives_fail(engine, step, move)
    return engine.verdicts[key]


def alternatives_fail(engine, step, move):
    remaining = step["remaining"]
    for other in step["legal"]:
        if other == move:
            continue
        limit = 300_000 if remaining >= 4 else 200_000
        results, _ = engine.search(step["position"], 2 * remaining + 8, limit, 1, [other])
        mate = mate_moves(results[0]) if results else None
        if mate is not None and 0 < mate <= remaining:
            return False
    return True


def puzzle_options(engine, fen, previous, hint, rng):
    """The fair puzzles of the mate from fen: {mate length: puzzle}. previous is (FEN, move) of the weak
    side's move that led to fen; hint the mate length expected there."""
    followed = follow_line(engine, fen, hint)
    if followed is None:
        return {}
    steps, line = followed
    options = {}
    for i in range(len(steps) - 1, -1, -1):
        step = steps[i]
        if not step_is_unique(engine, step, line[2 * i]):
            break
        length = step["remaining"]
        fields = step["position"].split()
        halfmove, fullmove = int(fields[4]), int(fields[5])
        if halfmove + 2 * length > 90 or fullmove > 120:
            continue
        if defender_material(step["position"]) < 3:
            continue
        if i == 0:
            start, opening = previous
        else:
            start, opening = steps[i - 1]["after"], line[2 * i - 1]
        nodes = step["nodes"]
        effort = 0 if nodes <= 0 else max(0.0, min(250.0, 70.0 * math.log10(max(1.0, nodes / 2000.0))))
        base = {1: 900, 2: 1300, 3: 1600, 4: 1850, 5: 2050}[length]
        rating = int(round(base + effort + rng.uniform(-60, 60)))
        popularity = int(round(rng.uniform(62, 99)))
        options[length] = {
            "FEN": start,
            "moves": [opening] + line[2 * i:],
            "type": TYPE_FLAGS[length],
            "popularity": popularity,
            "rating": rating,
            "perspective": 1 if fields[1] == "w" else 0,
        }
    return options


def pick_weighted(rng, moves, weights):
    return rng.choices(moves, weights=weights, k=1)[0]


def play_game(seed, index, engine):
    """Plays one game and returns the puzzle options it found: {mate length: puzzle dict}."""
    rng = random.Random(f"{seed}:{index}")
    engine.new_game()
    fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    strong = rng.choice(["w", "b"])
    opening_plies = rng.randint(4, 12)
    blunder_rate = rng.uniform(0.15, 0.4)
    attempts, next_try = 0, 0
    previous = None
    history = []  # (FEN, previous) of the strong side's earlier positions
    for ply in range(MAX_PLIES):
        fen, _, legal = engine.state(fen)
        if not legal:
            return {}
        side = fen.split()[1]
        if ply < opening_plies:
            results, _ = engine.search(fen, 6, 200_000, min(6, len(legal)))
            best = results[0]
            sound = [r for r in results if r[0] == "cp" and best[0] == "cp" and r[1] >= best[1] - 60]
            move = rng.choice(sound or results)[2][0]
        elif side == strong:
            results, _ = engine.search(fen, 10, 400_000, 1)
            mate = mate_moves(results[0])
            if mate is None and results[0][1] >= 500 and ply >= 16:
                # A clearly winning side often has a longer mate than the quick search sees.
                mate = mate_moves(engine.search(fen, 16, 800_000, 1)[0][0])
            if mate is not None and 1 <= mate <= 5 and ply >= 16 and ply >= next_try and previous:
                # The strong side's positions one and two moves earlier often held a longer mate already.
                options = {}
                for back in (2, 1):
                    # Only for the rare long mates (four and five moves); the short ones are plentiful.
                    if 4 <= mate + back <= 5 and len(history) >= back:
                        for length, puzzle in puzzle_options(engine, *history[-back], mate + back, rng).items():
                            options.setdefault(length, puzzle)
                for length, puzzle in puzzle_options(engine, fen, previous, mate, rng).items():
                    options.setdefault(length, puzzle)
                if options:
                    return options
                attempts += 1
                if attempts == 3:
                    return {}
                next_try = ply + 6
            move = results[0][2][0]
            if previous:
                history.append((fen, previous))
        else:
            results, _ = engine.search(fen, 6, 200_000, min(4, len(legal)))
            if rng.random() < blunder_rate and len(results) > 1:
                move = pick_weighted(rng, [r[2][0] for r in results[1:]], [3, 2, 1][: len(results) - 1])
            else:
                move = results[0][2][0]
        if side != strong:
            previous = (fen, move)
        fen, _, _ = engine.state(fen, [move])
    return {}


def worker(args):
    seed, index = args
    engine = WORKER_ENGINE[0]
    return index, play_game(seed, index, engine)


WORKER_ENGINE = []


def init_worker(path):
    WORKER_ENGINE.append(Engine(path))


def puzzle_id(fen):
    digest = hashlib.sha1(fen.encode("ascii")).digest()
    number = int.from_bytes(digest[:6], "big")
    alphabet = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ"
    text = ""
    for _ in range(8):
        number, digit = divmod(number, len(alphabet))
        text += alphabet[digit]
    return "tv" + text


def pool_needs():
    return {
        length: sum(table.get(length, 0) for table in COLLECTIONS.values()) + FILL_MARGIN[length]
        for length in TYPE_FLAGS
    }


def take_options(options, found, need, seen_fens, game):
    """Keeps up to MAX_TAILS tails of one game, the rarest lengths first (by how far each is from its need)."""
    order = sorted(options, key=lambda length: (len(found[length]) / need[length], -length))
    taken = []
    for length in order:
        puzzle = options[length]
        if len(taken) == MAX_TAILS or len(found[length]) >= need[length] or puzzle["FEN"] in seen_fens:
            continue
        seen_fens.add(puzzle["FEN"])
        found[length].append({"game": game, **puzzle})
        taken.append(found[length][-1])
    return taken


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=20261226)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--max-games", type=int, default=2400)
    parser.add_argument("--minutes", type=float, default=0, help="stop after this long (0: no limit)")
    parser.add_argument("--write-only", action="store_true", help="deal out the found puzzles again")
    parser.add_argument("--earlier", nargs="*", default=[],
                        help="earlier collection files (lines starting with the player's move) to take lines from")
    parser.add_argument("--append", action="store_true",
                        help="keep the collection files in --out as they are and append the new puzzles")
    parser.add_argument("--found", default=str(Path(__file__).resolve().parent / "found.jsonl"))
    parser.add_argument("--out", default=str(Path(__file__).resolve().parents[2] / "assets" / "puzzles"))
    args = parser.parse_args()

    found_path, out = Path(args.found), Path(args.out)
    need = pool_needs()
    earlier = {}
    if args.earlier:
        engine = Engine(find_stockfish())
        earlier = earlier_lines(args.earlier, engine)
        engine.close()
        print("earlier lines: " + " ".join(f"m{k}={len(v)}" for k, v in earlier.items()), flush=True)
    if args.write_only:
        found = {length: [] for length in TYPE_FLAGS}
        for text in found_path.read_text(encoding="ascii").splitlines():
            puzzle = json.loads(text)
            found[len(puzzle["moves"]) // 2].append(puzzle)
        if args.append:
            append_collections(merged(found, earlier), out)
        else:
            write_collections(merged(found, earlier), out)
        return

    found = {length: [] for length in TYPE_FLAGS}
    seen_fens = set()
    started = time.time()
    games = 0
    path = find_stockfish()
    with found_path.open("w", encoding="ascii") as log, multiprocessing.Pool(
        args.workers, initializer=init_worker, initargs=(path,)
    ) as pool:
        jobs = ((args.seed, index) for index in range(args.max_games))
        for index, options in pool.imap(worker, jobs, chunksize=1):
            games += 1
            for puzzle in take_options(options, found, need, seen_fens, index):
                log.write(json.dumps(puzzle) + "\n")
            log.flush()
            if games % 25 == 0:
                counts = " ".join(f"m{k}={len(v)}/{need[k]}" for k, v in found.items())
                print(f"[{time.time() - started:6.0f}s] games {games}: {counts}", flush=True)
                (append_collections if args.append else write_collections)(merged(found, earlier), out, quiet=True)
            if all(len(found[length]) >= need[length] for length in need):
                break
            if args.minutes and time.time() - started > 60 * args.minutes:
                break
        pool.terminate()

    counts = " ".join(f"m{k}={len(v)}/{need[k]}" for k, v in found.items())
    print(f"found after {games} games: {counts}", flush=True)
    (append_collections if args.append else write_collections)(merged(found, earlier), out)
    print(f"{games} games in {time.time() - started:.0f}s")


def deal(found):
    """Deals the found puzzles out to the collections: every collection its share of each length, the
    rarest lengths first, two puzzles of one game in one collection only when their lengths differ by two
    moves or more; then fills each collection up to its size with what is left of the lengths it holds."""
    chosen = {name: [] for name in COLLECTION_ORDER}
    games = {name: {} for name in COLLECTION_ORDER}  # game -> mate lengths taken from it
    left = {length: list(found[length]) for length in TYPE_FLAGS}

    def place(name, puzzle):
        chosen[name].append(puzzle)
        games[name].setdefault(puzzle["game"], []).append(len(puzzle["moves"]) // 2)

    def fits(name, puzzle):
        # Two tails of one line share a collection only when they are at least two moves apart.
        length = len(puzzle["moves"]) // 2
        return all(abs(length - other) >= 2 for other in games[name].get(puzzle["game"], []))

    for length in sorted(TYPE_FLAGS, key=lambda k: len(found[k]) / max(1, pool_needs()[k])):
        rest = []
        for puzzle in left[length]:
            open_names = [
                name
                for name in COLLECTION_ORDER
                if sum(1 for p in chosen[name] if len(p["moves"]) // 2 == length) < COLLECTIONS[name].get(length, 0)
                and len(chosen[name]) < COLLECTION_SIZE
                and fits(name, puzzle)
            ]
            if open_names:
                place(min(open_names, key=lambda name: len(chosen[name]) / COLLECTION_SIZE), puzzle)
            else:
                rest.append(puzzle)
        left[length] = rest
    # Hard first: it has only the long mates to fill up with.
    for name in ["hard", "intermediate", "easy", "mixed"]:
        # Fill up one puzzle at a time from the length furthest below its share.
        while len(chosen[name]) < COLLECTION_SIZE:
            usable = {
                length: [p for p in left[length] if fits(name, p)] for length in COLLECTIONS[name]
            }
            lengths = [length for length in usable if usable[length]]
            if not lengths:
                break
            counts = {k: sum(1 for p in chosen[name] if len(p["moves"]) // 2 == k) for k in lengths}
            length = min(lengths, key=lambda k: (counts[k] / COLLECTIONS[name][k], k))
            puzzle = usable[length][0]
            left[length].remove(puzzle)
            place(name, puzzle)
    return chosen


def earlier_lines(paths, engine):
    """The lines of earlier collection files, whose lines start with the player's move (2n - 1 moves for a
    mate in n, every player step judged as above when they were made), as puzzles of this format: after each
    player move of a mate in n >= 2 the rest of the line is a mate in fewer moves that starts with the
    defender's best reply. The tails of one line count as one game (never two in one collection)."""
    found = {length: [] for length in TYPE_FLAGS}
    for path in paths:
        for puzzle in json.loads(Path(path).read_text(encoding="ascii"))["puzzles"]:
            moves = puzzle["moves"]
            length = (len(moves) + 1) // 2
            if len(moves) != 2 * length - 1:
                continue
            base = {1: 900, 2: 1300, 3: 1600, 4: 1850, 5: 2050}
            # Every tail after a player move: the defender's reply, then a mate in `tail` moves.
            for tail in range(length - 1, 0, -1):
                played = 2 * (length - tail) - 1
                start, _, _ = engine.state(puzzle["FEN"], moves[:played])
                found[tail].append({
                    "game": "earlier:" + puzzle["Id"],
                    "FEN": start,
                    "moves": moves[played:],
                    "type": TYPE_FLAGS[tail],
                    "popularity": puzzle["popularity"],
                    "rating": puzzle["rating"] - base[length] + base[tail],
                    "perspective": puzzle["perspective"],
                })
    return found


def merged(found, earlier):
    """This run's puzzles first, then the earlier lines; a position already taken is not taken again."""
    seen, pool = set(), {length: [] for length in TYPE_FLAGS}
    for source in (found, earlier):
        for length in TYPE_FLAGS:
            for puzzle in source.get(length, []):
                if puzzle["FEN"] not in seen:
                    seen.add(puzzle["FEN"])
                    pool[length].append(puzzle)
    return pool


def write_collections(found, out, quiet=False):
    """Writes each collection ordered by rating, one puzzle a line (easy to read and to compare)."""
    out.mkdir(parents=True, exist_ok=True)
    for name, puzzles in deal(found).items():
        records = [
            {"Id": puzzle_id(p["FEN"]), **{k: v for k, v in p.items() if k != "game"}} for p in puzzles
        ]
        records.sort(key=lambda p: (p["rating"], p["Id"]))
        lines = ",\n".join("    " + json.dumps(record) for record in records)
        text = '{\n  "puzzles": [\n' + lines + "\n  ]\n}\n"
        (out / f"puzzles_{name}.json").write_text(text, encoding="ascii")
        if not quiet:
            counts = {k: sum(1 for p in puzzles if len(p["moves"]) // 2 == k) for k in COLLECTIONS[name]}
            print(f"{name}: {len(puzzles)} puzzles {counts}")


def read_collection_records(path):
    """The puzzle records of a collection file in order, each with its line as written (kept verbatim)."""
    if not path.exists():
        return []
    records = json.loads(path.read_text(encoding="ascii"))["puzzles"]
    lines = [line.rstrip(",") for line in path.read_text(encoding="ascii").splitlines()
             if line.startswith("    {")]
    if len(lines) != len(records) or any(json.loads(line) != record for line, record in zip(lines, records)):
        lines = ["    " + json.dumps(record) for record in records]
    return list(zip(records, lines))


def append_collections(found, out, quiet=False):
    """Keeps every puzzle already in the collection files (their Ids, order and content: saved progress
    refers to the Ids, the level grid to the order) and appends new puzzles after them until each collection
    holds COLLECTION_SIZE, with new Ids unique across the four files and FENs unique within each. Hard takes
    every new mate in four and five first (they are rare), then mates in three; the others take the length
    furthest below its share in COLLECTIONS. Two tails of one game share a collection only when they are at
    least two moves apart. The appended block is ordered by rating. Running it again appends nothing twice
    (a puzzle whose Id is already in a file is not taken)."""
    out.mkdir(parents=True, exist_ok=True)
    existing = {name: read_collection_records(out / f"puzzles_{name}.json") for name in COLLECTION_ORDER}
    ids = {record["Id"] for rows in existing.values() for record, _ in rows}
    fens = {name: {record["FEN"] for record, _ in rows} for name, rows in existing.items()}
    counts = {name: {k: 0 for k in TYPE_FLAGS} for name in COLLECTION_ORDER}
    for name, rows in existing.items():
        for record, _ in rows:
            counts[name][len(record["moves"]) // 2] += 1
    left = {length: [p for p in found[length] if puzzle_id(p["FEN"]) not in ids] for length in TYPE_FLAGS}
    added = {name: [] for name in COLLECTION_ORDER}
    # The games of the puzzles a file already holds (those of an earlier append from the same found file).
    games = {name: {} for name in COLLECTION_ORDER}
    for name, rows in existing.items():
        held = {record["Id"] for record, _ in rows}
        for length in TYPE_FLAGS:
            for puzzle in found[length]:
                if puzzle_id(puzzle["FEN"]) in held:
                    games[name].setdefault(puzzle["game"], []).append(length)

    def usable(name, length):
        for puzzle in left[length]:
            lengths = games[name].get(puzzle["game"], [])
            if puzzle["FEN"] not in fens[name] and all(abs(length - other) >= 2 for other in lengths):
                return puzzle
        return None

    def take(name, length, puzzle):
        left[length].remove(puzzle)
        record = {"Id": puzzle_id(puzzle["FEN"]), **{k: v for k, v in puzzle.items() if k != "game"}}
        ids.add(record["Id"])
        fens[name].add(record["FEN"])
        games[name].setdefault(puzzle["game"], []).append(length)
        counts[name][length] += 1
        added[name].append(record)

    for name in ["hard", "intermediate", "easy", "mixed"]:
        size = len(existing[name])
        lengths = sorted(COLLECTIONS[name])
        if name == "hard":
            for length in (5, 4):
                while (puzzle := usable(name, length)) is not None:
                    take(name, length, puzzle)
        while size + len(added[name]) < COLLECTION_SIZE:
            open_lengths = [(length, usable(name, length)) for length in lengths]
            open_lengths = [(length, puzzle) for length, puzzle in open_lengths if puzzle is not None]
            if not open_lengths:
                break
            length, puzzle = min(open_lengths,
                                 key=lambda item: (counts[name][item[0]] / COLLECTIONS[name][item[0]], item[0]))
            take(name, length, puzzle)

    for name in COLLECTION_ORDER:
        records = sorted(added[name], key=lambda p: (p["rating"], p["Id"]))
        lines = [line for _, line in existing[name]] + ["    " + json.dumps(record) for record in records]
        text = '{\n  "puzzles": [\n' + ",\n".join(lines) + "\n  ]\n}\n"
        (out / f"puzzles_{name}.json").write_text(text, encoding="ascii")
        if not quiet:
            held = {k: v for k, v in counts[name].items() if v}
            print(f"{name}: {len(lines)} puzzles ({len(records)} appended) {held}")


if __name__ == "__main__":
    main()
