// The page's player: a recording dropped on the page or opened with Ctrl+O
// (Cmd+O) shows as it happened, over the game, which goes on running unseen
// and unrecorded meanwhile; Esc returns to it. The state at any moment comes
// from the module's player (the desktop player's core); here are only the
// transport bar, the keys and the drawing. T or the bar's take-over button
// closes the player and hands the page (`game.tookOver`) the live game to
// go on from the point shown, the module's, for the game's page to take;
// `game.refit` sizes the canvas anew as the player opens and closes.
function startWatch(module, canvas, ctx, gameSlider, game) {
  'use strict';
  // Colours as short as they can be written: every byte counts in the page.
  const Outside = '#808080', BarColour = '#efefef', Font = '13px system-ui,sans-serif';
  const watch = module._kf_watch_create();
  // The module's player: kf('seek', ms, now) calls _kf_watch_seek(watch, ms, now).
  const kf = (name, ...args) => module[`_kf_watch_${name}`](watch, ...args);
  const text = (pointer) => module.UTF8ToString(pointer);
  const now = () => performance.now();
  const heap = (at, count) => new Float64Array(module.HEAPF64.buffer, at, count);
  // What the module's frame shows, one call a frame: a record of
  // WatchField, then the bar's texts (WatchText). Read where the module
  // wrote them, without a copy; the boxes a part is grown to hold, views
  // into it made with it.
  const W = WatchField;
  let shown = null, scene = null, texts = 0, timeChars = null, things = null, pointerBox = null, clientBox = null;
  let open = false, laidOut = false, ratio = 1, scale = 1;

  // The transport bar, made when first needed, its items placed where the
  // player core lays them out. The canvas under it draws its background and
  // the time, which changes every frame: a text or a style changed every
  // frame costs the page more than all its drawing.
  let bar = null, button, position, time, speed, verdict, takeOverButton, message, items;
  const Places = [BarField.Play, BarField.Position, BarField.Time, BarField.Speed, BarField.Check, BarField.TakeOver];
  const spoken = document.createTextNode('');  // the time for screen readers
  let strip = 0, timeBox, widest = '';  // device pixels: the bar's top, the time's box
  const element = (tag, css, parent) => {
    const e = document.createElement(tag);
    e.style.cssText = css;
    if (parent) parent.append(e);
    return e;
  };
  function makeBar() {
    bar = element('div', `position:fixed;left:0;right:0;bottom:0;font:${Font};`);
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', BarName);
    const Item = 'position:absolute;margin:0;box-sizing:border-box;';
    button = element('button', Item, bar);
    // Like the keys: the bar and the view follow at once, from the module's frame.
    button.addEventListener('click', () => {
      kf('play_button', now());
      frame(now());
    });
    position = element('input', Item + 'background:none;', bar);
    position.type = 'range';
    position.min = '0';
    position.max = '1';
    position.step = 'any';
    position.addEventListener('input', () => {
      kf('seek_share', Number(position.value), now());
      frame(now());
    });
    // Its text is there to be read and to take the room; the canvas shows it.
    time = element('span', Item + 'color:transparent;white-space:pre;font-variant-numeric:tabular-nums;', bar);
    time.append(spoken);
    time.setAttribute('role', 'timer');
    // Of a fixed width for every speed: the time beside it never moves.
    speed = element('span', Item + 'min-width:2.5em;text-align:right;', bar);
    verdict = element('span', Item, bar);
    takeOverButton = element('button', Item, bar);
    takeOverButton.textContent = TakeOverAction;
    takeOverButton.addEventListener('click', () => {
      if (kf('take_over_button', now()) === KeyAnswer.TakeOver) takeOver();
    });
    items = [button, position, time, speed, verdict, takeOverButton];
    for (const e of [speed, verdict]) e.setAttribute('role', 'status');
    // The button is known by its word and its keys (update sets them); the
    // rest by their names and keys, in the bar's order. The closing check's
    // tooltip names the differing fields (openBytes).
    for (let i = 1; i < items.length; ++i) {
      items[i].setAttribute('aria-label', BarItemLabels[i]);
      items[i].title = BarItemTips[i];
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

  // The bar's items at their natural sizes, the time at its widest and the
  // closing check also wrapped to the bar's room, handed to the module,
  // which lays out the bar and the view above it; each item then goes
  // where it says.
  function layOut() {
    ratio = devicePixelRatio || 1;
    let record = heap(kf('bar'), BarField.Count);
    spoken.data = widest;
    items.forEach((e, i) => {
      Object.assign(e.style, {left: '0', top: '0', width: 'max-content', height: ''});
      const r = e.getBoundingClientRect();
      record[Places[i] + 2] = Math.ceil(r.width);
      record[Places[i] + 3] = Math.ceil(r.height);
    });
    verdict.style.width = kf('bar_room', innerWidth) + 'px';
    const wrapped = Math.ceil(verdict.getBoundingClientRect().height);
    record = heap(kf('lay_out', ratio, innerWidth, innerHeight, canvas.width, canvas.height, wrapped,
      Math.ceil(PointerReach * ratio)), BarField.Count);
    items.forEach((e, i) => {
      const at = Places[i];
      Object.assign(e.style, {left: record[at] + 'px', top: record[at + 1] + 'px', width: record[at + 2] + 'px',
        height: record[at + 3] + 'px'});
    });
    const height = record[BarField.Height], top = innerHeight - height, t = BarField.Time;
    bar.style.height = height + 'px';
    scale = record[BarField.Scale];
    strip = Math.round(top * ratio);
    timeBox = [record[t], top + record[t + 1], record[t] + record[t + 2], top + record[t + 1] + record[t + 3]]
      .map((v) => Math.round(v * ratio));
    handleWidth = record[BarField.Position + 2];
    if (texts) spoken.data = text(texts + WatchText.Spoken);
    measureTime();
    laidOut = true;
  }

  // The bar's texts that the frame changed. Says whether the bar is to be
  // laid out again: the play button's other word may move the items after it.
  let handleWidth = 1, place = -1;
  function update() {
    const changes = shown[W.BarChanges];
    if (changes & BarChange.Speed) speed.textContent = text(texts + WatchText.Speed);
    // Screen readers hear the time only as the core says it to them.
    if (changes & BarChange.Spoken) spoken.data = text(texts + WatchText.Spoken);
    // Setting a range's value lays it out again: only when its handle moves.
    const at = Math.floor(shown[W.Share] * handleWidth);
    if (at !== place) {
      place = at;
      position.value = String(shown[W.Share]);
    }
    if (!(changes & BarChange.Playing)) return false;
    button.textContent = PlayActions[shown[W.Playing]];
    button.title = PlayTips[shown[W.Playing]];
    button.setAttribute('aria-label', button.title);
    return true;
  }

  // The canvas: the client area drawn like the game with the recorded
  // slider and pointer over it, grey beyond, the bar's background and time.
  // The module says what of the view to draw again: the whole view, or the
  // parts where things changed. This runs every frame, where each function
  // it calls costs more than its work (its code is no longer at hand by
  // the next frame): few functions, no clip.
  const hinds = new Float64Array(40);  // the obstacles' device pixels
  // Draws the part at `at` of the frame again without a clip, which costs
  // the canvas more than all the drawing: the part first grows to hold the
  // ball, the slider and the pointer (`things`) whole wherever it meets
  // them, and the obstacles are cut to it by hand.
  function paintPart(at, things, c) {
    let b = [shown[at], shown[at + 1], shown[at + 2], shown[at + 3]];
    for (let grown = true; grown;) {
      grown = false;
      for (let i = 0; i < 3; ++i) {
        const o = things[i];
        if (o && meets(b, o) && (o[0] < b[0] || o[1] < b[1] || o[2] > b[2] || o[3] > b[3])) b = union(b, o), grown = true;
      }
    }
    ctx.fillStyle = Outside;
    if (b[2] > c[2]) ctx.fillRect(c[2], b[1], b[2] - c[2], b[3] - b[1]);
    if (b[3] > c[3] && b[0] < c[2]) ctx.fillRect(b[0], c[3], Math.min(b[2], c[2]) - b[0], b[3] - c[3]);
    const part = [Math.max(b[0], 0), Math.max(b[1], 0), Math.min(b[2], c[2]), Math.min(b[3], c[3])];
    if (part[2] > part[0] && part[3] > part[1]) {
      ctx.fillStyle = BackColor;
      ctx.fillRect(part[0], part[1], part[2] - part[0], part[3] - part[1]);
      drawHinds(ctx, hinds, part);
      if (meets(part, things[0])) copyBall(ctx, scene, scale);
      if (meets(part, things[1])) drawSlider();
    }
    if (things[2] && meets(b, things[2])) {
      drawPointerGlyph(ctx, shown[W.PointerX], shown[W.PointerY], ratio, shown[W.PointerShape],
        shown[W.PointerButtons], shown[W.DoubleClick]);
    }
  }
  function paint() {
    const count = shown[W.PartCount];
    if (shown[W.Whole]) {
      ctx.fillStyle = BarColour;
      ctx.fillRect(0, strip, canvas.width, canvas.height - strip);
      drawnLength = -1;
    }
    if (count) {
      things[2] = shown[W.PointerKnown] ? pointerBox : null;
      hindPixels(scene, scale, hinds);
      for (let i = 0; i < count; ++i) paintPart(W.Parts + 4 * i, things, clientBox);
    }
    paintTime();
  }

  // The time: its characters drawn once, side by side in one picture that
  // the canvas fills from as a pattern (a fill costs it less than copying a
  // picture). A frame draws the time again from its first character that
  // changed on, over a cleared strip: a character's edge may reach into
  // its neighbour's place, which drawing in order leaves as a whole drawing
  // does. Mostly only the last digits change.
  let glyphs = null, glyphAt = new Int32Array(256), glyphX = [], drawnLength = -1;
  const drawnChars = new Uint8Array(WatchText.Count);
  function measureTime() {
    const font = `${13 * ratio}px system-ui,sans-serif`;
    const [x1, y1, , y2] = timeBox, height = y2 - y1;
    const chars = [...new Set(`0123456789${widest}`)];
    const measuring = new OffscreenCanvas(1, 1).getContext('2d');
    measuring.font = font;
    glyphX = [...widest, ''].map((_, k) => x1 + Math.round(measuring.measureText(widest.slice(0, k)).width));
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
    let length = 0, from = 0;
    while (timeChars[length]) ++length;
    if (length === drawnLength) {
      while (from < length && timeChars[from] === drawnChars[from]) ++from;
      if (from === length) return;
    }
    drawnLength = length;
    ctx.fillStyle = BarColour;
    ctx.fillRect(glyphX[from], y1, timeBox[2] - glyphX[from], height);
    ctx.fillStyle = glyphs;
    for (let k = from; k < length; ++k) {
      const c = drawnChars[k] = timeChars[k];
      ctx.setTransform(1, 0, 0, 1, glyphX[k] - glyphAt[2 * c], y1);
      ctx.fillRect(glyphAt[2 * c], 0, glyphAt[2 * c + 1], height);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  // The recorded slider: a picture of the page's own, disabled, at its
  // recorded place and value.
  function drawSlider() {
    const k = scale / TwipsPerPixel, at = W.Slid;
    const l = shown[at] * k, t = shown[at + 1] * k, w = shown[at + 2] * k, h = shown[at + 3] * k;
    const r = scale, left = l + 4 * r, right = l + w - 4 * r, middle = t + h / 2;
    const handle = left + 8 * r + (right - left - 16 * r) * ((shown[W.Value] - SlidMin) / (SlidMax - SlidMin));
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
    groove(left + r, handle, '#cbcbcb');
    ctx.beginPath();
    ctx.arc(handle, middle, 8 * r, 0, 2 * Math.PI);
    ctx.fill();
  }

  // The frame's place never changes; its views are taken again when the
  // memory grows, which leaves the old ones empty.
  function read(at) {
    if (shown && shown.length) return;
    shown = heap(at, W.Count);
    scene = shown.subarray(W.Scene, W.Scene + SceneField.Count);
    const box = (at) => shown.subarray(at, at + 4);
    things = [box(W.BallBox), box(W.SlidBox), null];
    pointerBox = box(W.PointerBox);
    clientBox = box(W.Client);
    texts = at + shown.byteLength;
    timeChars = new Uint8Array(module.HEAPF64.buffer, texts + WatchText.Time, WatchText.Count - WatchText.Time);
  }

  // A frame of the page: the player's, when it shows. Says whether it does.
  function frame(now) {
    if (!open) return false;
    if (!laidOut) layOut();
    read(module._kf_watch_frame(watch, now));
    // Laid out anew, the frame is taken again: the module draws it whole.
    if (update()) {
      layOut();
      read(module._kf_watch_frame(watch, now));
    }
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
    verdict.title = text(kf('verdict_fields'));
    // The time takes the room of its widest text, so that it never moves.
    widest = text(kf('widest_time'));
    open = true;
    game.refit();
    laidOut = false;
    place = -1;
    frame(now());
  }

  function close() {
    if (!open) return;
    open = false;
    kf('close');
    bar.remove();
    gameSlider.style.visibility = '';
    gameSlider.focus();
    game.refit();
  }

  // The live game from the point shown, taken before the player closes.
  function takeOver() {
    const handed = kf('take_over');
    close();
    game.tookOver(handed);
  }

  const openScript = (script) => openBytes(new TextEncoder().encode(script));

  // What is told of a file that does not play, as every player tells it:
  // its name and the message, handed to the module one after the other.
  function refusal(name, words) {
    const encoder = new TextEncoder(), named = encoder.encode(name), said = encoder.encode(words);
    const at = kf('input', named.length + said.length);
    if (!at) return `${name}\n${words}`;
    module.HEAPU8.set(named, at);
    module.HEAPU8.set(said, at + named.length);
    return text(kf('refusal', named.length));
  }

  // A file's bytes as they are, as the desktop player reads them. One too
  // large for the page is not read at all: opening what found no room says so.
  async function openFile(file) {
    try {
      if (!kf('input', file.size)) throw new Error(text(kf('open', now())));
      openBytes(new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      say(refusal(file.name, e.message));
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
    if (windowCommandOf(module, e, open ? WindowKind.Player : WindowKind.Game) === WindowCommand.Open) {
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
    else if (answer === KeyAnswer.TakeOver) takeOver();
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
      // The last frame's record and texts.
      shown: () => ({values: [...shown], time: text(texts + WatchText.Time), speed: text(texts + WatchText.Speed),
        spoken: text(texts + WatchText.Spoken)}),
      verdict: () => text(kf('verdict')),
      verdictFields: () => text(kf('verdict_fields')),
      bar: () => [...heap(kf('bar'), BarField.Count)],  // the bar's layout, as the module gave it last
    }),
  };
}
