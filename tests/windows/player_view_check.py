#!/usr/bin/python3
# Compares the player's view on the X server with the Win32 painter's whole
# paint of the recording's state at the same time (kullerfeld-scene-at),
# pixel for pixel over the recorded client area above the recorded slider,
# but for the ball's smoothed edge and the recorded pointer's picture (its
# glyph, the held button's mark and a double-click's ring, drawn over the
# scene).
#
#   player_view_check.py SHOT.rgb WIDTH HEIGHT SCENE.rgb SCENE.json
#
# SHOT is the player's client area (the view at its top-left corner) as
# raw RGB, WIDTH x HEIGHT pixels at 96 DPI; SCENE.rgb and SCENE.json are
# what kullerfeld-scene-at wrote and printed. Prints one line; status 0 on
# a match, 1 otherwise.
import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_scene import Geometry, ball_edge, describe  # noqa: E402

POINTER_REACH = 48  # pixels on every side of the hot spot: the glyph, the mark, the ring and its smoothing


def main(argv):
    if len(argv) != 6:
        sys.exit("usage: player_view_check.py SHOT.rgb WIDTH HEIGHT SCENE.rgb SCENE.json")
    width, height = int(argv[2]), int(argv[3])
    with open(argv[5]) as f:
        info = json.loads(f.read().strip().splitlines()[-1])
    shot = np.fromfile(argv[1], dtype=np.uint8)
    if shot.size != width * height * 3:
        sys.exit(f"{argv[1]}: {shot.size} bytes, not {width} x {height} x 3")
    shot = shot.reshape(height, width, 3)
    w, h = info["width"], info["height"]
    scene = np.fromfile(argv[4], dtype=np.uint8).reshape(h, w, 3)
    rows = math.floor(info["slider_top"] / 15)  # wholly above the slider
    if w > width or rows > height:
        print(f"FAILED: the player shows {width} x {height} pixels, less than the recorded {w} x {rows}")
        return 1
    shown = shot[:rows, :w]
    painted = scene[:rows]
    differs = np.any(shown != painted, axis=2)
    g = Geometry(w, h, 1.0)
    aside = ball_edge(info["ball"], g, differs.shape)
    pointer = info["pointer"]
    if pointer["known"]:
        x, y = round(pointer["x"] / 15), round(pointer["y"] / 15)
        aside[max(y - POINTER_REACH, 0): max(y + POINTER_REACH + 1, 0),
              max(x - POINTER_REACH, 0): max(x + POINTER_REACH + 1, 0)] = True
    off = differs & ~aside
    compared = int((~aside).sum())
    where = f"tick {info['ticks']}, {info['events']} events, ball {info['ball'][:2]}"
    if compared < w * rows // 2:
        print(f"FAILED: too little compared at {where}: {compared} of {w * rows} pixels")
        return 1
    if off.any():
        print(f"FAILED: at {where} {int(off.sum())} of {compared} pixels differ from the painter's: "
              f"{describe(shown, painted, off)}")
        return 1
    print(f"ok: {compared} pixels equal to the painter's at {where}; "
          f"{int((differs & aside).sum())} differ on the ball's edge or under the pointer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
