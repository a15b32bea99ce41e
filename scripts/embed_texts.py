#!/usr/bin/env python3
"""Turns the text table (assets/text/CODE.json) into a C++ source file.

Fails, naming the file and the key, when a language is missing, a file is not a JSON object of
texts, or a file lacks one of the keys or holds one more: the game never ships a hole in a
language.
"""
import json
import os
import sys

CODES = ["ar", "de", "en", "es", "fi", "fr", "hr", "id", "it", "no", "pl", "pt", "ru", "sr", "sv", "tl"]
KEYS = [
    "close", "credits", "credits_project_manager", "credits_Programmer", "credits_art",
    "credits_project_figures", "custom_figure", "figure_refused", "game_options", "idiom",
    "label_separator", "level", "levels", "message_win", "next", "notification_day_1", "notification_day_2", "notification_day_3",
    "notification_day_4", "notification_day_5", "notification_day_10", "off", "on", "play",
    "privacy", "settings", "sound", "title",
    "directions", "contrast", "normal", "high", "all_solved", "share_copied",
]


def fail(message):
    print("embed_texts: " + message, file=sys.stderr)
    sys.exit(1)


def literal(text):
    # Octal escapes for every byte outside plain ASCII letters: exact, and never run into the
    # next character the way hex escapes do.
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c.isascii() and (c.isalnum() or c in " .,:;!-_'()[]{}<>=+*/%&|^~#$@"):
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def main():
    folder, out_path = sys.argv[1:3]
    present = sorted(name[:-5] for name in os.listdir(folder) if name.endswith(".json"))
    extra = [c for c in present if c not in CODES]
    missing = [c for c in CODES if c not in present]
    if missing:
        fail("no text file for " + ", ".join(missing))
    if extra:
        fail("text files of unknown languages: " + ", ".join(extra))
    rows = []
    for code in CODES:
        path = os.path.join(folder, code + ".json")
        try:
            with open(path, encoding="utf-8") as f:
                record = json.load(f)
        except (OSError, ValueError) as e:
            fail(f"{path}: {e}")
        if not isinstance(record, dict):
            fail(f"{path}: not a JSON object")
        for key in KEYS:
            if key not in record:
                fail(f"{path}: lacks the key {key}")
        for key in record:
            if key not in KEYS:
                fail(f"{path}: holds a key the game does not know: {key}")
        for key in KEYS:
            text = record[key]
            if not isinstance(text, str) or not text.strip():
                fail(f"{path}: the text of {key} is not a text")
            rows.append((code, key, text))
    lines = ["// Generated from assets/text at build time. Do not edit.",
             '#include "text/text_data.h"', "",
             "const EmbeddedText kEmbeddedTexts[] = {"]
    lines += [f"    {{{literal(c)}, {literal(k)}, {literal(t)}}}," for c, k, t in rows]
    lines += ["};", f"const std::size_t kEmbeddedTextCount = {len(rows)};", ""]
    text = "\n".join(lines)
    try:
        with open(out_path, encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with open(out_path, "w", encoding="ascii") as f:
        f.write(text)


main()
