// The day's transfers in order of their time, updated in place: a poll's rows change the cells
// they touch, so focus, selection and scroll stay where the dispatcher left them.
import {
  $, afterPaint, diaHora, el, estaAtrasado, esUrgente, hora, nombreCamillero, nombreMedio, nombreSitio,
  nombreTipo, setText, state,
} from './util.js';

const rows = new Map(); // idTraslado -> tr
let onOpen = () => {};

const FIRST_ROWS = 15; // the rows a desktop screen shows before the first paint
const MORE_ROWS = 200;
let drawing = 0;

const sortKey = (t) => t.fechaHora + '|' + String(t.idTraslado).padStart(10, '0');

export function initList(open) {
  onOpen = open;
  $('filtroEstado').addEventListener('change', refilter);
  $('filtroCamillero').addEventListener('change', refilter);
}

function cells(tr) {
  return tr.cells;
}

function makeRow(t) {
  const id = t.idTraslado;
  const tr = el('tr', {
    tabindex: 0, dataset: { traslado: id },
    onclick: () => onOpen(id),
    onkeydown: (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); onOpen(id); } },
  },
  el('td', { class: 'hora', dataset: { etiqueta: 'Hora' } }, el('span', { class: 'horaTexto' }), el('span', { class: 'marcas' })),
  el('td', { dataset: { etiqueta: 'Paciente' } }),
  el('td', { dataset: { etiqueta: 'Origen' } }),
  el('td', { dataset: { etiqueta: 'Destinos' } }),
  el('td', { dataset: { etiqueta: 'Tipo' } }),
  el('td', { dataset: { etiqueta: 'Medio' } }),
  el('td', { dataset: { etiqueta: 'Camillero' } }),
  el('td', { class: 'estadoTraslado', dataset: { etiqueta: 'Estado' } }));
  fillRow(tr, t);
  return tr;
}

// The marks say in words what the row's colour also says: urgent, late.
function fillMarks(tr, t) {
  const box = tr.querySelector('.marcas');
  const want = [];
  if (esUrgente(t)) want.push(['urgente', '', 'URGENTE']);
  if (estaAtrasado(t)) want.push(['tarde', '⏰ ', 'ATRASADO']);
  const sig = want.map((w) => w[0]).join(',');
  if (box.dataset.sig === sig) return;
  box.dataset.sig = sig;
  box.replaceChildren(...want.map(([c, icon, word]) => el('span', { class: 'marca ' + c }, icon ? el('span', { 'aria-hidden': 'true' }, icon) : null, word)));
  tr.classList.toggle('urgente', esUrgente(t));
  tr.classList.toggle('tarde', estaAtrasado(t));
}

function fillRow(tr, t) {
  const c = cells(tr);
  // Another day's transfer (still open, or closed in the last 24 hours) says which day.
  setText(c[0].firstChild, state.ahora && t.fechaHora.slice(0, 10) !== state.ahora.slice(0, 10) ? diaHora(t.fechaHora) : hora(t.fechaHora));
  setText(c[1], t.paciente);
  setText(c[2], nombreSitio(t.idSitioOrigen));
  setText(c[3], t.destinos.map(nombreSitio).join(' → ') + (t.idaYVuelta ? ' ↺' : ''));
  setText(c[4], nombreTipo(t.idTipoTraslado));
  setText(c[5], nombreMedio(t.idMedioTransporte));
  setText(c[6], nombreCamillero(t.idUsuarioCamillero));
  setText(c[7], t.estado);
  fillMarks(tr, t);
  tr.dataset.orden = sortKey(t);
  tr.hidden = !passes(t);
}

function passes(t) {
  const estado = $('filtroEstado').value;
  const camillero = $('filtroCamillero').value;
  return (estado === '' || t.idEstado === Number(estado)) && (camillero === '' || t.idUsuarioCamillero === Number(camillero));
}

