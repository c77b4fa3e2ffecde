#!/usr/bin/env python3
"""Generates the four puzzle collections in assets/puzzles/ (easy, intermediate, hard, mixed).

Run by hand from the repository root (CI never runs it; the files it writes are committed):

    python3 tools/puzzles/generate_puzzles.py [--seed 20261226] [--max-games 786] [--workers 8]
                                              [--out assets/puzzles]

It needs Stockfish (Debian package "stockfish", found on PATH or in /usr/games) and the Python standard
library only. The defaults give the committed files: 786 games took about 45 minutes with eight workers on a
busy machine, and the second look (step 4) about five more. The same seed, number of games and Stockfish
build give the same files: every search is limited by depth and nodes on one thread, the hash is cleared
before every game and every second look, and all random choices come from a seeded generator per game.
More games give more of the rare long mates; when they run short, each collection gets a share of them in
proportion to its target.

How a puzzle is made:
1. Play a game between a strong side (best move at a fixed depth) and a weak side that sometimes plays a
   worse move, after an opening of a few plies picked at random among the engine's sound candidates. These
   are ordinary middle games and endings, where the weak side sooner or later allows a forced mate.
2. When the strong side's search reports a mate in five moves or fewer, follow the mating line with deeper
   searches: at every attacker step the chosen move must be the only move that mates in the remaining number
   of moves (a second search line that also mates that fast rejects the step; the last step counts every
   legal checkmate exactly), and the defender plays its longest resistance.
3. Any tail of the line whose attacker steps are all unique is a fair puzzle: the game judges each of the
   player's moves against the one move of the line, so no other move may solve it as quickly. Each game gives
   at most one puzzle, of the type the collections need most, so no two puzzles share a line.
4. A second look at every chosen puzzle searches each other legal move of every player step on its own (side
   by side in one search, Stockfish does not always report a move's shortest mate) and drops the puzzle when
   one of them mates as fast.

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

# Puzzles per collection and mate length: easy mostly mate in one and two, intermediate two and three,
# hard three to five, mixed every length.
COLLECTIONS = {
    "easy": {1: 40, 2: 25},
    "intermediate": {2: 30, 3: 35},
    "hard": {3: 30, 4: 20, 5: 14},
    "mixed": {1: 16, 2: 16, 3: 16, 4: 12, 5: 10},
}
COLLECTION_ORDER = ["easy", "intermediate", "hard", "mixed"]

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


def verify_line(engine, fen):
    """Follows the mate from fen. Returns the attacker steps [(fen, mate length, unique, nodes)] and the line,
    or None when the line is not a clean forced mate of at most five moves."""
    _, _, legal = engine.state(fen)
    results, nodes = engine.search(fen, 24, 3_000_000, 2 if len(legal) > 1 else 1)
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
            move, unique = mating[0], len(mating) == 1
        else:
            depth = 14 + 2 * remaining
            results, nodes = engine.search(position, depth, 3_000_000, 2 if len(legal) > 1 else 1)
            if not results or mate_moves(results[0]) != remaining:
                return None
            move = results[0][2][0]
            second = mate_moves(results[1]) if len(results) > 1 else None
            unique = not (second is not None and 0 < second <= remaining)
        steps.append((position, remaining, unique, nodes))
        line.append(move)
        position, check, replies = engine.state(position, [move])
        if remaining == 1:
            return (steps, line) if check and not replies else None
        if not replies:
            return None  # stalemate or an early mate: not the line the search promised
        results, _ = engine.search(position, 12 + 2 * remaining, 3_000_000, 1)
        if not results or mate_moves(results[0]) != -(remaining - 1):
            return None
        reply = results[0][2][0]
        line.append(reply)
        position, _, _ = engine.state(position, [reply])
        remaining -= 1
        nodes = 0


def recheck(puzzle):
    """A second look at a chosen puzzle: at every player step each other legal move gets a search of its own
    (Stockfish's mate distances for moves searched side by side are not always the shortest), and none may
    mate as fast as the line's move."""
    engine = WORKER_ENGINE[0]
    engine.new_game()
    position, line = puzzle["FEN"], puzzle["moves"]
    steps = (len(line) + 1) // 2
    for i in range(0, len(line), 2):
        remaining = steps - i // 2
        _, _, legal = engine.state(position)
        for move in legal:
            if move == line[i]:
                continue
            results, _ = engine.search(position, 2 * remaining + 8, 300_000, 1, [move])
            mate = mate_moves(results[0]) if results else None
            if mate is not None and 0 < mate <= remaining:
                return False
        position, _, _ = engine.state(position, line[i : i + 2])
    return True


def recheck_worker(puzzle):
    return recheck(puzzle)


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
            if mate is not None and 1 <= mate <= 5 and ply >= 16 and ply >= next_try:
                options = puzzle_options(engine, fen, rng)
                if options:
                    return options
                attempts += 1
                if attempts == 3:
                    return {}
                next_try = ply + 6
            move = results[0][2][0]
        else:
            results, _ = engine.search(fen, 6, 200_000, min(4, len(legal)))
            if rng.random() < blunder_rate and len(results) > 1:
                move = pick_weighted(rng, [r[2][0] for r in results[1:]], [3, 2, 1][: len(results) - 1])
            else:
                move = results[0][2][0]
        fen, _, _ = engine.state(fen, [move])
    return {}


def puzzle_options(engine, fen, rng):
    verified = verify_line(engine, fen)
    if verified is None:
        return {}
    steps, line = verified
    options = {}
    # A tail from step i is fair when every attacker step from i on is unique.
    for i in range(len(steps) - 1, -1, -1):
        position, length, unique, nodes = steps[i]
        if not unique:
            break
        fields = position.split()
        halfmove, fullmove = int(fields[4]), int(fields[5])
        if halfmove + 2 * length > 90 or fullmove > 120:
            continue
        if defender_material(position) < 3:
            continue
        effort = 0 if nodes <= 0 else max(0.0, min(250.0, 70.0 * math.log10(max(1.0, nodes / 2000.0))))
        base = {1: 900, 2: 1300, 3: 1600, 4: 1850, 5: 2050}[length]
        rating = int(round(base + effort + rng.uniform(-60, 60)))
        popularity = int(round(rng.uniform(62, 99)))
        options[length] = {
            "FEN": position,
            "moves": line[2 * i:],
            "type": TYPE_FLAGS[length],
            "popularity": popularity,
            "rating": rating,
            "perspective": 1 if fields[1] == "w" else 0,
        }
    return options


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=20261226)
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--max-games", type=int, default=786)
    parser.add_argument("--out", default=str(Path(__file__).resolve().parents[2] / "assets" / "puzzles"))
    args = parser.parse_args()

    need = {length: sum(table.get(length, 0) for table in COLLECTIONS.values()) for length in TYPE_FLAGS}
    found = {length: [] for length in TYPE_FLAGS}
    seen_fens = set()
    started = time.time()
    games = 0
    path = find_stockfish()
    with multiprocessing.Pool(args.workers, initializer=init_worker, initargs=(path,)) as pool:
        jobs = ((args.seed, index) for index in range(args.max_games))
        for index, options in pool.imap(worker, jobs, chunksize=1):
            games += 1
            # One puzzle per game, of the length that is furthest from its target.
            candidates = [
                (len(found[length]) / need[length], length)
                for length, puzzle in options.items()
                if len(found[length]) < need[length] and puzzle["FEN"] not in seen_fens
            ]
            if candidates:
                _, length = min(candidates)
                seen_fens.add(options[length]["FEN"])
                found[length].append(options[length])
            if games % 25 == 0:
                counts = " ".join(f"m{k}={len(v)}/{need[k]}" for k, v in found.items())
                print(f"[{time.time() - started:6.0f}s] games {games}: {counts}", flush=True)
            if all(len(found[length]) >= need[length] for length in need):
                break

    # Leaving the pool stops the games still running; the second look gets a fresh one.
    counts = " ".join(f"m{k}={len(v)}/{need[k]}" for k, v in found.items())
    print(f"found after {games} games: {counts}", flush=True)
    with multiprocessing.Pool(args.workers, initializer=init_worker, initargs=(path,)) as pool:
        found = recheck_all(pool, found)
    write_collections(found, Path(args.out))
    print(f"{games} games in {time.time() - started:.0f}s")


