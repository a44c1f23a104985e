// The dispatcher's console. Every text from the hospital's records goes into the page as text
// (textContent), never as markup.
'use strict';

const api = '/console/api';
const POLL_MS = 1000;

const state = {
  session: null,
  catalogo: null,
  cambio: '',
  camilleros: [],
  traslados: [],
  mensajes: [],
  ahora: null,      // the service's local time at the last poll
  detalle: null,   // idTraslado shown in the detail panel
  chat: null,      // idUsuario of the open conversation
  timer: null,
  firstPoll: null, // the first poll's request, sent with the catalogue's
  nuevosDestinos: [],
};

const $ = (id) => document.getElementById(id);

function el(tag, props, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'dataset') Object.assign(node.dataset, value);
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

function clear(node) {
  while (node.firstChild) node.firstChild.remove();
}

async function call(method, path, body) {
  const headers = {};
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (method !== 'GET' && state.session) headers['X-Consola-Token'] = state.session.csrf;
  const res = await fetch(api + path, {
    method, headers, credentials: 'same-origin',
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data = null;
  try { data = await res.json(); } catch (e) { data = null; }
  if (res.status === 401 && path !== '/login' && path !== '/sesion') {
    showLogin('La sesión terminó. Ingrese de nuevo.');
    throw new Error('sin sesión');
  }
  if (!res.ok) throw new Error((data && data.error) || ('Error ' + res.status));
  return data;
}

// Dates are the service's local time as ISO text: shown as they stand.
function hora(iso) { return iso ? iso.slice(11, 16) : ''; }
function diaHora(iso) { return iso ? iso.slice(8, 10) + '/' + iso.slice(5, 7) + ' ' + iso.slice(11, 16) : ''; }

function desde(segundos) {
  if (segundos === null || segundos === undefined) return 'nunca';
  if (segundos < 60) return 'hace ' + segundos + ' s';
  if (segundos < 3600) return 'hace ' + Math.floor(segundos / 60) + ' min';
  return 'hace ' + Math.floor(segundos / 3600) + ' h';
}

const byId = (list, key) => new Map((list || []).map((x) => [x[key], x]));
let index = {};

function nombreSitio(id) { const s = index.sitios.get(id); return s ? s.nombre : (id == null ? '' : 'Sitio ' + id); }
function nombreCamillero(id) { const c = index.camilleros.get(id); return c ? c.nombre + ' ' + c.apellido : 'Usuario ' + id; }
function nombrePaciente(numero) {
  const p = index.pacientes.get(numero);
  return p ? (p.apellido + ', ' + p.nombre).toUpperCase() : (numero || '');
}
function nombreTipo(id) { const t = index.tipos.get(id); return t ? t.nombre : 'NORMAL'; }
function nombreMedio(id) { const m = index.medios.get(id); return m ? m.nombre : '—'; }
function nombreAccesorio(id) { const a = index.accesorios.get(id); return a ? a.nombre : 'Accesorio ' + id; }

function aviso(text) {
  const node = $('aviso');
  node.textContent = text || '';
  node.hidden = !text;
}

// Login and session.

function showLogin(message) {
  stopPolling();
  state.session = null;
  $('consola').hidden = true;
  $('ingreso').hidden = false;
  $('errorIngreso').textContent = message || '';
  $('password').value = '';
  $('usuario').focus();
}

async function login(event) {
  event.preventDefault();
  $('errorIngreso').textContent = '';
  try {
    state.session = await call('POST', '/login', { usuario: $('usuario').value, password: $('password').value });
    await enter();
  } catch (e) {
    $('errorIngreso').textContent = e.message;
    $('password').value = '';
    $('password').focus();
  }
}

async function logout() {
  try { await call('POST', '/logout', {}); } catch (e) { /* the session is gone either way */ }
  state.cambio = '';
  showLogin('');
}

async function enter() {
  $('ingreso').hidden = true;
  $('consola').hidden = false;
  $('operador').textContent = state.session.nombre;
  // The first poll goes out with the catalogue, so the first view waits for one round trip, not two.
  state.cambio = '';
  state.firstPoll = call('GET', '/estado?cambio=');
  state.firstPoll.catch(() => {}); // its failure is handled where poll awaits it
  await loadCatalogue();
  fillFilters();
  await poll();
}

async function loadCatalogue() {
  state.catalogo = await call('GET', '/catalogo');
  const c = state.catalogo;
  index = {
    sitios: byId(c.sitios, 'idSitio'), camilleros: byId(c.camilleros, 'idUsuario'),
    pacientes: byId(c.pacientes, 'numeroAdmision'), tipos: byId(c.trasladosTipos, 'id'),
    medios: byId(c.mediosTransportes, 'idMedioTransporte'), accesorios: byId(c.accesoriosCuidados, 'idAccesorioCuidado'),
  };
}

// Polling: the board every time, the rest when the service says something changed.

function stopPolling() {
  if (state.timer) clearTimeout(state.timer);
  state.timer = null;
}

async function poll() {
  stopPolling();
  const pending = state.firstPoll;
  state.firstPoll = null;
  try {
    const data = await (pending || call('GET', '/estado?cambio=' + encodeURIComponent(state.cambio)));
    $('conexion').textContent = '';
    state.camilleros = data.camilleros;
    state.ahora = data.ahora;
    // The first full view has been painted: the mark the page-load benchmark reads.
    const first = state.cambio === '';
    if (first) afterPaint(() => performance.mark('consola-dibujada'));
    if (data.traslados) {
      state.traslados = data.traslados;
      state.mensajes = data.mensajes;
      drawTraslados();
      drawChat();
      if (state.detalle) loadDetail(state.detalle);
    }
    state.cambio = data.cambio;
    drawCamilleros();
  } catch (e) {
    if (!state.session) return;
    $('conexion').textContent = 'Sin conexión con el servicio';
  }
  if (state.session) state.timer = setTimeout(poll, POLL_MS);
}

// The board of bearers.

function drawCamilleros() {
  const body = $('tablaCamilleros').tBodies[0];
  clear(body);
  for (const c of state.camilleros) {
    const walking = c.enCurso;
    const estado = c.activo
      ? el('span', { class: 'estado libre' }, 'DISPONIBLE')
      : el('span', { class: 'estado ocupado' }, 'OCUPADO', c.motivoOcupado ? el('small', {}, ' — ', c.motivoOcupado) : null);
    body.append(el('tr', { dataset: { camillero: c.idUsuario } },
      el('td', {}, c.nombre + ' ' + c.apellido),
      el('td', {}, estado),
      el('td', {}, c.turnoActivo ? 'En turno' : 'Fuera de turno'),
      el('td', { class: 'enCurso' }, walking
        ? el('a', { href: '#', onclick: (e) => { e.preventDefault(); loadDetail(walking.idTraslado); } },
          '#' + walking.idTraslado + ' · ' + walking.estado)
        : (c.porComenzar ? c.porComenzar + ' por comenzar' : '—')),
      el('td', { class: 'contacto' }, desde(c.segundosSinContacto)),
      el('td', { class: 'escrituras' }, String(c.escriturasRecientes)),
      el('td', {}, el('button', { type: 'button', class: 'secundario', dataset: { chat: c.idUsuario },
        onclick: () => openChat(c.idUsuario) }, 'Chat', c.sinLeer ? el('span', { class: 'insignia' }, String(c.sinLeer)) : null)),
    ));
  }
}

// The transfers of the day.

function fillFilters() {
  const estados = $('filtroEstado');
  estados.length = 1;
  for (const e of state.catalogo.trasladosEstados) estados.append(el('option', { value: e.idEstado }, e.nombre));
  const camilleros = $('filtroCamillero');
  camilleros.length = 1;
  for (const c of state.catalogo.camilleros) camilleros.append(el('option', { value: c.idUsuario }, c.nombre + ' ' + c.apellido));
  const motivos = $('motivoCancelar');
  motivos.length = 1;
  for (const m of state.catalogo.motivosCancelacion) motivos.append(el('option', { value: m.idMotivo, dataset: { texto: m.nombre } }, m.nombre));
}

// Runs fn once the frame being prepared has been painted.
function afterPaint(fn) {
  requestAnimationFrame(() => setTimeout(fn));
}

// A long day's list is drawn a screenful first and the rest in later tasks, so the first view
// does not wait for rows nobody sees yet; a newer drawing stops an older one.
const FIRST_ROWS = 15; // the rows a desktop screen shows below the board of bearers
const MORE_ROWS = 150;
let drawing = 0;

function transferRow(t) {
  const urgente = (t.observacion || '').startsWith('(*)');
  return el('tr', {
    class: urgente ? 'urgente' : null, tabindex: 0, dataset: { traslado: t.idTraslado },
    onclick: () => loadDetail(t.idTraslado),
    onkeydown: (e) => { if (e.key === 'Enter') loadDetail(t.idTraslado); },
  },
    el('td', {}, hora(t.fechaHora)),
    el('td', {}, nombrePaciente(t.numeroAdmision)),
    el('td', {}, nombreSitio(t.idSitioOrigen)),
    el('td', {}, t.destinos.map(nombreSitio).join(' → ') + (t.idaYVuelta ? ' ↺' : '')),
    el('td', {}, nombreTipo(t.idTipoTraslado)),
    el('td', {}, nombreMedio(t.idMedioTransporte)),
    el('td', {}, nombreCamillero(t.idUsuarioCamillero)),
    el('td', { class: 'estadoTraslado' }, t.estado),
  );
}

function drawTraslados() {
  const estado = $('filtroEstado').value;
  const camillero = $('filtroCamillero').value;
  const shown = state.traslados.filter((t) =>
    (estado === '' || t.idEstado === Number(estado)) && (camillero === '' || t.idUsuarioCamillero === Number(camillero)));
  const body = $('tablaTraslados').tBodies[0];
  const mine = ++drawing;
  const rows = document.createDocumentFragment();
  shown.slice(0, FIRST_ROWS).forEach((t) => rows.append(transferRow(t)));
  clear(body);
  body.append(rows);
  const more = (from) => {
    if (mine !== drawing || from >= shown.length) return;
    const part = document.createDocumentFragment();
    shown.slice(from, from + MORE_ROWS).forEach((t) => part.append(transferRow(t)));
    body.append(part);
    setTimeout(() => more(from + MORE_ROWS));
  };
  afterPaint(() => more(FIRST_ROWS));
  $('cuentaTraslados').textContent = shown.length + ' de ' + state.traslados.length;
}

// One transfer: its data, its history and the console's actions on it.

const KINDS = {
  1: 'Lectura omitida (origen)', 2: 'Lectura omitida (destino)', 3: 'Lectura omitida (paciente)',
  4: 'Lectura omitida (medio)', 5: 'Lectura omitida (accesorio)', 6: 'Lectura omitida (paciente)',
  13: 'Cancelación', 15: 'Postergación', 16: 'Reanudación', 17: 'Demora', 18: 'Código tecleado',
};
const SKIPPED = new Set([1, 2, 3, 4, 5, 6]);

async function loadDetail(id) {
  let data;
  try { data = await call('GET', '/traslados/' + id); } catch (e) { aviso(e.message); return; }
  state.detalle = id;
  drawDetail(data);
}

function drawDetail(data) {
  const t = data.traslado;
  const summary = state.traslados.find((x) => x.idTraslado === t.idTraslado) || {};
  const estado = summary.estado || String(t.idEstado);
  $('detalle').hidden = false;
  $('detalleTitulo').textContent = 'Traslado #' + t.idTraslado + ' · ' + estado;
  const datos = $('detalleDatos');
  clear(datos);
  const row = (term, value) => datos.append(el('dt', {}, term), el('dd', {}, value));
  row('Paciente', nombrePaciente(t.numeroAdmision) + ' (' + (t.numeroAdmision || '') + ')');
  row('Origen', nombreSitio(t.idSitioOrigen));
  row('Destinos', (summary.destinos || []).map(nombreSitio).join(' → ') || '—');
  row('Ida y vuelta', t.idaYVuelta ? 'Sí' : 'No');
  row('Tipo', nombreTipo(t.idTipoTraslado));
  row('Medio', nombreMedio(t.idMedioTransporte));
  row('Accesorios', (summary.accesorios || []).map(nombreAccesorio).join(', ') || '—');
  row('Programado', diaHora(t.fechaHora));
  row('Camillero', nombreCamillero(t.idUsuarioCamillero));
  row('Estado', estado);
  row('Observación', t.observacion || '—');

  const open = ![8, 9, 10, 11, 13].includes(t.idEstado);
  $('detalleAcciones').hidden = !open;
  // Every refresh redraws the transfer: the bearer the dispatcher has picked for it must survive
  // that, or "Reasignar" would give it to whoever comes first in the list.
  const to = $('reasignarA');
  const picked = to.dataset.traslado === String(t.idTraslado) ? to.value : '';
  clear(to);
  for (const c of state.catalogo.camilleros) {
    if (c.idUsuario !== t.idUsuarioCamillero) to.append(el('option', { value: c.idUsuario }, c.nombre + ' ' + c.apellido));
  }
  to.dataset.traslado = t.idTraslado;
  if ([...to.options].some((o) => o.value === picked)) to.value = picked;

  const list = $('historial');
  clear(list);
  const items = [
    ...data.observaciones.map((o) => ({
      fecha: o.fechaHora, clase: SKIPPED.has(o.idTipoObservacion) ? 'omitida' : (o.idTipoObservacion === 18 ? 'tecleado' : 'nota'),
      titulo: KINDS[o.idTipoObservacion] || 'Observación', texto: o.observacion })),
    ...data.eventos.map((e) => ({ fecha: e.fechaHora, clase: 'evento', titulo: e.evento, texto: e.observacion })),
  ].sort((a, b) => (a.fecha < b.fecha ? -1 : a.fecha > b.fecha ? 1 : 0));
  for (const item of items) {
    list.append(el('li', { class: item.clase },
      el('time', {}, diaHora(item.fecha)), ' ', el('strong', {}, item.titulo), item.texto ? el('span', {}, ' ' + item.texto) : null));
  }
  if (!items.length) list.append(el('li', { class: 'vacio' }, 'Sin novedades.'));
}

async function reassign() {
  const to = Number($('reasignarA').value);
  if (!state.detalle || !to) return;
  try {
    await call('PUT', '/traslados/' + state.detalle + '/camillero', { idUsuarioCamillero: to });
    aviso('Traslado #' + state.detalle + ' reasignado a ' + nombreCamillero(to) + '.');
    poll();
  } catch (e) { aviso(e.message); }
}

async function cancelTransfer() {
  const motivo = $('textoCancelar').value.trim() || $('motivoCancelar').selectedOptions[0].dataset.texto || '';
  if (!state.detalle) return;
  if (!motivo) { aviso('Escriba el motivo de la cancelación.'); return; }
  try {
    await call('POST', '/traslados/' + state.detalle + '/cancelar', { motivo });
    aviso('Traslado #' + state.detalle + ' cancelado.');
    $('textoCancelar').value = '';
    poll();
  } catch (e) { aviso(e.message); }
}

// Chat with one bearer.

function openChat(id) {
  state.chat = id;
  $('chat').hidden = false;
  $('chatTitulo').textContent = 'Chat con ' + nombreCamillero(id);
  drawChat();
  $('textoMensaje').focus();
}

function drawChat() {
  if (!state.chat) return;
  const list = $('conversacion');
  clear(list);
  let unread = false;
  for (const m of state.mensajes) {
    const mine = m.idUsuarioOrigen === 16 && m.idUsuarioDestino === state.chat;
    const theirs = m.idUsuarioOrigen === state.chat && m.idUsuarioDestino === 16;
    if (!mine && !theirs) continue;
    if (theirs && !m.leido) unread = true;
    list.append(el('li', { class: mine ? 'deConsola' : (m.leido ? 'deCamillero' : 'deCamillero sinLeer') },
      el('p', {}, m.mensaje),
      el('small', {}, diaHora(m.fechaHora), mine ? (m.leido ? ' · leído' : ' · no leído') : (m.leido ? '' : ' · nuevo'))));
  }
  list.scrollTop = list.scrollHeight;
  if (unread) call('PUT', '/mensajes/leidos', { idUsuario: state.chat }).then(poll, () => {});
}

async function send(event) {
  event.preventDefault();
  const text = $('textoMensaje').value.trim();
  if (!text || !state.chat) return;
  try {
    await call('POST', '/mensajes', { idUsuarioDestino: state.chat, mensaje: text });
    $('textoMensaje').value = '';
    poll();
  } catch (e) { aviso(e.message); }
}

// A new transfer.

function options(select, list, value, label, first) {
  clear(select);
  if (first) select.append(el('option', { value: '' }, first));
  for (const item of list) select.append(el('option', { value: item[value] }, label(item)));
}

function openNew() {
  const c = state.catalogo;
  options($('nPaciente'), c.pacientes, 'numeroAdmision', (p) => (p.apellido + ', ' + p.nombre).toUpperCase() + ' · ' + p.numeroAdmision, 'Paciente anónimo');
  options($('nOrigen'), c.sitios, 'idSitio', (s) => s.nombre, 'Elija el origen');
  options($('nDestino'), c.sitios, 'idSitio', (s) => s.nombre);
  options($('nTipo'), c.trasladosTipos, 'id', (t) => t.nombre, 'NORMAL');
  options($('nMedio'), c.mediosTransportes, 'idMedioTransporte', (m) => m.nombre, 'Ninguno');
  options($('nCamillero'), c.camilleros, 'idUsuario', (b) => b.nombre + ' ' + b.apellido, 'Elija el camillero');
  const acc = $('nAccesorios');
  clear(acc);
  for (const a of c.accesoriosCuidados) {
    acc.append(el('label', { class: 'marca' }, el('input', { type: 'checkbox', value: a.idAccesorioCuidado }), ' ' + a.nombre));
  }
  state.nuevosDestinos = [];
  drawNewDestinations();
  $('nIdaYVuelta').checked = false;
  $('nUrgente').checked = false;
  $('nObservacion').value = '';
  $('nFechaHora').value = (state.ahora || new Date().toISOString()).slice(0, 16);
  $('errorNuevo').textContent = '';
  $('dlgNuevo').showModal();
}

function drawNewDestinations() {
  const list = $('nDestinos');
  clear(list);
  state.nuevosDestinos.forEach((id, i) => list.append(el('li', {}, nombreSitio(id), ' ',
    el('button', { type: 'button', class: 'quitar', 'aria-label': 'Quitar', onclick: () => {
      state.nuevosDestinos.splice(i, 1); drawNewDestinations();
    } }, '✕'))));
}

async function create() {
  const number = (id) => ($(id).value === '' ? null : Number($(id).value));
  const body = {
    numeroAdmision: $('nPaciente').value || null,
    idSitioOrigen: number('nOrigen'),
    destinos: state.nuevosDestinos,
    idTipoTraslado: number('nTipo'),
    idMedioTransporte: number('nMedio'),
    accesorios: [...$('nAccesorios').querySelectorAll('input:checked')].map((i) => Number(i.value)),
    idaYVuelta: $('nIdaYVuelta').checked,
    fechaHora: $('nFechaHora').value ? $('nFechaHora').value + ':00' : null,
    observacion: $('nObservacion').value,
    urgente: $('nUrgente').checked,
    idUsuarioCamillero: number('nCamillero'),
  };
  try {
    const made = await call('POST', '/traslados', body);
    $('dlgNuevo').close();
    if (!body.numeroAdmision) await loadCatalogue();
    aviso('Traslado #' + made.idTraslado + ' creado y asignado a ' + nombreCamillero(body.idUsuarioCamillero) + '.');
    await poll();
  } catch (e) {
    $('errorNuevo').textContent = e.message;
  }
}

// Wiring.

document.addEventListener('DOMContentLoaded', async () => {
  $('formIngreso').addEventListener('submit', login);
  $('btnSalir').addEventListener('click', logout);
  $('btnNuevo').addEventListener('click', openNew);
  $('btnCrear').addEventListener('click', create);
  $('btnDescartar').addEventListener('click', () => $('dlgNuevo').close());
  $('btnAgregarDestino').addEventListener('click', () => {
    const id = Number($('nDestino').value);
    if (id) { state.nuevosDestinos.push(id); drawNewDestinations(); }
  });
  $('filtroEstado').addEventListener('change', drawTraslados);
  $('filtroCamillero').addEventListener('change', drawTraslados);
  $('btnCerrarDetalle').addEventListener('click', () => { state.detalle = null; $('detalle').hidden = true; });
  $('btnCerrarChat').addEventListener('click', () => { state.chat = null; $('chat').hidden = true; });
  $('btnReasignar').addEventListener('click', reassign);
  $('btnCancelar').addEventListener('click', cancelTransfer);
  $('formChat').addEventListener('submit', send);
  try {
    state.session = await call('GET', '/sesion');
    await enter();
  } catch (e) {
    showLogin('');
  }
});
