// The console as a dispatch desk: updates in place that leave the dispatcher's focus, picks,
// scroll and typing alone; actions asked once; the form at desktop sizes; the day's list in
// time order with its marks in words; phone, tablet and desktop layouts; and axe-core's checks.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { axeViolations, launchBrowser, localIso, openConsole, startService } from './support.mjs';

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

const noProblems = (problems) => assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);

describe('updates in place', () => {
  test('focus, picks, scroll and a half-typed message survive 10 polls that bring changes', async () => {
    for (let i = 0; i < 30; ++i) {
      await service.device('POST', '/Mensajes', { id: 0, fechaHora: localIso(-30 + i), mensaje: 'Mensaje viejo ' + i,
        idUsuarioOrigen: 1, idUsuarioDestino: 16, leido: true, tipo: 'U' });
    }
    const { page, context, problems } = await openConsole(browser, service);
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="3"]');
    await page.click('#tablaTraslados tbody tr[data-traslado="3"]');
    await page.waitForFunction(() => document.querySelector('#reasignarA').options.length === 2);
    await page.selectOption('#reasignarA', '3');
    await page.fill('#textoCancelar', 'Estudio reprogr');
    await page.click('[data-chat="1"]');
    await page.waitForFunction(() => document.querySelectorAll('#conversacion li').length >= 30);
    await page.fill('#textoMensaje', 'Pasá por la Habitación 2');
    await page.evaluate(() => {
      const input = document.querySelector('#textoMensaje');
      input.setSelectionRange(5, 10);
      document.querySelector('#conversacion').scrollTop = 0;
      window.scrollTo(0, 120);
      // Nodes that an update must not replace.
      for (const sel of ['#tablaTraslados tbody tr[data-traslado="4"]', '#tablaCamilleros tbody tr[data-camillero="1"]',
        '[data-chat="1"]', '#conversacion li', '#reasignarA']) document.querySelector(sel).viejo = true;
    });
    const before = await page.evaluate(() => window.scrollY);

    for (let i = 0; i < 10; ++i) {
      // A bearer's message, a state change of a transfer in the list, a busy reason on the board.
      const text = 'Cambio ' + i;
      await service.device('POST', '/Mensajes', { id: 0, fechaHora: localIso(), mensaje: text, idUsuarioOrigen: 1,
        idUsuarioDestino: 16, leido: false, tipo: 'U' });
      await service.device('PUT', '/Traslados/4', { idTraslado: 4, idEstado: i % 2 ? 0 : 1 });
      await service.device('POST', '/UsuariosCamillerosObservaciones',
        { id: 0, idUsuario: 3, fechaHora: localIso(), evento: 'OCUPADO', observacion: text });
      await service.device('PUT', '/UsuariosCamilleros/3', { idUsuario: 3, activo: i % 2 === 0, turnoActivo: true });
      await page.waitForFunction(([t, estado]) => document.querySelector('#conversacion').textContent.includes(t)
        && document.querySelector('#tablaTraslados tr[data-traslado="4"] .estadoTraslado').textContent === estado,
      [text, i % 2 ? 'ASIGNADO' : 'PENDIENTE']);
      const kept = await page.evaluate(() => {
        const input = document.querySelector('#textoMensaje');
        return {
          focus: document.activeElement.id, value: input.value, selection: [input.selectionStart, input.selectionEnd],
          conversation: document.querySelector('#conversacion').scrollTop, page: window.scrollY,
          pick: document.querySelector('#reasignarA').value, reason: document.querySelector('#textoCancelar').value,
          same: ['#tablaTraslados tbody tr[data-traslado="4"]', '#tablaCamilleros tbody tr[data-camillero="1"]', '[data-chat="1"]',
            '#conversacion li', '#reasignarA'].every((sel) => document.querySelector(sel).viejo === true),
        };
      });
      assert.deepEqual(kept, { focus: 'textoMensaje', value: 'Pasá por la Habitación 2', selection: [5, 10], conversation: 0,
        page: before, pick: '3', reason: 'Estudio reprogr', same: true }, 'after change ' + i);
    }
    noProblems(problems);
    await context.close();
  });
});