def recheck_all(pool, found):
    """Drops the puzzles whose second look finds another solution as fast."""
    kept = {}
    for length, puzzles in found.items():
        verdicts = pool.map(recheck_worker, puzzles, chunksize=1)
        kept[length] = [puzzle for puzzle, fair in zip(puzzles, verdicts) if fair]
        print(f"m{length}: {len(puzzles) - len(kept[length])} of {len(puzzles)} dropped by the second look", flush=True)
    return kept


def share_out(length, available):
    """How many puzzles of one mate length each collection gets: its target, or when the games ran out first,
    a share of what was found in proportion to the targets (the earlier collections take the remainder)."""
    wanted = {name: COLLECTIONS[name].get(length, 0) for name in COLLECTION_ORDER}
    total = sum(wanted.values())
    if available >= total:
        return wanted
    shares = {name: available * count // total for name, count in wanted.items()}
    left = available - sum(shares.values())
    for name in COLLECTION_ORDER:
        if left and wanted[name]:
            shares[name] += 1
            left -= 1
    return shares


def write_collections(found, out):
    """Deals the puzzles out in the order they were found, then orders each collection by rating."""
    out.mkdir(parents=True, exist_ok=True)
    shares = {length: share_out(length, len(found[length])) for length in TYPE_FLAGS}
    taken = {length: 0 for length in TYPE_FLAGS}
    for name in COLLECTION_ORDER:
        puzzles = []
        for length in COLLECTIONS[name]:
            count = shares[length][name]
            for puzzle in found[length][taken[length] : taken[length] + count]:
                puzzles.append({"Id": puzzle_id(puzzle["FEN"]), **puzzle})
            taken[length] += count
        puzzles.sort(key=lambda p: (p["rating"], p["Id"]))
        # One puzzle a line keeps the files easy to read and to compare.
        lines = ",\n".join("    " + json.dumps(puzzle) for puzzle in puzzles)
        text = '{\n  "puzzles": [\n' + lines + "\n  ]\n}\n"
        (out / f"puzzles_{name}.json").write_text(text, encoding="ascii")
        print(f"{name}: {len(puzzles)} puzzles " + str({k: shares[k][name] for k in COLLECTIONS[name]}))


if __name__ == "__main__":
    main()
