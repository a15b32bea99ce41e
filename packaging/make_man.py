#!/usr/bin/env python3
"""Writes a man page from a program's --help text, so the two never say different things.

make_man.py NAME SECTION SUMMARY OUTPUT -- PROGRAM [ARGS...]
(an OUTPUT ending in .gz is written compressed)
"""
import gzip
import subprocess
import sys


def escape(text):
    text = text.replace("\\", "\\e")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text.replace("-", "\\-")


def main():
    if len(sys.argv) < 7 or sys.argv[5] != "--":
        sys.exit(__doc__.strip())
    name, section, summary, output = sys.argv[1:5]
    command = sys.argv[6:]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"make_man.py: {' '.join(command)} exited {run.returncode}: {run.stderr.strip()}")
    lines = run.stdout.rstrip("\n").split("\n")
    out = [f'.TH {name.upper()} {section} "" "{name}" "Zerindel"', ".SH NAME", f"{escape(name)} \\- {escape(summary)}"]
    usage = lines.pop(0)
    out += [".SH SYNOPSIS", escape(usage.removeprefix("Usage: "))]
    heading = "DESCRIPTION"
    out.append(f".SH {heading}")
    paragraph = []
    for line in lines:
        if line and not line.startswith(" ") and line.endswith(":"):
            out.append(f".SH {escape(line[:-1].upper())}")
            continue
        if not line:
            out.append(".PP")
            continue
        stripped = line.strip()
        if line.startswith("  ") and not line.startswith("      "):
            # "  --option ARG   what it does": the option as a tagged paragraph
            parts = stripped.split("  ", 1)
            if len(parts) == 2 and parts[1].strip():
                out += [".TP", f"\\fB{escape(parts[0].strip())}\\fR", escape(parts[1].strip())]
                continue
        out.append(escape(stripped))
    text = ("\n".join(out) + "\n").encode("utf-8")
    if output.endswith(".gz"):
        # As packages want them: the best compression, no name and no time inside.
        with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(text)
    else:
        with open(output, "wb") as f:
            f.write(text)


if __name__ == "__main__":
    main()
