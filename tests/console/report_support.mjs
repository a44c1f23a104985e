// Reading the report back as a person or a spreadsheet would: the page's tables as text, its
// numbers (written the Spanish way) and times (m:ss, h:mm:ss), and CSV files (RFC 4180).

// Every table of the report page: its body rows as arrays of cell texts; and the hours' total row.
export async function tablesOf(page) {
  return page.evaluate(() => {
    const out = {};
    for (const table of document.querySelectorAll('#cuerpo table')) {
      out[table.id] = [...table.tBodies[0].rows].filter((tr) => !tr.classList.contains('vacia'))
        .map((tr) => [...tr.cells].map((c) => c.textContent.trim()));
    }
    out.pieHoras = [...document.querySelector('#tablaHoras tfoot tr').cells].map((c) => c.textContent.trim());
    return out;
  });
}

// "1.234,5" -> 1234.5, "85,3 %" -> 85.3, "—" -> null.
export function number(text) {
  const t = text.replace('%', '').trim();
  if (t === '—' || t === '') return null;
  return Number(t.replace(/\./g, '').replace(',', '.'));
}

// "12:05" -> 725, "1:02:03" -> 3723.
export function seconds(text) {
  return text.split(':').map(Number).reduce((a, n) => a * 60 + n, 0);
}

// RFC 4180: fields split by commas, records by CRLF, quoted fields with doubled quotes inside.
export function csvRows(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i++; } else if (c === '"') quoted = false; else field += c;
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field); field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field); rows.push(row); row = []; field = ''; i++;
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length) { row.push(field); rows.push(row); }
  return rows;
}
