// A new transfer: the form, with the bearers ordered by the service's suggestion for its origin.
import { $, aviso, call, el, nombreCamillero, nombreSitio, state } from './util.js';

let nuevosDestinos = [];
let poll = async () => {};
let pacientes = null; // asked for when the form first opens: a long list

export function initNew(hooks) {
  ({ poll } = hooks);
  $('btnNuevo').addEventListener('click', openNew);
  $('btnCrear').addEventListener('click', () => create(false));
  $('btnSugerido').addEventListener('click', () => create(true));
  $('btnDescartar').addEventListener('click', () => $('dlgNuevo').close());
  $('btnAgregarDestino').addEventListener('click', () => { pickDestination(); });
  $('nOrigen').addEventListener('change', loadSuggestions);
}

function options(select, list, value, label, first) {
  select.replaceChildren();
  if (first !== undefined) select.append(el('option', { value: '' }, first));
  for (const item of list) select.append(el('option', { value: item[value] }, label(item)));
}

async function openNew() {
  const c = state.catalogo;
  if (!pacientes) {
    try { pacientes = await call('GET', '/pacientes'); } catch (e) { aviso(e.message); return; }
  }
  options($('nPaciente'), pacientes, 'numeroAdmision', (p) => (p.apellido + ', ' + p.nombre).toUpperCase() + ' · ' + p.numeroAdmision, 'Paciente anónimo');
  options($('nOrigen'), c.sitios, 'idSitio', (s) => s.nombre, 'Elija el origen');
  options($('nDestino'), c.sitios, 'idSitio', (s) => s.nombre, 'Elija un destino');
  options($('nTipo'), c.trasladosTipos, 'id', (t) => t.nombre, 'NORMAL');
  options($('nMedio'), c.mediosTransportes, 'idMedioTransporte', (m) => m.nombre, 'Ninguno');
  options($('nCamillero'), c.camilleros, 'idUsuario', (b) => b.nombre + ' ' + b.apellido, 'Elija el camillero');
  $('nAccesorios').replaceChildren(...c.accesoriosCuidados.map((a) =>
    el('label', { class: 'marca' }, el('input', { type: 'checkbox', value: a.idAccesorioCuidado }), ' ' + a.nombre)));
  nuevosDestinos = [];
  drawNewDestinations();
  $('nIdaYVuelta').checked = false;
  $('nUrgente').checked = false;
  $('nObservacion').value = '';
  $('nFechaHora').value = (state.ahora || new Date().toISOString()).slice(0, 16);
  $('errorNuevo').textContent = '';
  $('dlgNuevo').showModal();
}

// The destination picked in the drop-down counts, whether or not "Agregar destino" was pressed.
function pickDestination() {
  const id = Number($('nDestino').value);
  if (id && nuevosDestinos.at(-1) !== id) nuevosDestinos.push(id);
  $('nDestino').value = '';
  drawNewDestinations();
}

function drawNewDestinations() {
  $('nDestinos').replaceChildren(...nuevosDestinos.map((id, i) => el('li', {}, nombreSitio(id), ' ',
    el('button', { type: 'button', class: 'quitar', 'aria-label': 'Quitar ' + nombreSitio(id), onclick: () => {
      nuevosDestinos.splice(i, 1); drawNewDestinations();
    } }, '✕'))));
}

async function loadSuggestions() {
  const origin = $('nOrigen').value;
  if (!origin) return;
  let list;
  try { list = await call('GET', '/sugerencias?idSitioOrigen=' + origin); } catch (e) { return; }
  if ($('nOrigen').value !== origin) return;
  const picked = $('nCamillero').value;
  options($('nCamillero'), list, 'idUsuario', (s) => s.nombre + ' ' + s.apellido + ' · ' + s.puntaje + ' — ' + s.motivos.join(', '), 'Elija el camillero');
  $('nCamillero').value = picked;
}

async function create(suggested) {
  pickDestination();
  if (suggested) {
    await loadSuggestions();
    const first = $('nCamillero').options[1];
    if (!first) { $('errorNuevo').textContent = 'Elija el origen.'; return; }
    $('nCamillero').value = first.value;
  }
  const number = (id) => ($(id).value === '' ? null : Number($(id).value));
  const body = {
    numeroAdmision: $('nPaciente').value || null,
    idSitioOrigen: number('nOrigen'),
    destinos: nuevosDestinos,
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
    if (!body.numeroAdmision) pacientes = null; // a new anonymous patient
    aviso('Traslado #' + made.idTraslado + ' creado y asignado a ' + nombreCamillero(body.idUsuarioCamillero) + '.');
    await poll();
  } catch (e) {
    $('errorNuevo').textContent = e.message;
  }
}
