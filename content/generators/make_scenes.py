#!/usr/bin/env python3
"""Writes the game's scenes and the data assets they use: content/scenes/Loader.json,
Main.json and Tutorial.json, the panels' animation clips (resources/ui/anim/), the
tube's meshes (resources/meshes/) and materials (resources/materials/).

The scenes are made by code so that the tiles' obstacles, the screens' layout and the
references between objects stay consistent; edit scenegen/ and run this again from the
repository root:

    python3 content/generators/make_scenes.py           # writes the files
    python3 content/generators/make_scenes.py --check   # fails if a file is out of date

Only Python's standard library is used; the output is the same on every run."""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches

from scenegen import assets, scenes  # noqa: E402
from scenegen.build import to_text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, ".."))


def outputs():
    files = {}
    for scene in scenes.all_scenes():
        files[os.path.join("scenes", scene.name + ".json")] = scene.text()
    for path, data in assets.all_assets().items():
        files[os.path.join("resources", path + ".json")] = to_text(data)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = parser.parse_args()
    stale = []
    for relative, text in sorted(outputs().items()):
        path = os.path.join(CONTENT, relative)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(relative)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and stale:
        print("out of date (run content/generators/make_scenes.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    for relative in stale:
        print("wrote content/" + relative)
    return 0


if __name__ == "__main__":
    sys.exit(main())
