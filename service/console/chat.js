// The chat with one bearer: bubbles added or changed in place; the conversation stays where the
// dispatcher scrolled it, unless they were at its end; the message being typed is never touched.
import { $, CONSOLE_USER, aviso, call, diaHora, el, nombreCamillero, setText, state } from './util.js';

const bubbles = new Map(); // message id -> li of the open conversation
let poll = () => {};
let marking = false;

export function initChat(p) {
  poll = p;
  $('btnCerrarChat').addEventListener('click', closeChat);
  $('formChat').addEventListener('submit', send);
}

export function openChat(id) {
  if (state.chat !== id) {
    state.chat = id;
    bubbles.clear();
    $('conversacion').replaceChildren();
  }
  $('chat').hidden = false;
  document.body.classList.add('conLateral');
  setText($('chatTitulo'), 'Chat con ' + nombreCamillero(id));
  drawChat({ toEnd: true });
  $('textoMensaje').focus();
}

export function closeChat() {
  state.chat = null;
  bubbles.clear();
  $('conversacion').replaceChildren();
  $('chat').hidden = true;
  document.body.classList.toggle('conLateral', !$('detalle').hidden);
}

function fill(li, m, mine) {
  li.className = mine ? 'deConsola' : (m.leido ? 'deCamillero' : 'deCamillero sinLeer');
  setText(li.querySelector('p'), m.mensaje);
  setText(li.querySelector('small'), diaHora(m.fechaHora) + (mine ? (m.leido ? ' · leído' : ' · no leído') : (m.leido ? '' : ' · nuevo')));
}

export function drawChat({ toEnd = false } = {}) {
  if (!state.chat) return;
  const list = $('conversacion');
  const atEnd = list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
  let unread = false;
  const mineOf = [...state.mensajes.values()].sort((a, b) => (a.fechaHora < b.fechaHora ? -1 : a.fechaHora > b.fechaHora ? 1 : a.id - b.id));
  let previous = null;
  for (const m of mineOf) {
    const mine = m.idUsuarioOrigen === CONSOLE_USER && m.idUsuarioDestino === state.chat;
    const theirs = m.idUsuarioOrigen === state.chat && m.idUsuarioDestino === CONSOLE_USER;
    if (!mine && !theirs) continue;
    if (theirs && !m.leido) unread = true;
    let li = bubbles.get(m.id);
    if (!li) {
      li = el('li', { dataset: { mensaje: m.id } }, el('p'), el('small'));
      bubbles.set(m.id, li);
      list.insertBefore(li, previous ? previous.nextElementSibling : list.firstElementChild);
    }
    fill(li, m, mine);
    previous = li;
  }
  if (toEnd || atEnd) list.scrollTop = list.scrollHeight;
  if (unread && !marking) {
    marking = true;
    call('PUT', '/mensajes/leidos', { idUsuario: state.chat }).then(poll, () => {}).finally(() => { marking = false; });
  }
}

async function send(event) {
  event.preventDefault();
  const text = $('textoMensaje').value.trim();
  if (!text || !state.chat) return;
  try {
    await call('POST', '/mensajes', { idUsuarioDestino: state.chat, mensaje: text });
    $('textoMensaje').value = '';
    const list = $('conversacion');
    list.scrollTop = list.scrollHeight;
    poll();
  } catch (e) { aviso(e.message); }
}
