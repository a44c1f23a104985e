// The day's report on a simulated hospital day: camillero-simulator plays 55 bearers and 550
// transfers through the phones' routes on a service whose clock it sets, and prints the figures
// its plan must give. Every figure of the "Informes" page, of its plots and of each CSV file is
// held against them (counts exactly, times within a second); the board shows each bearer's
// wristband readings, and "Requieren atención" what the simulator made late, each once.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { axeViolations, launchBrowser, openConsole, startService } from './support.mjs';
import { csvRows, number, seconds, tablesOf } from './report_support.mjs';

const shots = process.env.CAMILLERO_SCREENSHOTS;
if (shots) mkdirSync(shots, { recursive: true });
const MEASURES = ['asignacionComienzo', 'comienzoRetiro', 'retiroDestino', 'comienzoFin'];

async function simulate(service) {
  const dir = mkdtempSync(join(tmpdir(), 'simulado-'));
  const out = join(dir, 'cifras.json');
  const child = spawn(process.env.CAMILLERO_SIMULATOR, ['--url', service.url, '--out', out],
    { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, CAMILLERO_ADMIN_TOKEN: service.token } });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const code = await new Promise((resolve) => child.on('exit', resolve));
  assert.equal(code, 0, 'the simulator failed: ' + log);
  console.log(log.trim());
  const figures = JSON.parse(readFileSync(out, 'utf8'));
  rmSync(dir, { recursive: true, force: true });
  return figures;
}

const byName = (rows) => new Map(rows.map((r) => [r.nombre ?? r.motivo, r]));
const near = (actual, expected, within, what) =>
  assert.ok(expected === null ? actual === null : Math.abs(actual - expected) <= within, `${what}: ${actual}, expected ${expected}`);

// One table of the page or of a CSV file against the plan's rows, matched by their first cell.
function sameRows(rows, expected, columns, what) {
  assert.equal(rows.length, expected.length, what + ': rows');
  const want = byName(expected);
  for (const row of rows) {
    const e = want.get(row[0]);
    assert.ok(e, `${what}: ${row[0]} is not in the plan`);
    columns.forEach(([key, read, within], i) => near(read(row[i + 1]), e[key], within, `${what} ${row[0]} ${key}`));
  }
}

