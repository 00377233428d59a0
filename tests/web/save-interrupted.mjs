// A save in the page interrupted by the browser's end: the tab's process killed while the saved
// record is on its way to IndexedDB, then the browser started again on the same profile. The
// record found then must be the old one or the new one, whole, loaded by the game (--print-save),
// with the backup the desktop keeps: the record before it.
//
//   node tests/web/save-interrupted.mjs PAGE_DIR [--chromium PATH]
//
// PAGE_DIR is the built page (build/web). The test serves it on 127.0.0.1 itself, beside the
// automation scripts it plays. First a fresh profile wins episode 1's level 1 (the old record).
// Then, each on a copy of that profile, level 2 is won (the new record) and the browser is killed
// (SIGKILL, no chance to finish anything) at a point of the write-back: before its IndexedDB
// transaction opens, after its first write into the transaction, after the transaction is
// stored; and once not killed at all. A script run in the page before its own stops the page
// there (a busy wait) and says so, so the kill falls at that point every time.
// Exit 0 when every case holds, 1 otherwise.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { PlainWebSocket } from '../../web/plain-websocket.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : fallback;
};
const chromiumPath = option('--chromium', 'chromium');
const pageDir = args[0] && resolve(args[0]);
if (!pageDir) {
  console.error('usage: save-interrupted.mjs PAGE_DIR [--chromium PATH]');
  process.exit(2);
}
const root = resolve(new URL('../..', import.meta.url).pathname);
const saveFolder = '/libsdl/Mizzara/Mizzara';

// The automation scripts: start the level, play its shipped solution, wait for the win's panel.
const solution = (level) => {
  const map = JSON.parse(readFileSync(join(root, 'assets/levels/ep1', `level${String(level).padStart(2, '0')}.tmj`), 'utf8'));
  const props = Object.fromEntries((map.properties || []).map((p) => [p.name, p.value]));
  return ['click PlayStart', 'wait 3.1', ...props.solution.split('\n').filter((l) => l.trim()), 'wait 5', ''].join('\n');
};
const scripts = { '/probe/level1.txt': solution(1), '/probe/level2.txt': solution(2) };

// A static server for the page and the scripts; a path outside the page's folder is refused.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (scripts[path] !== undefined) {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    return res.end(scripts[path]);
  }
  const file = resolve(pageDir, '.' + normalize(path === '/' ? '/index.html' : path));
  if (file !== pageDir && !file.startsWith(pageDir + sep)) { res.writeHead(403); return res.end(); }
  try {
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

// Run in the page before its own scripts: watches the first write-back that carries a record other
// than the one the profile held (oldFile: its bytes joined by commas, null for none), and stops
// the page (busy) at the point asked for, after saying so.
const hook = (stopAt, oldFile = null) => `(() => {
  const stopAt = ${JSON.stringify(stopAt)}, oldFile = ${JSON.stringify(oldFile)};
  const stop = (where) => { console.log('save-test: stopped ' + where); const until = Date.now() + 30000; while (Date.now() < until) {} };
  const recordIsNew = () => { try { return FS.readFile('${saveFolder}/jlsm.jl').join(',') !== oldFile; } catch (e) { return false; } };
  const transaction = IDBDatabase.prototype.transaction;
  let watched = false;
  IDBDatabase.prototype.transaction = function (stores, kind) {
    if (kind !== 'readwrite' || watched || !recordIsNew()) return transaction.apply(this, arguments);
    watched = true;
    console.log('save-test: write-back of the new record');
    if (stopAt === 'before') stop('before the write-back');
    const t = transaction.apply(this, arguments);
    t.addEventListener('complete', () => { console.log('save-test: write-back stored'); if (stopAt === 'stored') stop('after the write-back'); });
    if (stopAt === 'during') {
      const objectStore = t.objectStore;
      t.objectStore = function () {
        const s = objectStore.apply(t, arguments), put = s.put;
        s.put = function () { const r = put.apply(s, arguments); stop('during the write-back'); return r; };
        return s;
      };
    }
    return t;
  };
})();`;

// One browser run on a profile: opens url, and ends when a console line matches `until` (killed
// at once with SIGKILL when kill is set, else closed the ordinary way), or fails after 30 s.
// Returns the console lines and the value of evaluate (an expression run before the end).
async function browse(profile, url, { until, kill = false, init = '', evaluate = '' }) {
  // The locks of a browser that was killed (or of the profile copied from): none is running.
  for (const lock of ['SingletonLock', 'SingletonCookie', 'SingletonSocket']) rmSync(join(profile, lock), { force: true });
  const chromium = spawn(chromiumPath, ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--no-first-run',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const exited = new Promise((r) => chromium.on('exit', r));
  const lines = [];
  let value;
  const end = async (how) => {
    if (how === 'kill') {
      try { process.kill(-chromium.pid, 'SIGKILL'); } catch {}
    } else {
      try { process.kill(-chromium.pid, 'SIGTERM'); } catch {}
    }
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    try { process.kill(-chromium.pid, 'SIGKILL'); } catch {}
    await new Promise((r) => setTimeout(r, 200));
  };
  try {
    const wsUrl = await new Promise((res, rej) => {
      let text = '';
      chromium.stderr.on('data', (d) => { text += d; const m = text.match(/DevTools listening on (ws:\/\/\S+)/); if (m) res(m[1]); });
      chromium.on('exit', () => rej(new Error('chromium ended: ' + text)));
    });
    // node's own WebSocket where it has one, else the page check's small client.
    const ws = new (globalThis.WebSocket ?? PlainWebSocket)(wsUrl);
    await new Promise((r) => ws.addEventListener('open', r));
    let nextId = 1;
    const pending = new Map();
    let onEvent = () => {};
    ws.addEventListener('message', (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg.result ?? msg); pending.delete(msg.id); } else onEvent(msg);
    });
    const send = (method, params = {}, sessionId) => new Promise((r) => {
      const id = nextId++;
      pending.set(id, r);
      ws.send(JSON.stringify({ id, method, params, sessionId }));
    });
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const page = (method, params) => send(method, params, sessionId);
    const seen = new Promise((res, rej) => {
      const timer = setTimeout(() => rej(new Error(`no console line ${until} within 30 s; the last lines: ${lines.slice(-6).join(' | ')}`)), 30000);
      onEvent = (msg) => {
        if (msg.sessionId !== sessionId || msg.method !== 'Runtime.consoleAPICalled') return;
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        lines.push(text);
        if (until.test(text)) { clearTimeout(timer); res(); }
      };
    });
    await page('Runtime.enable');
    await page('Page.enable');
    if (init) await page('Page.addScriptToEvaluateOnNewDocument', { source: init });
    await page('Page.navigate', { url });
    await seen;
    if (kill) {
      await end('kill');
      return { lines };
    }
    if (evaluate) {
      const r = await page('Runtime.evaluate', { expression: evaluate, returnByValue: true, awaitPromise: true });
      value = r.result ? r.result.value : undefined;
    }
    await end('close');
    return { lines, value };
  } catch (e) {
    await end('kill');
    throw e;
  }
}

