// Drawing a scene as the desktop draws it, on a canvas whose pixels are
// device pixels: Hind1 to Hind5 in that order, each its outline colour edge
// to edge with its fill one device pixel inside, then the ball, smoothed,
// on top, with the canvas's transform the identity before and after.
// `scene` is a record of SceneField: Ball, Hind1 .. Hind5 in twips, L T W H
// each. Boxes of device pixels are [x1, y1, x2, y2]. The records' fields,
// the keys' numbers and the design values (TwipsPerPixel, BackColor,
// HindFill ...) are names the build writes from the module's C++ ahead of
// this script.
const Outline = '#000';  // the desktop's default palette draws obstacle outlines black
const HindColours = HindFill.flatMap((fill) => [Outline, fill]);
// Where each obstacle's rectangle lies in a scene.
const HindFields = [SceneField.Hind1, SceneField.Hind2, SceneField.Hind3, SceneField.Hind4, SceneField.Hind5];
// Whether the box at `i` in `a` and the one at `j` in `b` overlap; boxes
// kept four numbers each in one array, as a frame keeps them.
const meetsAt = (a, i, b, j) => a[i] < b[j + 2] && b[j] < a[i + 2] && a[i + 1] < b[j + 3] && b[j + 1] < a[i + 3];
const meets = (a, b) => meetsAt(a, 0, b, 0);
const union = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
// The device pixels a rectangle of twips (L T W H at `at` in `r`) may touch,
// `margin` more on each side, `k` device pixels to a twip: into `to` at `i`.
function putBox(to, i, r, at, k, margin) {
  to[i] = Math.floor(r[at] * k) - margin;
  to[i + 1] = Math.floor(r[at + 1] * k) - margin;
  to[i + 2] = Math.ceil((r[at] + r[at + 2]) * k) + margin;
  to[i + 3] = Math.ceil((r[at + 1] + r[at + 3]) * k) + margin;
  return to;
}

const UnitCircle = new Path2D();
UnitCircle.arc(0, 0, 1, 0, 2 * Math.PI);

// Qt's rounding of an edge to the device pixel grid (qRound): halves away
// from zero, so rectangles land on the desktop's very pixels.
const qRound = (d) => (d >= 0 ? Math.trunc(d + 0.5) : Math.trunc(d - 0.5));

// The obstacles' rectangles on the device pixel grid, in drawing order
// (each outline, then its fill), four numbers each into `pixels`.
function hindPixels(scene, ratio, pixels) {
  const scale = (1 / TwipsPerPixel) * ratio;
  const devicePixel = TwipsPerPixel / ratio;
  const put = (at, left, top, width, height) => {
    pixels[at] = qRound(left * scale);
    pixels[at + 1] = qRound(top * scale);
    pixels[at + 2] = qRound((left + width) * scale);
    pixels[at + 3] = qRound((top + height) * scale);
  };
  for (let i = 0; i < 5; ++i) {
    const at = HindFields[i], l = scene[at], t = scene[at + 1], w = scene[at + 2], h = scene[at + 3];
    put(8 * i, l, t, w, h);
    put(8 * i + 4, l + devicePixel, t + devicePixel, w - 2 * devicePixel, h - 2 * devicePixel);
  }
}

// The rectangle x y dx dy filled where it falls into the box bx1 by1 bx2 by2.
function fillCut(ctx, x, y, dx, dy, bx1, by1, bx2, by2) {
  const x1 = Math.max(x, bx1), y1 = Math.max(y, by1), x2 = Math.min(x + dx, bx2), y2 = Math.min(y + dy, by2);
  if (x2 > x1 && y2 > y1) ctx.fillRect(x1, y1, x2 - x1, y2 - y1);
}

// The obstacles from `hindPixels`, cut to the box `part` (or to the box
// bx1 by1 bx2 by2). Kept to plain loops: it runs for every box a frame
// draws again.
const drawHinds = (ctx, pixels, part) => drawHindsIn(ctx, pixels, part[0], part[1], part[2], part[3]);
function drawHindsIn(ctx, pixels, bx1, by1, bx2, by2) {
  for (let k = 0; k < 10; ++k) {
    const x1 = Math.max(bx1, pixels[4 * k]), y1 = Math.max(by1, pixels[4 * k + 1]);
    const x2 = Math.min(bx2, pixels[4 * k + 2]), y2 = Math.min(by2, pixels[4 * k + 3]);
    if (x2 <= x1 || y2 <= y1) continue;
    ctx.fillStyle = HindColours[k];
    ctx.fillRect(x1, y1, x2 - x1, y2 - y1);
  }
}

