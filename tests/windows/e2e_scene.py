#!/usr/bin/python3
# Compares what a window shows on the X server with the scene the desktop
# program paints for the same state (kullerfeld-desktop-scene), pixel for
# pixel, over the playfield above the slider.
#
#   e2e_scene.py start SHOT.rgb WIDTH HEIGHT RECORDING SCENE-TOOL REPLAY-TOOL [RATIO]
#       SHOT is the client area as raw RGB, taken before the first press.
#       The ball has moved since the start, so the state shown is the
#       recording's start after some number of ticks: the ticks whose ball
#       lies where the screenshot's cyan lies are painted, and the best must
#       equal the screenshot exactly, but for pixels on its ball's
#       antialiased edge.
#   e2e_scene.py painted SHOT.rgb WIDTH HEIGHT [RATIO]
#       Whether the window has painted: the ball's fill shows above the
#       slider, and the slider's band is drawn (more than one colour).
#   e2e_scene.py obstacles SHOT.rgb WIDTH HEIGHT SCRIPT SCENE-TOOL REPLAY-TOOL [RATIO]
#       The obstacles of the state SCRIPT leaves (a recording read while the
#       window runs) equal the screenshot exactly, away from the ball, whose
#       tick the recording does not pin down yet.
#
# WIDTH and HEIGHT are the client area's device pixels; RATIO (default 1)
# is device pixels per pixel of 96 DPI (1.5 at 144 DPI). The rows compared
# are those wholly above the slider, whose 375 twips are 25 pixels at 96 DPI.
#
# Prints one line saying what was found; status 0 on a match, 1 otherwise.
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

SLIDER_TWIPS = 375
CYAN = np.array([128, 255, 255], dtype=np.uint8)
NEAREST = 24           # candidate ticks painted at most