// What a profile holds, as the game reads it in a new browser: the record --print-save shows,
// and the bytes of the record file and of its backup (null when missing).
async function stored(profile) {
  const read = (name) => `(() => { try { return Array.from(FS.readFile('${saveFolder}/${name}')).join(','); } catch (e) { return null; } })()`;
  const { lines, value } = await browse(profile, base + '?print-save', {
    until: /^\}\s*$/,
    evaluate: `({ file: ${read('jlsm.jl')}, backup: ${read('jlsm.jl.bak')} })`,
  });
  // The record as --print-save prints it: from a line "{" to a line "}".
  const from = lines.findIndex((l) => /^\{/.test(l)), to = lines.findIndex((l) => /^\}\s*$/.test(l));
  let record = null;
  try { record = from >= 0 && to >= from ? JSON.parse(lines.slice(from, to + 1).join('\n')) : null; } catch {}
  return { record, file: value ? value.file : null, backup: value ? value.backup : null, lines };
}

const work = mkdtempSync(join(tmpdir(), 'mizzara-save-interrupted-'));
let failed = 0;
const check = (ok, text) => {
  console.log(`save-interrupted: ${ok ? 'ok  ' : 'FAIL'} ${text}`);
  if (!ok) failed++;
};
try {
  const first = join(work, 'first');
  const won = /save-test: write-back stored/;
  await browse(first, base + '?scene=EP1Level1&headless&script=/probe/level1.txt', { until: won, init: hook('') });
  const old = await stored(first);
  check(old.record && old.file, 'level 1 won: the old record is stored and loads');
  if (!old.record || !old.file) throw new Error('no old record to start from');

  const cases = [
    { name: 'killed before the write-back', stopAt: 'before', expect: 'old' },
    { name: 'killed during the write-back', stopAt: 'during', expect: 'old' },
    { name: 'killed after the write-back', stopAt: 'stored', expect: 'new' },
    { name: 'not killed', stopAt: '', expect: 'new' },
  ];
  let newRecord = null;
  for (const c of cases) {
    const profile = join(work, c.stopAt || 'whole');
    cpSync(first, profile, { recursive: true });
    const url = base + '?scene=EP1Level2&headless&script=/probe/level2.txt';
    if (c.stopAt) await browse(profile, url, { until: /save-test: stopped/, kill: true, init: hook(c.stopAt, old.file) });
    else await browse(profile, url, { until: won, init: hook('', old.file) });
    const after = await stored(profile);
    if (!after.record || !after.file) {
      check(false, `${c.name}: no record loads after the restart (${after.lines.slice(-3).join(' | ')})`);
      continue;
    }
    const isOld = after.file === old.file && after.backup === old.backup;
    // The new record: another file than the old, whose backup is the old record.
    const isNew = after.file !== old.file && after.backup === old.file;
    if (c.expect === 'new' && isNew) newRecord ??= after.record;
    const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
    const recordOk = isOld ? same(after.record, old.record) : isNew && (!newRecord || same(after.record, newRecord));
    check((c.expect === 'old' ? isOld : isNew) && recordOk,
      `${c.name}: the ${isOld ? 'old' : isNew ? 'new' : 'DAMAGED or mixed'} record (expected the ${c.expect}), ` +
      `${recordOk ? 'loaded' : 'NOT the record saved'}, backup ${isNew ? 'the old record' : isOld ? 'as it was' : 'wrong'}`);
  }
  check(newRecord && JSON.stringify(newRecord) !== JSON.stringify(old.record), 'the new record is not the old one (level 2 counted)');
} catch (e) {
  check(false, String(e.message || e));
} finally {
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed ? `save-interrupted: ${failed} FAILED` : 'save-interrupted: all passed');
process.exit(failed ? 1 : 0);
