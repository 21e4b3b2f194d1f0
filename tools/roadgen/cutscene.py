"""The parachute intro "CutScene"."""
import json

from ui import ROOT


def scene():
    return json.loads((ROOT / "content/scenes/cutscene.json").read_text())
