// What the console's browser tests share: the real service on a free loopback port over a fresh
// demo database, the bearers' side of the REST contract, and Debian's Chromium driven by
// Playwright (no browser of Playwright's own).

import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';
import { createRequire } from 'node:module';

export function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, name);
    try { accessSync(candidate, constants.X_OK); return candidate; } catch { /* next */ }
  }
  return null;
}

export const hasFaketime = () => existsSync(FAKETIME);

export function chromiumPath() {
  return process.env.CAMILLERO_CHROMIUM || findOnPath('chromium') || findOnPath('chromium-browser');
}

const FAKETIME = '/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1';

// The service's clock under libfaketime (Debian's faketime): it starts at the time written in
// the file and runs on from there; writing another time moves it there at once.
function fakeClock(dir, start) {
  const file = join(dir, 'faketime');
  const set = (local) => writeFileSync(file, '@' + local.replace('T', ' ') + '\n');
  set(start);
  return {
    set,
    env: { LD_PRELOAD: FAKETIME, FAKETIME_TIMESTAMP_FILE: file, FAKETIME_NO_CACHE: '1', FAKETIME_DONT_FAKE_MONOTONIC: '1' },
  };
}

// Starts camillero-service, on a fresh demo hospital unless given a database; resolves once it
// prints its address. With `fakeTime` ("2024-05-06T23:50:00") its clock starts there and
// `setTime` moves it; `args` go to the service's command line.
export async function startService({ db, fakeTime, args = [] } = {}) {
  const binary = process.env.CAMILLERO_SERVICE;
  if (!binary) throw new Error('CAMILLERO_SERVICE names no service binary');
  const dir = mkdtempSync(join(tmpdir(), 'consola-'));
  const token = randomBytes(24).toString('hex');
  const clock = fakeTime ? fakeClock(dir, fakeTime) : null;
  // The token goes in the environment, where the process list does not show it.
  const child = spawn(binary, ['--db', db || join(dir, 'hospital.db'), '--port', '0', ...args],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, CAMILLERO_ADMIN_TOKEN: token, ...(clock ? clock.env : {}) } });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/[\d.]+:\d+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error('the service ended (' + code + '): ' + log)));
  });
  const admin = async (method, path, body) => {
    const res = await fetch(url + path, {
      method, headers: { Authorization: 'Bearer ' + token, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(method + ' ' + path + ': ' + res.status + ' ' + await res.text());
    return res.json();
  };
  // A bearer's device, played with the admin token: it speaks for any bearer, as a device token
  // speaks for its own.
  const device = async (method, path, body) => {
    const res = await fetch(url + path, {
      method, headers: { Authorization: 'Bearer ' + token, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(method + ' ' + path + ': ' + res.status + ' ' + await res.text());
    return res.json().catch(() => null);
  };
  const stop = async () => {
    if (child.exitCode === null) {
      const ended = new Promise((r) => child.on('exit', r));
      child.kill('SIGTERM');
      await ended;
    }
    rmSync(dir, { recursive: true, force: true });
  };
  return { url, token, admin, device, stop, log: () => log, setTime: clock ? clock.set : null };
}

export async function launchBrowser() {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('no chromium on PATH (Debian package chromium)');
  return chromium.launch({
    executablePath,
    args: ['--lang=es-AR', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A page on the console, logged in as the demo supervisor unless told otherwise.
export async function openConsole(browser, service, { viewport = { width: 1440, height: 900 }, login = true } = {}) {
  const context = await browser.newContext({ viewport, locale: 'es-AR' });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.goto(service.url + '/console/');
  if (login) await logIn(page, 'asanchez', 'supervisa1');
  return { page, context, problems };
}

export async function logIn(page, usuario, password) {
  await page.fill('#usuario', usuario);
  await page.fill('#password', password);
  await page.click('#btnIngresar');
}

// A local time as the service keeps it, minutes from now.
export function localIso(minutes = 0) {
  const d = new Date(Date.now() + minutes * 60000);
  const p = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`;
}

// axe-core's findings on the page as it stands (its source evaluated in the page, which the
// page's own script policy does not stop).
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length} × ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(' | ')}`);
}
