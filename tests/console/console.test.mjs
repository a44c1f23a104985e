// The dispatcher's console in headless Chromium against the real service: the login, a transfer
// created and assigned, the board following a bearer's writes, the chat both ways, a
// reassignment, a cancellation, and hospital text that never turns into markup.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, localIso, logIn, openConsole, startService } from './support.mjs';

// How long the page may take to show a change; the page itself polls every second.
const SHOWN_WITHIN = 5000;
const shots = process.env.CAMILLERO_SCREENSHOTS;
if (shots) mkdirSync(shots, { recursive: true });

let service;
let browser;

before(async () => {
  service = await startService();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await service?.stop();
});

async function textOf(page, selector) {
  return (await page.textContent(selector)) ?? '';
}

function row(page, table, key, id) {
  return page.locator(`#${table} tbody tr[data-${key}="${id}"]`);
}

// Resolves once the service-side condition holds, asking every 50 ms for a minute at most.
async function eventually(condition) {
  for (const end = Date.now() + 60000; Date.now() < end; await delay(50))
    if (await condition()) return;
  throw new Error('the service never reached the state waited for');
}

// Resolves with the milliseconds it took for the page's condition to hold.
async function shownAfter(page, condition, arg) {
  const start = Date.now();
  await page.waitForFunction(condition, arg, { timeout: SHOWN_WITHIN, polling: 50 });
  return Date.now() - start;
}

describe('login', () => {
  test('a wrong password or a bearer is refused; the supervisor gets the board', async () => {
    const { page, context, problems } = await openConsole(browser, service, { login: false });
    await page.waitForSelector('#ingreso:not([hidden])');
    for (const [usuario, password] of [['asanchez', 'otra'], ['jperez', 'camilla1']]) {
      await logIn(page, usuario, password);
      await page.waitForFunction(() => document.querySelector('#errorIngreso').textContent !== '');
      assert.equal(await textOf(page, '#errorIngreso'), 'El usuario, contraseña o rol del usuario son incorrectos.');
      assert.equal(await page.isHidden('#consola'), true);
      await page.evaluate(() => { document.querySelector('#errorIngreso').textContent = ''; });
    }
    await logIn(page, 'asanchez', 'supervisa1');
    await page.waitForSelector('#tablaCamilleros tbody tr[data-camillero="1"]');
    assert.equal(await textOf(page, '#operador'), 'Andrea Sánchez');
    // The session survives a reload and ends with "Salir".
    await page.reload();
    await page.waitForSelector('#consola:not([hidden])');
    await page.click('#btnSalir');
    await page.waitForSelector('#ingreso:not([hidden])');
    await page.reload();
    await page.waitForSelector('#ingreso:not([hidden])');
    assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);
    await context.close();
  });
});

