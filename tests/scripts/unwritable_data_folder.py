"""The game run by a user who cannot write its data folder: the chooser closes for good, the
language and the sound switch hold, level 1 is played from the menu and level 2 stays current.

Usage: unwritable_data_folder.py GAME DATA_FOLDER [PREFIX...] (PYTHONPATH holds game_session.py;
PREFIX is a command the game runs under, setpriv to run as another user)
"""
import json, subprocess, sys

import game_session
from game_session import expect, one

game, data, prefix = sys.argv[1], sys.argv[2], sys.argv[3:]
s = game_session.Session(game, data, prefix=prefix)
log = []

def dump():
    d = s.dump()
    log.extend(d["log"])
    return d

def kinds(d, kind):
    return [e for e in d["entities"] if e["kind"] == kind]

def press_button(popup):
    f = popup["frame"]
    s.click(popup["x"], f["y"] + f["h"] - 150)

s.frames(3)
d = dump()
chooser = one(d, "Translator_Popup")  # the first start asks for the language
flag = one(d, "Translator_flag", ISO_639="de")
s.frames(3)
s.click(flag["x"], flag["y"])
press_button(chooser)
s.frames(5)
d = dump()
expect(not kinds(d, "Translator_Popup"), "closing the chooser closes it: it does not open again at once")
expect(d["language"] == "de", "the language picked holds")

# Sound off, from the settings popup.
settings = one(d, "Settings")
s.click(settings["x"], settings["y"])
s.frames(5)
popup = one(dump(), "Settings_Popup")
s.click(popup["frame"]["x"] + 200, popup["y"] - 200)
s.frames(5)
expect(one(dump(), "Settings_Popup")["sound"] is False, "the sound row switches sound off")
press_button(popup)
s.frames(5)

play = one(dump(), "Goto_Levels")
s.click(play["x"], play["y"])
s.frames(5)
tile = one(dump(), "Levels_Level", level=1)
expect(tile["current"], "tile 1 is the current one")
s.click(tile["x"], tile["y"])
s.frames(20)
d = dump()
expect(d["room"] == "Room_Game" and d["level"] == 1, "level 1 is on the board")
figures = game + "-figures"
order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True).stdout)
path = json.loads(subprocess.run([figures, "decode", str(order[0])], capture_output=True, text=True).stdout)["fix"]
nodes = {e["ind"]: (e["x"], e["y"]) for e in kinds(d, "Game_Node")}
x, y = nodes[path[0]]
s.cmd(f"press {x} {y}")
s.frames(3)
for ind in path[1:]:
    x, y = nodes[ind]
    s.cmd(f"mouse {x} {y}")
    s.frames(1)
s.cmd(f"release {x} {y}")
s.frames(95)
d = dump()
expect(d["sounds"] == [], "with sound off solving the level plays nothing")
press_button(one(d, "Game_DONE"))
s.frames(25)
d = dump()
expect(d["level"] == 2 and d["room"] == "Room_Game", "closing the level-complete popup loads level 2")

def current_tiles():
    return [t["level"] for t in kinds(dump(), "Levels_Level") if t["current"]]

back = one(d, "Game_Back")
s.click(back["x"], back["y"])
s.frames(5)
expect(current_tiles() == [2], "the levels screen shows level 2 current")
back = one(dump(), "Levels_Back")
s.click(back["x"], back["y"])
s.frames(10)
d = dump()
expect(d["room"] == "Room_Menu", "back on the menu")
expect(not kinds(d, "Translator_Popup"), "the chooser stays closed on the menu")
expect(d["language"] == "de", "the language still holds")
play = one(d, "Goto_Levels")
s.click(play["x"], play["y"])
s.frames(5)
expect(current_tiles() == [2], "level 2 stays current for the rest of the run")
s.close()

kept = [l for l in log if "keeps it in memory" in l]
names = [l.split()[3] for l in kept]
expect(len(names) == len(set(names)), "one line per record that cannot be saved: " + "; ".join(kept))
for name in ("Translator_ask.dat", "Translator_ISO_639.dat", "progress.dat", "sound.txt"):
    expect(name in names, f"the log says {name} is kept in memory: " + "; ".join(kept))