class Geometry:
    """The client area in device pixels and the desktop scene that covers its playfield."""

    def __init__(self, width, height, ratio):
        self.ratio = ratio
        self.twips_per_px = 15.0 / ratio
        self.width = width
        # Rows wholly above the slider.
        self.rows = int((height * self.twips_per_px - SLIDER_TWIPS) // self.twips_per_px)
        self.height = height
        # The scene in pixels of 96 DPI, enough to cover those rows.
        self.scene_width = round(width / ratio)
        self.scene_height = math.ceil(self.rows / ratio)


def read_shot(path, g):
    data = np.fromfile(path, dtype=np.uint8)
    if data.size != g.width * g.height * 3:
        sys.exit(f"{path}: {data.size} bytes, not {g.width} x {g.height} x 3")
    return data.reshape(g.height, g.width, 3)[: g.rows]


def replay_dumps(replay, script):
    out = subprocess.run([replay, "-"], input=script, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"the replay tool refused the script (status {out.returncode}): {out.stderr.strip()[:300]}")
    return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


def paint(scene, state, ball, g, folder):
    """The desktop's painting of the state's obstacles and of the ball at `ball`, on the shot's rows."""
    lines = [f"set Hind{k} " + " ".join(repr(v) for v in state[f"Hind{k}"]) for k in range(1, 6)]
    lines.append("set Ball " + " ".join(repr(v) for v in ball))
    out = os.path.join(folder, "scene.rgba")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([scene, repr(g.ratio), str(g.scene_width), str(g.scene_height), out],
                          input="\n".join(lines) + "\n", capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"kullerfeld-desktop-scene failed: {done.stderr.strip()[:300]}")
    image = np.fromfile(out, dtype=np.uint8)
    painted_width = round(g.scene_width * g.ratio)
    image = image.reshape(-1, painted_width, 4)[:, :, :3]
    if painted_width != g.width or image.shape[0] < g.rows:
        sys.exit(f"the scene is {painted_width} x {image.shape[0]} pixels, the shot {g.width} x {g.rows}")
    return image[: g.rows]


def describe(shot, scene, mask, limit=8):
    ys, xs = np.nonzero(mask)
    return "; ".join(f"({x},{y}) screen {tuple(int(c) for c in shot[y, x])} scene {tuple(int(c) for c in scene[y, x])}"
                     for y, x in list(zip(ys, xs))[:limit])


def crossed_by_ellipse(left, top, width, height, shape):
    """The pixels that the ellipse in the rectangle (device pixels) crosses:
    part of them inside it and part outside, where a smoothing painter mixes
    colours and two painters may round the mix differently."""
    rows, cols = shape
    crossed = np.zeros(shape, dtype=bool)
    if width <= 0 or height <= 0:
        return crossed
    rx, ry = width / 2, height / 2
    cx, cy = left + rx, top + ry
    ys = np.arange(max(0, math.floor(top) - 1), min(rows, math.ceil(top + height) + 1))
    xs = np.arange(max(0, math.floor(left) - 1), min(cols, math.ceil(left + width) + 1))
    if ys.size == 0 or xs.size == 0:
        return crossed
    x0, y0 = np.meshgrid((xs - cx) / rx, (ys - cy) / ry)
    x1, y1 = x0 + 1 / rx, y0 + 1 / ry
    inside = lambda u, v: u * u + v * v <= 1
    whole = inside(x0, y0) & inside(x1, y0) & inside(x0, y1) & inside(x1, y1)
    near_x, near_y = np.clip(0, x0, x1), np.clip(0, y0, y1)
    touched = near_x * near_x + near_y * near_y < 1
    crossed[np.ix_(ys, xs)] = touched & ~whole
    return crossed


def ball_edge(ball, g, shape):
    """Pixels the ball's outline ellipse or its fill's ellipse (one device pixel inside) cross."""
    left, top, w, h = (v / g.twips_per_px for v in ball)
    inset = 1.0
    return (crossed_by_ellipse(left, top, w, h, shape) |
            crossed_by_ellipse(left + inset, top + inset, w - 2 * inset, h - 2 * inset, shape))


def hidden_colours(hidden, mask):
    """The colours below the ball where it lies: the background or obstacles."""
    return np.unique(hidden[mask].reshape(-1, 3), axis=0) if mask.any() else np.zeros((0, 3), dtype=np.uint8)


def cyan_pixels(shot):
    return np.all(shot == CYAN, axis=2)


def start(shot_path, g, recording, scene, replay):
    shot = read_shot(shot_path, g)
    # The recording up to its first press, release, double-click or slider
    # change: the start, the window's sizes and ticks (moves with no button
    # held change nothing the ball does), with the ball after every tick.
    script = ["dump"]
    for line in open(recording, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] in ("down", "up", "dblclick", "slider", "expect"):
            break
        if words[0] == "tick":
            script += ["tick", "dump"] * int(words[1])
        else:
            script.append(line.strip())
    states = replay_dumps(replay, "\n".join(script) + "\n")

    cyan = cyan_pixels(shot)
    if not cyan.any():
        print("FAILED: no pixel of the ball's fill RGB(128,255,255) above the slider")
        return 1
    ys, xs = np.nonzero(cyan)
    cx, cy = xs.mean() + 0.5, ys.mean() + 0.5

    # Ticks whose ball centre lies nearest the cyan's centre, one per
    # distinct position.
    by_position = {}
    for tick, state in enumerate(states):
        left, top, w, h = state["Ball"]
        d = np.hypot((left + w / 2) / g.twips_per_px - cx, (top + h / 2) / g.twips_per_px - cy)
        key = (left, top)
        if key not in by_position or by_position[key][0] > d:
            by_position[key] = (d, tick, state)
    candidates = sorted(by_position.values(), key=lambda c: c[0])[:NEAREST]

    with tempfile.TemporaryDirectory() as folder:
        hidden = paint(scene, states[0], [-100000, -100000, 255, 255], g, folder)
        best = None
        for d, tick, state in candidates:
            painted = paint(scene, state, state["Ball"], g, folder)
            differs = np.any(painted != shot, axis=2)
            # The edge: where the desktop's painting mixes the ball's colours
            # with what lies below, or where either of its ellipses crosses a
            # pixel (there the desktop may round a mix to a whole colour).
            edge = ((np.any(painted != hidden, axis=2) & ~np.all(painted == CYAN, axis=2)) |
                    ball_edge(state["Ball"], g, painted.shape[:2]))
            off_edge = differs & ~edge
            score = (int(off_edge.sum()), int(differs.sum()))
            if best is None or score < best[0]:
                best = (score, tick, state, painted, off_edge, edge, differs)
        (off, total), tick, state, painted, off_edge, edge, differs = best
    ball = state["Ball"]
    where = f"tick {tick} of {len(states) - 1} (Ball {ball[0]:g} {ball[1]:g}), {len(candidates)} ticks painted"
    # A smoothed edge mixes colours: most pixels an ellipse crosses are
    # neither the ball's colours nor what lies below it.
    crossed = ball_edge(ball, g, shot.shape[:2])
    pure = np.zeros(crossed.shape, dtype=bool)
    for colour in ([0, 0, 0], CYAN, hidden_colours(hidden, crossed)):
        for c in np.atleast_2d(colour):
            pure |= np.all(shot == np.array(c, dtype=np.uint8), axis=2)
    mixed = int((crossed & ~pure).sum())
    smoothed = mixed * 2 >= int(crossed.sum())
    if off == 0 and smoothed:
        print(f"ok: equal to the desktop's scene at {where}; {int((differs & edge).sum())} of the ball's "
              f"{int(edge.sum())} edge pixels differ, {mixed} of the {int(crossed.sum())} its ellipses cross "
              f"are mixed colours")
        return 0
    if off == 0:
        print(f"FAILED: the ball's edge is not smoothed: {mixed} of the {int(crossed.sum())} pixels its "
              f"ellipses cross are mixed colours")
        return 1
    print(f"FAILED: nearest scene {where}: {off} pixels differ off the ball's edge: {describe(shot, painted, off_edge)}")
    return 1


def painted(shot_path, g):
    data = np.fromfile(shot_path, dtype=np.uint8)
    if data.size != g.width * g.height * 3:
        print(f"no whole shot: {shot_path}: {data.size} bytes, not {g.width} x {g.height} x 3")
        return 1
    whole = data.reshape(g.height, g.width, 3)
    ball = int(cyan_pixels(whole[: g.rows]).sum())
    band = np.unique(whole[g.rows:].reshape(-1, 3), axis=0)
    done = ball > 0 and len(band) > 1
    print(f"{'painted' if done else 'not painted yet'}: {ball} pixels of the ball's fill above the slider, "
          f"{len(band)} colours in the slider's band")
    return 0 if done else 1


def obstacles(shot_path, g, script_path, scene, replay):
    shot = read_shot(shot_path, g)
    with open(script_path, encoding="utf-8") as f:
        script = f.read()
    # A recording read while it is written ends with whole lines, but
    # perhaps without its final line end.
    state = replay_dumps(replay, script.rstrip("\n") + "\ndump\n")[-1]
    with tempfile.TemporaryDirectory() as folder:
        painted = paint(scene, state, [-100000, -100000, 255, 255], g, folder)
    differs = np.any(painted != shot, axis=2)
    # The ball: its fill and two pixels around it for the antialiased outline.
    ball = np.zeros_like(differs)
    cyan = cyan_pixels(shot)
    if cyan.any():
        ys, xs = np.nonzero(cyan)
        ball[max(ys.min() - 2, 0): ys.max() + 3, max(xs.min() - 2, 0): xs.max() + 3] = True
    off = differs & ~ball
    rects = " ".join(f"Hind{k}={state[f'Hind{k}']}" for k in range(1, 6))
    if not off.any():
        print(f"ok: the obstacles are where the recording puts them ({rects})")
        return 0
    print(f"FAILED: {int(off.sum())} pixels off the ball differ from the recording's obstacles ({rects}): "
          f"{describe(shot, painted, off)}")
    return 1


def main(argv):
    if len(argv) in (5, 6) and argv[1] == "painted":
        ratio = float(argv[5]) if len(argv) == 6 else 1.0
        return painted(argv[2], Geometry(int(argv[3]), int(argv[4]), ratio))
    if len(argv) not in (8, 9) or argv[1] not in ("start", "obstacles"):
        sys.exit("usage: e2e_scene.py start|obstacles SHOT WIDTH HEIGHT FILE SCENE-TOOL REPLAY-TOOL [RATIO]\n"
                 "       e2e_scene.py painted SHOT WIDTH HEIGHT [RATIO]")
    run = start if argv[1] == "start" else obstacles
    ratio = float(argv[8]) if len(argv) == 9 else 1.0
    return run(argv[2], Geometry(int(argv[3]), int(argv[4]), ratio), argv[5], argv[6], argv[7])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
