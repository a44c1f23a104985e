// The dispatcher's console: the login, the poll, and the parts of the page it feeds.
import { closeChat, drawChat, initChat, openChat } from './chat.js';
import { closeDetail, initDetail, loadDetail } from './detalle.js';
import { applyChanges, drawAll, forgetList, initList, retime } from './lista.js';
import { initNew } from './nuevo.js';
import { drawAttention, drawBoard, initBoard } from './tablero.js';
import { $, afterPaint, call, el, indexCatalogue, state } from './util.js';

const POLL_MS = 1000;
const FIRST_SCREEN = 40; // the transfers the first answer brings; the rest come right after
let marked = false;
let timer = null;
let firstPoll = null; // the first poll's request, sent with the catalogue's

function showLogin(message) {
  stopPolling();
  state.session = null;
  $('consola').hidden = true;
  $('ingreso').hidden = false;
  $('errorIngreso').textContent = message || '';
  $('password').value = '';
  $('usuario').focus();
}
state.onSessionLost = showLogin;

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
  closeDetail();
  closeChat();
  forgetList();
  showLogin('');
}

async function enter() {
  $('ingreso').hidden = true;
  $('consola').hidden = false;
  $('operador').textContent = state.session.nombre;
  // The first poll goes out with the catalogue, so the first view waits for one round trip, not two.
  state.cambio = '';
  firstPoll = call('GET', '/estado?cambio=&primeros=' + FIRST_SCREEN);
  firstPoll.catch(() => {}); // its failure is handled where poll awaits it
  await loadCatalogue();
  fillFilters();
  await poll();
}

async function loadCatalogue() {
  state.catalogo = await call('GET', '/catalogo');
  indexCatalogue(state.catalogo);
}

function fillFilters() {
  const fill = (select, list, value, label, data) => {
    select.length = 1;
    for (const item of list) select.append(el('option', { value: item[value], dataset: data ? data(item) : undefined }, label(item)));
  };
  fill($('filtroEstado'), state.catalogo.trasladosEstados, 'idEstado', (e) => e.nombre);
  fill($('filtroCamillero'), state.catalogo.camilleros, 'idUsuario', (c) => c.nombre + ' ' + c.apellido);
  fill($('motivoCancelar'), state.catalogo.motivosCancelacion, 'idMotivo', (m) => m.nombre, (m) => ({ texto: m.nombre }));
}

function stopPolling() {
  if (timer) clearTimeout(timer);
  timer = null;
}

// The board and the band every time; of the transfers and the chat, what changed since the
// page's change number.
let polling = null; // the poll in flight
let again = false;  // asked for while one was in flight

async function poll() {
  if (polling) { again = true; return polling; }
  polling = pollOnce();
  try { await polling; } finally { polling = null; }
  if (again && state.session) { again = false; return poll(); }
}

async function pollOnce() {
  stopPolling();
  let rest = false; // the first screenful came: the whole day next, at once
  const pending = firstPoll;
  firstPoll = null;
  try {
    const data = await (pending || call('GET', '/estado?cambio=' + encodeURIComponent(state.cambio)));
    $('conexion').textContent = '';
    if (!marked) { marked = true; afterPaint(() => performance.mark('consola-dibujada')); } // what the page-load benchmark reads
    state.ahora = data.ahora;
    state.camilleros = data.camilleros;
    let detailChanged = false;
    if (data.traslados) {
      if (data.completo || data.parcial) {
        state.mensajes.clear();
        drawAll(data.traslados, { partial: !!data.parcial });
        detailChanged = true;
      } else {
        applyChanges(data.traslados, data.quitados);
        detailChanged = [...data.traslados.map((t) => t.idTraslado), ...(data.quitados || [])].includes(state.detalle);
      }
      for (const m of data.mensajes) state.mensajes.set(m.id, m);
      drawChat();
    }
    retime();
    // After the first screenful, the whole day at once.
    rest = !!data.parcial;
    state.cambio = rest ? '' : data.cambio;
    drawBoard();
    drawAttention(data.atencion || []);
    if (state.detalle && detailChanged) loadDetail(state.detalle);
  } catch (e) {
    if (!state.session) return;
    $('conexion').textContent = 'Sin conexión con el servicio';
  }
  // The rest once the first screenful has been painted.
  if (state.session && rest) afterPaint(poll);
  else if (state.session) timer = setTimeout(poll, POLL_MS);
}

document.addEventListener('DOMContentLoaded', async () => {
  $('formIngreso').addEventListener('submit', login);
  $('btnSalir').addEventListener('click', logout);
  initList((id) => loadDetail(id, { focus: true }));
  initBoard({ openDetail: (id) => loadDetail(id, { focus: true }), openChat });
  initDetail(poll);
  initChat(poll);
  initNew({ poll });
  try {
    state.session = await call('GET', '/sesion');
    await enter();
  } catch (e) {
    showLogin('');
  }
});
