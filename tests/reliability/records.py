"""What the reliability tests know about the data folder: record names and the protected map."""
import json
import os
import re
import zlib

RECORD_MAPS = ["progress.dat", "SessionsCount.dat", "Translator_ISO_639.dat", "Translator_ask.dat", "Review.dat"]
TEXT_FILES = ["sound.txt", "log.txt"]
TEMPORARY = re.compile(r"^[A-Za-z0-9._-]+\.tmp(-[0-9]+-[0-9a-f]+)?$")


def encode_map(value):
    body = json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode()
    return b"ZERINDEL-MAP 1 %08x %d\n" % (zlib.crc32(body), len(body)) + body


def decode_map(data):
    """The map held by a protected map's bytes, or None when they fail any check."""
    newline = data.find(b"\n")
    if newline < 0 or newline > 64:
        return None
    fields = data[:newline].split(b" ")
    body = data[newline + 1:]
    if len(fields) != 4 or fields[0] != b"ZERINDEL-MAP" or fields[1] != b"1":
        return None
    try:
        crc, length = int(fields[2], 16), int(fields[3])
    except ValueError:
        return None
    if fields[2] != b"%08x" % crc or len(body) != length or zlib.crc32(body) != crc:
        return None
    try:
        value = json.loads(body)
    except ValueError:
        return None
    return value if isinstance(value, dict) else None


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if TEMPORARY.match(n))
