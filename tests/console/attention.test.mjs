// "Requieren atención": the urgent transfer not started within its allowance and the walking
// bearer gone silent enter the band once each, with a sound and the count in the tab's title;
// the chat opens from the band; an acknowledged item leaves it. The service's clock is moved
// with faketime.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { hasFaketime, launchBrowser, openConsole, startService } from './support.mjs';

const shots = process.env.CAMILLERO_SCREENSHOTS;
if (shots) mkdirSync(shots, { recursive: true });

describe('attention', { skip: !hasFaketime() && 'faketime is not installed' }, () => {
  let service;
  let browser;
  before(async () => {
    service = await startService({ fakeTime: '2024-05-06T10:00:00' });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await service?.stop();
  });

  test('what waits too long enters the band once, rings once, counts in the title and leaves when acknowledged', async () => {
    const { page, context, problems } = await openConsole(browser, service, { login: false });
    // Each short sound the page plays.
    await page.addInitScript(() => {
      window.sonidos = 0;
      const make = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function () { window.sonidos += 1; return make.call(this); };
    });
    await page.reload();
    await page.fill('#usuario', 'asanchez');
    await page.fill('#password', 'supervisa1');
    await page.click('#btnIngresar');
    await page.waitForSelector('#tablaTraslados tbody tr[data-traslado="1"]');
    assert.equal(await page.isHidden('#atencion'), true);
    assert.equal(await page.title(), 'Consola de traslados');

    // 10:23: transfer 1 (URGENTE, due 10:12) has waited 11 min; María walks 11 and has sent nothing since 10:00.
    service.setTime('2024-05-06T10:23:00');
    await page.waitForSelector('#listaAtencion li[data-clave^="silencio-2-"]', { timeout: 10000 });
    const items = await page.$$eval('#listaAtencion li', (lis) => lis.map((li) => li.dataset.clave + ': ' + li.textContent));
    const one = (prefix) => {
      const found = items.filter((i) => i.startsWith(prefix));
      assert.equal(found.length, 1, prefix + ' in ' + items.join('\n'));
      return found[0];
    };
    assert.match(one('inicio-1-'), /#1 · URGENTE sin comenzar .*Juan Pérez · hace 1[01] min \(desde 10:12\)/);
    assert.match(one('silencio-2-'), /#11 · Sin noticias del camillero .*María Gómez · hace 2[23] min/);
    assert.equal(await page.title(), `(${items.length}) Consola de traslados`);
    assert.equal(await page.evaluate(() => window.sonidos), 1); // one sound for what entered together
    if (shots) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: join(shots, 'console-attention.png'), clip: { x: 0, y: 0, width: 1440, height: 520 } });
    }
    // Later polls ring nothing more.
    await service.device('PUT', '/UsuariosCamilleros/3', { idUsuario: 3, activo: false, turnoActivo: true });
    await page.waitForFunction(() => document.querySelector('#tablaCamilleros tr[data-camillero="3"]').textContent.includes('OCUPADO'));
    assert.equal(await page.evaluate(() => window.sonidos), 1);

    // The chat to the silent bearer from the band.
    await page.click('#listaAtencion li[data-clave^="silencio-2-"] [data-chat-atencion]');
    await page.waitForSelector('#chat:not([hidden])');
    assert.equal(await page.textContent('#chatTitulo'), 'Chat con María Gómez');

    // Acknowledged, the urgent one leaves the band and stays out, also for a new page.
    await page.click('#listaAtencion li[data-clave^="inicio-1-"] button:has-text("Reconocer")');
    await page.waitForSelector('#listaAtencion li[data-clave^="inicio-1-"]', { state: 'detached' });
    assert.equal(await page.title(), `(${items.length - 1}) Consola de traslados`);
    await page.reload();
    await page.waitForSelector('#listaAtencion li[data-clave^="silencio-2-"]');
    assert.equal(await page.locator('#listaAtencion li[data-clave^="inicio-1-"]').count(), 0);
    // A write from María ends her silence.
    await service.device('PUT', '/Traslados/11', { idTraslado: 11, idEstado: 6, idSitioActual: 11 });
    await page.waitForSelector('#listaAtencion li[data-clave^="silencio-2-"]', { state: 'detached' });
    assert.equal(await page.title(), `(${items.length - 2}) Consola de traslados`);
    assert.deepEqual(problems.filter((p) => !p.startsWith('Failed to load resource')), []);
    await context.close();
  });
});
