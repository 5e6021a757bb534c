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
  let bar = null, button, position, time, speed, verdict, takeOverButton, exportButton, message, items;
  const Places = [BarField.Play, BarField.Position, BarField.Time, BarField.Speed, BarField.Check, BarField.TakeOver,
    BarField.Export];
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
    exportButton = element('button', Item, bar);
    exportButton.textContent = ExportAction;
    exportButton.addEventListener('click', () => exportShown(false));
    items = [button, position, time, speed, verdict, takeOverButton, exportButton];
    for (const e of [speed, verdict]) e.setAttribute('role', 'status');
    // The button is known by its word and its keys (update sets them); the
    // rest by their names and keys, in the bar's order. The closing check's
    // tooltip names the differing fields (openBytes).
    for (let i = 1; i < items.length; ++i) {
      items[i].setAttribute('aria-label', BarItemLabels[i]);
      items[i].title = BarItemTips[i];
    }
    // The export's keys are the window's chords, Command's on a Mac.
    if (keyHost() === KeyHost.PageOnMac) {
      exportButton.title = ExportNameOnMac;
      exportButton.setAttribute('aria-label', ExportNameOnMac);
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
  let named = 'recording';  // the recording's file name, which an export's takes after
  function openBytes(bytes, name = 'recording.replay') {
    // Room first: making it may grow the memory, which replaces HEAPU8.
    const at = kf('input', bytes.length);
    if (at) module.HEAPU8.set(bytes, at);
    const error = kf('open', now());
    if (error) throw new Error(text(error));
    stopExport();
    named = name.replace(/\.[^.]*$/, '') || 'recording';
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
    stopExport();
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

  const openScript = (script, name) => openBytes(new TextEncoder().encode(script), name);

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
      openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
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
    // The export's panel has its own keys: its buttons', and Esc to cancel.
    if (exporting && exporting.panel.contains(e.target)) {
      if (e.key === 'Escape') {
        e.preventDefault();
        stopExport();
      }
      return;
    }
    const command = windowCommandOf(module, e, open ? WindowKind.Player : WindowKind.Game);
    if (command === WindowCommand.Open) {
      e.preventDefault();
      chooser.click();
      return;
    }
    if (command === WindowCommand.Export || command === WindowCommand.ExportOnward) {
      e.preventDefault();
      e.stopPropagation();
      exportShown(command === WindowCommand.ExportOnward);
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

  // The export: the recording the player shows (or the rest of it from the
  // time shown) as a WebM video or a GIF, each frame drawn by the view's own
  // painter at the recording's pixels, at the millisecond the module's plan
  // gives it (the desktops' plan); the file comes as a download named like
  // the recording. A small panel asks the format, then shows the progress
  // with Cancel; the player plays on meanwhile, the export taking turns
  // with its frames.
  let exporting = null;  // the panel, and whether the export was stopped
  let libraries = null;  // the GIF encoder and the WebM muxer, once inflated
  function inflatedLibraries() {
    if (!libraries) {
      const deflated = Uint8Array.from(atob(exportLibraries), (c) => c.charCodeAt(0));
      libraries = new Response(new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'))).text()
        .then((code) => new Function(`return ${code}`)().map((body) => {
          const library = {exports: {}};
          body(library, library.exports);
          return library.exports;
        }));
    }
    return libraries;
  }

  function stopExport() {
    if (!exporting) return;
    exporting.stopped = true;
    exporting.panel.remove();
    exporting = null;
  }

  function exportShown(fromHere) {
    if (!open || exporting) return;
    const from = fromHere ? kf('time') : 0;
    const panel = element('dialog', '');
    panel.setAttribute('aria-label', 'Export');
    const words = element('p', '', panel), row = element('p', '', panel);
    const job = exporting = {panel, stopped: false};
    words.textContent = `Export ${fromHere ? `from ${text(texts + WatchText.Time).split(' / ')[0]} to the end` : 'the recording'} as`;
    const choice = (label, format) => {
      const b = element('button', 'margin-right:8px;', row);
      b.textContent = label;
      b.addEventListener('click', () => run(job, format, from, words, row));
      return b;
    };
    const first = choice('WebM video', ExportFormat.Webm);
    choice('GIF', ExportFormat.Gif);
    const cancel = element('button', '', row);
    cancel.textContent = 'Cancel';
    cancel.addEventListener('click', stopExport);
    document.body.append(panel);
    panel.show();
    first.focus();
  }

  async function run(job, format, from, words, row) {
    // Cancel alone stays, and takes the focus from the button pressed.
    for (const b of [...row.children].slice(0, 2)) b.remove();
    row.lastChild.focus();
    const count = kf('export_plan', from, format, PointerReach);
    if (!count) {
      stopExport();
      say(text(kf('export_problem')));
      return;
    }
    const progress = element('progress', 'width:100%;', words.parentNode);
    progress.max = count;
    words.parentNode.insertBefore(progress, row);
    words.setAttribute('role', 'status');
    const started = Date.now();
    let told = -1e9;
    const step = (done) => {
      progress.value = done;
      // The words a few times a second: screen readers hear each one.
      if (Date.now() - told < 500 && done < count) return;
      told = Date.now();
      words.textContent = text(kf('export_progress', done, (told - started) / 1000));
    };
    step(0);
    try {
      const [gif, webm] = await inflatedLibraries();
      if (job.stopped) return;
      const file = format === ExportFormat.Gif ? await encodeGif(gif, job, count, step) : await encodeWebm(webm, job, count, step);
      if (file && !job.stopped) download(file, named + text(kf('export_extension', format)));
    } catch (e) {
      if (!job.stopped) say(e.message || String(e));
    }
    if (exporting === job) stopExport();
  }

  // A turn for the page between two frames: its own frames, keys, Cancel.
  const turn = () => new Promise((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = done;
    channel.port2.postMessage(0);
  });

  // Frame k of the export drawn into `c` (a 2D context of its size) by the
  // view's painter: the module's record of it in place of the player's own
  // for this one call, at the recording's pixels, the whole of it.
  function drawExported(c, k) {
    const record = heap(kf('export_frame', k), W.Count);
    const kept = [ctx, shown, scene, things, scale, ratio];
    const box = (at) => record.subarray(at, at + 4);
    ctx = c;
    shown = record;
    scene = record.subarray(W.Scene, W.Scene + SceneField.Count);
    things = [box(W.BallBox), box(W.SlidBox), record[W.PointerKnown] ? box(W.PointerBox) : null];
    scale = ratio = 1;
    c.fillStyle = Outside;
    c.fillRect(0, 0, c.canvas.width, c.canvas.height);
    hindPixels(scene, 1, hinds);
    paintPart(W.Parts, things, box(W.Client));
    [ctx, shown, scene, things, scale, ratio] = kept;
  }
  // The picture's size: its one part's, the largest client area's.
  const exportSize = () => {
    const record = heap(kf('export_frame', 0), W.Count);
    return [record[W.Parts + 2], record[W.Parts + 3]];
  };
  const canvasOf = (width, height) => new OffscreenCanvas(width, height).getContext('2d', {willReadFrequently: true});

  // A GIF of whole-hundredth delays, looping, each frame in colours of its
  // own: all of them where it has no more than 256, else its 256 commonest,
  // the rest (a few edges' blends) drawn in the nearest of those; never
  // dithered.
  async function encodeGif({GIFEncoder, nearestColorIndex}, job, count, step) {
    const [width, height] = exportSize(), c = canvasOf(width, height), out = GIFEncoder();
    for (let k = 0; k < count; ++k) {
      drawExported(c, k);
      const [palette, index] = ownColours(c.getImageData(0, 0, width, height).data, nearestColorIndex);
      out.writeFrame(index, width, height, {palette, delay: 10 * kf('export_delay', k), repeat: 0});
      step(k + 1);
      await turn();
      if (job.stopped) return null;
    }
    out.finish();
    return new Blob([out.bytes()], {type: 'image/gif'});
  }
  function ownColours(data, nearest) {
    const pixels = new Uint32Array(data.buffer, data.byteOffset, data.length >> 2);
    const counts = new Map();
    let last = -1, run = 0;
    for (let i = 0; i <= pixels.length; ++i) {
      if (pixels[i] === last) {
        ++run;
        continue;
      }
      if (run) counts.set(last, (counts.get(last) || 0) + run);
      last = pixels[i];
      run = 1;
    }
    const colours = [...counts.keys()];
    if (colours.length > 256) colours.sort((a, b) => counts.get(b) - counts.get(a));
    const rgb = (colour) => [colour & 255, (colour >> 8) & 255, (colour >> 16) & 255];  // little-endian RGBA
    const palette = colours.slice(0, 256).map(rgb), at = new Map();
    palette.forEach((_, i) => at.set(colours[i], i));
    for (const colour of colours.slice(256)) at.set(colour, nearest(palette, rgb(colour)));
    const index = new Uint8Array(pixels.length);
    last = -1;
    let lastAt = 0;
    for (let i = 0; i < pixels.length; ++i) {
      if (pixels[i] !== last) lastAt = at.get(last = pixels[i]);
      index[i] = lastAt;
    }
    return [palette, index];
  }

  // A WebM video, VP9 where the browser encodes it, else VP8, each frame at
  // the plan's time. Its sides are even, as the encoders take them: an odd
  // one grows by a column or row drawn as the view draws beyond the
  // client area.
  async function encodeWebm({Muxer, ArrayBufferTarget}, job, count, step) {
    if (typeof VideoEncoder === 'undefined') {
      throw new Error('This browser cannot make a WebM video: it has no video encoder (WebCodecs). A GIF can be made here.');
    }
    const [w, h] = exportSize(), width = w + (w & 1), height = h + (h & 1), rate = kf('export_rate');
    const config = {codec: 'vp09.00.10.08', width, height, framerate: rate, bitrate: Math.max(width * height * rate / 2, 1e6)};
    const vp9 = (await VideoEncoder.isConfigSupported(config).catch(() => ({}))).supported;
    if (job.stopped) return null;
    if (!vp9) config.codec = 'vp8';
    const target = new ArrayBufferTarget();
    const muxer = new Muxer({target, video: {codec: vp9 ? 'V_VP9' : 'V_VP8', width, height, frameRate: rate}});
    let failed = null;
    const encoder = new VideoEncoder({output: (chunk, meta) => muxer.addVideoChunk(chunk, meta), error: (e) => { failed = e; }});
    encoder.configure(config);
    const c = canvasOf(width, height);
    try {
      for (let k = 0; k < count; ++k) {
        drawExported(c, k);
        const timestamp = kf('export_stamp', k);
        const frame = new VideoFrame(c.canvas, {timestamp, duration: kf('export_stamp', k + 1) - timestamp});
        encoder.encode(frame, {keyFrame: k % 120 === 0});
        frame.close();
        step(k + 1);
        do await turn(); while (encoder.encodeQueueSize > 4 && !failed && !job.stopped);
        if (failed) throw failed;
        if (job.stopped) return null;
      }
      await encoder.flush();
    } finally {
      if (encoder.state !== 'closed') encoder.close();
    }
    if (failed) throw failed;
    muxer.finalize();
    return new Blob([target.buffer], {type: 'video/webm'});
  }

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
      exporting: () => exporting !== null,
    }),
  };
}
