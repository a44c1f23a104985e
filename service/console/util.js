// What every part of the console page shares: the page's state, the service's requests, DOM
// helpers and the names of the hospital's records. Every text from the records goes into the
// page as text (textContent), never as markup.

export const api = '/console/api';
export const CONSOLE_USER = 16;
export const CLOSED = new Set([8, 9, 10, 11, 13]);

export const state = {
  session: null,
  catalogo: null,
  cambio: '',
  ahora: null,          // the service's local time at the last poll
  camilleros: [],
  traslados: new Map(), // idTraslado -> the day's row
  mensajes: new Map(),  // id -> message
  detalle: null,        // idTraslado shown in the detail panel
  chat: null,           // idUsuario of the open conversation
  onSessionLost: () => {},
};

export const $ = (id) => document.getElementById(id);

export function el(tag, props, ...children) {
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

export function clear(node) {
  while (node.firstChild) node.firstChild.remove();
}

// Changes a node's text only when it differs, so an update leaves untouched what did not change.
export function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

export async function call(method, path, body) {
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
    state.onSessionLost('La sesión terminó. Ingrese de nuevo.');
    throw new Error('sin sesión');
  }
  if (!res.ok) throw new Error((data && data.error) || ('Error ' + res.status));
  return data;
}

// Dates are the service's local time as ISO text: shown as they stand.
export function hora(iso) { return iso ? iso.slice(11, 16) : ''; }
export function diaHora(iso) { return iso ? iso.slice(8, 10) + '/' + iso.slice(5, 7) + ' ' + iso.slice(11, 16) : ''; }
// Seconds from one local ISO time to another (both as the service wrote them).
export function secondsBetween(from, to) {
  if (!from || !to) return null;
  return Math.round((Date.parse(to.slice(0, 19)) - Date.parse(from.slice(0, 19))) / 1000);
}

export function desde(segundos) {
  if (segundos === null || segundos === undefined) return 'nunca';
  if (segundos < 60) return 'hace ' + Math.max(0, segundos) + ' s';
  if (segundos < 3600) return 'hace ' + Math.floor(segundos / 60) + ' min';
  return 'hace ' + Math.floor(segundos / 3600) + ' h ' + Math.floor((segundos % 3600) / 60) + ' min';
}

export function aviso(text) {
  const node = $('aviso');
  node.textContent = text || '';
  node.hidden = !text;
}

const byId = (list, key) => new Map((list || []).map((x) => [x[key], x]));
let index = { sitios: new Map(), camilleros: new Map(), tipos: new Map(), medios: new Map(), accesorios: new Map() };

export function indexCatalogue(c) {
  index = {
    sitios: byId(c.sitios, 'idSitio'), camilleros: byId(c.camilleros, 'idUsuario'),
    tipos: byId(c.trasladosTipos, 'id'),
    medios: byId(c.mediosTransportes, 'idMedioTransporte'), accesorios: byId(c.accesoriosCuidados, 'idAccesorioCuidado'),
  };
}

export function nombreSitio(id) { const s = index.sitios.get(id); return s ? s.nombre : (id == null ? '' : 'Sitio ' + id); }
export function nombreCamillero(id) { const c = index.camilleros.get(id); return c ? c.nombre + ' ' + c.apellido : 'Usuario ' + id; }
export function nombreTipo(id) { const t = index.tipos.get(id); return t ? t.nombre : 'NORMAL'; }
export function nombreMedio(id) { const m = index.medios.get(id); return m ? m.nombre : '—'; }
export function nombreAccesorio(id) { const a = index.accesorios.get(id); return a ? a.nombre : 'Accesorio ' + id; }

export const esUrgente = (t) => !!t.urgente;
// Still to start and past its time.
export const estaAtrasado = (t) => t.idEstado <= 1 && !!state.ahora && t.fechaHora < state.ahora;

// "Visto HH:MM", or "No visto" with the time since the assignment.
export function visto(t) {
  if (t.visto) return 'Visto ' + hora(t.visto);
  const s = secondsBetween(t.asignado, state.ahora);
  return 'No visto' + (s === null ? '' : ' (asignado ' + desde(s) + ')');
}

// Runs fn once the frame being prepared has been painted.
export function afterPaint(fn) {
  requestAnimationFrame(() => setTimeout(fn));
}

// Asks once before an action that cannot be undone; resolves true on yes.
export function confirmar(titulo, texto, si) {
  const dlg = $('dlgConfirmar');
  $('confirmarTitulo').textContent = titulo;
  $('confirmarTexto').textContent = texto;
  $('btnConfirmarSi').textContent = si;
  dlg.returnValue = '';
  return new Promise((resolve) => {
    dlg.addEventListener('close', () => resolve(dlg.returnValue === 'si'), { once: true });
    dlg.showModal();
    $('btnConfirmarNo').focus();
  });
}
