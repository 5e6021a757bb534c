// The page's player: a recording dropped on the page or opened with Ctrl+O
// (Cmd+O) shows as it happened, over the game, which goes on running unseen
// and unrecorded meanwhile; Esc returns to it. The state at any moment comes
// from the module's player (the desktop player's core); here are only the
// transport bar, the keys and the drawing.
function startWatch(module, canvas, ctx) {
  'use strict';
  const Outside = 'rgb(128,128,128)';
  const watch = module._kf_watch_create();
  const text = (pointer) => module.UTF8ToString(pointer);
  const shown = new Float32Array(36);
  let open = false;

  // The transport bar, made when first needed.
  let bar = null, button, position, time, speed, verdict, message;
  const timeText = document.createTextNode('');
  let msPerPixel = 1;  // of the position range, measured when it is laid out
  const measure = () => { msPerPixel = Math.max(1, module._kf_watch_duration(watch) / Math.max(1, position.clientWidth)); };
  function makeBar() {
    bar = document.createElement('div');
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Player');
    bar.style.cssText = 'position:fixed;left:0;right:0;bottom:0;display:flex;gap:8px;align-items:center;' +
      'padding:4px 8px;background:rgb(239,239,239);font:13px system-ui,sans-serif;';
    button = document.createElement('button');
    button.addEventListener('click', () => { module._kf_watch_toggle(watch, performance.now()); update(); });
    position = document.createElement('input');
    position.type = 'range';
    position.min = '0';
    position.setAttribute('aria-label', 'Position');
    position.style.cssText = 'position:static;flex:1;';
    position.addEventListener('input', () => {
      module._kf_watch_seek(watch, Number(position.value), performance.now());
      update();
    });
    time = document.createElement('span');
    time.append(timeText);
    time.style.fontVariantNumeric = 'tabular-nums';
    speed = document.createElement('span');
    verdict = document.createElement('span');
    for (const [element, name] of [[time, 'Time'], [speed, 'Speed'], [verdict, 'Closing check']]) {
      element.setAttribute('aria-label', name);
      element.setAttribute('role', 'status');
    }
    bar.append(button, position, time, speed, verdict);
  }

  // A message for a file that does not play; the game goes on meanwhile.
  function say(words) {
    if (!message) {
      message = document.createElement('div');
      message.setAttribute('role', 'alert');
      message.style.cssText = 'position:fixed;left:8px;top:8px;max-width:80%;padding:6px 10px;' +
        'background:rgb(255,255,225);border:1px solid rgb(0,0,0);font:13px system-ui,sans-serif;white-space:pre-wrap;';
      message.addEventListener('click', () => message.remove());
    }
    message.textContent = words;
    document.body.append(message);
  }

  // The bar, touching only what changed: most frames only the time moves.
  const last = {};
  function set(key, value, apply) {
    if (last[key] === value) return;
    last[key] = value;
    apply(value);
  }
  function update() {
    set('playing', module._kf_watch_playing(watch), (p) => { button.textContent = p ? 'Pause' : 'Play'; });
    set('duration', module._kf_watch_duration(watch), (d) => { position.max = String(d); });
    set('time', module._kf_watch_time(watch), (t) => {
      timeText.data = text(module._kf_watch_time_text(watch));
      // Setting a range's value lays it out again: only when its handle moves.
      set('place', Math.floor(t / msPerPixel), () => { position.value = String(t); });
    });
    set('speed', module._kf_watch_speed(watch), () => { speed.textContent = text(module._kf_watch_speed_text(watch)); });
  }

  // The recorded client area at 1:1 in the top-left corner, drawn like the
  // game; grey beyond; the recorded slider and pointer over it.
  function draw() {
    const ratio = devicePixelRatio || 1;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = Outside;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    const scale = ratio / TwipsPerPixel;
    const clientWidth = qRound(shown[0] * scale), clientHeight = qRound(shown[1] * scale);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, clientWidth, clientHeight);
    ctx.clip();
    ctx.fillStyle = Background;
    ctx.fillRect(0, 0, clientWidth, clientHeight);
    drawScene(ctx, shown.subarray(2, 26), ratio);
    ctx.restore();
    // The slider, as a picture of one: its groove and its handle at the value.
    const [sl, st, sw, sh] = shown.subarray(26, 30);
    const x = qRound(sl * scale), y = qRound(st * scale), w = qRound(sw * scale), h = qRound(sh * scale);
    ctx.fillStyle = 'rgb(239,239,239)';
    ctx.fillRect(x, y, w, h);
    ctx.fillStyle = 'rgb(160,160,160)';
    ctx.fillRect(x + 4 * ratio, y + Math.round(h / 2) - ratio, w - 8 * ratio, 2 * ratio);
    const handle = x + 4 * ratio + (w - 8 * ratio) * (shown[30] / 100);
    ctx.fillStyle = 'rgb(48,140,198)';
    ctx.fillRect(Math.round(handle - 3 * ratio), y + 2 * ratio, 6 * ratio, h - 4 * ratio);
    // The pointer: an arrow at its hot spot, a red mark while a button is held.
    if (shown[31]) {
      ctx.setTransform(ratio, 0, 0, ratio, shown[32] * scale, shown[33] * scale);
      if (shown[34]) {
        ctx.fillStyle = 'rgba(220,0,0,0.63)';
        ctx.beginPath();
        ctx.arc(0, 0, 8, 0, 2 * Math.PI);
        ctx.fill();
      }
      ctx.beginPath();
      for (const [px, py] of [[0, 0], [0, 16], [4, 12], [7, 18], [9.5, 17], [6.5, 11], [12, 11]]) ctx.lineTo(px, py);
      ctx.closePath();
      ctx.fillStyle = 'rgb(0,0,0)';
      ctx.fill();
      ctx.strokeStyle = 'rgb(255,255,255)';
      ctx.lineWidth = 1.2;
      ctx.stroke();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
  }

  // A frame: drawn again only when what it shows changed (paused, nothing does).
  let drawn = false;
  function frame(now) {
    const next = new Float32Array(module.HEAPF32.buffer, module._kf_watch_frame(watch, now), 36);
    let changed = !drawn;
    for (let i = 0; i < 36 && !changed; ++i) changed = next[i] !== shown[i];
    if (changed) {
      shown.set(next);
      draw();
      drawn = true;
    }
    update();
  }

  // Opens `script`, or throws an Error with the replay tool's message.
  function openScript(script) {
    const bytes = new TextEncoder().encode(script);
    // Room first: making it may grow the memory, which replaces HEAPU8.
    const at = module._kf_watch_input(watch, bytes.length);
    module.HEAPU8.set(bytes, at);
    const error = module._kf_watch_open(watch, performance.now());
    if (error) throw new Error(text(error));
    if (!bar) makeBar();
    document.body.append(bar);
    message?.remove();
    verdict.textContent = text(module._kf_watch_verdict(watch));
    for (const key of Object.keys(last)) delete last[key];
    drawn = false;
    open = true;
    measure();
    frame(performance.now());
  }

  function close() {
    if (!open) return;
    open = false;
    module._kf_watch_close(watch);
    bar.remove();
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
    const file = e.dataTransfer?.files?.[0];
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
    ' ': () => module._kf_watch_toggle(watch, now()),
    k: () => module._kf_watch_toggle(watch, now()),
    ArrowLeft: (e) => module._kf_watch_seek_by(watch, e.shiftKey ? -1 : -1000, now()),
    ArrowRight: (e) => module._kf_watch_seek_by(watch, e.shiftKey ? 1 : 1000, now()),
    j: () => module._kf_watch_seek_by(watch, -10000, now()),
    l: () => module._kf_watch_seek_by(watch, 10000, now()),
    ',': () => module._kf_watch_step_event(watch, -1, now()),
    '.': () => module._kf_watch_step_event(watch, 1, now()),
    '[': () => module._kf_watch_speed_step(watch, -1, now()),
    ']': () => module._kf_watch_speed_step(watch, 1, now()),
    Home: () => module._kf_watch_seek(watch, 0, now()),
    End: () => module._kf_watch_seek(watch, module._kf_watch_duration(watch), now()),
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
      const d = module._kf_watch_duration(watch);
      act = () => module._kf_watch_seek(watch, Math.floor((d * Number(key)) / 10), now());
    }
    if (!act) return;
    e.preventDefault();
    e.stopPropagation();
    act(e);
    if (open) frame(now());
  }, true);

  addEventListener('resize', () => {
    drawn = false;
    if (open) measure();
  });

  return {
    active: () => open,
    frame,
    api: Object.freeze({
      open: openScript,
      close,
      seek: (ms) => { module._kf_watch_seek(watch, ms, now()); frame(now()); },
      time: () => module._kf_watch_time(watch),
      duration: () => module._kf_watch_duration(watch),
      playing: () => module._kf_watch_playing(watch) === 1,
      state: () => JSON.parse(text(module._kf_watch_state(watch))),
      verdict: () => text(module._kf_watch_verdict(watch)),
    }),
  };
}
