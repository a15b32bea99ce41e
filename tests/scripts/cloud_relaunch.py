"""Completes level 1 in the instant-games build; a launch without local records gets it back.

Usage: cloud_relaunch.py GAME DATA_FOLDER (PYTHONPATH holds game_session.py)
"""
import json, os, subprocess, sys

import game_session
from game_session import expect, one

game, data = sys.argv[1], sys.argv[2]

def Session():
    return game_session.Session(game, data, "--config", "InstantGames", "--os", "web")


def to_levels(s):
    # Half a second on the menu: the cloud slot's answer comes a few frames after the start.
    s.frames(30)
    d = s.dump()
    chooser = [e for e in d["entities"] if e["kind"] == "Translator_Popup"]
    if chooser:
        s.frames(3)
        f = chooser[0]["frame"]
        s.click(chooser[0]["x"], f["y"] + f["h"] - 150)
        s.frames(2)
        d = s.dump()
    play = one(d, "Goto_Levels")
    s.click(play["x"], play["y"])
    s.frames(2)
    return s.dump()

s = Session()
d = to_levels(s)
tile = one(d, "Levels_Level", level=1)
s.click(tile["x"], tile["y"])
s.frames(20)
d = s.dump()
expect(d["room"] == "Room_Game" and d["level"] == 1, "level 1 is on the board")
nodes = {e["ind"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Game_Node"}
figures = game + "-figures"
order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True).stdout)
path = json.loads(subprocess.run([figures, "decode", str(order[0])], capture_output=True, text=True).stdout)["fix"]
x, y = nodes[path[0]]
s.cmd(f"press {x} {y}")
s.frames(3)
for ind in path[1:]:
    x, y = nodes[ind]
    s.cmd(f"mouse {x} {y}")
    s.frames(1)
s.cmd(f"release {x} {y}")
s.frames(95)
d = s.dump()
one(d, "Game_DONE")
s.frames(10)
d = s.dump()
commits = [c for c in s.calls if c["sdk"] == "cloud" and c["call"] == "commitAndClose"]
expect(len(commits) == 1, "the completed level is committed to the cloud slot once")
bundle = json.loads(commits[0]["args"][2])
expect(bundle.get("progress.dat") == {"level": 1}, f"the bundle carries the progress: {bundle}")
s.close()

for name in ("progress.dat", "SessionsCount.dat", "Translator_ISO_639.dat", "Translator_ask.dat"):
    if os.path.exists(os.path.join(data, name)):
        os.remove(os.path.join(data, name))

s = Session()
d = to_levels(s)
expect(one(d, "Levels_Level", level=1)["success"], "level 1 solved after a launch without local records")
expect(one(d, "Levels_Level", level=2)["current"], "level 2 is the next")
s.close()
print("progress restored from the cloud slot")
