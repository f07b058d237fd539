// The browser build played in headless Chromium with real touch events, the way a phone sends
// them: several fingers at once through the DevTools protocol's Input.dispatchTouchEvent.
//
//   node scripts/web/test/web_test.mjs --dist build-web/dist [--screenshots DIR] [--report FILE]
//        [--width 960 --height 540] [--chromium chromium]
//
// It serves the folder on 127.0.0.1 itself (python3's http.server on a free port), so it can
// also take the server away and show that the game then starts from the service worker's cache.
// The game runs with `--trace -`: every game event arrives as one "CCTRACE {json}" console line,
// and the checks read those, as the desktop end-to-end tests read the trace file.
//
// Where to touch comes from the game itself: the desktop end-to-end scripts' taps and touches
// (tests/e2e/data, screen pixels of a 1920x1080 screen from the bottom-left, kept in step with
// the menus by their own tests) and the two-player scene's button layout, scaled to the canvas.
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zc, gzip } from 'node:zlib';

import { Browser } from './cdp.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const E2E = join(ROOT, 'tests', 'e2e', 'data');
const REF_W = 1920;
const REF_H = 1080;
const gzipAsync = promisify(gzip);
const brotliAsync = promisify(brotliCompress);

function parseArgs(argv) {
  const o = {
    dist: join(ROOT, 'build-web', 'dist'),
    screenshots: join(ROOT, 'build-web', 'screenshots'),
    report: join(ROOT, 'build-web', 'web-test-report.json'),
    width: 960,
    height: 540,
    chromium: process.env.CHROMIUM || 'chromium',
  };
  for (let i = 2; i < argv.length; i += 2) {
    const k = argv[i].replace(/^--/, '');
    if (!(k in o) || i + 1 >= argv.length) throw new Error(`unknown or incomplete option ${argv[i]}`);
    o[k] = typeof o[k] === 'number' ? Number(argv[i + 1]) : resolve(argv[i + 1]);
    if (k === 'chromium') o[k] = argv[i + 1];
  }
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- Download size -------------------------------------------------------------------------

// Every file as a server sends it compressed: gzip at its best and brotli at its best (what a
// static host serves precompressed), on node's worker threads.
async function sizes(dist) {
  const rows = [];
  const walk = (dir) => {
    for (const n of readdirSync(dir).sort()) {
      const p = join(dir, n);
      if (statSync(p).isDirectory()) walk(p);
      else {
        const data = readFileSync(p);
        rows.push({
          file: p.slice(dist.length + 1),
          raw: data.length,
          gzip: gzipAsync(data, { level: 9 }).then((b) => b.length),
          brotli: brotliAsync(data, { params: { [zc.BROTLI_PARAM_QUALITY]: 11, [zc.BROTLI_PARAM_SIZE_HINT]: data.length } })
              .then((b) => b.length),
        });
      }
    }
  };
  walk(dist);
  for (const r of rows) {
    r.gzip = await r.gzip;
    r.brotli = await r.brotli;
  }
  const total = (k) => rows.reduce((s, r) => s + r[k], 0);
  return { rows, raw: total('raw'), gzip: total('gzip'), brotli: total('brotli') };
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// --- The server ----------------------------------------------------------------------------

function serve(dist) {
  return new Promise((resolvePort, reject) => {
    // Port 0: the system picks a free one, and the server says which.
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
        { cwd: dist, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const onData = (d) => {
      out += d.toString();
      const m = /port (\d+)/.exec(out);
      if (m) {
        child.stdout.off('data', onData);
        resolvePort({ child, port: Number(m[1]) });
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', () => {});  // one line a request; not wanted
    child.on('exit', (code) => reject(new Error(`http.server exited (${code}): ${out}`)));
  });
}

function stop(child) {
  return new Promise((r) => {
    if (child.exitCode !== null) return r();
    child.once('exit', r);
    child.kill('SIGTERM');
  });
}

// --- The game seen through its console ------------------------------------------------------

// Runs in the page before the game: a clock that goes as the game's own (each frame adds the
// time since the last, at most a tenth of a second, as the engine does), and its reading at
// every trace line the game prints, so a wait of so many game seconds after an event holds
// however slowly the browser draws. Across a scene's loading the two may drift apart, so the
// checks wait for each scene itself before its taps; and a paused fight stops the game's clock
// but not this one, so they only wait on it while the game runs at normal speed.
const PAGE_CLOCK = `(() => {
  let clock = 0, last;
  const stamps = [];
  const tick = (now) => {
    if (last !== undefined) clock += Math.min((now - last) / 1000, 0.1);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const log = console.log;
  console.log = function (...a) {
    if (typeof a[0] === 'string' && a[0].startsWith('CCTRACE ')) stamps.push(clock);
    return log.apply(this, a);
  };
  window.__ccClock = () => clock;
  window.__ccStamp = (i) => stamps[i];
})();`;

class Game {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.ready = [];  // CCREADY milliseconds, one per page load
    this.tail = [];
    this.waiters = new Set();
    this.lines = new Map();  // page (JavaScript context) -> trace lines it printed
    this.log = [];  // every line that is not a trace line: the game's own log among them
    page.onConsole((text, context) => {
      this.tail.push(text);
      if (this.tail.length > 80) this.tail.shift();
      if (!text.startsWith('CCTRACE ')) this.log.push(text);
      if (text.startsWith('CCTRACE ')) {
        const line = this.lines.get(context) ?? 0;
        this.lines.set(context, line + 1);
        try {
          const e = JSON.parse(text.slice(8));
          e.line = line;
          e.context = context;
          this.events.push(e);
        } catch {
          this.tail.push('(the line above is not JSON)');
        }
      } else if (text.startsWith('CCREADY')) {
        this.ready.push(Number(text.split(/\s+/)[1]));
      }
      for (const w of [...this.waiters]) w();
    });
  }

  static async install(page) {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: PAGE_CLOCK });
    return new Game(page);
  }

  clock() {
    return this.page.evaluate('__ccClock()');
  }

  // Until `seconds` of game time have passed since `event` was traced.
  async after(event, seconds) {
    const stamp = await this.page.evaluate(`__ccStamp(${event.line})`);
    if (typeof stamp !== 'number') throw new Error(`no clock reading for ${JSON.stringify(event)} in this page`);
    const due = stamp + seconds;
    for (;;) {
      const left = due - (await this.clock());
      if (left <= 0) return;
      // Game time never runs faster than real time, so this never sleeps past the moment.
      await sleep(Math.max(10, left * 1000));
    }
  }

  mark() {
    return this.events.length;
  }

  // The kept art the game refused since log line `from`: [{path, why}] ("cache <file>: <why>;
  // it is made again").
  refusedArt(from) {
    const found = [];
    for (const line of this.log.slice(from)) {
      const m = /cache (\S+\.art): (.*); it is made again/.exec(line);
      if (m) found.push({ path: m[1], why: m[2] });
    }
    return found;
  }

  find(from, pred) {
    for (let i = from; i < this.events.length; ++i) if (pred(this.events[i])) return this.events[i];
    return undefined;
  }

  since(from, pred = () => true) {
    return this.events.slice(from).filter(pred);
  }

  // Resolves with the first event at or after `from` that matches; fails after timeoutMs.
  waitFor(from, pred, what, timeoutMs = 30000) {
    return this.until(() => this.find(from, pred), what, timeoutMs);
  }

  until(check, what, timeoutMs = 30000) {
    return new Promise((resolveValue, reject) => {
      const test = () => {
        const v = check();
        if (v) {
          this.waiters.delete(test);
          clearTimeout(timer);
          resolveValue(v);
        }
      };
      const timer = setTimeout(() => {
        this.waiters.delete(test);
        reject(new Error(`timed out after ${timeoutMs} ms waiting for ${what}`));
      }, timeoutMs);
      this.waiters.add(test);
      test();
    });
  }

  scene(from, name, timeoutMs) {
    return this.waitFor(from, (e) => e.event === 'scene' && e.name === name, `scene ${name}`, timeoutMs);
  }
}

// --- Fingers on the canvas --------------------------------------------------------------------

class Fingers {
  constructor(page, rect) {
    this.page = page;
    this.rect = rect;
    this.down = new Map();  // id -> {id, x, y} in page pixels
  }

  // A point of the 1920x1080 reference screen (from the bottom-left) on the page.
  at(x, y) {
    return {
      x: this.rect.left + (x / REF_W) * this.rect.width,
      y: this.rect.top + (1 - y / REF_H) * this.rect.height,
    };
  }

  points() {
    return [...this.down.values()];
  }

  async press(id, x, y) {
    this.down.set(id, { id, ...this.at(x, y) });
    await this.page.touch('touchStart', this.points());
  }

  async move(id, x, y) {
    this.down.set(id, { id, ...this.at(x, y) });
    await this.page.touch('touchMove', this.points());
  }

  // Chromium's touchEnd lists the fingers that leave (the others stay down); an empty list
  // lifts them all.
  async lift(id) {
    const p = this.down.get(id);
    if (!p) return;
    this.down.delete(id);
    await this.page.touch('touchEnd', [p]);
  }

  async tap(x, y, id = 20) {
    await this.press(id, x, y);
    await sleep(60);
    await this.lift(id);
  }

  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }

  // A desktop script's events at their game times after `start` (the trace event of the
  // scene the script was written for). Stops early once `done()` holds.
  async play(game, script, start, done = () => false) {
    for (const e of script) {
      if (done()) break;
      await game.after(start, e.t);
      if (e.tap) await this.tap(e.tap.x, e.tap.y);
      else if (e.touch) {
        const { id, phase, x, y } = e.touch;
        if (phase === 'down') await this.press(id, x, y);
        else if (phase === 'move') await this.move(id, x, y);
        else await this.lift(id);
      }
    }
    await this.liftAll();
  }
}

function loadScript(name) {
  const j = JSON.parse(readFileSync(join(E2E, name), 'utf8'));
  return (Array.isArray(j) ? j : j.events).filter((e) => e.tap || e.touch);
}

// The centre of a button of a scene, in reference screen pixels from the bottom-left: the
// RectTransform chain from the scene's canvas down to the button, at the reference size.
function buttonCentre(sceneName, path) {
  const scene = JSON.parse(readFileSync(join(ROOT, 'content', 'scenes', sceneName + '.json'), 'utf8'));
  const names = path.split('/');
  let objects = scene.objects;
  let rect = { x0: 0, y0: 0, x1: REF_W, y1: REF_H };  // the canvas
  let centre = null;
  for (const [i, name] of names.entries()) {
    const o = objects.find((c) => c.name === name);
    if (!o) throw new Error(`${sceneName}: no ${names.slice(0, i + 1).join('/')}`);
    const rt = (o.components || []).find((c) => c.type === 'RectTransform');
    if (rt) {
      const w = rect.x1 - rect.x0;
      const h = rect.y1 - rect.y0;
      const ax0 = rect.x0 + rt.anchorMin[0] * w;
      const ay0 = rect.y0 + rt.anchorMin[1] * h;
      const ax1 = rect.x0 + rt.anchorMax[0] * w;
      const ay1 = rect.y0 + rt.anchorMax[1] * h;
      const sw = ax1 - ax0 + rt.sizeDelta[0];
      const sh = ay1 - ay0 + rt.sizeDelta[1];
      const px = ax0 + (ax1 - ax0) * rt.pivot[0] + rt.anchoredPosition[0];
      const py = ay0 + (ay1 - ay0) * rt.pivot[1] + rt.anchoredPosition[1];
      rect = { x0: px - rt.pivot[0] * sw, y0: py - rt.pivot[1] * sh };
      rect.x1 = rect.x0 + sw;
      rect.y1 = rect.y0 + sh;
      centre = { x: (rect.x0 + rect.x1) / 2, y: (rect.y0 + rect.y1) / 2 };
    }
    objects = o.children || [];
  }
  return centre;
}

// --- The checks ------------------------------------------------------------------------------

class Run {
  constructor(opts) {
    this.opts = opts;
    this.results = [];
    this.figures = {};
    this.began = performance.now();
  }

  // Where the run is, with the time since it began: a CI log that stops shows where.
  step(what) {
    console.log(`     [${((performance.now() - this.began) / 1000).toFixed(1).padStart(5)} s] ${what}`);
  }

  ok(name, detail = '') {
    this.results.push({ name, ok: true, detail });
    console.log(`ok   ${name}${detail ? ' — ' + detail : ''}`);
  }

  fail(name, detail) {
    this.results.push({ name, ok: false, detail });
    console.log(`FAIL ${name} — ${detail}`);
  }

  check(name, cond, detail) {
    if (cond) this.ok(name, detail);
    else this.fail(name, detail);
    return cond;
  }

  async shot(page, name) {
    mkdirSync(this.opts.screenshots, { recursive: true });
    const file = join(this.opts.screenshots, `web-${name}.png`);
    writeFileSync(file, await page.screenshot());
    return file;
  }
}

async function canvasRect(page) {
  return page.evaluate(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  })()`);
}

// Frames a second the page really draws, counted over `ms`.
async function frameRate(page, ms = 1000) {
  return page.evaluate(`new Promise((done) => {
    let n = 0;
    const t0 = performance.now();
    const step = () => {
      ++n;
      if (performance.now() - t0 < ${ms}) requestAnimationFrame(step);
      else done(n * 1000 / (performance.now() - t0));
    };
    requestAnimationFrame(step);
  })`);
}

async function main() {
  const opts = parseArgs(process.argv);
  const run = new Run(opts);

  const server = await serve(opts.dist);
  const base = `http://127.0.0.1:${server.port}/`;
  const browser = await Browser.launch({
    executable: opts.chromium,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
      `--window-size=${opts.width},${opts.height}`],
  });
  let page;
  let game;
  let serverUp = true;
  try {
    page = await browser.newPage({ width: opts.width, height: opts.height, touch: true });
    game = await Game.install(page);
    await scenarios(run, page, game, base, async () => {
      await stop(server.child);
      serverUp = false;
    });
  } catch (e) {
    run.fail('the run', e.stack || String(e));
    if (page) {
      try {
        console.log('     screenshot of the failure: ' + await run.shot(page, 'failure'));
      } catch { /* the page may be gone */ }
    }
  } finally {
    if (game) {
      const failed = run.results.some((r) => !r.ok);
      if (failed) console.log('     last console lines:\n       ' + game.tail.slice(-40).join('\n       '));
      if (page.errors.length) console.log('     page errors:\n       ' + page.errors.join('\n       '));
    }
    await browser.close();
    if (serverUp) await stop(server.child);
  }

  // After the browser, so the compression takes no time from the game's frames.
  const size = await sizes(opts.dist);
  run.figures.download = { raw: size.raw, gzip: size.gzip, brotli: size.brotli, files: size.rows };
  for (const r of size.rows) {
    console.log(`     ${r.file.padEnd(24)} ${mb(r.raw).padStart(10)} raw ${mb(r.gzip).padStart(10)} gzip ${mb(r.brotli).padStart(10)} brotli`);
  }
  console.log(`     download: ${mb(size.gzip)} gzip, ${mb(size.brotli)} brotli (${mb(size.raw)} raw); goal 15 MB compressed`);
  if (run.figures.firstFrameMs) {
    console.log(`     first frame of the menu: ${(run.figures.firstFrameMs / 1000).toFixed(2)} s from an empty cache, ` +
        `${(run.figures.firstFrameWarmMs / 1000).toFixed(2)} s from the service worker's; goal 3 s`);
  }

  mkdirSync(dirname(opts.report), { recursive: true });
  if (game) {
    writeFileSync(opts.report.replace(/\.json$/, '') + '-trace.jsonl',
        game.events.map((e) => JSON.stringify(e)).join('\n') + '\n');
  }
  writeFileSync(opts.report, JSON.stringify({ browser: browser.version, viewport: [opts.width, opts.height],
    results: run.results, figures: run.figures }, null, 1) + '\n');
  const failed = run.results.filter((r) => !r.ok).length;
  console.log(`${run.results.length - failed} passed, ${failed} failed; figures in ${opts.report}`);
  process.exit(failed ? 1 : 0);
}

