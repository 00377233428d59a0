// Opens the page in headless Chromium through its DevTools protocol, at a phone's viewport, and
// reports what a player would see: the console lines, the first frame's time after load, and a
// screenshot once the wanted log line appeared (or the time ran out).
// Usage (node 18+): node [--experimental-websocket] web/browser-check.mjs URL OUT.png
//        [--wait-for TEXT] [--timeout SECONDS] [--size WxH] [--chromium PATH] [--eval JS]
//        [--profile DIR] [--taps "X,Y;X,Y"] [--resize WxH] [--init JS] [--pixel-ratio N] [--touches FILE] [--hold SECONDS]
//        [--eval-out FILE]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PlainWebSocket } from './plain-websocket.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
};
const waitFor = option('--wait-for', 'Mizzara: first frame');
const timeout = Number(option('--timeout', '20')) * 1000;
const [width, height] = option('--size', '540x960').split('x').map(Number);
const chromiumPath = option('--chromium', 'chromium');
// An expression evaluated in the page once the wanted line was seen; its value is printed.
const evaluate = option('--eval', '');
// A Chromium profile folder kept between runs (a reload after a browser restart), else a new one.
const keptProfile = option('--profile', '');
// Finger taps after the first frame, "X,Y;X,Y" in CSS pixels, one a second (touch events).
const taps = option('--taps', '').split(';').filter(Boolean).map((t) => t.split(',').map(Number));
// A finger played in real time, 1 s after the first frame: one step a line, `start X Y`,
// `move X Y`, `end` (touch events in CSS pixels) and `wait MS`; each step at its time from the
// start of the file, so the delays of the protocol do not add up.
const touchesFile = option('--touches', '');
const touches = touchesFile ? readFileSync(touchesFile, 'utf8').split('\n').map((l) => l.trim().split(/\s+/)).filter((w) => w[0]) : [];
for (const [word, ...numbers] of touches) {
  const wanted = { start: 2, move: 2, end: 0, wait: 1 }[word];
  if (wanted === undefined || numbers.length !== wanted || numbers.some((n) => !Number.isFinite(Number(n)))) {
    console.error(`browser-check: ${touchesFile}: bad line '${[word, ...numbers].join(' ')}'`);
    process.exit(2);
  }
}
// Seconds to wait after the first frame (and the taps and touches) before the eval and the screenshot.
const hold = Number(option('--hold', '0')) * 1000;
// The eval's value is written to this file (a string as it is, anything else as JSON).
const evalOut = option('--eval-out', '');
// The viewport resized to WxH after the taps (a desktop window dragged, a phone turned), 1 s before the rest.
const resize = option('--resize', '');
// Device pixels per CSS pixel, as a phone's screen has 2 or 3.
const pixelRatio = Number(option('--pixel-ratio', '1'));
// Script run in the page before its own scripts (to stand in for a browser feature).
const init = option('--init', '');
const [url, out] = args;
if (!url || !out) {
  console.error('usage: browser-check.mjs URL OUT.png [--wait-for TEXT] [--timeout S] [--size WxH]');
  process.exit(2);
}

