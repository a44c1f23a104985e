// One transfer: its data and history from its own records, and the console's actions on it,
// each asked once. Updates change the texts in place; the pickers and the typed reason stay.
import {
  $, CLOSED, aviso, call, confirmar, diaHora, el, nombreAccesorio, nombreCamillero, nombreMedio,
  nombreSitio, nombreTipo, setText, state, visto,
} from './util.js';

const KINDS = {
  1: 'Lectura omitida (origen)', 2: 'Lectura omitida (destino)', 3: 'Lectura omitida (paciente)',
  4: 'Lectura omitida (medio)', 5: 'Lectura omitida (accesorio)', 6: 'Lectura omitida (paciente)',
  13: 'Cancelación', 15: 'Postergación', 16: 'Reanudación', 17: 'Demora', 18: 'Código tecleado',
};
const SKIPPED = new Set([1, 2, 3, 4, 5, 6]);
const FIELDS = ['Paciente', 'Origen', 'Destinos', 'Ida y vuelta', 'Tipo', 'Medio', 'Accesorios', 'Programado', 'Camillero', 'Visto', 'Estado', 'Observación'];

let current = null; // the last history the service gave
let poll = () => {};
let historySig = '';

export function initDetail(p) {
  poll = p;
  const datos = $('detalleDatos');
  for (const name of FIELDS) datos.append(el('dt', {}, name), el('dd', { dataset: { campo: name } }));
  $('btnCerrarDetalle').addEventListener('click', closeDetail);
  $('btnReasignar').addEventListener('click', () => reassign(Number($('reasignarA').value)));
  $('btnReasignarSugerido').addEventListener('click', () => reassign(Number($('reasignarA').options[0]?.value)));
  $('btnCancelar').addEventListener('click', cancelTransfer);
}

export function closeDetail() {
  state.detalle = null;
  current = null;
  $('detalle').hidden = true;
  document.body.classList.toggle('conLateral', !$('chat').hidden);
}

export async function loadDetail(id, { focus = false } = {}) {
  let data;
  try { data = await call('GET', '/traslados/' + id); } catch (e) { aviso(e.message); return; }
  const opening = state.detalle !== id;
  state.detalle = id;
  current = data;
  drawDetail(data, opening);
  if (opening) loadSuggestions(data);
  if (focus) $('detalleTitulo').focus();
}

function field(name, value) {
  setText($('detalleDatos').querySelector(`[data-campo="${name}"]`), value);
}

function drawDetail(data, opening) {
  const t = data.traslado;
  const row = data.fila;
  $('detalle').hidden = false;
  document.body.classList.add('conLateral');
  $('detalleTitulo').tabIndex = -1;
  setText($('detalleTitulo'), 'Traslado #' + t.idTraslado + ' · ' + row.estado);
  field('Paciente', row.paciente + ' (' + (t.numeroAdmision || '') + ')');
  field('Origen', nombreSitio(t.idSitioOrigen));
  field('Destinos', row.destinos.map(nombreSitio).join(' → ') || '—');
  field('Ida y vuelta', t.idaYVuelta ? 'Sí' : 'No');
  field('Tipo', nombreTipo(t.idTipoTraslado));
  field('Medio', nombreMedio(t.idMedioTransporte));
  field('Accesorios', row.accesorios.map(nombreAccesorio).join(', ') || '—');
  field('Programado', diaHora(t.fechaHora));
  field('Camillero', nombreCamillero(t.idUsuarioCamillero));
  field('Visto', CLOSED.has(t.idEstado) ? '—' : visto(row));
  field('Estado', row.estado);
  field('Observación', t.observacion || '—');
  $('detalleAcciones').hidden = CLOSED.has(t.idEstado);
  if (!opening) {
    // The bearer who holds it may have changed: they are not a choice to reassign to.
    for (const o of $('reasignarA').options) o.disabled = Number(o.value) === t.idUsuarioCamillero;
  }
  drawHistory(data);
}

function drawHistory(data) {
  // In the order the service received them.
  const items = data.historial.map((h) => {
    if (h.tipo === 'evento') return { fecha: h.fechaHora, clase: 'evento', titulo: h.evento, texto: h.observacion };
    if (h.tipo === 'estado') {
      return { fecha: h.fechaHora, clase: 'cambio', titulo: h.estado,
        texto: h.porConsola ? '(consola) ' + nombreCamillero(h.idUsuarioCamillero) : '' };
    }
    const typed = h.idTipoObservacion === 18;
    return {
      fecha: h.fechaHora,
      clase: SKIPPED.has(h.idTipoObservacion) ? 'omitida' : (typed ? (h.rechazado ? 'rechazado' : 'tecleado') : 'nota'),
      titulo: typed && h.rechazado ? 'Código rechazado' : (KINDS[h.idTipoObservacion] || 'Observación'),
      texto: h.observacion,
    };
  });
  const sig = JSON.stringify(items);
  if (sig === historySig) return;
  historySig = sig;
  const list = $('historial');
  list.replaceChildren(...items.map((item) => el('li', { class: item.clase },
    el('time', {}, diaHora(item.fecha)), ' ', el('strong', {}, item.titulo), item.texto ? el('span', {}, ' ' + item.texto) : null)));
  if (!items.length) list.append(el('li', { class: 'vacio' }, 'Sin novedades.'));
}

// The bearers for this transfer, best first, each with its score and why.
async function loadSuggestions(data) {
  const to = $('reasignarA');
  let list;
  try { list = await call('GET', '/sugerencias?idSitioOrigen=' + data.traslado.idSitioOrigen); } catch (e) { list = []; }
  if (state.detalle !== data.traslado.idTraslado) return;
  const holder = current ? current.traslado.idUsuarioCamillero : data.traslado.idUsuarioCamillero;
  to.replaceChildren(...list.filter((s) => s.idUsuario !== holder).map((s) =>
    el('option', { value: s.idUsuario }, s.nombre + ' ' + s.apellido + ' · ' + s.puntaje + ' — ' + s.motivos.join(', '))));
}

function describe(t) {
  return 'el traslado #' + t.idTraslado + ' de ' + current.fila.paciente + ', asignado a ' + nombreCamillero(t.idUsuarioCamillero);
}

async function reassign(to) {
  if (!current || !to) return;
  const t = current.traslado;
  const ok = await confirmar('¿Reasigna el traslado?', 'Reasignar ' + describe(t) + ', a ' + nombreCamillero(to) + '.', 'Reasignar');
  if (!ok || !state.detalle) return;
  try {
    await call('PUT', '/traslados/' + t.idTraslado + '/camillero', { idUsuarioCamillero: to });
    aviso('Traslado #' + t.idTraslado + ' reasignado a ' + nombreCamillero(to) + '.');
    poll();
    loadDetail(t.idTraslado).then(() => loadSuggestions(current));
  } catch (e) { aviso(e.message); }
}

async function cancelTransfer() {
  const motivo = $('textoCancelar').value.trim() || $('motivoCancelar').selectedOptions[0].dataset.texto || '';
  if (!current) return;
  if (!motivo) { aviso('Escriba el motivo de la cancelación.'); return; }
  const t = current.traslado;
  const ok = await confirmar('¿Cancela el traslado?', 'Cancelar ' + describe(t) + '. Motivo: ' + motivo + '.', 'Cancelar traslado');
  if (!ok) return;
  try {
    await call('POST', '/traslados/' + t.idTraslado + '/cancelar', { motivo });
    aviso('Traslado #' + t.idTraslado + ' cancelado.');
    $('textoCancelar').value = '';
    poll();
  } catch (e) { aviso(e.message); }
}