// In the page: the art cache files in the game's IndexedDB storage (IDBFS keeps one record a
// file under its path, in the database named after the mount point). With cut set, each is cut
// to half its length as a page closing in the middle of writing it would leave it, its time
// left as it was, so the page's own write-back does not take it for a change to copy over.
const ART_IN_STORAGE = (cut) => `(async () => {
  const db = await new Promise((ok, fail) => {
    const r = indexedDB.open('/data');
    r.onsuccess = () => ok(r.result);
    r.onerror = () => fail(r.error);
  });
  const tx = db.transaction('FILE_DATA', 'readwrite');
  const store = tx.objectStore('FILE_DATA');
  const files = {};
  await new Promise((ok, fail) => {
    const c = store.openCursor();
    c.onerror = () => fail(c.error);
    c.onsuccess = () => {
      const cur = c.result;
      if (!cur) return ok();
      const v = cur.value;
      if (typeof cur.key === 'string' && cur.key.endsWith('.art') && v.contents) {
        let n = v.contents.length;
        if (${cut}) {
          n = n >> 1;
          cur.update({ ...v, contents: v.contents.slice(0, n) });
        }
        files[cur.key] = n;
      }
      cur.continue();
    };
  });
  await new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = () => fail(tx.error); });
  db.close();
  return files;
})()`;

