#!/usr/bin/env python3
"""Writes assets/Resources/UI/Store.json, the store screen: three tabs, a grid
of items per kind, the buy button and the close button. The prices below are
the store's price list; see the README's "Coins and prices" for how they were set against the
coins a stage gives. Run from the repository root after changing them."""
import json
import os
import re

# Price per item number; 0 for the item every player owns from the start.
SKIN_PRICES = [0, 8, 12, 16, 20, 25, 30, 40, 50, 60, 75, 90]
HABILITY_PRICES = [0, 15, 30, 45, 60, 80]
PET_PRICES = [0, 10, 20, 35, 50, 70]  # pet 0: no pet

# Name and what it does, for the items whose picture does not say it all; the
# Spanish wordings are rows of languages_tsv.txt.
HABILITY_INFO = [
    ("Blast", "Hurts the zombies in the ring"),
    ("Frost", "Freezes the zombies in the ring"),
    ("Shock", "Stuns the zombies in the ring"),
    ("Venom", "Paralyses the zombies in the ring"),
    ("Barricade", "Leaves a ring of spikes and fire"),
    ("Storm", "Hurts, freezes and stuns"),
]
PET_INFO = [
    ("No pet", "Nobody at your side"),
    ("Pup", "A loyal biter"),
    ("Cat", "Quick, light bites"),
    ("Fox", "The fastest runner"),
    ("Boar", "Slow, but bites hard"),
    ("Wolf", "Fast and strong"),
]

ROOT = "Store"
GREEN = "#51cf66"
COIN = "#ffd43b"


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centred(pos, size, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size)


def stretched(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-inset, -inset))


