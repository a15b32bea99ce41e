#!/usr/bin/env python3
"""Writes the web build's two pages from web/index.html: index.html loads the program a player
gets, test.html the test build's program, whose page carries the state-dump hook."""
import sys

template, out_dir, config = sys.argv[1:4]
text = open(template, encoding="utf-8").read()
pages = {
    "index.html": ("zerindel", ""),
    "test.html": ("zerindel-test", " data-test-hook"),
}
for name, (program, hook) in pages.items():
    page = text.replace("@PROGRAM@", program).replace("@CONFIG@", config).replace("@HOOK@", hook)
    with open(f"{out_dir}/{name}", "w", encoding="utf-8") as f:
        f.write(page)
