"""Plays levels 1 to 3 with keys only: Tab and the arrows move the focus, Enter presses.

Usage: play_keys.py GAME DATA_FOLDER (PYTHONPATH holds game_session.py)
"""
import json, subprocess, sys

import game_session
from game_session import expect, one

game, data = sys.argv[1], sys.argv[2]
s = game_session.Session(game, data)


def key(name, frames=1):
    s.cmd(f"key {name}")
    s.frames(frames)


def focused(d):
    found = [e for e in d["entities"] if e.get("focus")]
    expect(len(found) <= 1, "one focus at most")
    return found[0] if found else None


def tab_to(test, what, limit=40):
    """Tabs until the focused entity passes `test`; the dump it found it in."""
    for _ in range(limit):
        key("tab")
        d = s.dump()
        f = focused(d)
        if f and test(f):
            return d
    sys.exit(f"FAIL: Tab never reached {what}")


def solution(level):
    figures = game + "-figures"
    order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True).stdout)
    rec = json.loads(subprocess.run([figures, "decode", str(order[level - 1])],
                                    capture_output=True, text=True).stdout)
    return rec["fix"]


s.frames(3)
d = s.dump()
expect(one(d, "Translator_Popup"), "the first start asks for the language")
key("escape", 2)
d = s.dump()
expect(not any(e["kind"] == "Translator_Popup" for e in d["entities"]), "Escape closed the chooser")
expect(focused(d) is None, "no focus before a key moves it")
tab_to(lambda e: e["kind"] == "Goto_Levels", "Play")
key("enter", 3)
d = s.dump()
expect(d["room"] == "Room_Levels", "Enter on Play opens the levels screen")
# The first Tab goes to the first control in reading order; the arrows go on from there.
d = tab_to(lambda e: e["kind"] == "Levels_Level", "a level tile")
tile = focused(d)
if tile["level"] != 1:
    for _ in range(6):
        key("left")
        if focused(s.dump())["level"] == 1:
            break
expect(focused(s.dump())["level"] == 1, "the arrows reach tile 1")
key("enter", 3)
d = s.dump()
expect(d["room"] == "Room_Game" and d["level"] == 1, "Enter on tile 1 opens level 1")

arrows_used = 0
for level in (1, 2, 3):
    s.frames(20)  # past the start-node chooser's guard
    path = solution(level)
    for i, ind in enumerate(path):
        d = s.dump()
        nodes = {e["ind"]: e for e in d["entities"] if e["kind"] == "Game_Node"}
        # After a move, first try the arrow that points most nearly at the next node.
        if i > 0:
            here, there = nodes[path[i - 1]], nodes[ind]
            dx, dy = there["x"] - here["x"], there["y"] - here["y"]
            key(("right" if dx > 0 else "left") if abs(dx) >= abs(dy) else ("down" if dy > 0 else "up"))
            f = focused(s.dump())
            if f and f["kind"] == "Game_Node" and f["ind"] == ind:
                arrows_used += 1
                key("enter", 22)
                continue
        tab_to(lambda e: e["kind"] == "Game_Node" and e["ind"] == ind, f"node {ind}")
        key("enter", 22)
    s.frames(95)
    d = s.dump()
    one(d, "Game_DONE")
    tab_to(lambda e: e["kind"] == "Game_DONE" and e.get("focus_part") == "button", "the popup's button")
    key("enter", 25)
    d = s.dump()
    expect(d["level"] == level + 1, f"level {level} solved with keys; level {level + 1} on the board")
expect(arrows_used > 0, "the arrows took some of the moves")

key("o", 5)
d = s.dump()
one(d, "Game_Options_Popup")
key("escape", 2)
d = s.dump()
expect(not any(e["kind"] == "Game_Options_Popup" for e in d["entities"]), "Escape closed the options")
expect(d["room"] == "Room_Game", "and stayed on the game screen")
key("escape", 3)
expect(s.dump()["room"] == "Room_Levels", "Escape goes back to the levels")
key("escape", 3)
d = s.dump()
expect(d["room"] == "Room_Menu", "and again to the menu")
s.close()
print("levels 1 to 3 solved with keys only; Escape closes popups and goes back to the menu")
