// ctest's entry to the console's browser tests: every *.test.mjs beside this file, under node's
// own test runner. Without playwright-core or Chromium the run is skipped (exit 77), unless
// CAMILLERO_REQUIRE_BROWSER says a browser must be there (the README's test command does).

import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const required = process.env.CAMILLERO_REQUIRE_BROWSER === '1';

function unavailable(why) {
  console.log((required ? 'cannot run the browser tests: ' : 'browser tests skipped: ') + why);
  process.exit(required ? 1 : 77);
}

try {
  await import('playwright-core');
} catch {
  unavailable('playwright-core is not installed (npm ci --prefix tests/console)');
}
const { chromiumPath } = await import('./support.mjs');
if (!chromiumPath()) unavailable('no chromium on PATH (Debian package chromium)');

const files = readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort().map((f) => join(here, f));
const run = spawnSync(process.execPath, ['--test', '--test-reporter=spec', '--test-concurrency=1', ...files], { stdio: 'inherit' });
process.exit(run.status ?? 1);
