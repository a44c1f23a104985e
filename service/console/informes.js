// The console's "Informes": the figures of a day as the service computes them, in tables and in
// Chart.js plots, each table also as a CSV file. Behind the console's session like the board.
import { $, api, call, clear, el, setText, state } from './util.js';

const MEDIDAS = ['asignacionComienzo', 'comienzoRetiro', 'retiroDestino', 'comienzoFin'];
const TITULOS = {
  asignacionComienzo: 'Asignación a comienzo', comienzoRetiro: 'Comienzo a retiro',
  retiroDestino: 'Retiro a primer destino', comienzoFin: 'Comienzo a fin',
};
// Okabe-Ito: told apart also by the colour-blind.
const COLORES = ['#0072B2', '#E69F00', '#009E73', '#D55E00', '#CC79A7', '#56B4E9'];
const numero = new Intl.NumberFormat('es-AR', { maximumFractionDigits: 2 });
const charts = {};
let informe = null;

state.onSessionLost = () => {
  $('cuerpo').hidden = true;
  $('sinSesion').hidden = false;
};

// Seconds as m:ss, or h:mm:ss past an hour.
export function duracion(segundos) {
  if (segundos === null || segundos === undefined) return '—';
  const total = Math.round(segundos);
  const h = Math.floor(total / 3600), m = Math.floor((total % 3600) / 60), s = total % 60;
  const dd = (n) => String(n).padStart(2, '0');
  return h ? h + ':' + dd(m) + ':' + dd(s) : m + ':' + dd(s);
}

const n = (value) => (value === null || value === undefined ? '—' : numero.format(value));