describe('dispatching', () => {
  let page;
  let context;
  let problems;

  before(async () => {
    ({ page, context, problems } = await openConsole(browser, service));
    await page.waitForSelector('#tablaTraslados tbody tr');
  });

  after(async () => {
    assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);
    await context.close();
  });

  test('a transfer created in the form reaches its bearer with its destinations in order', async () => {
    await page.click('#btnNuevo');
    await page.selectOption('#nPaciente', 'ADM-240101');
    await page.selectOption('#nOrigen', { label: 'Habitación 203' });
    for (const destino of ['Resonancia Magnética', 'Radiología']) {
      await page.selectOption('#nDestino', { label: destino });
      await page.click('#btnAgregarDestino');
    }
    await page.selectOption('#nTipo', { label: 'URGENTE' });
    await page.selectOption('#nMedio', { label: 'Camilla 02' });
    await page.check('#nAccesorios label:has-text("Oxímetro de pulso") input');
    await page.check('#nIdaYVuelta');
    await page.fill('#nFechaHora', localIso(10).slice(0, 16));
    await page.fill('#nObservacion', 'Con monitor');
    await page.check('#nUrgente');
    await page.selectOption('#nCamillero', '3');
    if (shots) await page.screenshot({ path: join(shots, 'console-new.png') });
    await page.click('#btnCrear');
    await page.waitForFunction(() => document.querySelector('#aviso').textContent.includes('creado y asignado a Lucas Ruiz'));
    const id = Number((await textOf(page, '#aviso')).match(/#(\d+)/)[1]);

    const mine = await service.device('GET', '/Traslados?idUsuario=3&fechaModificacion=2020-01-01T00:00:00.000');
    const made = mine.find((t) => t.idTraslado === id);
    assert.equal(made.observacion, '(*) Con monitor');
    assert.equal(made.idaYVuelta, true);
    assert.equal(made.idEstado, 0);
    const destinos = (await service.device('GET', '/TrasladosDestinos?idUsuario=3&fechaModificacion=2020-01-01T00:00:00.000'))
      .filter((d) => d.idTraslado === id).sort((a, b) => a.orden - b.orden).map((d) => d.idDestino);
    assert.deepEqual(destinos, [8, 6]);
    await row(page, 'tablaTraslados', 'traslado', id).waitFor();
    assert.match(await row(page, 'tablaTraslados', 'traslado', id).textContent(), /Resonancia Magnética → Radiología ↺/);
    assert.equal(await row(page, 'tablaTraslados', 'traslado', id).getAttribute('class'), 'urgente');
    assert.equal(await row(page, 'tablaTraslados', 'traslado', id).locator('.marca.urgente').textContent(), 'URGENTE');
  });

  test("a bearer's writes show on the board: busy with the reason, the transfer's new state", async () => {
    // What the application queues when Juan starts transfer 1 and then goes busy.
    await service.device('PUT', '/Traslados/1', { idTraslado: 1, idEstado: 2, fechaModificacion: localIso() });
    await service.device('POST', '/UsuariosCamillerosObservaciones',
      { id: 0, idUsuario: 1, fechaHora: localIso(), evento: 'COMENZADO', observacion: '' });
    await service.device('PUT', '/UsuariosCamilleros/1', { idUsuario: 1, activo: false, turnoActivo: true });
    await service.device('POST', '/UsuariosCamillerosObservaciones',
      { id: 0, idUsuario: 1, fechaHora: localIso(), evento: 'OCUPADO', observacion: 'Llevando muestras' });
    const ms = await shownAfter(page, () => {
      const r = document.querySelector('#tablaCamilleros tr[data-camillero="1"]');
      const t = document.querySelector('#tablaTraslados tr[data-traslado="1"] .estadoTraslado');
      return r && r.textContent.includes('OCUPADO — Llevando muestras') && r.textContent.includes('#1 · INICIADO')
        && t && t.textContent === 'INICIADO';
    });
    console.log(`# board and transfer list showed the bearer's writes after ${ms} ms`);
    const board = await row(page, 'tablaCamilleros', 'camillero', 1).textContent();
    assert.match(board, /En turno/);
    assert.match(board, /hace \d+ s/);
    // The history lists the bearer's event.
    await row(page, 'tablaTraslados', 'traslado', 1).click();
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('COMENZADO'));
  });

  test('a chat message each way, with unread marks', async () => {
    await page.click('[data-chat="2"]');
    await page.fill('#textoMensaje', '  María, pasá por Guardia  ');
    await page.click('#btnEnviar');
    await page.waitForFunction(() => document.querySelector('#conversacion').textContent.includes('María, pasá por Guardia · no leído')
      || [...document.querySelectorAll('#conversacion li')].some((li) => li.textContent.startsWith('María, pasá por Guardia')));
    const toBearer = (await service.device('GET', '/Mensajes?idUsuario=2&fechaModificacion=2020-01-01T00:00:00.000'))
      .filter((m) => m.idUsuarioOrigen === 16);
    const sent = toBearer.at(-1);
    assert.equal(sent.mensaje, 'María, pasá por Guardia');
    // With the conversation closed, the bearer reads it and answers.
    await page.click('#btnCerrarChat');
    await service.device('PUT', '/Mensajes', { ...sent, leido: true });
    await service.device('POST', '/Mensajes',
      { id: 0, fechaHora: localIso(), mensaje: 'Voy en camino', idUsuarioOrigen: 2, idUsuarioDestino: 16, leido: false, tipo: 'U' });
    await shownAfter(page, () => document.querySelector('[data-chat="2"] .insignia')?.textContent === '1');
    await page.click('[data-chat="2"]');
    await page.waitForFunction(() => document.querySelector('#conversacion').textContent.includes('Voy en camino'));
    assert.match(await textOf(page, '#conversacion'), /María, pasá por Guardia.*leído/s);
    // Opening the conversation marked the answer read at the service.
    await shownAfter(page, () => !document.querySelector('[data-chat="2"] .insignia:not([hidden])'));
    const fromBearer = await service.admin('GET', '/admin/mensajes?idUsuario=2');
    assert.equal(fromBearer.find((m) => m.mensaje === 'Voy en camino').leido, true);
    if (shots) {
      await row(page, 'tablaTraslados', 'traslado', 1).click();
      await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('COMENZADO'));
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: join(shots, 'console-board.png') });
    }
  });

  test('a reassignment and a cancellation with its reason', async () => {
    await row(page, 'tablaTraslados', 'traslado', 12).click();
    await page.waitForFunction(() => document.querySelector('#detalleTitulo').textContent.startsWith('Traslado #12'));
    // Updates of the transfer leave the bearer the dispatcher has picked, and the picker itself.
    await page.waitForFunction(() => document.querySelector('#reasignarA').options.length === 2);
    await page.selectOption('#reasignarA', '1');
    await page.evaluate(() => { document.querySelector('#reasignarA').options[0].viejo = true; });
    await service.device('POST', '/TrasladosObservaciones', {
      idTrasladoObservacion: 0, idTraslado: 12, fechaHora: localIso(), idUsuario: 3, idTipoObservacion: 0, observacion: 'Nota del camillero' });
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('Nota del camillero'));
    assert.equal(await page.$eval('#reasignarA', (s) => s.options[0].viejo && s.value), '1');
    await page.selectOption('#reasignarA', '2');
    await page.click('#btnReasignar');
    await page.waitForSelector('#dlgConfirmar[open]');
    assert.match(await textOf(page, '#confirmarTexto'), /#12 .*ACOSTA.*Lucas Ruiz.*María Gómez/);
    await page.click('#btnConfirmarSi');
    await shownAfter(page, () => document.querySelector('#tablaTraslados tr[data-traslado="12"]')?.textContent.includes('María Gómez'));
    assert.equal((await service.admin('GET', '/admin/traslados/12')).traslado.idUsuarioCamillero, 2);

    await page.selectOption('#motivoCancelar', { index: 0 });
    await page.fill('#textoCancelar', 'Estudio suspendido');
    await page.click('#btnCancelar');
    await page.waitForSelector('#dlgConfirmar[open]');
    await page.click('#btnConfirmarSi');
    await shownAfter(page, () => document.querySelector('#tablaTraslados tr[data-traslado="12"] .estadoTraslado')?.textContent === 'CANCELADO POR CONSOLA');
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('Cancelación Estudio suspendido'));
    assert.equal(await page.isHidden('#detalleAcciones'), true); // nothing more to do on a closed transfer
    const detail = await service.admin('GET', '/admin/traslados/12');
    assert.equal(detail.traslado.idEstado, 11);
    assert.equal(detail.observaciones.at(-1).idTipoObservacion, 13);
  });

  test('the filters narrow the list by state and by bearer', async () => {
    await page.selectOption('#filtroCamillero', { label: 'Lucas Ruiz' });
    const bearers = await page.$$eval('#tablaTraslados tbody tr:not([hidden]) td:nth-child(7)', (tds) => tds.map((td) => td.textContent));
    assert.ok(bearers.length > 0);
    assert.ok(bearers.every((b) => b === 'Lucas Ruiz'), bearers.join());
    await page.selectOption('#filtroCamillero', '');
    await page.selectOption('#filtroEstado', { label: 'CANCELADO' });
    const states = await page.$$eval('#tablaTraslados tbody tr:not([hidden]) .estadoTraslado', (tds) => tds.map((td) => td.textContent));
    assert.ok(states.length >= 1 && states.every((s) => s === 'CANCELADO'), states.join());
    await page.selectOption('#filtroEstado', '');
  });
});

