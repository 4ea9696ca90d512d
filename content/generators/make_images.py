#!/usr/bin/env python3
"""Makes every image of the game: the tube's fourteen tiling wall textures, the coin,
hearts, obstacles and particle textures, the skins of the ball (the run sprite and the
shop icon of each skin in PlayerSkins.json), the UI images, and the program's icon for
desktop menus in every size of an icon theme (packaging/linux/icons/). It also points
each skin's "icon" and "renderSprite" in PlayerSkins.json at its images.

Run it again from the repository root after changing a drawing:

    python3 content/generators/make_images.py                # everything
    python3 content/generators/make_images.py --only 'sprites/ui/*'
    python3 content/generators/make_images.py --only 'icons/*'
    python3 content/generators/make_images.py --preview build/art-preview.png

Only Python's standard library is used. Every random choice comes from a fixed seed,
so a run writes the same bytes each time."""

import argparse
import concurrent.futures
import fnmatch
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches

from imagegen import app_icon, backgrounds, coin, hearts, obstacles, particles, skins, ui  # noqa: E402
from imagegen.preview import contact_sheet  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "resources"))
# The desktop icons are no content of the game: they go beside the desktop entry.
ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "packaging", "linux", "icons"))
SKINS_FILE = os.path.join(RESOURCES, "PlayerSkins.json")


def skin_ids():
    with open(SKINS_FILE, encoding="utf-8") as f:
        return [skin["id"] for skin in json.load(f)["_playerSkins"]]


def jobs():
    """(path under resources without extension, drawing function, arguments, opaque)."""
    out = []
    for i in range(backgrounds.COUNT):
        out.append((f"background/{i}", backgrounds.background, (i,), True))
    out += [
        ("sprites/coin", coin.coin_sprite, (), False),
        ("sprites/heart", hearts.heart_full, (), False),
        ("sprites/heart_empty", hearts.heart_empty, (), False),
        ("sprites/obstacle_block", obstacles.block, (), False),
        ("sprites/obstacle_spike", obstacles.spike, (), False),
        ("sprites/obstacle_bar", obstacles.bar, (), False),
        ("textures/obstacle", obstacles.stripe_texture, (), True),
        ("textures/coin_glow", particles.coin_glow, (), False),
        ("textures/spark", particles.spark, (), False),
    ]
    for skin in skin_ids():
        out.append((f"sprites/skins/{skin}", skins.ball_sprite, (skin,), False))
        out.append((f"sprites/skins/{skin}_icon", skins.ball_icon, (skin,), False))
    for name, function, args in ui.IMAGES:
        out.append((f"sprites/ui/{name}", function, args, False))
    for size in app_icon.SIZES:
        out.append((f"icons/tube-runner-{size}", app_icon.icon, (size,), False))
    # The window's own icon, which task bars and window switchers show.
    out.append(("sprites/app_icon", app_icon.icon, (64,), False))
    return out


def destination(path):
    """The file a job writes: icons/... beside the desktop entry, the rest in resources."""
    if path.startswith("icons/"):
        return os.path.join(ICONS, path[len("icons/"):] + ".png")
    return os.path.join(RESOURCES, path + ".png")


def render(job):
    path, function, args, opaque = job
    canvas = function(*args)
    return path, canvas.width, canvas.height, canvas.rgba_bytes(), canvas.encode_png(opaque)


def wire_skins():
    """Points each skin's icon and run sprite at its images; the rest of the file stays."""
    with open(SKINS_FILE, encoding="utf-8") as f:
        catalogue = json.load(f)
    for skin in catalogue["_playerSkins"]:
        skin["icon"] = {"asset": f"sprites/skins/{skin['id']}_icon"}
        skin["renderSprite"] = {"asset": f"sprites/skins/{skin['id']}"}
    lines = [json.dumps(skin, separators=(", ", ": ")) for skin in catalogue["_playerSkins"]]
    rest = {k: v for k, v in catalogue.items() if k != "_playerSkins"}
    head = "".join(f"  {json.dumps(k)}: {json.dumps(v)},\n" for k, v in rest.items())
    text = "{\n" + head + '  "_playerSkins": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n"
    with open(SKINS_FILE, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", action="append", help="remake only paths matching this pattern")
    parser.add_argument("--preview", help="also write a contact sheet of the images made to this PNG file")
    parser.add_argument("--jobs", type=int, default=4, help="images drawn at the same time (default 4)")
    options = parser.parse_args()

    selected = [j for j in jobs() if not options.only or any(fnmatch.fnmatch(j[0], p) for p in options.only)]
    if not selected:
        parser.error("no image matches --only")
    results = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for path, width, height, pixels, encoded in pool.map(render, selected):
            file = destination(path)
            os.makedirs(os.path.dirname(file), exist_ok=True)
            with open(file, "wb") as f:
                f.write(encoded)
            print(f"{path}.png  {width}x{height}  {len(encoded) // 1024} KB")
            results.append((path, width, height, pixels))
    wire_skins()
    if options.preview:
        contact_sheet(results, options.preview)
        print(f"preview: {options.preview}")


if __name__ == "__main__":
    main()
