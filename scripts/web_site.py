#!/usr/bin/env python3
"""Puts the web build's site together: every file the page loads under a name that carries a
hash of its content, and the page that names them.

- The assets in one bundle (`assets.HASH.pack`): the font cut for the web (WOFF2), the sounds
  as Ogg Opus, and whatever else of the asset folder the page needs (nothing else now: the art
  is compiled into the program). The sounds' WAV files
  stay beside it (`snd_N.HASH.wav`) for a browser that plays no Opus.
- The program (`zerindel.HASH.js`, `zerindel.HASH.wasm`, one hash of both) and the page's script
  (`zerindel-page.HASH.js`); the test build's program (`zerindel-test.HASH.*`) the same.
- The "Web" configuration only: the web manifest, its icons at 192 and 512 pixels and, for each
  page, the service worker that keeps the page and what it loads, for playing offline.
- `index.html`, from the template, naming all of them, and `test.html`, the same for the test
  build's program; the app icon is their favicon, inline.
- Beside each script, program, page and the bundle, the same compressed (NAME.br, NAME.gz),
  where that gains something.
- `site.json`, the list of what was written (for the tests; the page does not read it).

Files of an earlier build that carry a hash and are no longer named are removed.

The bundle: the 4 bytes "ZPK1", the length of the index as 4 bytes little-endian, the index
(UTF-8 JSON, {"files": [{"path", "offset", "size"}]}, offsets from the end of the index), then
the files' bytes one after another.

Usage: web_site.py --build DIR --config NAME --template index.html --page zerindel-page.js
                   --worker zerindel-sw.js --icon icon.svg --font FONT.woff2 --sounds DIR --assets DIR
                   [--out DIR] [--stamp TEXT]
--stamp adds a line to the page's script (a build that differs, for the test of updates).
"""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

import brotli

HASHED = re.compile(r"^[A-Za-z0-9_-]+\.[0-9a-f]{10}\.[a-z0-9]+(\.br|\.gz)?$")
# Kept compressed beside the file as NAME.br and NAME.gz, for a server to send as they are
# (`make serve` does; so do nginx's brotli_static and gzip_static), where that gains something:
# the bundle's font and sounds are compressed already, so it is kept only if the bundle ever
# carries text.
COMPRESSED = (".js", ".wasm", ".html", ".webmanifest", ".pack")
# What of the asset folder stays out of the bundle: the figures, texts and art, compiled into
# the program; the font and the sounds, which go in cut and encoded for the web.
BESIDE_BUNDLE = ("figures/", "text/", "art/", "fonts/", "sounds/")
THEME = "#7978ff"  # the menu's header bar (palette 5)
OPUS_BITRATE = "48"
# The pages: the one a player gets, and the test build's, whose program carries the state-dump
# hook the browser test reads (written when that program was built).
PAGES = [("index.html", "zerindel", False), ("test.html", "zerindel-test", True)]


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p)
    return h.hexdigest()[:10]


def fail(message):
    print("web_site: " + message, file=sys.stderr)
    sys.exit(1)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        fail(f"{path}: {e.strerror}")


def opus(wav_path, work):
    out = os.path.join(work, os.path.basename(wav_path)[:-4] + ".opus")
    # A fixed stream serial number, so the same sound always gives the same bytes (and name).
    cmd = ["opusenc", "--quiet", "--bitrate", OPUS_BITRATE, "--serial", "1", wav_path, out]
    try:
        subprocess.run(cmd, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"opusenc failed on {wav_path} ({e}): scripts/deps.sh --web installs opus-tools")
    return read(out)


def bundle(members):
    index, offset = [], 0
    for path, data in members:
        index.append({"path": path, "offset": offset, "size": len(data)})
        offset += len(data)
    head = json.dumps({"files": index}, separators=(",", ":")).encode("utf-8")
    return b"ZPK1" + struct.pack("<I", len(head)) + head + b"".join(d for _, d in members)


def other_assets(folder):
    """The asset files the page needs besides the font and the sounds (the art), by path."""
    out = []
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
            if rel.startswith(BESIDE_BUNDLE):
                continue
            out.append(rel)
    return out


def png(svg_path, size, work):
    out = os.path.join(work, f"icon-{size}.png")
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, svg_path], check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"rsvg-convert failed on {svg_path} ({e}): scripts/deps.sh --web installs librsvg2-bin")
    return read(out)


