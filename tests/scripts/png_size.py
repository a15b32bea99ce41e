"""Prints a PNG file's width and height, for desktop_window.sh.

Usage: png_size.py FILE
"""
import struct
import sys

with open(sys.argv[1], "rb") as f:
    head = f.read(24)
print(*struct.unpack(">II", head[16:24]))
