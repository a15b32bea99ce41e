"""Checks the two dumps of view_script.sh: the view, the GUI layer and the key order.

Usage: view_script.py DUMP_LINES
"""
import json, sys
first, second = [json.loads(l) for l in sys.argv[1].splitlines()]
want = {"x": -420.0, "y": 0.0, "w": 1920.0, "h": 1920.0}
assert first["view"] == want, first["view"]
assert first["gui"] == {"w": 1920.0, "h": 1920.0}, first["gui"]
assert first["language"] == "en", first.get("language")
assert isinstance(first["texts"], list)
assert list(first)[:4] == ["frame", "room", "level", "entities"], list(first)
assert second["view"] == {"x": 0.0, "y": 0.0, "w": 1080.0, "h": 1920.0}, second["view"]