def image(color, sprite=None, raycast=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(text, size, color="#ffffff", align="MiddleCenter", bold=False):
    return {"type": "Label", "text": text, "fontSize": size, "color": color, "alignment": align,
            "bold": bold, "raycastTarget": False}


def entity(name, components, children=None, active=True):
    e = {"name": name}
    if not active:
        e["active"] = False
    e["components"] = components
    if children:
        e["children"] = children
    return e


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def item(path, name, kind, number, price, sprite, cell, info=None):
    here = f"{path}/{name}"
    w, h = cell
    if info:
        icon = 150
        icon_y = h / 2 - 24 - icon / 2
        lock = centred((0, icon_y), (w - 32, icon + 24))
    else:
        icon = min(w - 40, h - 110)
        icon_y = 28
        lock = stretched(16)
    children = [
        entity("Chosen", [stretched(), image(GREEN)]),
        entity("Offered", [stretched(), image(COIN)], active=False),
        entity("Inner", [stretched(16), image("#2b3040")]),
        entity("Icon", [centred((0, icon_y), (icon, icon)), image("#ffffff", sprite)]),
    ]
    if info:
        title, line = info
        children += [
            entity("Name", [centred((0, icon_y - icon / 2 - 34), (w - 24, 56)), label(title, 42, bold=True)]),
            entity("About", [centred((0, icon_y - icon / 2 - 112), (w - 32, 96)), label(line, 30, "#ced4da")]),
        ]
    children += [
        # With a name below, the picture must stay readable under the lock:
        # a lighter shade and the padlock in its corner.
        entity("Lock", [lock, image("#00000059" if info else "#0000008c")], [
            entity("Padlock", [centred((w / 2 - 56, icon / 2 - 22), (64, 64)) if info
                               else centred((0, 28), (86, 86)),
                               image("#ffffff", "@Textures/UI/Store/Lock")]),
        ]),
        entity("Tag", [rect((0.5, 0), (0.5, 0), (0, 50), (w - 40, 64))], [
            entity("Coin", [centred((-42, 0), (52, 52)), image("#ffffff", "@Textures/UI/Store/Coin")]),
            entity("Price", [rect((0.5, 0), (0.5, 1), (34, 0), (90, 0)), label(str(price), 50, COIN, "MiddleLeft", True)]),
        ]),
    ]
    return entity(name, [
        {"type": "RectTransform"},
        image("#343a40", raycast=True),
        {"type": "Toggle", "onValueChanged": [call(here, "PurchableButton", "Selected")]},
        {"type": "PurchableButton", "tipo": kind, "price": price, "id": number,
         "noPurchased": [f"{here}/Lock", f"{here}/Tag"], "selected": [f"{here}/Chosen"],
         "offered": [f"{here}/Offered"]},
    ], children)


def panel(name, kind, prices, sprite, columns, cell, spacing, info=None):
    path = f"{ROOT}/Window/{name}"
    items = [item(path, f"{kind.capitalize()}{i}", kind, i, p, f"@Textures/UI/Store/{sprite}{i}", cell,
                  info[i] if info else None)
             for i, p in enumerate(prices)]
    return entity(name, [
        rect((0, 1), (1, 1), (0, -250), (-40, 900), pivot=(0.5, 1)),
        {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": [spacing, spacing],
         "childAlignment": "UpperCenter", "constraint": "FixedColumnCount", "constraintCount": columns},
    ], items, active=False)


def tab(name, text, x, number):
    here = f"{ROOT}/Window/Tabs/{name}"
    return entity(name, [
        centred((x, 0), (290, 110)),
        image("#495057", raycast=True),
        {"type": "Button", "onClick": [call(here, "StoreTab", "Press")]},
        {"type": "ScaleTween", "from": [1, 1, 1], "to": [1.12, 1.12, 1], "duration": 0.15},
        {"type": "StoreTab", "panel": number},
    ], [entity("Label", [stretched(), label(text, 48, bold=True)])])


def store():
    window = f"{ROOT}/Window"
    return {
        "name": ROOT,
        "active": False,
        "components": [
            stretched(),
            image("#000000b3", raycast=True),
            {"type": "Store", "current": 0,
             "stores": [f"{window}/Skins", f"{window}/Habilities", f"{window}/Pets"],
             "ButtonPurchase": f"{window}/Buy", "price": f"{window}/Buy/Price",
             "purchaseSound": "Purchase", "refused": f"{window}/Refused", "refusedSound": "Refused"},
        ],
        "children": [
            entity("Window", [centred((0, 70), (1000, 1340)), image("#212529", raycast=True)], [
                entity("Title", [rect((0.5, 1), (0.5, 1), (0, -70), (700, 100)), label("STORE", 76, bold=True)]),
                entity("Close", [
                    rect((1, 1), (1, 1), (-75, -75), (100, 100)),
                    image("#495057", raycast=True),
                    {"type": "Button", "onClick": [call(ROOT, "Store", "HideStore")]},
                ], [entity("Label", [stretched(), label("X", 64, bold=True)])]),
                entity("Tabs", [
                    rect((0.5, 1), (0.5, 1), (0, -180), (960, 120)),
                    {"type": "StoreButtons", "skins": f"{window}/Tabs/Skins",
                     "habilities": f"{window}/Tabs/Habilities", "pets": f"{window}/Tabs/Pets"},
                ], [
                    tab("Skins", "SKINS", -315, 0),
                    tab("Habilities", "ABILITIES", 0, 1),
                    tab("Pets", "PETS", 315, 2),
                ]),
                panel("Skins", "skin", SKIN_PRICES, "Skin", 4, (220, 280), 16),
                panel("Habilities", "hability", HABILITY_PRICES, "Hability", 3, (290, 410), 24, HABILITY_INFO),
                panel("Pets", "pet", PET_PRICES, "Pet", 3, (290, 410), 24, PET_INFO),
                entity("Refused", [rect((0.5, 0), (0.5, 0), (0, 215), (900, 70)),
                                   label("NOT ENOUGH COINS", 48, "#ff6b6b", bold=True)], active=False),
                entity("Buy", [
                    rect((0.5, 0), (0.5, 0), (0, 100), (560, 140)),
                    image(GREEN, raycast=True),
                    {"type": "Button", "onClick": [call(ROOT, "Store", "Purchase")]},
                ], [
                    entity("Inner", [stretched(16), image("#2b3040")]),
                    entity("Label", [centred((-120, 0), (220, 120)), label("BUY", 64, GREEN, bold=True)]),
                    entity("Coin", [centred((30, 0), (64, 64)), image("#ffffff", "@Textures/UI/Store/Coin")]),
                    entity("Price", [centred((150, 0), (160, 120)), label("0", 64, "#ffffff", "MiddleLeft", True)]),
                ], active=False),
            ]),
        ],
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "Resources", "UI", "Store.json")
    text = json.dumps(store(), indent=2)
    # Short lists of numbers (positions, sizes) on one line, as in the scenes.
    text = re.sub(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(out, "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
