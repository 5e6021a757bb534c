// The lines a game taken over at `time` ms of a recording starts its own
// recording with: the recording's lines before the run of ticks that spans
// the time, and that run cut there; no dumps and no check. The time lies
// inside a run of ticks, where no event stands that it could come before
// or after.

export function linesUpTo(lines, time) {
  const kept = [];
  let ticks = 0;
  for (const line of lines) {
    if (line === 'dump' || line.startsWith('expect ')) continue;
    const run = /^tick (\d+)$/.exec(line);
    if (run && ticks + Number(run[1]) > time) return [...kept, `tick ${time - ticks}`];
    if (ticks === time) throw new Error(`${time} ms is not inside a run of ticks`);
    if (run) ticks += Number(run[1]);
    kept.push(line);
  }
  throw new Error(`${time} ms is past the recording`);
}
