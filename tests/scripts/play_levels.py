"""Plays levels 1 to 3 from the menu, then checks a second launch finds the progress.

Usage: play_levels.py GAME DATA_FOLDER (PYTHONPATH holds game_session.py)
"""
import json, subprocess, sys

import game_session
from game_session import expect, one

game, data = sys.argv[1], sys.argv[2]

def Session():
    return game_session.Session(game, data)


def press_button(s, popup):
    f = popup["frame"]
    s.click(popup["x"], f["y"] + f["h"] - 150)

s = Session()
s.frames(3)
d = s.dump()
expect(d["room"] == "Room_Menu", "the game starts on the menu")
chooser = one(d, "Translator_Popup")  # the first start asks for the language
s.frames(3)
press_button(s, chooser)
s.frames(2)
d = s.dump()
expect(not any(e["kind"] == "Translator_Popup" for e in d["entities"]), "the chooser closed")
expect(any(e["kind"] == "Menu_Pointer" for e in d["entities"]), "the demonstration runs")
play = one(d, "Goto_Levels")
s.click(play["x"], play["y"])
s.frames(2)
d = s.dump()
expect(d["room"] == "Room_Levels", "Play opens the levels screen")

for level in (1, 2, 3):
    if level == 1:
        tile = one(s.dump(), "Levels_Level", level=1)
        expect(tile["current"], "tile 1 is the current one")
        s.click(tile["x"], tile["y"])
        s.frames(20)  # past the start-node chooser's guard
    d = s.dump()
    expect(d["room"] == "Room_Game" and d["level"] == level, f"level {level} is on the board")
    figures = game + "-figures"
    fig = subprocess.run([figures, "order"], capture_output=True, text=True)
    nodes = {e["ind"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Game_Node"}
    # The figure's stored solution, by the figures tool, drawn as one drag.
    order = json.loads(fig.stdout)
    rec = json.loads(subprocess.run([figures, "decode", str(order[level - 1])],
                                    capture_output=True, text=True).stdout)
    path = rec["fix"]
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
    done = one(d, "Game_DONE")
    s.frames(3)
    press_button(s, done)
    s.frames(25)
    if level < 3:
        continue
    d = s.dump()
    expect(d["level"] == 4, "after level 3 the board holds level 4")
    back = one(d, "Game_Back")
    s.click(back["x"], back["y"])
    s.frames(5)
s.close()

s = Session()
s.frames(3)
d = s.dump()
expect(not any(e["kind"] == "Translator_Popup" for e in d["entities"]), "the second launch does not ask again")
play = one(d, "Goto_Levels")
s.click(play["x"], play["y"])
s.frames(2)
d = s.dump()
for level in (1, 2, 3):
    expect(one(d, "Levels_Level", level=level)["success"], f"level {level} solved after a new launch")
expect(one(d, "Levels_Level", level=4)["current"], "level 4 is the next")
s.close()
print("played levels 1 to 3; progress survives a new launch")
