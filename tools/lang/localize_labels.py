#!/usr/bin/env python3
"""Puts a localising component on every label of the scenes and templates and
checks that the translation table has a row for each label's text.

A label whose text has a letter in it shows a wording, which the table must
translate: it gets a localizeRichText component (right after its Label)
unless it carries a localizing component already. A label without letters
shows what the code writes there (level number, kills "N / M", prices) and is
left alone. Running it again changes nothing, so it can follow any merge or
regeneration of the files (tools/store/make_store.py rewrites Store.json).

    tools/lang/localize_labels.py            # add the components, check the table
    tools/lang/localize_labels.py --check    # change nothing; fail if a file would change

Exit status 1 when a text has no row in the table (each one listed with its
file and entity path) or, with --check, when a file lacks a component.
Run from anywhere; paths are taken from the repository this file sits in."""
import argparse
import json
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
TABLE = os.path.join(ASSETS, "Resources", "languages_tsv.txt")
LOCALIZERS = ("localizeRichText", "localizeTextMesh")
ADDED = "localizeRichText"  # tries every frame until the table is ready
MARKERS = ("*_*", "*_* ", " *_*", " *_* ")  # how the table writes a line break

# Short lists of numbers on one line, the way some of the files are written.
INLINE_NUMBERS = re.compile(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]")


def inline_numbers(text):
    return INLINE_NUMBERS.sub(
        lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


def dump(doc, style):
    text = json.dumps(doc, indent=2, ensure_ascii=False)
    return (inline_numbers(text) if style == "inline" else text) + "\n"


def style_of(original, doc):
    """The formatting the file was written in, so a rewrite changes only what it adds."""
    for style in ("plain", "inline"):
        if dump(doc, style) == original:
            return style
    return "inline" if re.search(r"\[-?[\d.]+, ", original) else "plain"


def shows_wording(text):
    """A letter, or any character past ASCII (the game's test counts the same)."""
    return any(not c.isascii() or c.isalpha() for c in text)


def read_table():
    """Keys of the table as the game reads them (byte-order mark and CRs dropped)."""
    english, spanish = set(), set()
    with open(TABLE, encoding="utf-8-sig") as f:
        for row in f.read().split("\n"):
            row = row.rstrip("\r")
            cells = row.split("\t")
            if not cells[0]:
                continue
            if len(cells) > 1 and cells[1]:
                english.add(cells[0])
            if len(cells) > 2 and cells[2]:
                spanish.add(cells[0])
    return english, spanish


def has_row(keys, text):
    """Whether the game's lookup finds `text` among `keys`."""
    copy = text.replace("\r", "").replace(" \n ", "\n").replace(" \n", "\n").replace("\n ", "\n")
    return any(copy.replace("\n", m) in keys for m in MARKERS)


def walk(entity, path, found):
    """Every (path, entity, label) of the entity and its children."""
    name = entity.get("name", "?")
    here = path + "/" + name if path else name
    for c in entity.get("components", []):
        if isinstance(c, dict) and c.get("type") == "Label":
            found.append((here, entity, c))
    for child in entity.get("children", []):
        if isinstance(child, dict):
            walk(child, here, found)


def json_files():
    for top in (os.path.join(ASSETS, "Scenes"), os.path.join(ASSETS, "Resources")):
        for folder, _, names in sorted(os.walk(top)):
            for n in sorted(names):
                if n.endswith(".json"):
                    yield os.path.join(folder, n)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="change nothing; fail if a file would change")
    args = parser.parse_args()

    english, spanish = read_table()
    missing, unchanged_needed = [], []
    for path in json_files():
        with open(path, encoding="utf-8") as f:
            original = f.read()
        doc = json.loads(original)
        if not isinstance(doc, dict):
            continue
        roots = doc.get("entities") if "entities" in doc else [doc]
        labels = []
        for root in roots or []:
            if isinstance(root, dict):
                walk(root, "", labels)
        if not labels:
            continue
        rel = os.path.relpath(path, ROOT)
        added = 0
        for where, entity, label in labels:
            text = label.get("text", "")
            if not isinstance(text, str) or not shows_wording(text):
                continue
            for keys, language in ((english, "English"), (spanish, "Spanish")):
                if not has_row(keys, text):
                    missing.append(f"{rel}: {where}: {json.dumps(text, ensure_ascii=False)} has no {language} row")
            components = entity["components"]
            if any(isinstance(c, dict) and c.get("type") in LOCALIZERS for c in components):
                continue
            components.insert(components.index(label) + 1, {"type": ADDED})
            added += 1
        if not added:
            continue
        if args.check:
            unchanged_needed.append(f"{rel}: {added} label(s) without a localizing component")
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(doc, style_of(original, json.loads(original))))
        print(f"{rel}: {added} localizing component(s) added")

    for line in unchanged_needed + missing:
        print(line, file=sys.stderr)
    if missing:
        print(f"{len(missing)} text(s) need a row in {os.path.relpath(TABLE, ROOT)}", file=sys.stderr)
    return 1 if missing or unchanged_needed else 0


if __name__ == "__main__":
    sys.exit(main())
