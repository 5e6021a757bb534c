#!/usr/bin/python3
# The real program on a real X server, played with the keyboard alone: keys
# sent from outside by xdotool, what a screen reader hears read over AT-SPI
# after each key of a drag, the result read back from the server's pixels
# and from the program's own recording, which must replay with status 0.
#
#   dbus-run-session -- keyboard_x11_test.py KULLERFELD KULLERFELD-REPLAY
#
# Run on an X server of its own; starts the accessibility bus and openbox itself.
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # run from the source tree: no compiled copy left in it
from waiting import wait_for  # noqa: E402

program, replay = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
failed = 0
passed = 0


def check(what, ok):
    global failed, passed
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if ok:
        passed += 1
    else:
        failed += 1


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# The game finds the accessibility bus when it starts.
wait_for("the accessibility bus", lambda: output(
    "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
    "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus").rstrip().endswith("true"))


def window_manager_runs():
    """The last step of openbox's start, once it manages the windows there are: the keyboard
    focus on its own window, the one it names on the root window. A window shown before then
    may never be mapped."""
    own = output("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").partition("window id # ")[2].strip()
    focus = output("xdotool", "getwindowfocus").strip()
    return bool(own and focus) and int(own, 16) == int(focus)


wait_for("openbox to take over the screen", window_manager_runs)
import pyatspi  # noqa: E402  (once the bus runs)

recording = os.path.join(work, "keys.replay")
game = subprocess.Popen([program, "--record", recording], env={**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                        stderr=subprocess.DEVNULL)
window = wait_for("the game's window to show", lambda: next(iter(output(
    "xdotool", "search", "--onlyvisible", "--pid", str(game.pid), "--name", "^Kullerfeld$").split()), None))
check("the game's window shows", window is not None)
if window is None:
    game.kill()
    sys.exit(1)
subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)


def named(name):
    """The game's accessible object of this name, if it is on the bus."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "kullerfeld":
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                if node.name == name:
                    return node
                stack.extend(child for child in node if child is not None)
            except Exception:
                continue
    return None


# The first-start hint, until the first key: an alert of its whole text.
hint_text = "F1 help \u00b7 Ctrl+O watch a recording \u00b7 Ctrl+S save this session"
hint = wait_for("the first-start hint on the accessibility bus", lambda: named(hint_text))
check("the first-start hint is on the accessibility bus as an alert",
      hint is not None and hint.getRole() == pyatspi.ROLE_ALERT)
field = wait_for("the playfield on the accessibility bus", lambda: named("Playfield"))
check("the playfield is on the accessibility bus, named Playfield", field is not None)
if field is None:
    game.kill()
    sys.exit(1)
# The keys go to the game once it is the active window: the slider has the
# focus then.
slider = wait_for("the slider on the accessibility bus", lambda: named("Speed"))
wait_for("the slider to have the keyboard focus", lambda: slider and slider.getState().contains(pyatspi.STATE_FOCUSED))


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def hears(text):
    """What the playfield's description says, once it says `text` (or when it has had its time)."""
    said = [None]

    def says():
        said[0] = field.description
        return said[0] == text

    wait_for(f"the playfield to say {text!r}", says)
    return said[0]


drag = [
    (["Tab"], "Pointer at 277, 230. Over the blue obstacle."),
    (["3"], "Pointer at 272, 248. Over the blue obstacle."),
    (["space"], "Pointer at 272, 248. Holding the blue obstacle."),
    (["Right"], "Pointer at 282, 248. Holding the blue obstacle."),
    (["Right"] * 5, "Pointer at 332, 248. Holding the blue obstacle."),
    # Released over where Hind1 and Hind3 meet: a press would take Hind1.
    (["space"], "Pointer at 332, 248. Over the yellow obstacle."),
]
for keys, text in drag:
    key(*keys)
    said = hears(text)
    check(f"after {' '.join(keys)} it says {text!r} ({said!r})", said == text)
    if keys == ["Tab"]:
        check("the first key took the first-start hint away",
              wait_for("the hint to leave the accessibility bus", lambda: named(hint_text) is None))
check("the playfield has the focus",
      wait_for("the playfield to have the focus", lambda: field.getState().contains(pyatspi.STATE_FOCUSED)))


def pixels():
    """The window's pixels as the server holds them: the RGB of x, y."""
    geometry = output("xdotool", "getwindowgeometry", window)
    width, height = (int(v) for v in geometry.split("Geometry: ")[1].split()[0].split("x"))
    data = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True).stdout

    def at(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])

    return at


def drag_painted():
    """The pixels, once a frame shows the drag and the focus outline."""
    at = pixels()
    return at if (at(370, 280) == (0, 0, 255) and at(240, 260) == (255, 192, 128)
                  and at(0, 0) == (0, 0, 0) and at(1, 1) == (255, 255, 255)) else None


at = wait_for("a frame that shows the drag", drag_painted) or pixels()
# Hind3 was 224..321 x 208..289 px; 60 px to the right now.
check(f"Hind3's fill shows 60 px to the right ({at(370, 280)})", at(370, 280) == (0, 0, 255))
check(f"where it was the background shows ({at(240, 260)})", at(240, 260) == (255, 192, 128))
check(f"the focus outline: black along the edge ({at(0, 0)}), white inside ({at(1, 1)})",
      at(0, 0) == (0, 0, 0) and at(1, 1) == (255, 255, 255))

# The rest of the gestures by keys: Hind1 30 px taller, the ball placed.
key("1", *["shift+Up"] * 8, "space", "Up", "Up", "Up", "space")
key(*["Left"] * 20, "Return")
text = "Pointer at 196, 210. Ball placed at 196, 210."
said = hears(text)
check(f"after Enter it says {text!r} ({said!r})", said == text)
key("shift+Tab", "Right")


def recorded(line):
    with open(recording) as f:
        return line in f.read().splitlines()


# The recording is written as the game runs, at least once a second:
# SIGTERM once it holds the slider's key, the last sent.
wait_for("the live recording to hold the slider's key", lambda: recorded("slider 11"))
game.terminate()
game.wait(timeout=20)
check("SIGTERM ends the program with status 0", game.returncode == 0)
with open(recording) as f:
    lines = f.read().splitlines()
state = json.loads(lines[-1][len("expect "):])
check(f"the recording holds Hind3 moved 900 twips ({state['Hind3']})", state["Hind3"] == [3360 + 900, 3120, 1455, 1215])
check(f"and Hind1 450 twips taller ({state['Hind1']})", state["Hind1"] == [4800, 3600 - 450, 2295, 255 + 450])
at_enter = ["move 2947 3157 0 0", "down 2947 3157 1 0", "up 2947 3157 1 0", "dblclick", "up 2947 3157 1 0"]
pointer_lines = [line for line in lines if line.split(" ")[0] in ("move", "down", "up", "dblclick")]
check("Enter made a mouse's double-click where the pointer was", pointer_lines[-5:] == at_enter)
check("and the slider's key", state["Value"] == 11)
moves = sum(line.startswith("move ") for line in lines)
check(f"the keys are in it as pointer lines, one move a step ({moves})", moves >= 39
      and not any(line.split(" ")[0] not in ("#", "window", "tick", "down", "move", "up", "dblclick", "slider",
                                              "expect", "set") for line in lines if line and not line.startswith("#")))
status = subprocess.run([replay, recording], capture_output=True, text=True)
check(f"it replays with status 0 ({status.returncode} {status.stderr[:200]})", status.returncode == 0)

wm.kill()
# The launcher's bus outlives the launcher: it goes first.
subprocess.run(["pkill", "-P", str(bus.pid)])
bus.kill()
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