describe('the day report on a simulated day', { skip: !process.env.CAMILLERO_SIMULATOR && 'no simulator built' }, () => {
  let service;
  let browser;
  let plan;
  let page;
  let context;
  let problems;
  before(async () => {
    service = await startService({ args: ['--test-clock'] });
    plan = await simulate(service);
    browser = await launchBrowser();
    ({ page, context, problems } = await openConsole(browser, service));
    await page.waitForSelector('#tablaCamilleros tbody tr');
  });
  after(async () => {
    await context?.close();
    await browser?.close();
    await service?.stop();
  });

  test('the service computes the figures the plan gives', async () => {
    const r = await service.admin('GET', '/console/api/informe?dia=' + plan.dia);
    const counts = ['solicitados', 'comenzados', 'finalizados', 'canceladosCamillero', 'canceladosConsola'];
    r.horas.forEach((h, i) => {
      for (const k of counts) assert.equal(h[k], plan.horas[i][k], `hour ${i} ${k}`);
      near(h.horasEnTurno, plan.horas[i].horasEnTurno, 0.011, `hour ${i} on shift`);
      near(h.porCamilleroHora, plan.horas[i].porCamilleroHora, 0.011, `hour ${i} per bearer`);
    });
    assert.equal(plan.horas.reduce((a, h) => a + h.solicitados, 0), 550);
    const groups = (list) => new Map(list.map((g) => [g.idUsuario ?? g.nombre, g]));
    for (const [mine, theirs] of [[[r.tiempos.total], [plan.tiempos.total]], [r.tiempos.porTipo, plan.tiempos.porTipo],
      [r.tiempos.porCamillero, plan.tiempos.porCamillero]]) {
      const want = groups(theirs);
      assert.equal(mine.length, theirs.length);
      for (const g of mine) {
        const e = want.get(g.idUsuario ?? g.nombre);
        for (const m of MEASURES) {
          assert.equal(g[m].n, e[m].n, `${g.nombre} ${m} n`);
          near(g[m].mediana, e[m].mediana, 1, `${g.nombre} ${m} median`);
          near(g[m].p90, e[m].p90, 1, `${g.nombre} ${m} p90`);
        }
      }
    }
    assert.deepEqual(r.cancelaciones, plan.cancelaciones);
    assert.deepEqual(r.pausas, plan.pausas);
    const sorted = (list) => [...list].sort((a, b) => a.idUsuario - b.idUsuario);
    assert.deepEqual(sorted(r.pulseras), sorted(plan.pulseras));
    sameRows(r.productividad.map((b) => [b.nombre, b.finalizados, b.horasEnTurno, b.porHora]), plan.productividad,
      [['finalizados', Number, 0], ['horasEnTurno', Number, 0.011], ['porHora', (x) => x, 0.011]], 'productividad');
  });

  test('the page shows every figure in its tables and plots, with no accessibility violation', async () => {
    await page.goto(service.url + '/console/informes.html?dia=' + plan.dia);
    await page.waitForSelector(`body[data-informe="${plan.dia}"]`);
    const t = await tablesOf(page);
    const hours = plan.horas;
    assert.equal(t.tablaHoras.length, 24);
    t.tablaHoras.forEach((row, i) => {
      assert.equal(row[0], String(i).padStart(2, '0') + ':00');
      ['solicitados', 'comenzados', 'finalizados', 'canceladosCamillero', 'canceladosConsola']
        .forEach((k, c) => assert.equal(number(row[c + 1]), hours[i][k], `page hour ${i} ${k}`));
      near(number(row[6]), hours[i].horasEnTurno, 0.011, `page hour ${i} on shift`);
      near(number(row[7]), hours[i].porCamilleroHora, 0.011, `page hour ${i} per bearer`);
    });
    assert.equal(number(t.pieHoras[1]), 550);
    const timeColumns = MEASURES.flatMap((m) => [[m, (x) => x, 1, 'mediana'], [m, (x) => x, 1, 'p90']]);
    const timeRows = (rows, expected, what) => {
      assert.equal(rows.length, expected.length, what);
      const want = byName(expected);
      for (const row of rows) {
        const e = want.get(row[0]);
        assert.ok(e, what + ': ' + row[0]);
        assert.equal(number(row[1]), e.asignacionComienzo.n, `${what} ${row[0]} transfers`);
        timeColumns.forEach(([m, , within, field], i) =>
          near(e[m].n ? seconds(row[i + 2]) : null, e[m].n ? e[m][field] : null, within, `${what} ${row[0]} ${m} ${field}`));
      }
    };
    timeRows(t.tablaTipos, [plan.tiempos.total, ...plan.tiempos.porTipo], 'times by type');
    timeRows(t.tablaCamillerosTiempos, plan.tiempos.porCamillero, 'times by bearer');
    sameRows(t.tablaCancelaciones, plan.cancelaciones, [['camillero', number, 0], ['consola', number, 0]], 'page cancellations');
    sameRows(t.tablaPausas, plan.pausas, [['demoras', number, 0], ['postergaciones', number, 0]], 'page pauses');
    sameRows(t.tablaPulseras, plan.pulseras, [['escaneadas', number, 0], ['tipeadas', number, 0], ['salteadas', number, 0],
      ['porcentajeEscaneadas', number, 0.05]], 'page wristbands');
    sameRows(t.tablaProductividad, plan.productividad, [['finalizados', number, 0], ['horasEnTurno', number, 0.011],
      ['porHora', number, 0.011]], 'page productivity');

    // The plots are Chart.js charts fed the same figures.
    const charts = await page.evaluate(() => Object.fromEntries(['graficoHoras', 'graficoTiempos', 'graficoPulseras', 'graficoProductividad']
      .map((id) => { const c = window.Chart.getChart(id); return [id, c && c.data.datasets.map((d) => d.data)]; })));
    assert.deepEqual(charts.graficoHoras, ['solicitados', 'comenzados', 'finalizados', 'canceladosCamillero', 'canceladosConsola']
      .map((k) => hours.map((h) => h[k])));
    assert.equal(charts.graficoTiempos[0].length, 1 + plan.tiempos.porTipo.length);
    assert.equal(charts.graficoPulseras[0].length, plan.pulseras.length);
    assert.equal(charts.graficoProductividad[1].length, plan.productividad.length);

    assert.deepEqual(await axeViolations(page), []);
    if (shots) {
      await page.screenshot({ path: join(shots, 'report-hours.png') });
      for (const [title, file] of [['tiemposTitulo', 'report-times.png'], ['pulserasTitulo', 'report-wristbands.png'],
        ['productividadTitulo', 'report-productivity.png']]) {
        await page.evaluate((id) => document.getElementById(id).closest('section').scrollIntoView(), title);
        await page.screenshot({ path: join(shots, file) });
      }
    }
    await page.setViewportSize({ width: 390, height: 844 });
    assert.deepEqual(await axeViolations(page), []);
    if (shots) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: join(shots, 'report-phone.png') });
    }
    await page.setViewportSize({ width: 1440, height: 900 });
    assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);
  });

  test('"Descargar CSV" gives each table, with a byte order mark, holding the same figures', async () => {
    const files = {};
    for (const table of ['horas', 'tiempos', 'cancelaciones', 'pausas', 'pulseras', 'productividad']) {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click(`a.csv[data-tabla="${table}"]`)]);
      assert.equal(download.suggestedFilename(), `informe-${plan.dia}-${table}.csv`);
      const bytes = readFileSync(await download.path());
      assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], table);
      files[table] = csvRows(bytes.subarray(3).toString('utf8'));
    }
    const rows = (table) => files[table].slice(1);
    assert.equal(rows('horas').length, 24);
    rows('horas').forEach((row, i) => {
      ['solicitados', 'comenzados', 'finalizados', 'canceladosCamillero', 'canceladosConsola']
        .forEach((k, c) => assert.equal(Number(row[c + 1]), plan.horas[i][k], `csv hour ${i} ${k}`));
      near(Number(row[6]), plan.horas[i].horasEnTurno, 0.011, `csv hour ${i} on shift`);
      near(row[7] === '' ? null : Number(row[7]), plan.horas[i].porCamilleroHora, 0.011, `csv hour ${i} per bearer`);
    });
    const groups = { Total: [plan.tiempos.total], Tipo: plan.tiempos.porTipo, Camillero: plan.tiempos.porCamillero };
    assert.equal(rows('tiempos').length, 1 + plan.tiempos.porTipo.length + plan.tiempos.porCamillero.length);
    for (const row of rows('tiempos')) {
      const e = byName(groups[row[0]]).get(row[1]);
      assert.ok(e, 'csv times: ' + row.join(','));
      MEASURES.forEach((m, i) => {
        assert.equal(Number(row[2 + 3 * i]), e[m].n, `csv ${row[1]} ${m} n`);
        near(Number(row[3 + 3 * i]), e[m].mediana, 1, `csv ${row[1]} ${m} median`);
        near(Number(row[4 + 3 * i]), e[m].p90, 1, `csv ${row[1]} ${m} p90`);
      });
    }
    sameRows(rows('cancelaciones'), plan.cancelaciones, [['camillero', Number, 0], ['consola', Number, 0]], 'csv cancellations');
    sameRows(rows('pausas'), plan.pausas, [['demoras', Number, 0], ['postergaciones', Number, 0]], 'csv pauses');
    sameRows(rows('pulseras'), plan.pulseras, [['escaneadas', Number, 0], ['tipeadas', Number, 0], ['salteadas', Number, 0],
      ['porcentajeEscaneadas', Number, 0]], 'csv wristbands');
    sameRows(rows('productividad'), plan.productividad, [['finalizados', Number, 0], ['horasEnTurno', Number, 0.011],
      ['porHora', (x) => (x === '' ? null : Number(x)), 0.011]], 'csv productivity');
  });

  test('the board shows each bearer\'s wristband readings, and the band what was made late, each once', async () => {
    await page.goto(service.url + '/console/');
    await page.waitForSelector('#listaAtencion li');
    const readings = new Map(plan.pulseras.map((b) => [b.idUsuario, b]));
    const cells = await page.$$eval('#tablaCamilleros tbody tr', (trs) => trs.map((tr) => [Number(tr.dataset.camillero),
      tr.querySelector('.pulseras .tasa').textContent, tr.querySelector('.pulseras small').textContent]));
    assert.ok(cells.length >= 55);
    for (const [id, rate, detail] of cells) {
      const b = readings.get(id);
      if (!b) { assert.equal(rate, '—', 'bearer ' + id); continue; }
      const total = b.escaneadas + b.tipeadas + b.salteadas;
      assert.equal(rate, Math.round((100 * b.escaneadas) / total) + ' % escaneadas', 'bearer ' + id);
      assert.equal(detail, `${b.escaneadas} esc. · ${b.tipeadas} tip. · ${b.salteadas} salt.`, 'bearer ' + id);
    }
    const keys = await page.$$eval('#listaAtencion li', (lis) => lis.map((li) => li.dataset.clave));
    const keyOf = (a) => (a.tipo === 'silencio' ? `silencio-${a.idUsuario}-` : `inicio-${a.idTraslado}-${a.idUsuario}-`);
    assert.equal(keys.length, plan.atencion.length, keys.join(' '));
    for (const a of plan.atencion) assert.equal(keys.filter((k) => k.startsWith(keyOf(a))).length, 1, keyOf(a) + ' in ' + keys.join(' '));
    const urgent = keys.find((k) => k.startsWith(keyOf(plan.atencion[0])));
    await page.click(`#listaAtencion li[data-clave="${urgent}"] button:has-text("Reconocer")`);
    await page.waitForSelector(`#listaAtencion li[data-clave="${urgent}"]`, { state: 'detached' });
    assert.equal(await page.locator('#listaAtencion li').count(), plan.atencion.length - 1);
    if (shots) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: join(shots, 'console-day-board.png') });
    }
  });

  test('without a session the report shows no figures and leads to the login', async () => {
    const fresh = await browser.newContext();
    const other = await fresh.newPage();
    await other.goto(service.url + '/console/informes.html');
    await other.waitForSelector('#sinSesion:not([hidden])');
    assert.equal(await other.isHidden('#cuerpo'), true);
    const answer = await other.request.get(service.url + '/console/api/informe.csv?tabla=horas');
    assert.equal(answer.status(), 401);
    await fresh.close();
  });
});
