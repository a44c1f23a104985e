// The board of bearers and the "Requieren atención" band, updated in place.
import { $, CLOSED, call, desde, el, hora, nombreCamillero, secondsBetween, setText, state, visto } from './util.js';

const rows = new Map(); // idUsuario -> tr
let actions = { openDetail: () => {}, openChat: () => {} };

export function initBoard(a) {
  actions = a;
}

function makeRow(c) {
  const chat = el('button', { type: 'button', class: 'secundario', dataset: { chat: c.idUsuario }, onclick: () => actions.openChat(c.idUsuario) },
    'Chat', el('span', { class: 'insignia', hidden: true }));
  return el('tr', { dataset: { camillero: c.idUsuario } },
    el('td', { dataset: { etiqueta: 'Camillero' } }),
    el('td', { dataset: { etiqueta: 'Estado' } }, el('span', { class: 'estado' }, el('span', { class: 'palabra' }), el('small'))),
    el('td', { dataset: { etiqueta: 'Turno' } }),
    el('td', { class: 'enCurso', dataset: { etiqueta: 'Traslados' } },
      el('a', { href: '#', class: 'enlaceCurso', onclick: (e) => { e.preventDefault(); actions.openDetail(Number(e.currentTarget.dataset.traslado)); } }),
      el('span', { class: 'espera' }), el('span', { class: 'visto' })),
    el('td', { class: 'contacto', dataset: { etiqueta: 'Último contacto' } }),
    el('td', { class: 'escrituras', dataset: { etiqueta: 'Escrituras (5 min)' } }),
    el('td', { class: 'pulseras', dataset: { etiqueta: 'Pulseras hoy' } }, el('span', { class: 'tasa' }), el('small')),
    el('td', { dataset: { etiqueta: 'Chat' } }, chat));
}

// The bearer's transfer handed out last and still to start: whether their phone has it.
function lastHandedOut(idUsuario) {
  let best = null;
  for (const t of state.traslados.values()) {
    if (t.idUsuarioCamillero !== idUsuario || t.idEstado > 1 || CLOSED.has(t.idEstado)) continue;
    if (!best || (t.asignado || '') > (best.asignado || '')) best = t;
  }
  return best;
}

// The day's wristband readings: the share scanned first, the patient-safety office's figure.
function fillWristbands(td, p) {
  const total = p ? p.escaneadas + p.tipeadas + p.salteadas : 0;
  setText(td.querySelector('.tasa'), total ? Math.round((100 * p.escaneadas) / total) + ' % escaneadas' : '—');
  setText(td.querySelector('small'), total ? p.escaneadas + ' esc. · ' + p.tipeadas + ' tip. · ' + p.salteadas + ' salt.' : '');
}

function fillRow(tr, c) {
  const cell = tr.cells;
  setText(cell[0], c.nombre + ' ' + c.apellido);
  const estado = cell[1].firstChild;
  estado.className = 'estado ' + (c.activo ? 'libre' : 'ocupado');
  setText(estado.querySelector('.palabra'), c.activo ? 'DISPONIBLE' : 'OCUPADO');
  setText(estado.querySelector('small'), !c.activo && c.motivoOcupado ? ' — ' + c.motivoOcupado : '');
  setText(cell[2], c.turnoActivo ? 'En turno' : 'Fuera de turno');
  const link = cell[3].querySelector('.enlaceCurso');
  link.hidden = !c.enCurso;
  if (c.enCurso) {
    link.dataset.traslado = c.enCurso.idTraslado;
    setText(link, '#' + c.enCurso.idTraslado + ' · ' + c.enCurso.estado);
  }
  setText(cell[3].querySelector('.espera'), c.enCurso ? '' : (c.porComenzar ? c.porComenzar + ' por comenzar' : '—'));
  const next = lastHandedOut(c.idUsuario);
  setText(cell[3].querySelector('.visto'), next ? ' · #' + next.idTraslado + ' ' + visto(next) : '');
  setText(cell[4], desde(c.segundosSinContacto));
  setText(cell[5], String(c.escriturasRecientes));
  fillWristbands(cell[6], c.pulseras);
  const badge = cell[7].querySelector('.insignia');
  badge.hidden = !c.sinLeer;
  setText(badge, c.sinLeer ? String(c.sinLeer) : '');
}

