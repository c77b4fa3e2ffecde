#!/usr/bin/python3
"""Lists, per language, what its text file lacks or gets wrong against the English texts.

Run by hand from anywhere (Debian's Python 3, standard library only):

    /usr/bin/python3 tools/languages/missing_keys.py              # every language
    /usr/bin/python3 tools/languages/missing_keys.py de ar        # only these language codes
    /usr/bin/python3 tools/languages/missing_keys.py --keys       # print the missing keys themselves

For each assets/languages/CODE.json other than en.json it prints one line with the number of English keys
the file lacks, and then one line per key whose placeholders ("{value}", "{style_open}", ...) or tags
("<br>", "<style=...>") differ from the English text's, or which holds a key English lacks. It exits with 1
when any file has a mismatch or an extra key (missing keys alone only report: they show in English).

The language content test holds every file to every English key, so a key added to en.json needs its
texts in every language before it ships; this lists what is left to translate.
"""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LANGUAGES = ROOT / "assets" / "languages"
MARKUP = re.compile(r"\{[^{}]*\}|<[^<>]*>")


def markup(text):
    return sorted(MARKUP.findall(text))


def load(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    if not isinstance(table, dict) or not all(isinstance(v, str) for v in table.values()):
        raise ValueError(f"{path.name} is not one JSON object of texts")
    return table


def main(argv):
    show_keys = "--keys" in argv
    codes = [a for a in argv if not a.startswith("--")]
    english = load(LANGUAGES / "en.json")
    files = sorted(p for p in LANGUAGES.glob("*.json") if p.stem != "en")
    if codes:
        files = [p for p in files if p.stem in codes]
    failed = False
    for path in files:
        table = load(path)
        missing = [k for k in english if k not in table]
        print(f"{path.stem}: {len(table)} keys, {len(missing)} English keys missing")
        if show_keys:
            for key in missing:
                print(f"    missing {key}")
        for key, text in table.items():
            if key not in english:
                print(f"    extra key {key}")
                failed = True
            elif markup(text) != markup(english[key]):
                print(f"    {key}: {markup(text)} but English has {markup(english[key])}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
