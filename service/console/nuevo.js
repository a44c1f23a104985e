// A new transfer: the form, with the bearers ordered by the service's suggestion for its origin.
import { $, aviso, call, el, nombreCamillero, nombreSitio, state } from './util.js';

let nuevosDestinos = [];
let reloadCatalogue = async () => {};
let poll = async () => {};

export function initNew(hooks) {
  ({ reloadCatalogue, poll } = hooks);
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

function openNew() {
  const c = state.catalogo;
  options($('nPaciente'), c.pacientes, 'numeroAdmision', (p) => (p.apellido + ', ' + p.nombre).toUpperCase() + ' · ' + p.numeroAdmision, 'Paciente anónimo');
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
    if (!body.numeroAdmision) await reloadCatalogue();
    aviso('Traslado #' + made.idTraslado + ' creado y asignado a ' + nombreCamillero(body.idUsuarioCamillero) + '.');
    await poll();
  } catch (e) {
    $('errorNuevo').textContent = e.message;
  }
}