const profile = keptProfile || mkdtempSync(join(tmpdir(), 'mizzara-chromium-'));
const chromium = spawn(chromiumPath, ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--no-first-run',
  '--remote-debugging-port=0', `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank'],
  { stdio: ['ignore', 'ignore', 'pipe'] });
let finished = false;
const finish = (code) => {
  if (finished) return;
  finished = true;
  try { chromium.kill('SIGTERM'); } catch {}
  setTimeout(() => { if (!keptProfile) try { rmSync(profile, { recursive: true, force: true }); } catch {} process.exit(code); }, 300);
};
const timer = setTimeout(() => { console.log('browser-check: timed out'); shot().then(() => finish(1)); }, timeout);

const wsUrl = await new Promise((resolve, reject) => {
  let text = '';
  chromium.stderr.on('data', (d) => {
    text += d;
    const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) resolve(m[1]);
  });
  chromium.on('exit', () => reject(new Error('chromium ended: ' + text)));
});
// node's own WebSocket where it has one (node 20 with --experimental-websocket, 22 on), else ours.
const browser = new (globalThis.WebSocket ?? PlainWebSocket)(wsUrl);
await new Promise((r) => browser.addEventListener('open', r));
let nextId = 1;
const pending = new Map();
const handlers = [];
const send = (method, params = {}, sessionId) => new Promise((resolve) => {
  const id = nextId++;
  pending.set(id, resolve);
  browser.send(JSON.stringify({ id, method, params, sessionId }));
});
browser.addEventListener('message', (e) => {
  const msg = JSON.parse(e.data);
  if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg.result ?? msg); pending.delete(msg.id); }
  else for (const h of handlers) h(msg);
});

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
await page('Runtime.enable');
await page('Page.enable');
await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: pixelRatio, mobile: true });
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

let errors = 0, loadAt = 0, started = 0;
const shot = async () => {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  if (data) writeFileSync(out, Buffer.from(data, 'base64'));
};
handlers.push(async (msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Page.loadEventFired') loadAt = performance.now();
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    const type = msg.params.type;
    if (type === 'error') errors++;
    if (!started) started = performance.now();
    console.log(`[${((performance.now() - (loadAt || performance.now())) | 0)} ms] ${type}: ${text}`);
    if (text.includes(waitFor) && !finished) {
      // Two more frames so the scene has drawn.
      await new Promise((r) => setTimeout(r, 300));
      const timing = await page('Runtime.evaluate', { expression: 'JSON.stringify({started: window.mizzaraStarted || 0, now: performance.now(), nav: performance.timing.loadEventEnd - performance.timing.navigationStart})', returnByValue: true });
      console.log('browser-check: ' + waitFor + ' seen; page timing ' + (timing.result && timing.result.value));
      for (const [x, y] of taps) {
        await new Promise((r) => setTimeout(r, 1000));
        await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        await new Promise((r) => setTimeout(r, 80));
        await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        console.log(`browser-check: tapped ${x},${y}`);
      }
      if (touches.length) {
        await new Promise((r) => setTimeout(r, 1000));
        const begin = performance.now();
        let at = 0, down = false, count = 0;
        for (const [word, ...numbers] of touches) {
          if (word === 'wait') { at += Number(numbers[0]); continue; }
          const early = begin + at - performance.now();
          if (early > 0) await new Promise((r) => setTimeout(r, early));
          const [x, y] = numbers.map(Number);
          down = word !== 'end';
          const type = { start: 'touchStart', move: 'touchMove', end: 'touchEnd' }[word];
          await page('Input.dispatchTouchEvent', { type, touchPoints: word === 'end' ? [] : [{ x, y }] });
          count++;
        }
        if (down) await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        console.log(`browser-check: played ${count} touch events in ${Math.round(performance.now() - begin)} ms (${Math.round(at)} ms planned)`);
      }
      if (taps.length || touches.length) await new Promise((r) => setTimeout(r, 1500));
      if (hold) await new Promise((r) => setTimeout(r, hold));
      if (resize) {
        const [w, h] = resize.split('x').map(Number);
        await page('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: pixelRatio, mobile: true });
        console.log(`browser-check: resized to ${w}x${h}`);
        await new Promise((r) => setTimeout(r, 1000));
      }
      if (evaluate) {
        const r = await page('Runtime.evaluate', { expression: evaluate, returnByValue: true, awaitPromise: true });
        const value = r.result ? r.result.value : r;
        const text = JSON.stringify(value);
        console.log('browser-check: eval: ' + (text && text.length > 400 ? text.slice(0, 400) + '...' : text));
        if (evalOut) writeFileSync(evalOut, typeof value === 'string' ? value : JSON.stringify(value));
      }
      await shot();
      clearTimeout(timer);
      console.log(`browser-check: screenshot ${out}; ${errors} console errors`);
      finish(errors === 0 ? 0 : 1);
    }
  }
  if (msg.method === 'Runtime.exceptionThrown') {
    errors++;
    console.log('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  }
});
if (init) await page('Page.addScriptToEvaluateOnNewDocument', { source: init });
await page('Page.navigate', { url });
