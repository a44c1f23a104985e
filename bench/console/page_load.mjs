// The console's page in headless Chromium: from navigation to its first full view painted (the
// "consola-dibujada" mark), logged in, over a busy day (50 bearers, 500 transfers, or as many as
// asked) and over a day with no data. The two sides run alternated, one page of each per round,
// so a change in the machine's load falls on both; prints the medians, their ratio and the load
// average.
//
//   CAMILLERO_SERVICE=build/service/camillero-service CAMILLERO_FIXTURE=build/bench/console/console_fixture \
//     node bench/console/page_load.mjs [ROUNDS] [TRANSFERS]

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, startService } from '../../tests/console/support.mjs';

const rounds = Number(process.argv[2] || 15);
const transfers = Number(process.argv[3] || 500);
const fixture = process.env.CAMILLERO_FIXTURE;
if (!fixture) throw new Error('CAMILLERO_FIXTURE names no console_fixture binary');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

async function side(kind) {
  const dir = mkdtempSync(join(tmpdir(), 'consola-bench-'));
  const db = join(dir, 'hospital.db');
  execFileSync(fixture, ['--db', db, '--' + kind, ...(kind === 'busy' ? ['--transfers', String(transfers)] : [])]);
  const service = await startService({ db });
  return { kind, service, dir, times: [], stop: async () => { await service.stop(); rmSync(dir, { recursive: true, force: true }); } };
}

async function load(browser, s, round) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const login = await context.request.post(s.service.url + '/console/api/login', {
    data: { usuario: 'asanchez', password: 'supervisa1' }, headers: { Origin: s.service.url },
  });
  if (!login.ok()) throw new Error('login failed: ' + login.status());
  const page = await context.newPage();
  await page.goto(s.service.url + '/console/');
  await page.waitForFunction(() => performance.getEntriesByName('consola-dibujada').length > 0, null, { timeout: 20000 });
  const ms = await page.evaluate(() => performance.getEntriesByName('consola-dibujada')[0].startTime);
  if (round > 0) s.times.push(ms); // the first round warms the browser and the services up
  // The rest of the day follows the first view; it is in before the next page starts, so that
  // neither side's load runs beside the other's.
  await page.waitForFunction(() => !document.querySelector('#cuentaTraslados').textContent.startsWith('Cargando'), null, { timeout: 20000 });
  if (round === 1) console.log(`${s.kind}: ${await page.locator('#tablaTraslados tbody tr').count()} transfer rows in the list`);
  await context.close();
}

const browser = await launchBrowser();
const empty = await side('empty');
const busy = await side('busy');
const before = loadAverage();
try {
  for (let round = 0; round <= rounds; ++round) {
    // Alternated, and which side goes first alternates too.
    const order = round % 2 ? [busy, empty] : [empty, busy];
    for (const s of order) await load(browser, s, round);
  }
  const e = median(empty.times);
  const b = median(busy.times);
  console.log(`first view painted, median of ${rounds} alternated rounds: no data ${e.toFixed(1)} ms, `
    + `50 bearers and ${transfers} transfers ${b.toFixed(1)} ms`);
  console.log(`ratio ${(b / e).toFixed(2)} (target: at most 1.5); load average ${before} before, ${loadAverage()} after`);
} finally {
  await empty.stop();
  await busy.stop();
  await browser.close();
}
