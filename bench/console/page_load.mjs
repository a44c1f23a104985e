// The console's page in headless Chromium: from navigation to its first full view painted (the
// "consola-dibujada" mark), logged in, over a busy day (50 bearers, 500 transfers) and over a day
// with no data. Prints the medians and their ratio.
//
//   CAMILLERO_SERVICE=build/service/camillero-service CAMILLERO_FIXTURE=build/bench/console/console_fixture \
//     node bench/console/page_load.mjs [RUNS]

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, startService } from '../../tests/console/support.mjs';

const runs = Number(process.argv[2] || 15);
const fixture = process.env.CAMILLERO_FIXTURE;
if (!fixture) throw new Error('CAMILLERO_FIXTURE names no console_fixture binary');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function measure(browser, kind) {
  const dir = mkdtempSync(join(tmpdir(), 'consola-bench-'));
  const db = join(dir, 'hospital.db');
  execFileSync(fixture, ['--db', db, '--' + kind]);
  const service = await startService({ db });
  const times = [];
  try {
    for (let i = 0; i <= runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
      const login = await context.request.post(service.url + '/console/api/login', {
        data: { usuario: 'asanchez', password: 'supervisa1' }, headers: { Origin: service.url },
      });
      if (!login.ok()) throw new Error('login failed: ' + login.status());
      const page = await context.newPage();
      await page.goto(service.url + '/console/');
      await page.waitForFunction(() => performance.getEntriesByName('consola-dibujada').length > 0, null, { timeout: 20000 });
      const ms = await page.evaluate(() => performance.getEntriesByName('consola-dibujada')[0].startTime);
      const rows = await page.locator('#tablaTraslados tbody tr').count();
      if (i > 0) times.push(ms); // the first run warms the browser and the service up
      if (i === 1) console.log(`${kind}: ${rows} transfer rows drawn`);
      await context.close();
    }
  } finally {
    await service.stop();
    rmSync(dir, { recursive: true, force: true });
  }
  return times;
}

const browser = await launchBrowser();
try {
  const empty = await measure(browser, 'empty');
  const busy = await measure(browser, 'busy');
  const e = median(empty);
  const b = median(busy);
  console.log(`first view painted, median of ${runs}: no data ${e.toFixed(1)} ms, 50 bearers and 500 transfers ${b.toFixed(1)} ms`);
  console.log(`ratio ${(b / e).toFixed(2)} (target: at most 1.5)`);
} finally {
  await browser.close();
}