describe('actions asked once', () => {
  test('"Cancelar traslado" and "Reasignar" name the transfer, the patient and the bearer; "Volver" does nothing', async () => {
    const { page, context, problems } = await openConsole(browser, service);
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="5"]');
    await page.click('#tablaTraslados tbody tr[data-traslado="5"]');
    await page.waitForFunction(() => document.querySelector('#reasignarA').options.length === 2);
    const asked = [];
    page.on('console', () => {});
    await page.exposeFunction('seAbrio', (text) => asked.push(text));
    await page.evaluate(() => {
      const dlg = document.querySelector('#dlgConfirmar');
      new MutationObserver(() => { if (dlg.open) window.seAbrio(document.querySelector('#confirmarTexto').textContent); })
        .observe(dlg, { attributes: true, attributeFilter: ['open'] });
    });
    for (const [button, prepare] of [['#btnReasignar', () => page.selectOption('#reasignarA', '2')],
      ['#btnCancelar', () => page.fill('#textoCancelar', 'Paciente en estudio')]]) {
      await prepare();
      await page.click(button);
      await page.waitForSelector('#dlgConfirmar[open]');
      await page.click('#btnConfirmarNo');
      await page.waitForSelector('#dlgConfirmar[open]', { state: 'detached' });
    }
    assert.equal(asked.length, 2);
    assert.match(asked[0], /#5 de NN, MASCULINO, asignado a Juan Pérez, a María Gómez/);
    assert.match(asked[1], /#5 de NN, MASCULINO, asignado a Juan Pérez\. Motivo: Paciente en estudio/);
    const untouched = (await service.admin('GET', '/admin/traslados/5')).traslado;
    assert.deepEqual([untouched.idEstado, untouched.idUsuarioCamillero], [0, 1]);

    await page.click('#btnCancelar');
    await page.click('#btnConfirmarSi');
    await page.waitForFunction(() => document.querySelector('#tablaTraslados tr[data-traslado="5"] .estadoTraslado')?.textContent === 'CANCELADO POR CONSOLA');
    assert.equal(asked.length, 3);
    assert.equal((await service.admin('GET', '/admin/traslados/5')).traslado.idEstado, 11);
    noProblems(problems);
    await context.close();
  });
});

describe('the new-transfer form', () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 1024, height: 768 }]) {
    test(`fits at ${viewport.width}x${viewport.height}, and a destination picked in its drop-down counts`, async () => {
      const { page, context, problems } = await openConsole(browser, service, { viewport });
      await page.waitForSelector('#tablaTraslados tbody tr');
      await page.click('#btnNuevo');
      await page.waitForSelector('#dlgNuevo[open]');
      const fit = await page.evaluate(() => {
        const dlg = document.querySelector('#dlgNuevo');
        const box = dlg.getBoundingClientRect();
        const form = document.querySelector('#formNuevo').getBoundingClientRect();
        const clipped = [...dlg.querySelectorAll('select, input, button, label')].filter((n) => {
          const r = n.getBoundingClientRect();
          return r.width > 0 && (r.right > form.right + 0.5 || r.left < form.left - 0.5);
        }).map((n) => n.id || n.textContent.trim().slice(0, 20));
        return { inView: box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth,
          scrolls: dlg.scrollHeight > dlg.clientHeight + 1 || dlg.scrollWidth > dlg.clientWidth + 1, clipped };
      });
      assert.deepEqual(fit, { inView: true, scrolls: false, clipped: [] });
      if (shots) await page.screenshot({ path: join(shots, `console-new-${viewport.width}.png`) });
      await page.selectOption('#nPaciente', 'ADM-240102');
      await page.selectOption('#nOrigen', { label: 'Habitación 203' });
      await page.selectOption('#nDestino', { label: 'Tomografía' }); // picked, "Agregar destino" not pressed
      await page.fill('#nFechaHora', localIso(30).slice(0, 16));
      await page.selectOption('#nCamillero', '2');
      await page.click('#btnCrear');
      await page.waitForFunction(() => document.querySelector('#aviso').textContent.includes('creado y asignado'));
      const id = Number((await page.textContent('#aviso')).match(/#(\d+)/)[1]);
      assert.deepEqual((await service.admin('GET', '/admin/traslados/' + id)).destinos.map((d) => d.idDestino), [7]);
      noProblems(problems);
      await context.close();
    });
  }

  test('"Asignar al sugerido" creates it for the best-scored bearer, whose score and reasons the list shows', async () => {
    const { page, context } = await openConsole(browser, service);
    await page.waitForSelector('#tablaTraslados tbody tr');
    await page.click('#btnNuevo');
    await page.selectOption('#nOrigen', { label: 'Habitación 101' });
    await page.waitForFunction(() => /· \d+ — /.test(document.querySelector('#nCamillero').options[1]?.textContent || ''));
    const first = await page.$eval('#nCamillero', (s) => ({ id: s.options[1].value, text: s.options[1].textContent }));
    assert.match(first.text, /· \d+ — .*(disponible|ocupado|fuera de turno).*traslado/);
    await page.selectOption('#nDestino', { label: 'Radiología' });
    await page.click('#btnSugerido');
    await page.waitForFunction(() => document.querySelector('#aviso').textContent.includes('creado y asignado'));
    const id = Number((await page.textContent('#aviso')).match(/#(\d+)/)[1]);
    assert.equal(String((await service.admin('GET', '/admin/traslados/' + id)).traslado.idUsuarioCamillero), first.id);
    await context.close();
  });
});

describe("the day's list", () => {
  test('in order of due time, late ones marked with a word and an icon, urgency as a word; a moved time moves the row', async () => {
    const late = (await service.admin('POST', '/admin/traslados',
      { idUsuarioCamillero: 2, numeroAdmision: 'ADM-240103', idSitioOrigen: 2, idEstado: 0, enSegundos: -20 * 60, destinos: [6],
        observacion: '(*) Sangre' })).traslado.idTraslado;
    const { page, context } = await openConsole(browser, service);
    await page.waitForSelector(`#tablaTraslados tbody tr[data-traslado="${late}"]`);
    const order = async () => page.$$eval('#tablaTraslados tbody tr', (trs) => trs.map((tr) => tr.dataset.orden));
    const keys = await order();
    assert.deepEqual(keys, [...keys].sort());
    const marks = await page.$eval(`#tablaTraslados tr[data-traslado="${late}"] .marcas`, (m) => m.textContent);
    assert.equal(marks, 'URGENTE⏰ ATRASADO');
    assert.equal(await page.$eval(`#tablaTraslados tr[data-traslado="${late}"] .marca.tarde [aria-hidden]`, (n) => n.textContent), '⏰ ');
    // Not late: a transfer still to start whose time has not come.
    assert.equal(await page.$eval('#tablaTraslados tr[data-traslado="12"] .marcas', (m) => m.textContent), '');

    await service.admin('PUT', '/admin/traslados/' + late, { enSegundos: 5 * 3600 });
    await page.waitForFunction((id) => document.querySelector(`#tablaTraslados tr[data-traslado="${id}"] .marcas`).textContent === 'URGENTE', late);
    const moved = await order();
    assert.deepEqual(moved, [...moved].sort());
    await context.close();
  });
});

describe('phone, tablet and desktop', () => {
  for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['tablet', { width: 820, height: 1180 }],
    ['desktop', { width: 1440, height: 900 }]]) {
    test(`${name} ${viewport.width}x${viewport.height}: nothing off-screen, words whole, the detail beside or over the list`, async () => {
      const { page, context, problems } = await openConsole(browser, service, { viewport });
      await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="1"]');
      const layout = await page.evaluate(() => {
        const cell = document.querySelector('#tablaTraslados tr[data-traslado="1"] td:nth-child(2)').getBoundingClientRect();
        const name = document.querySelector('#tablaCamilleros tr[data-camillero="1"] td').getBoundingClientRect();
        return { sideways: document.documentElement.scrollWidth > innerWidth, patientWidth: cell.width, bearerWidth: name.width };
      });
      assert.equal(layout.sideways, false);
      assert.ok(layout.patientWidth >= 120 && layout.bearerWidth >= 90, JSON.stringify(layout));
      if (shots) await page.screenshot({ path: join(shots, `console-${name}.png`) });
      await page.click('#tablaTraslados tbody tr[data-traslado="1"]');
      await page.waitForFunction(() => document.querySelector('#detalleTitulo').textContent.startsWith('Traslado #1'));
      const detail = await page.locator('#detalle').boundingBox();
      assert.ok(detail.x >= 0 && detail.y >= 0 && detail.x + detail.width <= viewport.width + 0.5 && detail.y < viewport.height,
        JSON.stringify(detail));
      if (shots) await page.screenshot({ path: join(shots, `console-${name}-detail.png`) });
      await page.click('#btnCerrarDetalle');
      noProblems(problems);
      await context.close();
    });
  }
});

