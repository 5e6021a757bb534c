// The page's player: a recording dropped on the page or opened with Ctrl+O
// (Cmd+O) shows as it happened, over the game, which goes on running unseen
// and unrecorded meanwhile; Esc returns to it. The state at any moment comes
// from the module's player (the desktop player's core); here are only the
// transport bar, the keys and the drawing.
function startWatch(module, canvas, ctx, gameSlider) {
  'use strict';
  const Outside = 'rgb(128,128,128)', BarColour = 'rgb(239,239,239)', Font = '13px system-ui,sans-serif';
  const watch = module._kf_watch_create();
  // The module's player: kf('seek', ms, now) calls _kf_watch_seek(watch, ms, now).
  const kf = (name, ...args) => module[`_kf_watch_${name}`](watch, ...args);
  const text = (pointer) => module.UTF8ToString(pointer);
  // The time is asked for every frame: plain ASCII, read without a decoder.
  const ascii = (pointer) => {
    let s = '';
    for (let c; (c = module.HEAPU8[pointer++]);) s += String.fromCharCode(c);
    return s;
  };
  // What the module's frame shows: client width and height, the scene
  // (Ball, Hind1 .. Hind5), the slider and its value, the pointer (known,
  // x, y, buttons, shape), a double-click's mark. `drawn` is what the
  // canvas holds.
  const shown = new Float32Array(37), scene = shown.subarray(2, 26);
  let open = false, whole = true, laidOut = false, zoom = 1, ratio = 1;

  // The transport bar, made when first needed. The canvas under it draws
  // its background and the time, which changes every frame: a text or a
  // style changed every frame costs the page more than all its drawing.
  let bar = null, button, position, time, speed, verdict, message;
  const spoken = document.createTextNode('');  // the time for screen readers
  let timeText = '';  // the time as the canvas shows it
  let msPerPixel = 1;  // of the position range, measured when it is laid out
  let strip, timeBox, widest = '';  // device pixels of the bar and of its time
  const element = (tag, css, parent) => {
    const e = document.createElement(tag);
    e.style.cssText = css;
    if (parent) parent.append(e);
    return e;
  };
  function makeBar() {
    bar = element('div', 'position:fixed;left:0;right:0;bottom:0;display:flex;gap:8px;align-items:center;' +
      `padding:4px 8px;font:${Font};`);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Player');
    button = element('button', '', bar);
    button.addEventListener('click', () => { kf('toggle', performance.now()); update(); });
    position = element('input', 'position:static;flex:1;background:none;', bar);
    position.type = 'range';
    position.min = '0';
    position.addEventListener('input', () => {
      kf('seek', Number(position.value), performance.now());
      update();
    });
    // Its text is there to be read and to take the room; the canvas shows it.
    time = element('span', 'color:transparent;white-space:pre;font-variant-numeric:tabular-nums;', bar);
    time.append(spoken);
    time.setAttribute('role', 'timer');
    // Of a fixed width: the time beside it never moves.
    speed = element('span', 'min-width:2.5em;text-align:right;', bar);
    verdict = element('span', '', bar);
    for (const e of [speed, verdict]) e.setAttribute('role', 'status');
    for (const [e, name] of [[position, 'Position'], [time, 'Time'], [speed, 'Speed'], [verdict, 'Closing check']]) {
      e.setAttribute('aria-label', name);
    }
  }

  // A message for a file that does not play; the game goes on meanwhile.
  function say(words) {
    if (!message) {
      message = element('div', 'position:fixed;left:8px;top:8px;max-width:80%;padding:6px 10px;' +
        `background:rgb(255,255,225);border:1px solid rgb(0,0,0);font:${Font};white-space:pre-wrap;`);
      message.setAttribute('role', 'alert');
      message.addEventListener('click', () => message.remove());
    }
    message.textContent = words;
    document.body.append(message);
  }

  // Touching only what changed: most frames only the time and the pointer move.
  const last = {};
  function set(key, value, apply) {
    if (last[key] === value) return;
    last[key] = value;
    apply(value);
  }
  function update() {
    const playing = kf('playing');
    set('playing', playing, (p) => { button.textContent = p ? 'Pause' : 'Play'; });
    set('speed', kf('speed'), () => { speed.textContent = text(kf('speed_text')); });
    const t = kf('time');
    set('time', t, () => {
      timeText = ascii(kf('time_text', t)) + widest;
      // Setting a range's value lays it out again: only when its handle moves.
      set('place', Math.floor(t / msPerPixel), () => { position.value = String(t); });
    });
    // Read out exactly when still, once a second while playing.
    set('spoken', playing ? Math.floor(t / 1000) : t, () => { spoken.data = timeText; });
    if (!laidOut) measure();
  }

  // The view is the recording's largest client area in the top-left corner,
  // scaled down by one factor only when it does not fit above the bar.
  function measure() {
    const [width, height] = new Float32Array(module.HEAPF32.buffer, kf('largest'), 2);
    ratio = devicePixelRatio || 1;
    msPerPixel = Math.max(1, kf('duration') / Math.max(1, position.clientWidth));
    zoom = Math.min(1, innerWidth * TwipsPerPixel / width, (innerHeight - bar.offsetHeight) * TwipsPerPixel / height);
    const device = (r) => [Math.round(r.left * ratio), Math.round(r.top * ratio), Math.round(r.right * ratio),
      Math.round(r.bottom * ratio)];
    strip = device(bar.getBoundingClientRect());
    timeBox = device(time.getBoundingClientRect());
    measureTime();
    laidOut = whole = true;
  }

  // The canvas: the client area drawn like the game with the recorded
  // slider and pointer over it, grey beyond, the bar's background and time.
  // Where only the ball, the slider or the pointer moved, only their old
  // and new places are drawn again.
  const drawn = new Float32Array(37);
  let pointerBox = null;
  const scale = () => ratio * zoom / TwipsPerPixel;
  const clientBox = () => [0, 0, qRound(shown[0] * scale()), qRound(shown[1] * scale())];
  // The device pixels of the rectangle at `values[at]` (L T W H, twips).
  const boxOf = (values, at, margin) => {
    const k = scale(), [l, t, w, h] = [values[at], values[at + 1], values[at + 2], values[at + 3]];
    return [Math.floor(l * k) - margin, Math.floor(t * k) - margin, Math.ceil((l + w) * k) + margin,
      Math.ceil((t + h) * k) + margin];
  };
  const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  const within = (a, b) => a[0] >= b[0] && a[1] >= b[1] && a[2] <= b[2] && a[3] <= b[3];
  const union = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
  const differs = (from, to) => {
    for (let i = from; i < to; ++i) if (shown[i] !== drawn[i]) return true;
    return false;
  };
  // Draws the box again without a clip, which costs the canvas more than
  // all the drawing: the box first grows to hold the ball, the slider and
  // the pointer whole wherever it meets them, and the obstacles are cut to
  // it by hand.
  function paintBox(b) {
    const drawnWhole = [boxOf(shown, 2, 2), boxOf(shown, 26, 0), pointerBox];
    for (let grown = true; grown;) {
      grown = false;
      for (const o of drawnWhole) {
        if (o && meets(b, o) && !within(o, b)) b = union(b, o), grown = true;
      }
    }
    const c = clientBox();
    ctx.fillStyle = Outside;
    if (b[2] > c[2]) ctx.fillRect(c[2], b[1], b[2] - c[2], b[3] - b[1]);
    if (b[3] > c[3]) ctx.fillRect(b[0], c[3], c[2] - b[0], b[3] - c[3]);
    const part = [Math.max(b[0], 0), Math.max(b[1], 0), Math.min(b[2], c[2]), Math.min(b[3], c[3])];
    if (part[2] > part[0] && part[3] > part[1]) {
      ctx.fillStyle = Background;
      ctx.fillRect(part[0], part[1], part[2] - part[0], part[3] - part[1]);
      drawScene(ctx, scene, ratio * zoom, part);
      if (meets(part, drawnWhole[1])) drawSlider();
    }
    if (pointerBox && meets(b, pointerBox)) drawPointer();
  }
  function paint() {
    const moved = [];
    const before = pointerBox;
    pointerBox = placePointer();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (whole || differs(0, 2) || differs(6, 26)) {
      ctx.fillStyle = Outside;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.fillStyle = BarColour;
      ctx.fillRect(0, strip[1], canvas.width, strip[3] - strip[1]);
      drawnTime = '';
      moved.push(clientBox());
    } else {
      if (differs(2, 6)) moved.push(boxOf(drawn, 2, 2), boxOf(shown, 2, 2));
      if (differs(26, 31)) moved.push(boxOf(drawn, 26, 0), boxOf(shown, 26, 0));
      if (differs(31, 37)) moved.push(before, pointerBox);
    }
    // Boxes that meet are drawn as one.
    const boxes = [];
    for (let b of moved) {
      if (!b) continue;
      for (let i = 0; i < boxes.length; ++i) {
        if (!meets(b, boxes[i])) continue;
        b = union(b, boxes.splice(i, 1)[0]);
        i = -1;
      }
      boxes.push(b);
    }
    for (const b of boxes) paintBox(b);
    drawn.set(shown);
    whole = false;
    paintTime();
  }

  // The time: its characters drawn once, side by side in one picture, and
  // a frame copies from it only those that changed (one picture, since the
  // canvas pays for each picture it copies from in a frame).
  let glyphs = null, glyphAt = {}, glyphX = [], drawnTime = '';
  function measureTime() {
    const font = `${13 * ratio}px system-ui,sans-serif`;
    const [x1, y1, , y2] = timeBox, height = y2 - y1;
    const full = widest.slice(3) + widest, chars = [...new Set(`0123456789${full}`)];
    const measuring = new OffscreenCanvas(1, 1).getContext('2d');
    measuring.font = font;
    glyphX = [...full, ''].map((_, k) => x1 + Math.round(measuring.measureText(full.slice(0, k)).width));
    let width = 0;
    for (const ch of chars) {
      const w = Math.max(1, Math.ceil(measuring.measureText(ch).width));
      glyphAt[ch] = [width, w];
      width += w;
    }
    const picture = new OffscreenCanvas(width, height), c = picture.getContext('2d');
    c.fillStyle = BarColour;
    c.fillRect(0, 0, width, height);
    c.fillStyle = 'rgb(0,0,0)';
    c.font = font;
    c.textBaseline = 'middle';
    for (const ch of chars) c.fillText(ch, glyphAt[ch][0], height / 2);
    glyphs = picture.transferToImageBitmap();
    drawnTime = '';
  }
  function paintTime() {
    if (timeText === drawnTime) return;
    const [, y1, x2, y2] = timeBox;
    if (timeText.length !== drawnTime.length) {
      ctx.fillStyle = BarColour;
      ctx.fillRect(glyphX[0], y1, x2 - glyphX[0], y2 - y1);
      drawnTime = '';
    }
    for (let k = 0; k < timeText.length; ++k) {
      if (timeText[k] === drawnTime[k]) continue;
      const [sx, w] = glyphAt[timeText[k]];
      ctx.drawImage(glyphs, sx, 0, w, y2 - y1, glyphX[k], y1, w, y2 - y1);
    }
    drawnTime = timeText;
  }

  // The recorded slider: a picture of the page's own, disabled, at its
  // recorded place and value.
  function drawSlider() {
    const k = scale(), [l, t, w, h] = [shown[26] * k, shown[27] * k, shown[28] * k, shown[29] * k];
    const r = ratio * zoom, left = l + 4 * r, right = l + w - 4 * r, middle = t + h / 2;
    const at = left + 8 * r + (right - left - 16 * r) * (shown[30] / 100);
    ctx.fillStyle = BarColour;
    ctx.fillRect(Math.round(l), Math.round(t), Math.round(w), Math.round(h));
    const groove = (from, to, colour) => {
      ctx.beginPath();
      ctx.roundRect(from, middle - 4 * r, to - from, 8 * r, 4 * r);
      ctx.fillStyle = colour;
      ctx.fill();
    };
    groove(left, right, 'rgb(170,170,170)');
    groove(left + r, right - r, 'rgb(250,250,250)');
    groove(left + r, at, 'rgb(203,203,203)');
    ctx.beginPath();
    ctx.arc(at, middle, 8 * r, 0, 2 * Math.PI);
    ctx.fill();
  }

  // The pointer, its hot spot on a whole device pixel and not scaled with
  // the view: the recorded shape, a red mark while a button is held, a ring
  // after a double-click. Drawn as shapes: copying a picture of it costs
  // the canvas more.
  const PointerReach = 24;  // CSS pixels from the hot spot that it may cover
  const Arrow = [[0, 0], [0, 16], [4, 12], [7, 18], [9.5, 17], [6.5, 11], [12, 11]];
  const doubleArrow = (h) => [[-h, 0], [4 - h, -4], [4 - h, -1.5], [h - 4, -1.5], [h - 4, -4], [h, 0],
    [h - 4, 4], [h - 4, 1.5], [4 - h, 1.5], [4 - h, 4]];
  // Shape: its arrows, each a half length and a turn.
  const Glyphs = {6: [[11, -45]], 7: [[10, 90]], 8: [[11, 45]], 9: [[10, 0]], 15: [[11, 0], [11, 90]]};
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
  function placePointer() {
    if (!shown[31]) return null;
    const reach = Math.ceil(PointerReach * ratio);
    const x = Math.round(shown[32] * scale()), y = Math.round(shown[33] * scale());
    return [x - reach, y - reach, x + reach, y + reach];
  }
  const Ring = new Path2D(), Mark = new Path2D();
  Ring.arc(0, 0, 14, 0, 2 * Math.PI);
  Mark.arc(0, 0, 8, 0, 2 * Math.PI);
  const pen = (colour, width) => {
    ctx.strokeStyle = colour;
    ctx.lineWidth = width;
  };
  function drawPointer() {
    const reach = Math.ceil(PointerReach * ratio);
    ctx.setTransform(ratio, 0, 0, ratio, pointerBox[0] + reach, pointerBox[1] + reach);
    if (shown[36]) {
      pen('rgb(255,255,255)', 3);
      ctx.stroke(Ring);
      pen('rgb(0,0,0)', 1.5);
      ctx.stroke(Ring);
    }
    if (shown[34]) {
      ctx.fillStyle = 'rgba(220,0,0,0.63)';
      ctx.fill(Mark);
    }
    // The outline's inner half lies under the fill, so crossing arrows
    // show one outline around both.
    const path = glyphPath(shown[35]);
    pen('rgb(255,255,255)', 2.4);
    ctx.stroke(path);
    ctx.fillStyle = 'rgb(0,0,0)';
    ctx.fill(path);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  let frameView = null;  // the module's frame, taken again when its memory grows
  function frame(now) {
    const at = kf('frame', now);
    if (!frameView || frameView.buffer !== module.HEAPF32.buffer || frameView.byteOffset !== at) {
      frameView = new Float32Array(module.HEAPF32.buffer, at, 37);
    }
    shown.set(frameView);
    update();
    paint();
  }

  // Opens `script`, or throws an Error with the replay tool's message.
  function openScript(script) {
    const bytes = new TextEncoder().encode(script);
    // Room first: making it may grow the memory, which replaces HEAPU8.
    const at = kf('input', bytes.length);
    module.HEAPU8.set(bytes, at);
    const error = kf('open', performance.now());
    if (error) throw new Error(text(error));
    if (!bar) makeBar();
    document.body.append(bar);
    gameSlider.style.visibility = 'hidden';
    if (message) message.remove();
    verdict.textContent = text(kf('verdict'));
    const duration = kf('duration');
    position.max = String(duration);
    // The time takes the room of its widest text, so that it never moves.
    widest = ' / ' + ascii(kf('time_text', duration));
    spoken.data = widest.slice(3) + widest;
    time.style.minWidth = '';
    time.style.minWidth = time.getBoundingClientRect().width + 'px';
    for (const key of Object.keys(last)) delete last[key];
    open = true;
    laidOut = false;
    frame(performance.now());
  }

  function close() {
    if (!open) return;
    open = false;
    kf('close');
    bar.remove();
    gameSlider.style.visibility = '';
    gameSlider.focus();
  }

  const openFile = (file) => file.text().then((script) => {
    try {
      openScript(script);
    } catch (e) {
      say(`${file.name}\n${e.message}`);
    }
  });

  // Drop a file anywhere on the page, or choose one with Ctrl+O.
  addEventListener('dragover', (e) => e.preventDefault());
  addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) openFile(file);
  });
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.replay,text/plain';
  chooser.addEventListener('change', () => {
    if (chooser.files[0]) openFile(chooser.files[0]);
    chooser.value = '';
  });

  // The desktop player's keys, while it shows.
  const now = () => performance.now();
  const Keys = {
    ' ': () => kf('toggle', now()),
    k: () => kf('toggle', now()),
    ArrowLeft: (e) => kf('seek_by', e.shiftKey ? -1 : -1000, now()),
    ArrowRight: (e) => kf('seek_by', e.shiftKey ? 1 : 1000, now()),
    j: () => kf('seek_by', -10000, now()),
    l: () => kf('seek_by', 10000, now()),
    ',': () => kf('step_event', -1, now()),
    '.': () => kf('step_event', 1, now()),
    '[': () => kf('speed_step', -1, now()),
    ']': () => kf('speed_step', 1, now()),
    Home: () => kf('seek', 0, now()),
    End: () => kf('seek', kf('duration'), now()),
    Escape: close,
  };
  addEventListener('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'o') {
      e.preventDefault();
      chooser.click();
      return;
    }
    if (!open || e.ctrlKey || e.metaKey || e.altKey) return;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    let act = Keys[key];
    if (!act && key >= '0' && key <= '9') {
      const d = kf('duration');
      act = () => kf('seek', Math.floor((d * Number(key)) / 10), now());
    }
    if (!act) return;
    e.preventDefault();
    e.stopPropagation();
    act(e);
    if (open) frame(now());
  }, true);

  addEventListener('resize', () => { laidOut = false; });

  return {
    active: () => open,
    frame,
    api: Object.freeze({
      open: openScript,
      close,
      seek: (ms) => kf('seek', ms, now()),  // shown by the next frame
      time: () => kf('time'),
      duration: () => kf('duration'),
      playing: () => kf('playing') === 1,
      state: () => JSON.parse(text(kf('state'))),
      verdict: () => text(kf('verdict')),
    }),
  };
}