// The ball, a rectangle L T W H: the circle of radius 1 stretched and
// moved onto its outline's ellipse, then onto its fill's one device pixel
// inside (fewer calls into the canvas than a path made anew).
function drawBall(ctx, ball, ratio) {
  const scale = (1 / TwipsPerPixel) * ratio;
  const devicePixel = TwipsPerPixel / ratio;
  for (let k = 0; k < 2; ++k) {
    const x = ball[0] + k * devicePixel, y = ball[1] + k * devicePixel;
    const width = ball[2] - 2 * k * devicePixel, height = ball[3] - 2 * k * devicePixel;
    if (width <= 0 || height <= 0) continue;
    ctx.setTransform((width / 2) * scale, 0, 0, (height / 2) * scale, (x + width / 2) * scale, (y + height / 2) * scale);
    ctx.fillStyle = k ? BallFill : BallOutline;
    ctx.fill(UnitCircle);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

// The ball drawn once per size and pixel ratio into a picture, then only
// copied, onto whole device pixels: two smoothed ellipses a frame cost the
// canvas more than all else it draws. The copy differs from a fresh
// drawing only along the ball's edge.
// The picture copied last is at hand without a look-up, which would make a
// string every frame.
const ballPictures = new Map();
let lastBall = [NaN, NaN, NaN, null];
function copyBall(ctx, scene, ratio) {
  const k = ratio / TwipsPerPixel, at = SceneField.Ball, width = scene[at + 2], height = scene[at + 3];
  let picture = lastBall[3];
  if (width !== lastBall[0] || height !== lastBall[1] || ratio !== lastBall[2]) {
    picture = ballPicture(width, height, ratio);
    lastBall = [width, height, ratio, picture];
  }
  ctx.drawImage(picture, Math.round(scene[at] * k), Math.round(scene[at + 1] * k));
}
function ballPicture(width, height, ratio) {
  const k = ratio / TwipsPerPixel, look = `${width} ${height} ${ratio}`;
  let picture = ballPictures.get(look);
  if (!picture) {
    const canvas = new OffscreenCanvas(Math.ceil(width * k) + 1, Math.ceil(height * k) + 1);
    drawBall(canvas.getContext('2d'), [0, 0, width, height], ratio);
    // A bitmap: copied without a snapshot of a canvas each time.
    picture = canvas.transferToImageBitmap();
    ballPictures.set(look, picture);
  }
  return picture;
}

// A pointer as the players draw the recorded one and the playfield the one
// the keys move, its hot spot at device pixel (x, y), `ratio` device pixels
// to a CSS pixel: the shape, a red mark while a button is held, a ring
// after a double-click. Drawn as shapes: copying a picture of it costs the
// canvas more.
const PointerReach = 24;  // CSS pixels from the hot spot that it may cover
const Arrow = [[0, 0], [0, 16], [4, 12], [7, 18], [9.5, 17], [6.5, 11], [12, 11]];
const doubleArrow = (h) => [[-h, 0], [4 - h, -4], [4 - h, -1.5], [h - 4, -1.5], [h - 4, -4], [h, 0],
  [h - 4, 4], [h - 4, 1.5], [4 - h, 1.5], [4 - h, 4]];
// Shape: its arrows, each a half length and a turn.
const Glyphs = {[PointerShape.SizeNESW]: [[11, -45]], [PointerShape.SizeNS]: [[10, 90]],
  [PointerShape.SizeNWSE]: [[11, 45]], [PointerShape.SizeWE]: [[10, 0]], [PointerShape.SizeAll]: [[11, 0], [11, 90]]};
const glyphPaths = {};
function glyphPath(shape) {
  if (glyphPaths[shape]) return glyphPaths[shape];
  const path = glyphPaths[shape] = new Path2D();
  for (const [h, turn] of Glyphs[shape] || [[0, 0]]) {
    const [cos, sin] = [Math.cos(turn * Math.PI / 180), Math.sin(turn * Math.PI / 180)];
    (h ? doubleArrow(h) : Arrow).forEach(([x, y], i) => path[i ? 'lineTo' : 'moveTo'](x * cos - y * sin, x * sin + y * cos));
    path.closePath();
  }
  return path;
}
const Ring = new Path2D(), Mark = new Path2D();
Ring.arc(0, 0, 14, 0, 2 * Math.PI);
Mark.arc(0, 0, 8, 0, 2 * Math.PI);
// Each look is drawn once per pixel ratio, into a picture reaching
// PointerReach around the hot spot, and from then on only copied: drawn
// anew, the outline's stroke costs the canvas more than the rest of a frame.
const glyphPictures = new Map();
function drawPointerGlyph(ctx, x, y, ratio, shape, held, ring) {
  const reach = Math.ceil(PointerReach * ratio), look = `${shape} ${held} ${ring} ${ratio}`;
  let picture = glyphPictures.get(look);
  if (!picture) {
    const canvas = new OffscreenCanvas(2 * reach, 2 * reach);
    const c = canvas.getContext('2d');
    const pen = (colour, width) => {
      c.strokeStyle = colour;
      c.lineWidth = width;
    };
    c.setTransform(ratio, 0, 0, ratio, reach, reach);
    if (ring) {
      pen('#fff', 3);
      c.stroke(Ring);
      pen('#000', 1.5);
      c.stroke(Ring);
    }
    if (held) {
      c.fillStyle = 'rgba(220,0,0,0.63)';
      c.fill(Mark);
    }
    // The outline's inner half lies under the fill, so crossing arrows
    // show one outline around both.
    const path = glyphPath(shape);
    pen('#fff', 2.4);
    c.stroke(path);
    c.fillStyle = '#000';
    c.fill(path);
    picture = canvas.transferToImageBitmap();
    glyphPictures.set(look, picture);
  }
  ctx.drawImage(picture, x - reach, y - reach);
}

// The page's own work: events in, drawing out. Everything the playfield
// does happens in the module, through the kf_* functions; `module` is the
// instantiated WebAssembly module and `canvas`, `slider` the page's two
// elements.
// The modifiers held with a key, as the module's key tables take them.
function modifiersOf(e) {
  return (e.shiftKey ? KeyModifier.Shift : 0) | (e.ctrlKey ? KeyModifier.Control : 0) |
    (e.altKey ? KeyModifier.Alt : 0) | (e.metaKey ? KeyModifier.Meta : 0);
}

// What a key does to the windows, as on the desktops: the module's table
// (keyboard/window_keys.h), for the game or the player, with Command for
// Ctrl on a Mac.
const keyHost = () => /Mac|iPhone|iPad/.test(navigator.platform) ? KeyHost.PageOnMac : KeyHost.Page;
function windowCommandOf(module, e, kind) {
  return module._kf_window_command(e.key.length === 1 ? e.key.codePointAt(0) : 0, e.key === 'F1' ? 1 : 0, modifiersOf(e),
    kind, keyHost());
}

// The first-start hint: a quiet line over the playfield's bottom right,
// above the slider, from the start until the first key or pointer press on
// the page, and at most HintLongestMs. It is no part of the game: nothing
// of it reaches the module's handlers or the recording, and, an element of
// its own over the canvas that takes no pointer, it never touches the
// canvas's pixels; the browser paints the scene again where it lay.
// Screen readers hear its whole text once, from the playfield's live
// region (`tell`), emptied when it goes, before the press that ends it
// says anything there. The page is opened with ?nohint by a test that
// compares its recording with the page's without it. Returns what ends it
// (the page calls it at the first press), once or more.
function startHint(module, page, line, tell) {
  if (new URLSearchParams(location.search).has('nohint')) return () => {};
  const host = keyHost();
  const texts = [0, 1, 2].map((i) => module.UTF8ToString(module._kf_hint_text(host, i)));
  const record = new Float32Array(module.HEAPF32.buffer, module._kf_hint(page), HintField.Count);
  const place = () => {
    // Each text's width as the page lays it out in the line's font.
    line.hidden = false;
    texts.forEach((text, i) => {
      line.textContent = text;
      record[HintField.Widths + i] = line.getBoundingClientRect().width;
    });
    record[HintField.Height] = line.getBoundingClientRect().height;
    const at = new Float32Array(module.HEAPF32.buffer, module._kf_hint_place(page, innerWidth, innerHeight),
      HintField.Count);
    const text = at[HintField.Text];
    line.hidden = text < 0;
    line.textContent = text < 0 ? '' : texts[text];
    line.style.left = at[HintField.Box] + 'px';
    line.style.top = at[HintField.Box + 1] + 'px';
  };
  let shown = true;
  const end = () => {
    if (!shown) return;
    shown = false;
    clearTimeout(timer);
    line.remove();
    tell('');
    removeEventListener('resize', place);
  };
  place();
  // Set once the region is in the page, so that it is heard as news.
  requestAnimationFrame(() => {
    if (line.isConnected) tell(texts[0]);
  });
  const timer = setTimeout(end, HintLongestMs);
  addEventListener('resize', place);
  return end;
}

function startPage(module, canvas, slider) {
  'use strict';
  // The first key or pointer press anywhere on the page ends the
  // first-start hint: listened for ahead of every other listener, some of
  // which (the help's) keep their keys to themselves.
  let endHint = () => {};
  const pressed = () => {
    removeEventListener('keydown', pressed, true);
    removeEventListener('pointerdown', pressed, true);
    endHint();
  };
  addEventListener('keydown', pressed, true);
  addEventListener('pointerdown', pressed, true);
  const Cursors = {[PointerShape.Default]: 'default', [PointerShape.SizeNESW]: 'nesw-resize',
    [PointerShape.SizeNS]: 'ns-resize', [PointerShape.SizeNWSE]: 'nwse-resize', [PointerShape.SizeWE]: 'ew-resize',
    [PointerShape.SizeAll]: 'move'};

  const ctx = canvas.getContext('2d', {alpha: false});
  // Help: F1 or ?, from anywhere on the page; Esc closes it. It pauses
  // nothing. Its keys are listened for ahead of the player's, so that Esc
  // closes the help before anything else.
  let help = null, helpFrom = null;
  // The focus goes back at once, so that the very next key lands where it
  // was before the help showed.
  const hideHelp = () => {
    help.close();
    if (helpFrom) helpFrom.focus();
  };
  addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (help && help.open && e.key === 'Escape') {
      hideHelp();
    } else if (windowCommandOf(module, e, watch.active() ? WindowKind.Player : WindowKind.Game) === WindowCommand.Help) {
      if (!help) {
        // The module's sections as the page names its keys: each heading a
        // heading, each line a paragraph.
        const {title, sections} = JSON.parse(module.UTF8ToString(module._kf_help(keyHost())));
        help = document.createElement('dialog');
        help.setAttribute('aria-labelledby', 'help-title');
        const h2 = document.createElement('h2');
        h2.id = 'help-title';
        h2.textContent = title;
        help.append(h2);
        for (const [heading, lines] of sections) {
          const h = document.createElement('h3');
          h.textContent = heading;
          help.append(h);
          for (const line of lines) {
            const p = document.createElement('p');
            p.textContent = line;
            help.append(p);
          }
        }
        const close = document.createElement('button');
        close.textContent = 'Close';
        close.addEventListener('click', hideHelp);
        help.append(close);
        document.body.append(help);
      }
      if (!help.open) helpFrom = document.activeElement;
      help.show();
    } else {
      return;
    }
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
  const watch = startWatch(module, canvas, ctx, slider, {
    tookOver: (handed) => takeOver(handed),
    refit: () => {
      if (kept) fitCanvas();
    },
  });
  const page = module._kf_create(innerWidth, innerHeight);
  const floats = (pointer, count) => new Float32Array(module.HEAPF32.buffer, pointer, count);
  // The scene drawn last, copied out of the module's memory, which the next
  // frame overwrites.
  const scene = new Float32Array(SceneField.Count);
  let dirty = true;  // the next frame draws everything

  // After every handler: the slider's place and value, the pointer shape.
  function afterHandler() {
    const shown = floats(module._kf_controls(page), ControlField.Count), at = ControlField.Slid;
    const left = shown[at], top = shown[at + 1], width = shown[at + 2], height = shown[at + 3];
    const value = shown[ControlField.Value], shape = shown[ControlField.PointerShape];
    const style = slider.style;
    style.left = left / TwipsPerPixel + 'px';
    style.top = top / TwipsPerPixel + 'px';
    style.width = width / TwipsPerPixel + 'px';
    style.height = height / TwipsPerPixel + 'px';
    if (Number(slider.value) !== value) slider.value = String(value);
    canvas.style.cursor = Cursors[shape] || 'default';
    // The outline runs along the slider's top: a new one draws it all.
    if (focused && top !== keysPointer[4]) dirty = true;
    keysPointer = [shown[ControlField.KeysX], shown[ControlField.KeysY], shown[ControlField.ButtonHeld], shape, top];
  }

  // The canvas's backing store follows the device pixel ratio, so that one
  // device pixel is one pixel of the canvas. It fills the viewport, the
  // player's view too, but for a game taken over that keeps a smaller
  // recorded client area (`kept`, CSS pixels) until the next resize: the
  // page around it is then grey, as beyond the players' view.
  let kept = null;
  function fitCanvas() {
    const [width, height] = kept && !watch.active() ? kept : [innerWidth, innerHeight];
    const ratio = devicePixelRatio || 1;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const around = width < innerWidth || height < innerHeight ? '#808080' : '';
    document.documentElement.style.background = document.body.style.background = around;
    dirty = true;
  }

  // Where the keys hold the pointer (twips), whether a button is down, the
  // pointer's shape, and the slider's top, as the module gave them last.
  let keysPointer = [];
  const hinds = new Float64Array(40);
  let ratio = 1, k = 1 / TwipsPerPixel, focused = false;
  // The ball and the keys' pointer as drawn: the boxes of device pixels
  // they cover (`pointerShown` false while the pointer is not drawn).
  // Every frame runs through here: its boxes are kept in arrays made once,
  // so that a frame makes no garbage.
  const ballBox = new Float64Array(4), pointerBox = new Float64Array(4), newPointerBox = new Float64Array(4);
  let pointerShown = false;
  // The boxes a frame draws again: the old and the new place of each of
  // the six shapes and of the keys' pointer, four numbers each.
  const boxes = new Float64Array(4 * 14);

  // A whole drawing: the background, Hind1 to Hind5, the ball, and with the
  // focus on the playfield its outline and the keys' pointer.
  function draw() {
    ratio = devicePixelRatio || 1;
    k = ratio / TwipsPerPixel;
    focused = document.activeElement === canvas;
    hindPixels(scene, ratio, hinds);
    putBox(ballBox, 0, scene, SceneField.Ball, k, 2);
    pointerShown = focused;
    if (focused) putPointerBox(pointerBox);
    boxes[0] = 0, boxes[1] = 0, boxes[2] = canvas.width, boxes[3] = canvas.height;
    paintBox(0);
  }

  // What changed since the last drawing, drawn again: the old and the new
  // place of each shape that moved and of the keys' pointer; the rest of
  // the canvas stays as it is.
  function drawChanges(next) {
    let n = 0;  // numbers in `boxes`
    let hindsMoved = false;
    for (let i = -1; i < 5; ++i) {
      const at = i < 0 ? SceneField.Ball : HindFields[i];
      if (next[at] === scene[at] && next[at + 1] === scene[at + 1] && next[at + 2] === scene[at + 2] &&
          next[at + 3] === scene[at + 3]) continue;
      const margin = i < 0 ? 2 : 1;
      putBox(boxes, n, scene, at, k, margin);
      putBox(boxes, n + 4, next, at, k, margin);
      n += 8;
      if (i >= 0) hindsMoved = true;
    }
    scene.set(next);
    if (hindsMoved) hindPixels(scene, ratio, hinds);
    if (n) putBox(ballBox, 0, scene, SceneField.Ball, k, 2);
    if (focused) putPointerBox(newPointerBox);
    const same = pointerShown === focused && (!focused || (newPointerBox[0] === pointerBox[0] &&
      newPointerBox[1] === pointerBox[1] && newPointerBox[2] === pointerBox[2] && newPointerBox[3] === pointerBox[3]));
    if (!same) {
      if (pointerShown) boxes.set(pointerBox, n), n += 4;
      if (focused) boxes.set(newPointerBox, n), n += 4;
      pointerBox.set(newPointerBox);
      pointerShown = focused;
    }
    // The ball alone moved, off its old place and with no outline or
    // pointer to draw over it: its old place is drawn again, and at its new
    // place the canvas already shows all that lies under it, so that the
    // ball is only copied there.
    if (n === 8 && !hindsMoved && !pointerShown && !meetsAt(boxes, 0, boxes, 4)) {
      paintBox(0);
      copyBall(ctx, scene, ratio);
      return;
    }
    // Boxes that meet are drawn as one: the later one joins the earlier,
    // and is marked spent by a left edge of NaN.
    for (let i = 0; i < n; i += 4) {
      if (boxes[i] !== boxes[i]) continue;
      for (let j = i + 4; j < n; j += 4) {
        if (boxes[j] !== boxes[j] || !meetsAt(boxes, i, boxes, j)) continue;
        joinBox(boxes, i, boxes, j);
        boxes[j] = NaN;
        j = i;
      }
      paintBox(i);
    }
  }

  // Box `a` at `i` grown to hold box `b` at `j` too.
  function joinBox(a, i, b, j) {
    a[i] = Math.min(a[i], b[j]);
    a[i + 1] = Math.min(a[i + 1], b[j + 1]);
    a[i + 2] = Math.max(a[i + 2], b[j + 2]);
    a[i + 3] = Math.max(a[i + 3], b[j + 3]);
  }

  function putPointerBox(to) {
    const reach = Math.ceil(PointerReach * ratio);
    const x = Math.round(keysPointer[0] * k), y = Math.round(keysPointer[1] * k);
    to[0] = x - reach, to[1] = y - reach, to[2] = x + reach, to[3] = y + reach;
  }

  // Everything in the box at `i` in `boxes` drawn anew. The ball and the
  // keys' pointer are drawn whole: a box that meets one grows to hold all
  // of it first, so that nothing is drawn over what was drawn before.
  function paintBox(i) {
    const b = boxes;
    for (let grown = true; grown;) {
      grown = false;
      for (let t = 0; t < 2; ++t) {
        const thing = t ? pointerBox : ballBox;
        if ((t && !pointerShown) || !meetsAt(b, i, thing, 0)) continue;
        if (thing[0] < b[i] || thing[1] < b[i + 1] || thing[2] > b[i + 2] || thing[3] > b[i + 3]) {
          joinBox(b, i, thing, 0);
          grown = true;
        }
      }
    }
    const x1 = b[i], y1 = b[i + 1], x2 = b[i + 2], y2 = b[i + 3];
    ctx.fillStyle = BackColor;
    ctx.fillRect(x1, y1, x2 - x1, y2 - y1);
    drawHindsIn(ctx, hinds, x1, y1, x2, y2);
    if (meetsAt(b, i, ballBox, 0)) copyBall(ctx, scene, ratio);
    if (focused) drawOutline(x1, y1, x2, y2);
    if (pointerShown && meetsAt(b, i, pointerBox, 0)) {
      const reach = Math.ceil(PointerReach * ratio);
      drawPointerGlyph(ctx, pointerBox[0] + reach, pointerBox[1] + reach, ratio, keysPointer[3], keysPointer[2], false);
    }
  }

  // With the focus on the playfield, its outline above the slider, as
  // every shell draws it (the module's bands), where it falls into the box
  // x1 y1 x2 y2.
  function drawOutline(bx1, by1, bx2, by2) {
    const bands = floats(module._kf_focus_outline(page, canvas.width, canvas.height, ratio), OutlineField.Count);
    for (let n = 0; n < OutlineColours.length; ++n) {
      const at = OutlineField.Bands + 4 * n;
      ctx.fillStyle = OutlineColours[n];
      fillCut(ctx, bands[at], bands[at + 1], bands[at + 2] - bands[at], bands[at + 3] - bands[at + 1], bx1, by1, bx2, by2);
    }
  }

  // Frames: the ticks due, a new scene, and a drawing of what changed. A
  // hidden tab gets no frames; the next one catches up.
  let unseen = 0;  // frames while the player shows
  // The scene the module's frame hands back, read where the module wrote
  // it, without a copy: its place never changes, and the view is taken
  // again when the memory grows, which leaves the old one empty.
  let next = floats(module._kf_frame(page, performance.now()), SceneField.Count);
  scene.set(next);
  function frame() {
    const now = performance.now();
    // While the player shows, the game's ticks go on unseen: run about once
    // a second (each run catches up to the clock), drawn again on return.
    if (watch.frame(now)) {
      if (++unseen % 60 === 0) module._kf_frame(page, now);
      dirty = true;
      requestAnimationFrame(frame);
      return;
    }
    const at = module._kf_frame(page, now);
    if (!next.length) next = floats(at, SceneField.Count);
    if (dirty) {
      scene.set(next);
      draw();
    } else {
      drawChanges(next);
    }
    dirty = false;
    requestAnimationFrame(frame);
  }

  // Pointer: Button 1, 2, 4 for left, right, middle (touch and pen: 1);
  // Shift 1, 2, 4 for Shift, Ctrl, Alt.
  const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  const buttonOf = (e) => (e.pointerType !== 'mouse' ? 1 : [1, 4, 2][e.button] || 0);
  const buttonsOf = (e) => (e.pointerType !== 'mouse' ? (e.buttons ? 1 : 0) : e.buttons & 7);
  // A pointer event that changed the scene is drawn at once, as on the
  // desktops, when the module says so (it has then taken the scene): a
  // drag keeps up with the pointer rather than waiting for the next frame.
  function drawAtOnce(taken) {
    if (!taken || !next.length) return;
    if (dirty) {
      scene.set(next);
      draw();
      dirty = false;
    } else {
      drawChanges(next);
    }
  }
  let lastPress = null;  // for telling the second press of a double-click
  const DoubleClickMs = 400, DoubleClickPixels = 4;

  canvas.addEventListener('pointerdown', (e) => {
    if (watch.active()) return;
    canvas.setPointerCapture(e.pointerId);
    const now = performance.now();
    // A mouse has always moved to where it presses; a finger or a pen
    // arrives with the press. Moving there first, with no button held,
    // lets the pointer's shape, the grab and the double-click see it where
    // it touched.
    if (e.pointerType !== 'mouse') {
      module._kf_pointer(page, PointerKind.Move, 0, shiftOf(e), e.clientX, e.clientY, now);
    }
    const second = lastPress && lastPress.button === e.button && now - lastPress.time <= DoubleClickMs &&
      Math.abs(e.clientX - lastPress.x) <= DoubleClickPixels && Math.abs(e.clientY - lastPress.y) <= DoubleClickPixels;
    let taken;
    if (second) {
      // The second press of a double-click is the double-click, not a press.
      lastPress = null;
      taken = module._kf_dblclick(page, now);
    } else {
      lastPress = {button: e.button, time: now, x: e.clientX, y: e.clientY};
      taken = module._kf_pointer(page, PointerKind.Down, buttonOf(e), shiftOf(e), e.clientX, e.clientY, now);
    }
    afterHandler();
    drawAtOnce(taken);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (watch.active()) return;
    const taken = module._kf_pointer(page, PointerKind.Move, buttonsOf(e), shiftOf(e), e.clientX, e.clientY,
      performance.now());
    afterHandler();
    drawAtOnce(taken);
  });
  const release = (e) => {
    if (watch.active() && !canvas.hasPointerCapture(e.pointerId)) return;
    const taken = module._kf_pointer(page, PointerKind.Up, buttonOf(e), shiftOf(e), e.clientX, e.clientY,
      performance.now());
    afterHandler();
    drawAtOnce(taken);
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The slider: its keys as on the desktop (arrows 1, Page Up/Down 5, Home,
  // End), and every change of its value runs the change handler once.
  const Keys = {ArrowRight: SlidSmallChange, ArrowUp: SlidSmallChange, ArrowLeft: -SlidSmallChange,
    ArrowDown: -SlidSmallChange, PageUp: SlidLargeChange, PageDown: -SlidLargeChange};
  slider.addEventListener('keydown', (e) => {
    let value = Number(slider.value);
    if (e.key in Keys) value += Keys[e.key];
    else if (e.key === 'Home') value = SlidMin;
    else if (e.key === 'End') value = SlidMax;
    else return;
    e.preventDefault();
    value = Math.min(SlidMax, Math.max(SlidMin, value));
    if (value === Number(slider.value)) return;
    slider.value = String(value);
    module._kf_slider(page, value, performance.now());
    afterHandler();
  });
  slider.addEventListener('input', () => {
    module._kf_slider(page, Number(slider.value), performance.now());
    afterHandler();
  });

  // The playfield from the keyboard: each key runs as the pointer events a
  // mouse would make, in the module; the live region says where the
  // pointer is and what it would do.
  // One text node whose text changes: a change of its data costs the page
  // less than new content for the region.
  const said = document.getElementById('said').appendChild(document.createTextNode(''));
  const tell = (pointer) => {
    said.data = module.UTF8ToString(pointer);
  };
  const say = (text) => {
    said.data = text;
  };
  // The browser's key names as the core's key codes; which of them does
  // what is the core's key table's to say.
  const KeyCodes = {ArrowLeft: KeyCode.Left, ArrowRight: KeyCode.Right, ArrowUp: KeyCode.Up, ArrowDown: KeyCode.Down,
    ' ': KeyCode.Space, Escape: KeyCode.Escape, Enter: KeyCode.Enter,
    1: KeyCode.Digit1, 2: KeyCode.Digit2, 3: KeyCode.Digit3, 4: KeyCode.Digit4, 5: KeyCode.Digit5};
  canvas.addEventListener('keydown', (e) => {
    const code = KeyCodes[e.key];
    if (watch.active() || code === undefined) return;
    const pointer = module._kf_key(page, code, modifiersOf(e), performance.now());
    if (!pointer) return;
    e.preventDefault();
    tell(pointer);
    afterHandler();
  });
  const focusChanged = () => {
    dirty = true;
    if (document.activeElement === canvas) {
      tell(module._kf_focus(page));
      afterHandler();  // the keys' pointer may start elsewhere
    }
  };
  canvas.addEventListener('focus', focusChanged);
  canvas.addEventListener('blur', focusChanged);

  addEventListener('resize', () => {
    kept = null;
    fitCanvas();
    module._kf_resize(page, innerWidth, innerHeight, performance.now());
    afterHandler();
  });

  // Ctrl+S (Cmd+S on a Mac) saves the recording so far as a download named
  // for the local time, instead of the browser saving the page.
  const recording = () => module.UTF8ToString(module._kf_recording(page, performance.now()));
  const recordingName = (d) => module.UTF8ToString(module._kf_recording_name(page, d.getFullYear(), d.getMonth() + 1,
    d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()));
  addEventListener('keydown', (e) => {
    if (windowCommandOf(module, e, WindowKind.Game) !== WindowCommand.Save) return;
    e.preventDefault();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([recording()], {type: 'text/plain'}));
    link.download = recordingName(new Date());
    link.click();
    // Once the download has its copy.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }, true);

  // The game taken over from the player in place of this one: the module
  // decides what of it the canvas shows; the live region says it once.
  function takeOver(handed) {
    const told = module.UTF8ToString(module._kf_take_over(page, handed, innerWidth, innerHeight, performance.now()));
    const client = floats(module._kf_controls(page), ControlField.Count);
    kept = [client[ControlField.Client], client[ControlField.Client + 1]];
    fitCanvas();
    afterHandler();
    say(told);
  }

  fitCanvas();
  afterHandler();
  endHint = startHint(module, page, document.getElementById('hint'), say);
  slider.focus();
  requestAnimationFrame(frame);

  return Object.freeze({
    state: () => JSON.parse(module.UTF8ToString(module._kf_state(page))),
    // The records as the module hands them out, for a test to read by the
    // names the page reads them by.
    shown: () => ({scene: [...floats(module._kf_frame(page, performance.now()), SceneField.Count)],
      controls: [...floats(module._kf_controls(page), ControlField.Count)]}),
    ticks: () => module._kf_ticks(page),
    recording,
    player: watch.api,
  });
}
