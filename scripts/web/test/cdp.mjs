// A small DevTools-protocol client for a Chromium started with --remote-debugging-pipe: the
// browser reads commands on its file descriptor 3 and answers on 4, each message one JSON text
// ended by a NUL byte. Node's own child_process is all it needs, so the browser test has no
// package to install and no port to find for the browser.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  static async launch({ executable = 'chromium', args = [], log = () => {} } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'cretaclash-chromium-'));
    const child = spawn(executable, [
      '--headless=new',
      '--remote-debugging-pipe',
      `--user-data-dir=${profile}`,
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--mute-audio',
      // Chromium refuses to start its sandbox as root (a CI container); elsewhere it keeps it.
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      ...args,
      'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile, log);
    await browser.ready();
    return browser;
  }

  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();  // id -> {resolve, reject, method}
    this.listeners = new Map();  // sessionId|'' -> Set of (method, params) callbacks
    this.stderr = '';
    this.exited = false;
    child.stderr.on('data', (d) => {
      // Keep the tail only: a crash report is at the end.
      this.stderr = (this.stderr + d.toString()).slice(-20000);
    });
    child.on('exit', (code, signal) => {
      this.exited = true;
      const why = new Error(`chromium exited (${code ?? signal})\n${this.stderr.slice(-2000)}`);
      for (const p of this.pending.values()) p.reject(why);
      this.pending.clear();
    });
    this.out = child.stdio[3];
    // A browser that dies closes its pipes; the exit handler above reports why.
    child.stdio[3].on('error', () => {});
    child.stdio[4].on('error', () => {});
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const text = buffered.subarray(0, end).toString('utf8');
        buffered = buffered.subarray(end + 1);
        this.dispatch(JSON.parse(text));
      }
    });
  }

  async ready() {
    // The first answer proves the pipe works.
    const v = await this.send('Browser.getVersion');
    this.version = v.product;
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    const set = this.listeners.get(msg.sessionId ?? '');
    if (set) for (const fn of [...set]) fn(msg.method, msg.params);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`chromium has exited; cannot ${method}`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.out.write(JSON.stringify(msg) + '\0');
    });
  }

  on(sessionId, fn) {
    const key = sessionId ?? '';
    if (!this.listeners.has(key)) this.listeners.set(key, new Set());
    this.listeners.get(key).add(fn);
    return () => this.listeners.get(key).delete(fn);
  }

  async newPage({ width, height, touch = true } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.init({ width, height, touch });
    return page;
  }

  async close() {
    if (!this.exited) {
      const gone = new Promise((r) => this.child.once('exit', r));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.consoleFns = new Set();
    this.errors = [];
    browser.on(sessionId, (method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? '')).join(' ');
        for (const fn of [...this.consoleFns]) fn(text, params.executionContextId);
      } else if (method === 'Runtime.exceptionThrown') {
        const d = params.exceptionDetails;
        this.errors.push(d.exception?.description ?? d.text);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async init({ width, height, touch }) {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    if (width && height) {
      await this.send('Emulation.setDeviceMetricsOverride', {
        width, height, deviceScaleFactor: 1, mobile: touch,
        screenOrientation: { type: 'landscapePrimary', angle: 90 },
      });
    }
    // A touch screen as a phone has: the page sees touch events and maxTouchPoints.
    if (touch) await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 10 });
    this.width = width;
    this.height = height;
  }

  onConsole(fn) {
    this.consoleFns.add(fn);
    return () => this.consoleFns.delete(fn);
  }

  waitForEvent(method, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const off = this.browser.on(this.sessionId, (m, p) => {
        if (m !== method) return;
        off();
        clearTimeout(timer);
        resolve(p);
      });
      const timer = setTimeout(() => {
        off();
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
    });
  }

  async goto(url) {
    const loaded = this.waitForEvent('Page.loadEventFired', 60000);
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigate ${url}: ${r.errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.waitForEvent('Page.loadEventFired', 60000);
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  async evaluate(expression, timeoutMs = 20000) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`evaluate took over ${timeoutMs} ms: ${expression.slice(0, 80)}`)), timeoutMs);
    });
    const r = await Promise.race([
      this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }), late,
    ]).finally(() => clearTimeout(timer));
    if (r.exceptionDetails) {
      throw new Error(`evaluate: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  // Touch points are page CSS pixels: [{id, x, y}]. touchStart and touchMove list every finger
  // that is down (new and moved ones alike); touchEnd lists the ones that lift.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 })),
    });
  }

  key(type, { key, code, keyCode }) {
    return this.send('Input.dispatchKeyEvent', {
      type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
    });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