// The row before which a row of this key goes, by binary search over the rows in their order.
function nextRowFor(body, key) {
  const list = body.children;
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (list[mid].dataset.orden < key) lo = mid + 1; else hi = mid;
  }
  return list[lo] || null;
}

function place(body, tr) {
  const key = tr.dataset.orden;
  const prev = tr.previousElementSibling;
  const next = tr.nextElementSibling;
  if (tr.parentNode === body && (!prev || prev.dataset.orden < key) && (!next || next.dataset.orden > key)) return;
  const hadFocus = tr.contains(document.activeElement);
  const focused = document.activeElement;
  tr.remove();
  body.insertBefore(tr, nextRowFor(body, key));
  if (hadFocus) focused.focus({ preventScroll: true });
}

function count() {
  let shown = 0;
  for (const t of state.traslados.values()) if (passes(t)) ++shown;
  setText($('cuentaTraslados'), shown + ' de ' + state.traslados.size);
}

// A whole list (the first poll, or after the page lost track), or its first screenful
// (`partial`): a long day is drawn a screenful first and the rest in later tasks, so the first
// view does not wait for rows nobody sees yet. Rows already drawn are changed in place.
export function drawAll(list, { partial = false } = {}) {
  const body = $('tablaTraslados').tBodies[0];
  if (!partial) {
    const keep = new Set(list.map((t) => t.idTraslado));
    for (const [id, tr] of rows) if (!keep.has(id)) { tr.remove(); rows.delete(id); state.traslados.delete(id); }
  }
  for (const t of list) {
    state.traslados.set(t.idTraslado, t);
    const tr = rows.get(t.idTraslado);
    if (tr) { fillRow(tr, t); place(body, tr); }
  }
  if (partial) setText($('cuentaTraslados'), 'Cargando…'); else count();
  const mine = ++drawing;
  const add = (from, n) => {
    const part = document.createDocumentFragment();
    for (const t of list.slice(from, from + n)) {
      // A poll may have brought it (or taken it away) since.
      if (rows.has(t.idTraslado) || !state.traslados.has(t.idTraslado)) continue;
      const tr = makeRow(state.traslados.get(t.idTraslado));
      rows.set(t.idTraslado, tr);
      const last = body.lastElementChild;
      if (!last || last.dataset.orden < tr.dataset.orden) part.append(tr);
      else { body.append(part); body.insertBefore(tr, nextRowFor(body, tr.dataset.orden)); }
    }
    body.append(part);
  };
  add(0, FIRST_ROWS);
  const more = (from) => {
    if (mine !== drawing || from >= list.length) return;
    add(from, MORE_ROWS);
    setTimeout(() => more(from + MORE_ROWS));
  };
  afterPaint(() => more(FIRST_ROWS));
}

function upsert(body, t) {
  let tr = rows.get(t.idTraslado);
  if (!tr) {
    tr = makeRow(t);
    rows.set(t.idTraslado, tr);
    body.insertBefore(tr, nextRowFor(body, tr.dataset.orden));
  } else {
    fillRow(tr, t);
    place(body, tr);
  }
}

// The rows a poll brought, and those that left the day.
export function applyChanges(list, gone) {
  const body = $('tablaTraslados').tBodies[0];
  for (const t of list) {
    state.traslados.set(t.idTraslado, t);
    upsert(body, t);
  }
  for (const id of gone || []) {
    rows.get(id)?.remove();
    rows.delete(id);
    state.traslados.delete(id);
  }
  count();
}

// The clock moved: a transfer still to start may have become late.
export function retime() {
  for (const t of state.traslados.values()) {
    if (t.idEstado > 1) continue;
    const tr = rows.get(t.idTraslado);
    if (tr) fillMarks(tr, t);
  }
}

function refilter() {
  for (const [id, tr] of rows) tr.hidden = !passes(state.traslados.get(id));
  count();
}

export function forgetList() {
  ++drawing;
  rows.clear();
  state.traslados.clear();
  $('tablaTraslados').tBodies[0].replaceChildren();
}
