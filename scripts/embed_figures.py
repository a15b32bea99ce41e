#!/usr/bin/env python3
"""Turns the figure table and the level order into a C++ source file."""
import sys

table_path, order_path, out_path = sys.argv[1:4]
with open(table_path, encoding="ascii") as f:
    lines = f.read().split("\n")
if lines and lines[-1] == "":
    lines.pop()
with open(order_path, encoding="ascii") as f:
    order = f.read().strip()


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?") + '"'


out = ["// Generated from assets/figures at build time. Do not edit.",
       "#include <string_view>", "#include <vector>", "namespace figures_embedded {",
       "extern const std::vector<std::string_view> kTable;",
       "extern const std::string_view kOrder;",
       "const std::vector<std::string_view> kTable = {"]
out += ["    " + literal(line) + "," for line in lines]
out += ["};", "const std::string_view kOrder = " + literal(order) + ";", "}  // namespace figures_embedded", ""]
text = "\n".join(out)
try:
    with open(out_path, encoding="ascii") as f:
        if f.read() == text:
            sys.exit(0)
except OSError:
    pass
with open(out_path, "w", encoding="ascii") as f:
    f.write(text)