describe('accessibility', () => {
  test('axe-core finds nothing on the login, the board, a transfer open, the chat open and the form', async () => {
    for (const viewport of [{ width: 1440, height: 900 }, { width: 390, height: 844 }]) {
      const { page, context } = await openConsole(browser, service, { viewport, login: false });
      await page.waitForSelector('#ingreso:not([hidden])');
      const found = { login: await axeViolations(page) };
      await page.fill('#usuario', 'asanchez');
      await page.fill('#password', 'supervisa1');
      await page.click('#btnIngresar');
      await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="1"]');
      found.board = await axeViolations(page);
      await page.click('#tablaTraslados tbody tr[data-traslado="1"]');
      await page.waitForFunction(() => document.querySelector('#historial li'));
      found.transfer = await axeViolations(page);
      await page.click('#btnCerrarDetalle');
      await page.click('[data-chat="1"]');
      await page.waitForSelector('#chat:not([hidden])');
      found.chat = await axeViolations(page);
      await page.click('#btnCerrarChat');
      await page.click('#btnNuevo');
      await page.waitForSelector('#dlgNuevo[open]');
      found.form = await axeViolations(page);
      assert.deepEqual(found, { login: [], board: [], transfer: [], chat: [], form: [] }, 'at ' + viewport.width);
      await context.close();
    }
  });
});
