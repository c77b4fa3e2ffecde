#!/usr/bin/env python3
"""Builds the opening book assets/Torvane/book (Polyglot format).

How the committed book was made (run by hand, never by CI):

    apt-get install -y stockfish polyglot
    python3 tools/book/make-book.py --games 600 --workers 6 --out assets/Torvane/book

1. Self-play games of Debian's `stockfish` (one thread, 16 MB hash, a fixed node budget per move so that
   the games do not depend on the machine's speed). For the first OPENING_PLIES plies of each game the
   move is drawn, with a seeded random source, from the engine's MultiPV lines that lie within
   OPENING_MARGIN centipawns of its best line, which gives varied but sound openings.
2. Games are adjudicated: a side wins once the score stays beyond ADJUDICATE_WIN centipawns for
   ADJUDICATE_PLIES plies in a row (or by mate), and a game that reaches MAX_PLIES, stays level for long or
   ends in stalemate is a draw.
3. The games (UCI coordinate moves in PGN, which polyglot reads) go to `polyglot make-book` with
   -max-ply 16 and -min-game 2, so only moves seen at least twice in the first 16 plies enter the book.
4. Entries of weight 0 are dropped (the reader's weight smoothing would make them playable) and the result is
   checked to stay under 1 MB.
"""

import argparse
import multiprocessing
import os
import random
import struct
import subprocess
import sys
import tempfile

STOCKFISH = "/usr/games/stockfish"
POLYGLOT = "/usr/games/polyglot"
NODES_PER_MOVE = 40000
OPENING_PLIES = 8
OPENING_MULTIPV = 4
OPENING_MARGIN = 35
ADJUDICATE_WIN = 700
ADJUDICATE_PLIES = 6
DRAW_SCORE = 15
DRAW_PLIES = 20
MAX_PLIES = 120
BOOK_PLIES = 16
MAX_BOOK_BYTES = 1 << 20


class Engine:
    def __init__(self):
        self.proc = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 16")

    def send(self, line):
        self.proc.stdin.write(line + "\n")

    def wait_for(self, token):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended unexpectedly")
            line = line.strip()
            lines.append(line)
            if line.startswith(token):
                return lines

    def new_game(self, multipv):
        self.send("ucinewgame")
        self.send(f"setoption name MultiPV value {multipv}")
        self.send("isready")
        self.wait_for("readyok")

    def search(self, moves):
        """Returns (bestmove or None, score of the side to move, {pv index: (move, score)})."""
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        self.send(f"go nodes {NODES_PER_MOVE}")
        lines = self.wait_for("bestmove")
        lines_by_pv = {}
        for line in lines:
            parts = line.split()
            if not parts or parts[0] != "info" or "pv" not in parts or "score" not in parts:
                continue
            index = int(parts[parts.index("multipv") + 1]) if "multipv" in parts else 1
            kind, value = parts[parts.index("score") + 1], int(parts[parts.index("score") + 2])
            score = value if kind == "cp" else (100000 - abs(value)) * (1 if value > 0 else -1)
            lines_by_pv[index] = (parts[parts.index("pv") + 1], score)
        best = lines[-1].split()[1]
        best_score = lines_by_pv.get(1, (None, 0))[1]
        return (None if best == "(none)" else best), best_score, lines_by_pv

    def close(self):
        self.send("quit")
        self.proc.wait()


def play_game(seed):
    rng = random.Random(seed)
    engine = Engine()
    moves = []
    result = "1/2-1/2"
    win_run = 0
    draw_run = 0
    try:
        engine.new_game(OPENING_MULTIPV)
        while len(moves) < MAX_PLIES:
            if len(moves) == OPENING_PLIES:
                engine.new_game(1)
            best, score, lines = engine.search(moves)
            white_to_move = len(moves) % 2 == 0
            if best is None:
                if score != 0 and abs(score) >= 90000:
                    result = "0-1" if white_to_move else "1-0"
                break
            white_score = score if white_to_move else -score
            win_run = win_run + 1 if abs(white_score) >= ADJUDICATE_WIN else 0
            if win_run >= ADJUDICATE_PLIES:
                result = "1-0" if white_score > 0 else "0-1"
                break
            draw_run = draw_run + 1 if abs(white_score) <= DRAW_SCORE and len(moves) >= 40 else 0
            if draw_run >= DRAW_PLIES:
                break
            if len(moves) < OPENING_PLIES and lines:
                top = lines[min(lines)][1]
                choices = sorted(move for move, value in lines.values() if value >= top - OPENING_MARGIN)
                best = rng.choice(choices) if choices else best
            moves.append(best)
    finally:
        engine.close()
    return moves, result


def to_pgn(index, moves, result):
    body = []
    for ply, move in enumerate(moves):
        if ply % 2 == 0:
            body.append(f"{ply // 2 + 1}.")
        body.append(move)
    body.append(result)
    return f'[Event "torvane-book {index}"]\n[Result "{result}"]\n\n' + " ".join(body) + "\n\n"


def filter_book(data):
    kept = bytearray()
    for offset in range(0, len(data) - len(data) % 16, 16):
        record = data[offset:offset + 16]
        _key, move, weight, _learn = struct.unpack(">QHHI", record)
        if move != 0 and weight != 0:
            kept += record
    return bytes(kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--games", type=int, default=600)
    parser.add_argument("--workers", type=int, default=6)
    parser.add_argument("--seed", type=int, default=20261226)
    parser.add_argument("--out", default="assets/Torvane/book")
    args = parser.parse_args()

    seeds = [args.seed + i for i in range(args.games)]
    with multiprocessing.Pool(args.workers) as pool:
        games = pool.map(play_game, seeds, chunksize=4)

    with tempfile.TemporaryDirectory() as work:
        pgn = os.path.join(work, "games.pgn")
        raw = os.path.join(work, "raw.bin")
        with open(pgn, "w") as out:
            for index, (moves, result) in enumerate(games):
                out.write(to_pgn(index, moves, result))
        subprocess.run([POLYGLOT, "make-book", "-pgn", pgn, "-bin", raw, "-max-ply", str(BOOK_PLIES),
                        "-min-game", "2"], check=True)
        with open(raw, "rb") as f:
            book = filter_book(f.read())

    if len(book) >= MAX_BOOK_BYTES:
        sys.exit(f"book too large: {len(book)} bytes")
    os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(book)
    results = [result for _moves, result in games]
    print(f"{len(games)} games (1-0 {results.count('1-0')}, 0-1 {results.count('0-1')}, "
          f"draws {results.count('1/2-1/2')}); book {len(book) // 16} entries, {len(book)} bytes")


if __name__ == "__main__":
    main()