describe('tablet', () => {
  test('in portrait the panels stack in one column', async () => {
    const { page, context } = await openConsole(browser, service, { viewport: { width: 800, height: 1280 } });
    await page.waitForSelector('#tablaTraslados tbody tr');
    await page.click('[data-chat="1"]');
    const board = await page.locator('.camilleros').boundingBox();
    const list = await page.locator('.traslados').boundingBox();
    assert.ok(list.y > board.y && Math.abs(list.x - board.x) < 1, JSON.stringify({ board, list }));
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 800, 'no sideways scrolling: ' + width);
    if (shots) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: join(shots, 'console-tablet.png') });
    }
    await context.close();
  });
});

// The application, played by its scenario runner, on the same service: offscreen, with its own
// data folder. Resolves with its exit code and output.
function runApplication(service, scenario) {
  const app = process.env.CAMILLERO_APP;
  if (!app) throw new Error('CAMILLERO_APP names no application binary');
  const data = mkdtempSync(join(tmpdir(), 'camillero-'));
  const child = spawn(app, ['--script', scenario, '--read-url', service.url, '--write-url', service.url, '--data-dir', data],
    { cwd: data, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => { output += d; });
  child.stderr.on('data', (d) => { output += d; });
  return new Promise((resolve) => child.on('exit', (code) => {
    rmSync(data, { recursive: true, force: true });
    resolve({ code, output });
  }));
}

// What the test waits for, unless the application fails first: then its own account of why. A
// clean end does not cut the wait short: the scenario may end the moment the service has its last
// write, a little before the test's next look at the service.
function whileRunning(app, waiting) {
  const failed = app.then(({ code, output }) => {
    if (code === 0) return new Promise(() => {});
    throw new Error(`the application ended (${code}) before that:\n${output.slice(-4000)}`);
  });
  return Promise.race([waiting, failed]);
}

describe('end to end', () => {
  // A service of its own, and a bearer of its own whose board holds only the console's transfer.
  let own;
  let bearer;
  before(async () => {
    own = await startService();
    bearer = (await own.admin('POST', '/admin/usuarios', {
      usuario: 'eprueba', password: 'Prueba-1', nombre: 'Elena', apellido: 'Prueba', tipoUsuario: 'CAMILLERO',
      idTipoUsuario: 2, activo: true, turnoActivo: false,
    })).idUsuario;
  });
  after(async () => { await own?.stop(); });

  test('the application shows, starts and walks what the console dispatched; the console follows it', async () => {
    const { page, context, problems } = await openConsole(browser, own);
    await page.waitForSelector('#tablaTraslados tbody tr');
    await page.click('#btnNuevo');
    await page.selectOption('#nPaciente', 'ADM-240101');
    await page.selectOption('#nOrigen', { label: 'Habitación 101' });
    await page.selectOption('#nDestino', { label: 'Radiología' });
    await page.click('#btnAgregarDestino');
    await page.selectOption('#nMedio', { label: 'Camilla 02' });
    await page.fill('#nFechaHora', localIso(2).slice(0, 16));
    await page.selectOption('#nCamillero', String(bearer));
    await page.click('#btnCrear');
    await page.waitForFunction(() => document.querySelector('#aviso').textContent.includes('creado y asignado a Elena Prueba'));
    const id = Number((await textOf(page, '#aviso')).match(/#(\d+)/)[1]);

    // Not on her phone yet.
    await page.waitForFunction(([t, b]) => document.querySelector(`#tablaCamilleros tr[data-camillero="${b}"] .visto`)
      ?.textContent.startsWith(` · #${t} No visto (asignado hace`), [id, bearer]);
    const app = runApplication(own, join(dirname(fileURLToPath(import.meta.url)), 'bearer_walk.scenario'));
    // The bearer writes first; the console answers.
    await page.click(`[data-chat="${bearer}"]`);
    await whileRunning(app, page.waitForFunction(
      () => document.querySelector('#conversacion').textContent.includes('Voy para la Habitación 101'), null, { timeout: 60000 }));
    // Her phone has loaded it: the board says when.
    await page.waitForFunction(([t, b]) => /^ · #\d+ Visto \d\d:\d\d$/.test(document.querySelector(
      `#tablaCamilleros tr[data-camillero="${b}"] .visto`)?.textContent || '') || document.querySelector(
      `#tablaTraslados tr[data-traslado="${t}"] .estadoTraslado`)?.textContent !== 'ASIGNADO', [id, bearer]);
    await row(page, 'tablaTraslados', 'traslado', id).click();
    await page.waitForFunction(() => /^Visto \d\d:\d\d$/.test(document.querySelector('#detalleDatos [data-campo="Visto"]').textContent));
    await page.click('#textoMensaje');
    await page.fill('#textoMensaje', 'Recibido, Elena. Es urgente.');
    await page.click('#btnEnviar');

    // The start, the bearer's busy status and the origin's state reach the service; the console
    // shows them.
    await whileRunning(app, eventually(async () => {
      const transfer = (await own.admin('GET', '/admin/traslados/' + id)).traslado;
      const user = (await own.admin('GET', '/admin/usuarios')).find((u) => u.idUsuario === bearer);
      return transfer.idEstado === 3 && user.activo === false;
    }));
    const started = Date.now();
    const ms = await shownAfter(page, ([t, b]) => {
      const r = document.querySelector(`#tablaCamilleros tr[data-camillero="${b}"]`);
      const s = document.querySelector(`#tablaTraslados tr[data-traslado="${t}"] .estadoTraslado`);
      return r && r.textContent.includes('OCUPADO') && r.textContent.includes(`#${t} · EN ORIGEN`) && s && s.textContent === 'EN ORIGEN';
    }, [id, bearer]);
    console.log(`# the console showed the application's walk ${Date.now() - started} ms after the service had it (${ms} ms of waiting)`);

    const { code, output } = await app;
    assert.equal(code, 0, output.slice(-4000));
    await row(page, 'tablaTraslados', 'traslado', id).click();
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('COMENZADO'));
    assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);
    await context.close();
  });
});

