// A transfer's history from its own records, among another transfer's events of the same bearer,
// and the day's list across midnight, with the service's clock under faketime.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { hasFaketime, launchBrowser, openConsole, startService } from './support.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

describe('history', () => {
  let service;
  before(async () => { service = await startService({ fakeTime: '2024-05-06T10:00:00' }); });
  after(async () => { await service?.stop(); });

  test("a transfer's history lists its own events only, a rejected typed code as rejected, a delay as DEMORADO", async () => {
    const at = (s) => '2024-05-06T10:00:' + String(s).padStart(2, '0');
    const event = (evento, s) => service.device('POST', '/UsuariosCamillerosObservaciones',
      { id: 0, idUsuario: 1, fechaHora: at(s), evento, observacion: '' });
    const note = (idTraslado, idTipoObservacion, observacion, s) => service.device('POST', '/TrasladosObservaciones',
      { idTrasladoObservacion: 0, idTraslado, fechaHora: at(s), idUsuario: 1, idTipoObservacion, observacion });
    // Juan starts 1, types a wrong and a right code for its stretcher, delays it; starts and finishes 3.
    await service.device('PUT', '/Traslados/1', { idTraslado: 1, idEstado: 2 });
    await event('COMENZADO', 1);
    await note(1, 18, 'SE LEYO EL MEDIO DE TRANSPORTE MT-C09 MANUALMENTE', 2);
    await note(1, 18, 'SE LEYO EL MEDIO DE TRANSPORTE MT-C01 MANUALMENTE', 3);
    await note(1, 17, 'Ascensor fuera de servicio', 4);
    await service.device('PUT', '/Traslados/1', { idTraslado: 1, idEstado: 17 });
    await event('DEMORADO', 4);
    await service.device('PUT', '/Traslados/3', { idTraslado: 3, idEstado: 2 });
    await event('COMENZADO', 5);
    await service.device('PUT', '/Traslados/3', { idTraslado: 3, idEstado: 8 });
    await event('FINALIZADO', 6);

    const { page, context } = await openConsole(browser, service);
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="1"]');
    assert.equal(await page.textContent('#tablaTraslados tr[data-traslado="1"] .estadoTraslado'), 'DEMORADO');
    await page.click('#tablaTraslados tbody tr[data-traslado="1"]');
    await page.waitForFunction(() => document.querySelector('#historial').textContent.includes('DEMORADO'));
    const lines = await page.$$eval('#historial li', (lis) => lis.map((li) => [li.className, li.querySelector('strong').textContent]));
    assert.deepEqual(lines.map(([, title]) => title),
      ['INICIADO', 'COMENZADO', 'Código rechazado', 'Código tecleado', 'Demora', 'DEMORADO', 'DEMORADO']);
    assert.equal(lines[2][0], 'rechazado');
    assert.doesNotMatch(await page.textContent('#historial'), /FINALIZADO/);
    assert.equal(await page.textContent('#detalleTitulo'), 'Traslado #1 · DEMORADO');
    await context.close();
  });
});

describe('midnight', { skip: !hasFaketime() && 'faketime is not installed' }, () => {
  let service;
  before(async () => { service = await startService({ fakeTime: '2024-05-06T23:50:00' }); });
  after(async () => { await service?.stop(); });

  test("at midnight the day's list keeps what it held, and an open detail keeps its state's name and destinations", async () => {
    const { page, context } = await openConsole(browser, service);
    // The first answer brings the first rows only; the count is the day's once the rest is in.
    const wholeDay = () => page.waitForFunction(() => /^\d+ de \d+$/.test(document.querySelector('#cuentaTraslados').textContent));
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="7"]');
    await wholeDay();
    const count = await page.textContent('#cuentaTraslados');
    const ids = async () => page.$$eval('#tablaTraslados tbody tr', (trs) => trs.map((tr) => tr.dataset.traslado).sort());
    const held = await ids();
    // 7 was finished at 21:50, two hours before midnight.
    await page.click('#tablaTraslados tbody tr[data-traslado="7"]');
    await page.waitForFunction(() => document.querySelector('#detalleTitulo').textContent === 'Traslado #7 · FINALIZADO');

    service.setTime('2024-05-07T00:10:00');
    await service.device('PUT', '/UsuariosCamilleros/1', { idUsuario: 1, activo: true, turnoActivo: true });
    await page.waitForFunction(() => document.querySelector('#tablaCamilleros tr[data-camillero="1"]').textContent.includes('En turno'));
    // A fresh page at 00:10 holds the same day.
    await page.reload();
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="7"]');
    await wholeDay();
    assert.equal(await page.textContent('#cuentaTraslados'), count);
    assert.deepEqual(await ids(), held);
    await page.click('#tablaTraslados tbody tr[data-traslado="7"]');
    await page.waitForFunction(() => document.querySelector('#detalleTitulo').textContent === 'Traslado #7 · FINALIZADO');
    const detail = await page.textContent('#detalleDatos');
    assert.match(detail, /DestinosQuirófano 2/);
    assert.match(detail, /EstadoFINALIZADO/);
    await context.close();
  });
});
