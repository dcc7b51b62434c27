#!/usr/bin/env python3
"""Gives every button of the scenes and UI templates its click sound.

Each entity with a Button gets a SoundEmitter (id "Button") and its onClick
list an entry that calls that emitter's PlaySound. Running it again changes
nothing, so it can be re-run after other edits of the same files (labels,
new buttons). Usage: tools/sound/wire_sounds.py [ASSETS_DIR]
"""
import json
import sys
from pathlib import Path

SOUND_ID = "Button"


def wire(entity, path, changed):
    comps = entity.get("components", [])
    if any(c.get("type") == "Button" for c in comps):
        if not any(c.get("type") == "SoundEmitter" for c in comps):
            comps.append({"type": "SoundEmitter", "id": SOUND_ID})
            changed.append(path)
        for c in comps:
            if c.get("type") != "Button":
                continue
            calls = c.setdefault("onClick", [])
            call = {"target": path, "component": "SoundEmitter", "method": "PlaySound"}
            if call not in calls:
                calls.append(call)
                changed.append(path)
    for child in entity.get("children", []):
        if "name" in child:
            wire(child, path + "/" + child["name"], changed)


def dump(value, inline_scalars, indent=0):
    """JSON text in the files' own layout: two-space indents, and (in files
    written that way) lists of numbers kept on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, inline_scalars, indent + 1)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if inline_scalars and all(isinstance(v, (int, float)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = [pad + dump(v, inline_scalars, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    return json.dumps(value, ensure_ascii=False)


def layout_of(text, data):
    for inline in (True, False):
        if dump(data, inline) + "\n" == text or dump(data, inline) == text:
            return inline
    return '": [0' in text or '": [1' in text


def process(file, is_scene):
    text = file.read_text(encoding="utf-8")
    data = json.loads(text)
    inline = layout_of(text, data)
    changed = []
    if is_scene:
        for root in data.get("entities", []):
            wire(root, root["name"], changed)
    elif isinstance(data, dict) and "name" in data:
        wire(data, data["name"], changed)
    if changed:
        file.write_text(dump(data, inline) + "\n", encoding="utf-8")
    return len(set(changed))


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
    total = 0
    for scene in sorted((assets / "Scenes").glob("*.json")):
        total += process(scene, True)
    for template in sorted((assets / "Resources").rglob("*.json")):
        text = template.read_text(encoding="utf-8")
        if '"Button"' in text and text.lstrip().startswith("{") and '"entities"' not in text:
            total += process(template, False)
    print(f"wire_sounds: {total} button(s) wired")


if __name__ == "__main__":
    main()