async function scenarios(run, page, game, base, stopServer) {
  const args = (a) => `${base}index.html?args=${encodeURIComponent(a)}`;
  const shown = (from) => {
    const last = {};
    for (const e of game.since(from, (x) => x.event === 'roster_shown')) last[e.displayer] = e.fighter;
    return last;
  };

  // 1. The title menu from nothing: an empty profile, no cache, no service worker yet.
  run.step('opening the page');
  let from = game.mark();
  const navStart = performance.now();
  // The page passes on only options that cannot change saved progress: the stored difficulty
  // asked for here must not reach the game (the duel below checks the computer's level).
  await page.goto(args('--scene Menu --seed 1 --trace - --set-string DuelDifficulty=hard'));
  const menu = await game.scene(from, 'Menu', 60000);
  await game.until(() => game.ready.length >= 1, 'the first frame (CCREADY)', 60000);
  const firstFrame = game.ready[0];
  run.figures.firstFrameMs = firstFrame;
  run.check('the title menu loads and draws', firstFrame > 0,
      `first frame ${(firstFrame / 1000).toFixed(2)} s after the page's start (goal 3 s), ` +
      `${((performance.now() - navStart) / 1000).toFixed(2)} s as the test saw it`);
  const layout = await page.evaluate(`(() => {
    const c = document.getElementById('canvas');
    return { css: [c.clientWidth, c.clientHeight], backing: [c.width, c.height],
             loadingHidden: document.getElementById('loading').classList.contains('done'),
             args: Module.arguments.join(' ') };
  })()`);
  run.check('the canvas fills the page and the loading screen is gone',
      layout.css[0] === run.opts.width && layout.css[1] === run.opts.height && layout.loadingHidden,
      `canvas ${layout.css.join('x')} (backing ${layout.backing.join('x')})`);
  run.check('the page passes on only the harmless arguments', layout.args === '--scene Menu --seed 1 --trace -',
      `the game runs with "${layout.args}"`);
  const fps = await frameRate(page);
  run.figures.menuFps = fps;
  run.step(`the menu draws ${fps.toFixed(1)} frames a second`);
  await game.after(menu, 1.6);  // past the opening fade
  await run.shot(page, 'menu');

  // 2. The menus' own way into a duel by touch, as the desktop difficulty test takes it:
  // "Versus computer", "Arena", one step easier under the arena tiles, "Fight!". (Easy, too,
  // because the browser's frames are not the desktop tests' fixed 1/60 s: the computer's fight
  // takes another course, and at normal it can keep a scripted player stunned.)
  run.step('the way into a duel');
  const fingers = new Fingers(page, await canvasRect(page));
  // Each tap waits for its page to open and settle: the game's scene changes take their own
  // time in the browser, so the desktop script's clock times would run ahead of them.
  const tapOn = async (from, scene, x, y, settle = 1.0) => {
    const opened = await game.scene(from, scene, 30000);
    await game.after(opened, settle);
    await fingers.tap(x, y);
    return opened;
  };
  from = game.mark();
  await game.after(menu, 0.5);
  await fingers.tap(960, 567);  // "Versus computer"
  await tapOn(from, 'DuelSelect', 1720, 994);  // "Arena"
  await tapOn(from, 'ArenaSelect', 900, 120);  // one step easier
  await sleep(300);
  await fingers.tap(1720, 994);  // "Fight!"
  await game.scene(from, 'Duel', 30000);
  const computer = await game.waitFor(from, (e) => e.event === 'computer', 'the computer opponent', 10000);
  const picks = shown(from);
  const scenes = game.since(from, (e) => e.event === 'scene').map((e) => e.name);
  run.check('a tap path leads from the menu into a duel',
      scenes.join(' ') === 'DuelSelect ArenaSelect Duel' && computer.difficulty === 'easy',
      `${scenes.join(', ')}: ${picks.Side1} against the computer's ${picks.Side2} (${computer.difficulty})`);
  const fullscreen = await page.evaluate('!!document.fullscreenElement');
  run.check('the first tap takes the whole screen', fullscreen, fullscreen ? 'full screen' : 'not full screen');

  // 3. A thumb on the stick walks the fighter in while a second finger taps the strikes (the
  // desktop duel test's touches).
  run.step('walking in and striking');
  from = game.mark();
  const player = picks.Side1;
  const hitsByPlayer = () => game.since(from, (e) => e.event === 'hit' && e.attacker === player && e.victim === picks.Side2);
  const started = await game.waitFor(from, (e) => e.event === 'fight_start', 'the fight to start', 20000);
  // The desktop script's touches, its first one a moment after the fight has started.
  const walk = loadScript('duel_walk_and_strike.json');
  const lead = walk[0].t - 0.5;
  let fightShot = null;
  await fingers.play(game, walk.map((e) => ({ ...e, t: e.t - lead })), started, () => {
    if (!fightShot && hitsByPlayer().length >= 1) fightShot = run.shot(page, 'fight');
    return hitsByPlayer().length >= 3;
  });
  if (fightShot) await fightShot;
  const hits = hitsByPlayer();
  run.check('the stick walks the fighter in and a second finger\'s strikes land', hits.length >= 1,
      `${hits.length} hits by ${player} (${[...new Set(hits.map((h) => h.part))].join(', ')})`);

  // 4. The browser's back gesture is the game's back key: in a fight it pauses under the
  // confirmation panel, a second one closes it.
  run.step('the back gesture');
  from = game.mark();
  await page.evaluate('history.back()');
  const paused = await game.waitFor(from, (e) => e.event === 'confirm_panel', 'the pause panel', 10000)
      .catch(() => null);
  run.check('the back gesture pauses the fight', paused?.shown === true, paused ? 'panel shown' : 'no panel');
  await run.shot(page, 'paused');
  from = game.mark();
  await page.evaluate('history.back()');
  const resumed = await game.waitFor(from, (e) => e.event === 'confirm_panel', 'the panel to close', 10000)
      .catch(() => null);
  run.check('a second back gesture resumes it', resumed?.shown === false, resumed ? 'panel hidden' : 'no change');

  // 5. Offline, a reload keeps the chosen difficulty: with the server gone the service worker
  // starts the game from its cache, the store comes back from IndexedDB, and the next duel's
  // computer plays easy again (normal when nothing is stored).
  run.step('the service worker, then the server stopped and the page reloaded');
  const worker = await page.evaluate(`(async () => {
    const reg = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const files = [];
    for (const n of names) for (const r of await (await caches.open(n)).keys()) files.push(new URL(r.url).pathname);
    return { active: !!reg.active, caches: names, files };
  })()`, 60000);
  run.check('the service worker keeps the whole build',
      worker.active && worker.caches.length === 1 &&
          ['/game.js', '/game.wasm', '/game.data', '/index.html'].every((f) => worker.files.includes(f)),
      `cache ${worker.caches.join(', ')}: ${worker.files.length} files`);
  await stopServer();
  from = game.mark();
  const readyBefore = game.ready.length;
  const logBefore = game.log.length;
  await page.reload();
  const menuAgain = await game.scene(from, 'Menu', 60000);
  await game.until(() => game.ready.length > readyBefore, 'the first frame after the reload', 60000);
  run.figures.firstFrameWarmMs = game.ready[game.ready.length - 1];
  run.ok('the game starts again with the server gone',
      `first frame ${(run.figures.firstFrameWarmMs / 1000).toFixed(2)} s, from the service worker's cache`);
  from = game.mark();
  await game.after(menuAgain, 1.0);
  await fingers.tap(960, 567);  // "Versus computer"
  const select = await game.scene(from, 'DuelSelect', 30000);
  await game.after(select, 1.2);
  await run.shot(page, 'duel-select');
  await fingers.tap(1720, 994);  // "Arena"
  await tapOn(from, 'ArenaSelect', 1720, 994);  // "Fight!"
  const computer2 = await game.waitFor(from, (e) => e.event === 'computer', 'the computer opponent', 30000);
  run.check('a reload keeps the stored difficulty', computer2.difficulty === 'easy',
      `the computer plays ${computer2.difficulty}`);
  // Through the menu and into a duel again, every piece of art the game kept is read back.
  const refusedAfterReload = game.refusedArt(logBefore);
  run.check('after the reload the kept art is read back, none refused', refusedAfterReload.length === 0,
      refusedAfterReload.map((r) => `${r.path.split('/').pop()}: ${r.why}`).slice(0, 3).join(' | ') ||
          'no art made again');

  // 6. Two players on one screen, from the title menu (the pause panel's menu button leads
  // there, as in the desktop pause test). Each half has its own stick and strikes, and both
  // are held at once: player 1 walks in and lands a blow while player 2 stands; then player 1
  // walks away and holds there while player 2's stick brings it within reach to land its own
  // (a thrown weapon does not count: it reaches from afar).
  run.step('two players');
  from = game.mark();
  await game.waitFor(from, (e) => e.event === 'fight_start', 'the fight to start', 20000);
  await page.evaluate('history.back()');
  await game.waitFor(from, (e) => e.event === 'confirm_panel' && e.shown, 'the pause panel', 10000);
  await sleep(1000);
  await fingers.tap(960, 440);  // the pause panel's "Menu"
  from = game.mark();
  await tapOn(from, 'Menu', 960, 474);  // "Two players"
  await tapOn(from, 'DuelSelect2P', 1720, 994);  // "Arena"
  await tapOn(from, 'ArenaSelect2P', 1720, 994);  // "Fight!"
  await game.scene(from, 'Duel2P', 20000);
  const started2 = await game.waitFor(from, (e) => e.event === 'fight_start', 'the two-player fight to start', 20000);
  const { Side1: p1, Side2: p2 } = shown(from);
  await game.after(started2, 0.5);  // as the desktop scripts, a moment into the fight
  from = game.mark();
  const centre = (path) => buttonCentre('Duel2P', path);
  const strikes = ['HitUpButton', 'HitLeftButton', 'HitRightButton', 'HitDownButton'];
  const stick1 = centre('HUD/Controls/StickArea/StickBase');
  const stick2 = centre('HUD/ControlsP2/StickArea/StickBase');
  const strike1 = strikes.map((b) => centre(`HUD/Controls/${b}`));
  const strike2 = strikes.map((b) => centre(`HUD/ControlsP2/${b}`));
  const blows = (a, v, after) => game.since(after, (e) =>
    e.event === 'hit' && e.attacker === a && e.victim === v && e.part !== 'projectile').length;
  // Taps the strike buttons of one half with finger `id` until `landed()` or `tries` run out.
  const strikeUntil = async (id, buttons, landed, tries) => {
    for (let i = 0; i < tries && !landed(); ++i) {
      const b = buttons[i % buttons.length];
      await fingers.press(id, b.x, b.y);
      await sleep(70);
      await fingers.lift(id);
      await sleep(180);
    }
  };
  await fingers.press(0, stick1.x, stick1.y);
  await fingers.move(0, stick1.x + 170, stick1.y);  // player 1 walks right, towards player 2
  await strikeUntil(2, strike1, () => blows(p1, p2, from) > 0, 80);
  const p1Blows = blows(p1, p2, from);
  await run.shot(page, 'two-players');
  await fingers.move(0, stick1.x - 170, stick1.y);  // player 1 backs away...
  const away = game.events[game.events.length - 1];
  await game.after(away, 1.5);
  await fingers.move(0, stick1.x, stick1.y);  // ...and holds still with the thumb down
  const second = game.mark();
  await fingers.press(1, stick2.x, stick2.y);
  await fingers.move(1, stick2.x - 170, stick2.y);  // player 2 walks left, after player 1
  await strikeUntil(3, strike2, () => blows(p2, p1, second) > 0, 80);
  await fingers.liftAll();
  const p2Blows = blows(p2, p1, second);
  run.check('in a two-player duel fingers on both halves move both fighters and both strike',
      p1Blows > 0 && p2Blows > 0,
      `${p1} walked in and hit ${p2} ${p1Blows} times; ${p2} followed it and hit back ${p2Blows} times`);

  // 7. Kept art cut short, as a page closed in the middle of writing it could leave it: the next
  // start says so for each file it needs, makes it again and plays on; once the page has
  // written the new files back, the start after reads them without a word.
  run.step('the kept art cut short in the storage, then the page reloaded twice');
  const cut = await page.evaluate(ART_IN_STORAGE(true), 30000);
  from = game.mark();
  let logFrom = game.log.length;
  let readyFrom = game.ready.length;
  await page.reload();
  const menuCut = await game.scene(from, 'Menu', 60000);
  await game.until(() => game.ready.length > readyFrom, 'the first frame after the cut', 60000);
  await game.after(menuCut, 2.0);
  const refusedCut = game.refusedArt(logFrom);
  const cutPaths = new Set(Object.keys(cut));
  run.check('art cut short is said once a file and made again, and the menu plays on',
      refusedCut.length > 0 && refusedCut.every((r) => cutPaths.has(r.path) && /cut short|not a file of this cache/.test(r.why)) &&
          new Set(refusedCut.map((r) => r.path)).size === refusedCut.length && page.errors.length === 0,
      `${Object.keys(cut).length} files cut; ${refusedCut.length} refused on the way to the menu` +
          (refusedCut.length ? ` (${refusedCut[0].path.split('/').pop()}: ${refusedCut[0].why})` : ''));
  // The page writes changes back a moment after the frame that made them.
  const remade = refusedCut.map((r) => r.path);
  let stored = {};
  for (let i = 0; i < 50; ++i) {
    stored = await page.evaluate(ART_IN_STORAGE(false), 30000);
    if (remade.every((p) => stored[p] > cut[p])) break;
    await sleep(200);
  }
  run.check('the remade art reaches the storage whole', remade.every((p) => stored[p] > cut[p]),
      `${remade.filter((p) => stored[p] > cut[p]).length} of ${remade.length} written back`);
  from = game.mark();
  logFrom = game.log.length;
  readyFrom = game.ready.length;
  await page.reload();
  const menuWhole = await game.scene(from, 'Menu', 60000);
  await game.until(() => game.ready.length > readyFrom, 'the first frame after the art was remade', 60000);
  await game.after(menuWhole, 2.0);
  const refusedAgain = game.refusedArt(logFrom).filter((r) => remade.includes(r.path));
  run.check('the next start reads the remade art back', refusedAgain.length === 0,
      refusedAgain.length ? `${refusedAgain.length} refused again` : `${remade.length} files read without a word`);

  run.check('no script error on the page', page.errors.length === 0, page.errors.slice(0, 3).join(' | '));
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