describe('hospital text', () => {
  test('names, messages and reasons with markup show as text and run nothing', async () => {
    const script = '<script>window.__pwned = 1</script>';
    const img = '"><img src=x onerror="window.__pwned = 2">';
    await service.admin('PUT', '/admin/usuarios/3', { nombre: script, apellido: img });
    await service.admin('POST', '/admin/catalogo/Pacientes',
      { numeroAdmision: 'ADM-XSS', nombre: img, apellido: script, tipoPaciente: 'P' });
    const made = await service.admin('POST', '/admin/traslados',
      { idUsuarioCamillero: 3, numeroAdmision: 'ADM-XSS', idSitioOrigen: 1, idEstado: 0, observacion: img, destinos: [6] });
    await service.device('POST', '/Mensajes',
      { id: 0, fechaHora: localIso(), mensaje: script + img, idUsuarioOrigen: 3, idUsuarioDestino: 16, leido: false, tipo: 'U' });
    await service.device('PUT', '/UsuariosCamilleros/3', { idUsuario: 3, activo: false, turnoActivo: true });
    await service.device('POST', '/UsuariosCamillerosObservaciones',
      { id: 0, idUsuario: 3, fechaHora: localIso(), evento: 'OCUPADO', observacion: img });
    await service.device('POST', '/TrasladosObservaciones', {
      idTrasladoObservacion: 0, idTraslado: made.traslado.idTraslado, fechaHora: localIso(), idUsuario: 3,
      idTipoObservacion: 18, observacion: script,
    });

    const { page, context } = await openConsole(browser, service);
    await page.waitForSelector('#tablaCamilleros tbody tr[data-camillero="3"]');
    await page.click('[data-chat="3"]');
    await row(page, 'tablaTraslados', 'traslado', made.traslado.idTraslado).click();
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('Código tecleado'));
    const board = await row(page, 'tablaCamilleros', 'camillero', 3).textContent();
    assert.ok(board.includes(script + ' ' + img), board);
    assert.ok(board.includes('OCUPADO — ' + img), board);
    assert.ok((await textOf(page, '#conversacion')).includes(script + img));
    assert.ok((await textOf(page, '#detalleDatos')).includes(img));
    assert.ok((await textOf(page, '#historial')).includes(script));
    assert.ok((await row(page, 'tablaTraslados', 'traslado', made.traslado.idTraslado).textContent()).includes(img.toUpperCase()));
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.locator('img').count(), 0);
    assert.equal(await page.locator('#consola script').count(), 0);
    await context.close();
  });
});

