// The page's player: a recording dropped on the page or opened with Ctrl+O
// (Cmd+O) shows as it happened, over the game, which goes on running unseen
// and unrecorded meanwhile; Esc returns to it. The state at any moment comes
// from the module's player (the desktop player's core); here are only the
// transport bar, the keys and the drawing.
function startWatch(module, canvas, ctx, gameSlider) {
  'use strict';
  // Colours as short as they can be written: every byte counts in the page.
  const Outside = '#808080', BarColour = '#efefef', Font = '13px system-ui,sans-serif';
  const watch = module._kf_watch_create();
  // The module's player: kf('seek', ms, now) calls _kf_watch_seek(watch, ms, now).
  const kf = (name, ...args) => module[`_kf_watch_${name}`](watch, ...args);
  const text = (pointer) => module.UTF8ToString(pointer);
  const now = () => performance.now();
  // What the module's frame shows, one call a frame: a record of
  // WatchField, then the time's characters. Read where the module wrote
  // them, without a copy. `drawn` is what the canvas holds.
  const W = WatchField, BallAt = W.Scene + SceneField.Ball, SlidAt = W.Slid;
  let shown = null, scene = null, timeChars = null, timeTextAt = 0;
  let open = false, whole = true, laidOut = false, zoom = 1, ratio = 1;

  // The transport bar, made when first needed. The canvas under it draws
  // its background and the time, which changes every frame: a text or a
  // style changed every frame costs the page more than all its drawing.
  let bar = null, button, position, time, speed, verdict, message;
  const spoken = document.createTextNode('');  // the time for screen readers
  let msPerPixel = 1;  // of the position range, measured when it is laid out
  let strip, timeBox, widest = '';  // device pixels of the bar and of its time
  const element = (tag, css, parent) => {
    const e = document.createElement(tag);
    e.style.cssText = css;
    if (parent) parent.append(e);
    return e;
  };
  function makeBar() {
    // One row where there is room for it, else the parts that do not fit
    // go on below, each whole: a long closing check wraps its words.
    bar = element('div', 'position:fixed;left:0;right:0;bottom:0;display:flex;flex-wrap:wrap;gap:8px;align-items:center;' +
      `padding:4px 8px;font:${Font};`);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Player');
    button = element('button', '', bar);
    // Like the keys: the bar and the view follow at once, from the module's frame.
    button.addEventListener('click', () => {
      kf('command', PlayerCommand.PlayPause, now());
      frame(now());
    });
    // Never so short that it cannot be dragged with some care.
    position = element('input', 'position:static;flex:1;min-width:60px;background:none;', bar);
    position.type = 'range';
    position.min = '0';
    position.addEventListener('input', () => {
      kf('seek', Number(position.value), now());
      frame(now());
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
        `background:#ffffe1;border:1px solid #000;font:${Font};white-space:pre-wrap;`);
      message.setAttribute('role', 'alert');
      message.addEventListener('click', () => message.remove());
    }
    message.textContent = words;
    document.body.append(message);
  }

  // The bar, touching only what changed: most frames nothing but the
  // time, which the canvas draws.
  let last = {};
  function update() {
    const playing = shown[W.Playing], t = shown[W.Time];
    if (last.playing !== playing) {
      button.textContent = (last.playing = playing) ? 'Pause' : 'Play';
      laidOut = false;  // its other word may move the parts after it to another row
    }
    if (last.speed !== shown[W.Speed]) {
      last.speed = shown[W.Speed];
      speed.textContent = text(kf('speed_text'));
    }
    // Setting a range's value lays it out again: only when its handle moves.
    const place = Math.floor(t / msPerPixel);
    if (last.place !== place) {
      last.place = place;
      position.value = String(t);
    }
    // Read out exactly when still, once a second while playing.
    const spokenAt = playing ? Math.floor(t / 1000) : t;
    if (last.spoken !== spokenAt) {
      last.spoken = spokenAt;
      spoken.data = text(timeTextAt) + widest;
    }
    if (!laidOut) measure();
  }

  // The view is the recording's largest client area in the top-left corner,
  // scaled down by one factor only when it does not fit above the bar.
  function measure() {
    const width = shown[W.LargestWidth], height = shown[W.LargestHeight];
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
  // and new places are drawn again. This runs every frame, where each
  // function it calls costs more than its work (its code is no longer at
  // hand by the next frame): few functions, no clip.
  const drawn = new Float64Array(W.Count);
  const hinds = new Float64Array(40);  // the obstacles' device pixels, as drawn last whole
  let drawnBoxes = [];  // the ball's, the slider's and the pointer's box, as drawn last
  const differs = (from, to) => {
    for (let i = from; i < to; ++i) if (shown[i] !== drawn[i]) return true;
    return false;
  };
  // Draws the box `b` again without a clip, which costs the canvas more
  // than all the drawing: the box first grows to hold the ball, the slider
  // and the pointer (`things`) whole wherever it meets them, and the
  // obstacles are cut to it by hand.
  function paintBox(b, things, client) {
    for (let grown = true; grown;) {
      grown = false;
      for (let i = 0; i < 3; ++i) {
        const o = things[i];
        if (o && meets(b, o) && (o[0] < b[0] || o[1] < b[1] || o[2] > b[2] || o[3] > b[3])) b = union(b, o), grown = true;
      }
    }
    const c = client;
    ctx.fillStyle = Outside;
    if (b[2] > c[2]) ctx.fillRect(c[2], b[1], b[2] - c[2], b[3] - b[1]);
    if (b[3] > c[3] && b[0] < c[2]) ctx.fillRect(b[0], c[3], Math.min(b[2], c[2]) - b[0], b[3] - c[3]);
    const part = [Math.max(b[0], 0), Math.max(b[1], 0), Math.min(b[2], c[2]), Math.min(b[3], c[3])];
    if (part[2] > part[0] && part[3] > part[1]) {
      ctx.fillStyle = BackColor;
      ctx.fillRect(part[0], part[1], part[2] - part[0], part[3] - part[1]);
      drawHinds(ctx, hinds, part);
      if (meets(part, things[0])) copyBall(ctx, scene, ratio * zoom);
      if (meets(part, things[1])) drawSlider();
    }
    if (things[2] && meets(b, things[2])) drawPointer(things[2]);
  }
  function paint() {
    const k = ratio * zoom / TwipsPerPixel;
    const client = [0, 0, qRound(shown[W.ClientWidth] * k), qRound(shown[W.ClientHeight] * k)];
    // The pointer's hot spot on a whole device pixel; its look is not
    // scaled with the view.
    const reach = Math.ceil(PointerReach * ratio), x = Math.round(shown[W.PointerX] * k), y = Math.round(shown[W.PointerY] * k);
    const things = [boxOf(shown, BallAt, k, 2), boxOf(shown, SlidAt, k, 0),
      shown[W.PointerKnown] ? [x - reach, y - reach, x + reach, y + reach] : null];
    const boxes = [];
    // Runs of fields, each from one up to the next (see the record's list).
    if (whole || differs(W.ClientWidth, W.Scene) || differs(W.Scene + SceneField.Hind1, W.Scene + SceneField.Count)) {
      ctx.fillStyle = Outside;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.fillStyle = BarColour;
      ctx.fillRect(0, strip[1], canvas.width, strip[3] - strip[1]);
      hindPixels(scene, ratio * zoom, hinds);
      drawnLength = -1;
      boxes.push(client);
    } else {
      if (differs(BallAt, BallAt + 4)) boxes.push(drawnBoxes[0], things[0]);
      if (differs(W.Slid, W.PointerKnown)) boxes.push(drawnBoxes[1], things[1]);
      if (differs(W.PointerKnown, W.Time)) boxes.push(drawnBoxes[2], things[2]);
    }
    // Boxes that meet are drawn as one.
    for (let i = 0; i < boxes.length; ++i) {
      for (let j = i + 1; boxes[i] && j < boxes.length; ++j) {
        if (boxes[j] && meets(boxes[i], boxes[j])) boxes[i] = union(boxes[i], boxes[j]), boxes[j] = null, j = i;
      }
      if (boxes[i]) paintBox(boxes[i], things, client);
    }
    drawn.set(shown);
    drawnBoxes = things;
    whole = false;
    paintTime();
  }

  // The time: its characters drawn once, side by side in one picture that
  // the canvas fills from as a pattern (a fill costs it less than copying a
  // picture); a frame fills only the characters that changed, and the
  // duration after them when the time's length changed.
  let glyphs = null, glyphAt = new Int32Array(256), glyphX = [], widestChars = [], drawnLength = -1;
  const drawnChars = new Uint8Array(32);
  function measureTime() {
    const font = `${13 * ratio}px system-ui,sans-serif`;
    const [x1, y1, , y2] = timeBox, height = y2 - y1;
    const full = widest.slice(3) + widest, chars = [...new Set(`0123456789${full}`)];
    const measuring = new OffscreenCanvas(1, 1).getContext('2d');
    measuring.font = font;
    glyphX = [...full, ''].map((_, k) => x1 + Math.round(measuring.measureText(full.slice(0, k)).width));
    widestChars = [...widest].map((ch) => ch.charCodeAt(0));
    let width = 0;
    for (const ch of chars) {
      const w = Math.max(1, Math.ceil(measuring.measureText(ch).width));
      glyphAt.set([width, w], 2 * ch.charCodeAt(0));
      width += w;
    }
    const picture = new OffscreenCanvas(width, height), c = picture.getContext('2d');
    c.fillStyle = BarColour;
    c.fillRect(0, 0, width, height);
    c.fillStyle = '#000';
    c.font = font;
    c.textBaseline = 'middle';
    for (const ch of chars) c.fillText(ch, glyphAt[2 * ch.charCodeAt(0)], height / 2);
    glyphs = ctx.createPattern(picture, 'no-repeat');
    drawnLength = -1;
  }
  function paintTime() {
    const y1 = timeBox[1], height = timeBox[3] - y1;
    let length = 0;
    while (timeChars[length]) ++length;
    if (length !== drawnLength) {
      ctx.fillStyle = BarColour;
      ctx.fillRect(glyphX[0], y1, timeBox[2] - glyphX[0], height);
      drawnChars.fill(0);
      drawnLength = length;
    }
    ctx.fillStyle = glyphs;
    for (let k = 0; k < length + widestChars.length; ++k) {
      const c = k < length ? timeChars[k] : widestChars[k - length];
      if (c === drawnChars[k]) continue;
      drawnChars[k] = c;
      ctx.setTransform(1, 0, 0, 1, glyphX[k] - glyphAt[2 * c], y1);
      ctx.fillRect(glyphAt[2 * c], 0, glyphAt[2 * c + 1], height);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  // The recorded slider: a picture of the page's own, disabled, at its
  // recorded place and value.
  function drawSlider() {
    const k = ratio * zoom / TwipsPerPixel;
    const l = shown[SlidAt] * k, t = shown[SlidAt + 1] * k, w = shown[SlidAt + 2] * k, h = shown[SlidAt + 3] * k;
    const r = ratio * zoom, left = l + 4 * r, right = l + w - 4 * r, middle = t + h / 2;
    const at = left + 8 * r + (right - left - 16 * r) * ((shown[W.Value] - SlidMin) / (SlidMax - SlidMin));
    ctx.fillStyle = BarColour;
    ctx.fillRect(Math.round(l), Math.round(t), Math.round(w), Math.round(h));
    const groove = (from, to, colour) => {
      ctx.beginPath();
      ctx.roundRect(from, middle - 4 * r, to - from, 8 * r, 4 * r);
      ctx.fillStyle = colour;
      ctx.fill();
    };
    groove(left, right, '#aaa');
    groove(left + r, right - r, '#fafafa');
    groove(left + r, at, '#cbcbcb');
    ctx.beginPath();
    ctx.arc(at, middle, 8 * r, 0, 2 * Math.PI);
    ctx.fill();
  }

  // The recorded pointer, its hot spot on a whole device pixel and not
  // scaled with the view.
  function drawPointer(box) {
    const reach = Math.ceil(PointerReach * ratio);
    drawPointerGlyph(ctx, box[0] + reach, box[1] + reach, ratio, shown[W.PointerShape], shown[W.PointerButtons],
      shown[W.DoubleClick]);
  }

  // A frame of the page: the player's, when it shows. Says whether it does.
  function frame(now) {
    if (!open) return false;
    const at = module._kf_watch_frame(watch, now);
    // The frame's place never changes; its views are taken again when the
    // memory grows, which leaves the old ones empty.
    if (!shown || !shown.length) {
      shown = new Float64Array(module.HEAPF64.buffer, at, W.Count);
      scene = shown.subarray(W.Scene, W.Scene + SceneField.Count);
      timeTextAt = at + shown.byteLength;
      timeChars = new Uint8Array(module.HEAPF64.buffer, timeTextAt, TimeChars);
    }
    update();
    paint();
    return true;
  }

  // Opens the script in `bytes`, or throws an Error with the replay tool's
  // message, or saying that it is too large for the page.
  function openBytes(bytes) {
    // Room first: making it may grow the memory, which replaces HEAPU8.
    const at = kf('input', bytes.length);
    if (at) module.HEAPU8.set(bytes, at);
    const error = kf('open', now());
    if (error) throw new Error(text(error));
    if (!bar) makeBar();
    document.body.append(bar);
    gameSlider.style.visibility = 'hidden';
    if (message) message.remove();
    verdict.textContent = text(kf('verdict'));
    const duration = kf('duration');
    position.max = String(duration);
    // The time takes the room of its widest text, so that it never moves.
    widest = ' / ' + text(kf('time_text', duration));
    spoken.data = widest.slice(3) + widest;
    time.style.minWidth = '';
    time.style.minWidth = time.getBoundingClientRect().width + 'px';
    last = {};
    open = true;
    laidOut = false;
    frame(now());
  }

  function close() {
    if (!open) return;
    open = false;
    kf('close');
    bar.remove();
    gameSlider.style.visibility = '';
    gameSlider.focus();
  }

  const openScript = (script) => openBytes(new TextEncoder().encode(script));

  // A file's bytes as they are, as the desktop player reads them. One too
  // large for the page is not read at all: opening what found no room says so.
  async function openFile(file) {
    try {
      if (!kf('input', file.size)) throw new Error(text(kf('open', now())));
      openBytes(new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      say(`${file.name}\n${e.message}`);
    }
  }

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

  // The desktop player's keys, while it shows: a key goes to the module as
  // the desktop players' shells hand it to the player (one of PlayerKey,
  // or the character on it), which decides what it does.
  const PlayerKeys = {ArrowLeft: PlayerKey.Left, ArrowRight: PlayerKey.Right, Home: PlayerKey.Home,
    End: PlayerKey.End, Escape: PlayerKey.Escape};
  addEventListener('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'o') {
      e.preventDefault();
      chooser.click();
      return;
    }
    if (!open || e.ctrlKey || e.metaKey || e.altKey) return;
    const named = PlayerKeys[e.key], character = named === undefined && e.key.length === 1 ? e.key.codePointAt(0) : 0;
    if (named === undefined && !character) return;
    const answer = kf('key', named === undefined ? PlayerKey.None : named, character, e.shiftKey, now());
    if (answer === KeyAnswer.None) return;
    e.preventDefault();
    e.stopPropagation();
    if (answer === KeyAnswer.Close) close();
    else frame(now());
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
      shown: () => ({values: [...shown], time: text(timeTextAt)}),  // the last frame's record
      verdict: () => text(kf('verdict')),
    }),
  };
}