function fila(celdas) {
  return el('tr', null, celdas.map(([etiqueta, texto], i) =>
    el(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row', dataset: { etiqueta } } : { dataset: { etiqueta } }, texto)));
}

function llenar(tabla, filas, vacio) {
  const body = tabla.tBodies[0];
  clear(body);
  if (!filas.length) {
    const columnas = tabla.tHead.rows[tabla.tHead.rows.length - 1].cells.length;
    body.append(el('tr', { class: 'vacia' }, el('td', { colspan: columnas }, vacio)));
    return;
  }
  for (const celdas of filas) body.append(fila(celdas));
}

function dibujar(id, config) {
  charts[id]?.destroy();
  config.options = Object.assign({ animation: false, responsive: true, maintainAspectRatio: false }, config.options);
  charts[id] = new window.Chart($(id), config);
}

function horas(r) {
  const suma = (k) => r.horas.reduce((a, h) => a + h[k], 0);
  llenar($('tablaHoras'), r.horas.map((h) => [
    ['Hora', String(h.hora).padStart(2, '0') + ':00'], ['Solicitados', n(h.solicitados)], ['Comenzados', n(h.comenzados)],
    ['Finalizados', n(h.finalizados)], ['Cancelados por el camillero', n(h.canceladosCamillero)],
    ['Cancelados por la consola', n(h.canceladosConsola)], ['Horas de camillero en turno', n(h.horasEnTurno)],
    ['Finalizados por camillero y hora', n(h.porCamilleroHora)]]), '');
  const pie = $('tablaHoras').tFoot;
  clear(pie);
  pie.append(fila([['Hora', 'Total'], ['Solicitados', n(suma('solicitados'))], ['Comenzados', n(suma('comenzados'))],
    ['Finalizados', n(suma('finalizados'))], ['Cancelados por el camillero', n(suma('canceladosCamillero'))],
    ['Cancelados por la consola', n(suma('canceladosConsola'))], ['Horas de camillero en turno', n(Math.round(suma('horasEnTurno') * 100) / 100)],
    ['Finalizados por camillero y hora', '']]));
  const serie = (label, k, i) => ({ label, data: r.horas.map((h) => h[k]), backgroundColor: COLORES[i] });
  dibujar('graficoHoras', {
    type: 'bar',
    data: {
      labels: r.horas.map((h) => String(h.hora).padStart(2, '0')),
      datasets: [serie('Solicitados', 'solicitados', 0), serie('Comenzados', 'comenzados', 1), serie('Finalizados', 'finalizados', 2),
        serie('Cancelados por el camillero', 'canceladosCamillero', 3), serie('Cancelados por la consola', 'canceladosConsola', 4)],
    },
    options: { scales: { x: { title: { display: true, text: 'Hora del día' } }, y: { beginAtZero: true, ticks: { precision: 0 } } } },
  });
}

function tablaTiempos(tabla, grupos, primera) {
  clear(tabla);
  tabla.append(el('thead', null,
    el('tr', null, el('td', { colspan: 2 }), MEDIDAS.map((m) => el('th', { scope: 'colgroup', colspan: 2 }, TITULOS[m]))),
    el('tr', null, el('th', { scope: 'col' }, primera), el('th', { scope: 'col' }, 'Traslados'),
      MEDIDAS.map(() => [el('th', { scope: 'col' }, 'Mediana'), el('th', { scope: 'col' }, 'P90')]).flat())));
  tabla.append(el('tbody'));
  llenar(tabla, grupos.map((g) => [[primera, g.nombre], ['Traslados', n(g.asignacionComienzo.n)],
    ...MEDIDAS.map((m) => [[TITULOS[m] + ', mediana', g[m].n ? duracion(g[m].mediana) : '—'],
      [TITULOS[m] + ', P90', g[m].n ? duracion(g[m].p90) : '—']]).flat()]), 'Ningún traslado comenzó este día.');
}

function tiempos(r) {
  tablaTiempos($('tablaTipos'), [r.tiempos.total, ...r.tiempos.porTipo], 'Tipo');
  tablaTiempos($('tablaCamillerosTiempos'), r.tiempos.porCamillero, 'Camillero');
  graficoTiempos();
}

function graficoTiempos() {
  const m = $('medida').value;
  const grupos = [informe.tiempos.total, ...informe.tiempos.porTipo];
  const serie = (label, k, i) => ({ label, data: grupos.map((g) => (g[m].n ? g[m][k] / 60 : null)), backgroundColor: COLORES[i] });
  dibujar('graficoTiempos', {
    type: 'bar',
    data: { labels: grupos.map((g) => g.nombre), datasets: [serie('Mediana', 'mediana', 0), serie('Percentil 90', 'p90', 1)] },
    options: { scales: { y: { beginAtZero: true, title: { display: true, text: 'Minutos' } } } },
  });
}

function motivos(r) {
  llenar($('tablaCancelaciones'), r.cancelaciones.map((c) => [['Motivo', c.motivo], ['Por el camillero', n(c.camillero)],
    ['Por la consola', n(c.consola)]]), 'Ninguna cancelación este día.');
  llenar($('tablaPausas'), r.pausas.map((p) => [['Motivo', p.motivo], ['Demoras', n(p.demoras)],
    ['Postergaciones', n(p.postergaciones)]]), 'Ninguna demora ni postergación este día.');
}

function pulseras(r) {
  const t = { e: 0, t: 0, s: 0 };
  for (const b of r.pulseras) { t.e += b.escaneadas; t.t += b.tipeadas; t.s += b.salteadas; }
  const total = t.e + t.t + t.s;
  setText($('totalPulseras'), total
    ? `${n(Math.round((1000 * t.e) / total) / 10)} % escaneadas: ${n(t.e)} escaneadas, ${n(t.t)} tipeadas y ${n(t.s)} salteadas de ${n(total)} lecturas.`
    : 'Ninguna lectura de pulsera este día.');
  llenar($('tablaPulseras'), r.pulseras.map((b) => [['Camillero', b.nombre], ['Escaneadas', n(b.escaneadas)], ['Tipeadas', n(b.tipeadas)],
    ['Salteadas', n(b.salteadas)], ['Escaneadas (%)', n(b.porcentajeEscaneadas) + ' %']]), 'Ninguna lectura de pulsera este día.');
  const serie = (label, k, i) => ({ label, data: r.pulseras.map((b) => b[k]), backgroundColor: COLORES[i] });
  dibujar('graficoPulseras', {
    type: 'bar',
    data: { labels: r.pulseras.map((b) => b.nombre),
      datasets: [serie('Escaneadas', 'escaneadas', 2), serie('Tipeadas', 'tipeadas', 1), serie('Salteadas', 'salteadas', 3)] },
    options: { scales: { x: { stacked: true }, y: { stacked: true, beginAtZero: true, ticks: { precision: 0 } } } },
  });
}

function productividad(r) {
  setText($('referencia'), n(r.referenciaPorHora));
  llenar($('tablaProductividad'), r.productividad.map((b) => [['Camillero', b.nombre], ['Finalizados', n(b.finalizados)],
    ['Horas en turno', n(b.horasEnTurno)], ['Finalizados por hora', n(b.porHora)],
    ['De la referencia', b.porHora === null ? '—' : n(Math.round(b.porHora / r.referenciaPorHora * 100)) + ' %']]),
  'Ningún camillero en turno este día.');
  dibujar('graficoProductividad', {
    data: {
      labels: r.productividad.map((b) => b.nombre),
      datasets: [
        { type: 'line', label: 'Referencia (' + n(r.referenciaPorHora) + ' por hora)', data: r.productividad.map(() => r.referenciaPorHora),
          borderColor: COLORES[3], backgroundColor: COLORES[3], pointRadius: 0, borderWidth: 2 },
        { type: 'bar', label: 'Finalizados por hora en turno', data: r.productividad.map((b) => b.porHora), backgroundColor: COLORES[0] },
      ],
    },
    options: { scales: { y: { beginAtZero: true, title: { display: true, text: 'Traslados por hora' } } } },
  });
}

async function cargar(dia) {
  setText($('estadoInforme'), 'Cargando…');
  try {
    informe = await call('GET', '/informe' + (dia ? '?dia=' + encodeURIComponent(dia) : ''));
  } catch (e) {
    setText($('estadoInforme'), e.message);
    return;
  }
  $('dia').value = informe.dia;
  $('dia').max = informe.hoy;
  history.replaceState(null, '', '?dia=' + informe.dia);
  for (const a of document.querySelectorAll('a.csv'))
    a.href = api + '/informe.csv?dia=' + informe.dia + '&tabla=' + a.dataset.tabla;
  $('cuerpo').hidden = false;
  horas(informe);
  tiempos(informe);
  motivos(informe);
  pulseras(informe);
  productividad(informe);
  setText($('estadoInforme'), informe.dia === informe.hoy ? 'Hoy, hasta ahora' : '');
  document.body.dataset.informe = informe.dia;
}

async function iniciar() {
  try {
    state.session = await call('GET', '/sesion');
  } catch (e) {
    $('sinSesion').hidden = false;
    return;
  }
  setText($('operador'), state.session.nombre);
  $('formDia').addEventListener('submit', (e) => { e.preventDefault(); cargar($('dia').value); });
  $('medida').addEventListener('change', graficoTiempos);
  await cargar(new URLSearchParams(location.search).get('dia'));
}

iniciar();
