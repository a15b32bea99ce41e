"""A figure drawn and exported in the creator, played through --figure (as the text and from a
file) and solved along its stored solution; nothing is recorded.

Usage: figure_option.py GAME FOLDER (PYTHONPATH holds game_session.py)
"""
import json
import os
import subprocess
import sys

import game_session
from game_session import expect, one

game, folder = sys.argv[1], sys.argv[2]

# --- the creator: a triangle with a one-way edge and an edge drawn twice, exported -----------
s = game_session.Session(game, os.path.join(folder, "author"), "--room", "Room_Creator")
s.frames(2)
for x, y in ((300, 700), (800, 700), (550, 1100)):
    s.click(x, y)


def drag(button, a, b):
    s.cmd(f"{button}press {a[0]} {a[1]}")
    s.frames(1)
    s.cmd(f"mouse {b[0]} {b[1]}")
    s.frames(1)
    s.cmd(f"{button}release {b[0]} {b[1]}")
    s.frames(1)


drag("", (300, 700), (800, 700))
drag("", (800, 700), (550, 1100))
drag("r", (550, 1100), (300, 700))
drag("", (800, 700), (300, 700))
s.cmd("key s")
s.frames(1)
s.cmd("answer Figure01")
s.frames(1)
d = s.dump()
expect(d["messages"] == ["Saved in clipboard"], f"the export's message: {d['messages']}")
exported = d["clipboard"]
expect(exported.startswith('"{') and exported.endswith('}"'), f"compact text on the clipboard: {exported}")
s.close()
# The stored solution, as the figures tool reads it from the exported text.
record = json.loads(subprocess.run([game + "-figures", "decode", exported], capture_output=True, text=True, check=True).stdout)
fix = record["fix"]
expect(len(fix) == 5, f"the export stores a solution of four steps: {fix}")


def play(data, figure):
    """Plays the figure along its stored solution; returns the dumps on the board and after."""
    p = game_session.Session(game, data, "--figure", figure)
    p.frames(25)  # past the start-node chooser's guard
    board = p.dump()
    expect(board["room"] == "Room_Game", f"--figure opens the game screen, not {board['room']}")
    custom = one(board, "CustomFigure")
    expect(custom["fix"] == fix, f"the figure plays with its stored solution: {custom['fix']}")
    texts = [t["text"] for t in board["texts"]]
    expect("Custom figure" in texts, f"the header says Custom figure: {texts}")
    expect(not any(t.startswith("Level") for t in texts), "no level number in the header")
    nodes = {e["ind"]: (e["x"], e["y"]) for e in board["entities"] if e["kind"] == "Game_Node"}
    expect(sorted(nodes) == [1, 2, 3], f"the figure's nodes: {sorted(nodes)}")
    x, y = nodes[fix[0]]
    p.cmd(f"press {x} {y}")
    p.frames(3)
    for ind in fix[1:]:
        x, y = nodes[ind]
        p.cmd(f"mouse {x} {y}")
        p.frames(1)
    p.cmd(f"release {x} {y}")
    p.frames(95)
    solved = p.dump()
    expect(all(e["steps"] == 0 for e in solved["entities"] if e["kind"] == "Game_Edge"), "every edge is drawn")
    done = one(solved, "Game_DONE")
    p.frames(3)
    f = done["frame"]
    p.click(done["x"], f["y"] + f["h"] - 150)
    p.frames(3)
    after = p.dump()
    expect(after["room"] == "Room_Menu", f"the popup closes to the menu, not {after['room']}")
    p.close()


play(os.path.join(folder, "text"), exported)
# The table form (the clipboard text less its quotes) from a file.
path = os.path.join(folder, "figure.txt")
with open(path, "w") as out:
    out.write(exported[1:-1] + "\n")
play(os.path.join(folder, "file"), "@" + path)
print("ok")