def main():
    ap = argparse.ArgumentParser()
    for name in ("build", "config", "template", "page", "worker", "icon", "font", "sounds", "assets"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--out")
    ap.add_argument("--stamp", default="")
    a = ap.parse_args()
    out = a.out or a.build
    os.makedirs(out, exist_ok=True)
    written = {}  # name -> bytes

    def put(stem, ext, data):
        name = f"{stem}.{digest(data)}.{ext}"
        written[name] = data
        return name

    with tempfile.TemporaryDirectory() as work:
        wavs = sorted(n for n in os.listdir(a.sounds) if re.fullmatch(r"snd_\d+\.wav", n))
        if not wavs:
            fail(f"no sounds in {a.sounds}")
        members = [("fonts/DejaVuSans.woff2", read(a.font))]
        members += [(f"sounds/{n[:-4]}.opus", opus(os.path.join(a.sounds, n), work)) for n in wavs]
        members += [(rel, read(os.path.join(a.assets, rel))) for rel in other_assets(a.assets)]
        pack = put("assets", "pack", bundle(members))
        fallback = [put(n[:-4], "wav", read(os.path.join(a.sounds, n))) for n in sorted(wavs, key=lambda n: int(n[4:-4]))]

        page_js = read(a.page)
        if a.stamp:
            page_js += f"// build {a.stamp}\n".encode("utf-8")
        page_script = put("zerindel-page", "js", page_js)

        icon_svg = re.sub(rb"<!--.*?-->\s*", b"", read(a.icon), flags=re.S)  # its comments are for us
        favicon = "data:image/svg+xml;base64," + base64.b64encode(icon_svg).decode("ascii")
        head = [f'<meta name="theme-color" content="{THEME}">',
                f'<link rel="icon" href="{favicon}" type="image/svg+xml">']

        if a.config == "Web":
            icons = [(size, put(f"icon-{size}", "png", png(a.icon, size, work))) for size in (192, 512)]
            manifest = {
                "name": "Zerindel",
                "short_name": "Zerindel",
                "description": "One-stroke figure puzzles: draw one path over every edge.",
                "start_url": "./",
                "scope": "./",
                "display": "standalone",
                "orientation": "portrait",
                "theme_color": THEME,
                "background_color": THEME,
                "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                          for size, name in icons],
            }
            manifest_name = put("manifest", "webmanifest",
                                (json.dumps(manifest, indent=1, ensure_ascii=False) + "\n").encode("utf-8"))
            head.append(f'<link rel="manifest" href="{manifest_name}">')
            head.append(f'<link rel="apple-touch-icon" href="{icons[0][1]}">')

        template = read(a.template).decode("utf-8")
        for page, program_file, hook in PAGES:
            if not os.path.exists(os.path.join(a.build, program_file + ".js")):
                continue
            js = read(os.path.join(a.build, program_file + ".js"))
            wasm = read(os.path.join(a.build, program_file + ".wasm"))
            program = f"{program_file}.{digest(js, wasm)}"
            written[program + ".js"] = js
            written[program + ".wasm"] = wasm
            settings = {"program": program, "assets": pack, "bytes": str(len(js) + len(wasm) + len(written[pack])),
                        "config": a.config, "sounds": " ".join(fallback)}
            if a.config == "Web":
                # The worker keeps what this page loads: the page's script, the program and the
                # bundle, all in the browser's cache by then. Not the manifest and its icons, which
                # only installing needs (online), nor the WAV files, fetched only where Opus does
                # not play (and kept then). Each page has its own: the test page keeps the test
                # program.
                kept = sorted([page_script, pack, program + ".js", program + ".wasm"])
                worker_js = read(a.worker).decode("utf-8")
                values = {"@VERSION@": digest(*(n.encode("utf-8") for n in kept)), "@FILES@": json.dumps(kept),
                          "@PAGE@": json.dumps("./" if page == "index.html" else page)}
                for key, value in values.items():
                    if key not in worker_js:
                        fail(f"{a.worker} has no {key}")
                    worker_js = worker_js.replace(key, value)
                settings["worker"] = put("zerindel-sw" + ("" if page == "index.html" else "-test"), "js",
                                         worker_js.encode("utf-8"))
            attributes = " ".join(f'data-{k}="{v}"' for k, v in settings.items()) + (" data-test-hook" if hook else "")
            html = template
            for key, value in {"@HEAD@": "\n".join(head), "@PAGE@": page_script, "@PROGRAM@": program,
                               "@SETTINGS@": attributes}.items():
                if key not in html:
                    fail(f"{a.template} has no {key}")
                html = html.replace(key, value)
            written[page] = html.encode("utf-8")
        if "index.html" not in written:
            fail(f"no program in {a.build} (zerindel.js)")

    for name in [n for n in written if n.endswith(COMPRESSED)]:
        data = written[name]
        packed = brotli.compress(data, quality=11)
        if len(packed) > 0.9 * len(data):
            continue
        written[name + ".br"] = packed
        written[name + ".gz"] = gzip.compress(data, compresslevel=9, mtime=0)

    for name in os.listdir(out):
        if HASHED.match(name) and name not in written:
            os.remove(os.path.join(out, name))
    for name, data in written.items():
        path = os.path.join(out, name)
        if not (os.path.exists(path) and read(path) == data):
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
    listing = {"config": a.config, "pages": [p for p, _, _ in PAGES if p in written],
               # How to write this site again (the browser test writes a next build with --stamp).
               "command": [sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:],
               "files": {n: len(d) for n, d in sorted(written.items()) if not n.endswith((".br", ".gz"))},
               "brotli": {n[:-3]: len(d) for n, d in sorted(written.items()) if n.endswith(".br")},
               "bundle": [{"path": p, "size": len(d)} for p, d in members]}
    with open(os.path.join(out, "site.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