export function drawBoard() {
  const body = $('tablaCamilleros').tBodies[0];
  const seen = new Set();
  let before = null;
  for (const c of [...state.camilleros].reverse()) {
    let tr = rows.get(c.idUsuario);
    if (!tr) { tr = makeRow(c); rows.set(c.idUsuario, tr); }
    fillRow(tr, c);
    if (tr.nextElementSibling !== before || tr.parentNode !== body) body.insertBefore(tr, before);
    before = tr;
    seen.add(c.idUsuario);
  }
  for (const [id, tr] of rows) if (!seen.has(id)) { tr.remove(); rows.delete(id); }
}

// The band: what waits too long, with why and for how long. Each item that enters rings once
// and puts the count in the tab's title.
const items = new Map(); // clave -> li
const announced = new Set();
let audio = null;

function beep() {
  try {
    audio = audio || new AudioContext();
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.frequency.value = 880;
    gain.gain.value = 0.15;
    osc.connect(gain).connect(audio.destination);
    osc.start();
    osc.stop(audio.currentTime + 0.25);
  } catch (e) { /* no sound where the browser has none */ }
}

function itemText(a) {
  const who = nombreCamillero(a.idUsuario);
  const since = desde(secondsBetween(a.desde, state.ahora));
  const what = a.idTraslado ? '#' + a.idTraslado + ' · ' : '';
  return { title: what + a.motivo, detail: (a.tipo === 'sinAsignar' ? '' : who + ' · ') + since + ' (desde ' + hora(a.desde) + ')' };
}

function makeItem(a) {
  const li = el('li', { dataset: { clave: a.clave, tipo: a.tipo } },
    el('span', { class: 'icono', 'aria-hidden': 'true' }, '⚠'),
    el('strong', { class: 'titulo' }), ' ', el('span', { class: 'detalle' }),
    el('span', { class: 'botones' },
      a.idTraslado ? el('button', { type: 'button', class: 'secundario', onclick: () => actions.openDetail(a.idTraslado) }, 'Ver') : null,
      a.tipo !== 'sinAsignar' ? el('button', { type: 'button', class: 'secundario', dataset: { chatAtencion: a.idUsuario },
        onclick: () => actions.openChat(a.idUsuario) }, 'Chat') : null,
      el('button', { type: 'button', onclick: () => acknowledge(a.clave) }, 'Reconocer')));
  return li;
}

async function acknowledge(clave) {
  try {
    await call('POST', '/atencion', { clave });
    items.get(clave)?.remove();
    items.delete(clave);
    showCount();
  } catch (e) { /* the next poll shows it again */ }
}

function showCount() {
  $('atencion').hidden = items.size === 0;
  setText($('atencionTitulo'), 'Requieren atención' + (items.size ? ' (' + items.size + ')' : ''));
  const title = (items.size ? '(' + items.size + ') ' : '') + 'Consola de traslados';
  if (document.title !== title) document.title = title;
}

export function drawAttention(list) {
  const keep = new Set(list.map((a) => a.clave));
  for (const [clave, li] of items) if (!keep.has(clave)) { li.remove(); items.delete(clave); }
  const ul = $('listaAtencion');
  let entered = false;
  for (const a of list) {
    let li = items.get(a.clave);
    if (!li) { li = makeItem(a); items.set(a.clave, li); ul.append(li); }
    const text = itemText(a);
    setText(li.querySelector('.titulo'), text.title);
    setText(li.querySelector('.detalle'), text.detail);
    if (!announced.has(a.clave)) { announced.add(a.clave); entered = true; }
  }
  if (entered) beep();
  showCount();
}
