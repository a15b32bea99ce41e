"""The cloud restore at the start takes nothing back, in InstantGames and Mobile: a pending
commit at quit, a language picked in settings, a damaged local record.

Usage: cloud_restore.py GAME WORK_FOLDER (PYTHONPATH holds game_session.py and records.py)
"""
import json, os, subprocess, sys

import game_session
from game_session import expect, one
from records import decode_map, encode_map

game, work = sys.argv[1], sys.argv[2]
figures = game + "-figures"
order = json.loads(subprocess.run([figures, "order"], capture_output=True, text=True, check=True).stdout)
SLOT = "PlayInstant_slot_"


def folder(name, local, slot):
    """A data folder holding these local maps (raw bytes pass as they are) and this slot."""
    data = os.path.join(work, name)
    os.makedirs(data)
    for file, value in local.items():
        with open(os.path.join(data, file), "wb") as f:
            f.write(value if isinstance(value, bytes) else encode_map(value))
    with open(os.path.join(data, "sdk_cloud.dat"), "wb") as f:
        f.write(encode_map({"slots": {SLOT: json.dumps(slot)}}))
    return data


def local(data, file):
    path = os.path.join(data, file)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return decode_map(f.read())


def in_slot(data):
    return json.loads(local(data, "sdk_cloud.dat")["slots"][SLOT])


def solve(s, level):
    s.frames(2)  # past the start screen, which opens the menu after a frame
    s.cmd(f"set level {level}")
    s.cmd("goto Room_Game")
    s.frames(20)
    d = s.dump()
    expect(d["room"] == "Room_Game" and d["level"] == level, f"level {level} is on the board")
    nodes = {e["ind"]: (e["x"], e["y"]) for e in d["entities"] if e["kind"] == "Game_Node"}
    rec = json.loads(subprocess.run([figures, "decode", str(order[level - 1])], capture_output=True,
                                    text=True, check=True).stdout)
    x, y = nodes[rec["fix"][0]]
    s.cmd(f"press {x} {y}")
    s.frames(3)
    for ind in rec["fix"][1:]:
        x, y = nodes[ind]
        s.cmd(f"mouse {x} {y}")
        s.frames(1)
    s.cmd(f"release {x} {y}")
    s.frames(95)
    one(s.dump(), "Game_DONE")


settled = {"SessionsCount.dat": {"count": 4}, "Translator_ISO_639.dat": {"selected": "en"},
           "Translator_ask.dat": {}}
for config, os_kind in (("InstantGames", "web"), ("Mobile", "android")):
    def Session(data, *more):
        return game_session.Session(game, data, "--config", config, "--os", os_kind, *more)

    # A level completed, its commit still pending when the game quits: the next start keeps it
    # and makes the commit.
    data = folder(config + "-pending", {"progress.dat": {"level": 2}, **settled},
                  {"progress.dat": {"level": 2}, **settled})
    s = Session(data, "--sdk", "delay=120")
    solve(s, 3)
    s.frames(10)
    s.close()
    expect(local(data, "progress.dat") == {"level": 3}, f"{config}: level 3 saved")
    expect(in_slot(data)["progress.dat"] == {"level": 2}, f"{config}: the commit was still pending")
    s = Session(data)
    s.frames(30)
    s.close()
    expect(local(data, "progress.dat") == {"level": 3}, f"{config}: the older slot took progress back")
    expect(in_slot(data)["progress.dat"] == {"level": 3}, f"{config}: the pending commit was made at the start")

    # A language picked in settings stays at the next start, and goes to the slot.
    data = folder(config + "-language", {"progress.dat": {"level": 2}, **settled},
                  {"progress.dat": {"level": 2}, **settled})
    s = Session(data)
    s.frames(30)
    d = s.dump()
    button = one(d, "Settings")
    s.click(button["x"], button["y"])
    s.frames(20)
    popup = one(s.dump(), "Settings_Popup")
    s.click(popup["frame"]["x"] + 200, popup["y"] + 100)  # the language row
    s.frames(20)
    flag = one(s.dump(), "Translator_flag", ISO_639="fr")
    s.click(flag["x"], flag["y"])
    s.frames(2)
    expect(s.dump()["language"] == "fr", f"{config}: French picked")
    s.close()
    expect(local(data, "Translator_ISO_639.dat") == {"selected": "fr"}, f"{config}: the pick is saved")
    s = Session(data)
    s.frames(30)
    expect(s.dump()["language"] == "fr", f"{config}: French at the next start")
    s.close()
    expect(local(data, "Translator_ISO_639.dat") == {"selected": "fr"}, f"{config}: the slot undid the pick")
    expect(in_slot(data)["Translator_ISO_639.dat"] == {"selected": "fr"}, f"{config}: the slot has the pick")

    # Damaged local records are set aside before anything reads them; the slot's copies come in.
    damaged = b"ZERINDEL-MAP 1 0badf00d 12\n{\"level\":3"
    data = folder(config + "-damaged", {"progress.dat": damaged, "Translator_ISO_639.dat": damaged,
                                        "SessionsCount.dat": {"count": 3}, "Translator_ask.dat": {}},
                  {"progress.dat": {"level": 5}, "SessionsCount.dat": {"count": 7},
                   "Translator_ISO_639.dat": {"selected": "de"}, "Translator_ask.dat": {}})
    s = Session(data)
    s.frames(30)
    s.close()
    for name in ("progress.dat", "Translator_ISO_639.dat"):
        with open(os.path.join(data, name + ".corrupt"), "rb") as f:
            expect(f.read() == damaged, f"{config}: {name}'s damaged bytes are set aside")
    expect(local(data, "progress.dat") == {"level": 5}, f"{config}: progress from the slot")
    expect(local(data, "Translator_ISO_639.dat") == {"selected": "de"}, f"{config}: language from the slot")
    expect(local(data, "SessionsCount.dat") == {"count": 7}, f"{config}: the larger launch count")
    expect(in_slot(data)["progress.dat"] == {"level": 5}, f"{config}: the slot keeps its progress")
print("the cloud restore keeps pending progress, a picked language, and sets damage aside")
