// Writes Parquet files of decimals of every stored width and of doubles,
// and beside them the cells as the writing engine reads them back. Run once
// by hand, with the engine's package installed where Node finds it:
//   npm install @duckdb/node-api && node make-decimal-fixtures.mjs [folder]
// (the folder is this script's own when none is given). The files are small
// and kept, so the tests need no network.
import { DuckDBInstance } from '@duckdb/node-api';
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const out = resolve(process.argv[2] ?? dirname(fileURLToPath(import.meta.url)));
const db = await DuckDBInstance.create(':memory:');
const c = await db.connect();

// The columns: a decimal kept in each physical width the format has
// (INT32, INT64, a 16-byte fixed array), a decimal of few distinct values
// (a dictionary), and a double.
const columns = [
  { name: 'd9', precision: 9, scale: 2 },
  { name: 'd18', precision: 18, scale: 4 },
  { name: 'd38', precision: 38, scale: 10 },
  { name: 'few', precision: 18, scale: 4 },
];

// An unscaled value as the decimal text of its scale: "-0.0100".
function decimalText(unscaled, scale) {
  const negative = unscaled < 0n;
  let digits = (negative ? -unscaled : unscaled).toString();
  if (scale > 0) {
    digits = digits.padStart(scale + 1, '0');
    digits = digits.slice(0, digits.length - scale) + '.' + digits.slice(digits.length - scale);
  }
  return (negative ? '-' : '') + digits;
}
const ten = (n) => 10n ** BigInt(n);

// The same numbers every run.
let state = 20261231n;
const mask = (1n << 64n) - 1n;
function next() {
  state = (state * 6364136223846793005n + 1442695040888963407n) & mask;
  return state ^ (state >> 29n);
}

// Doubles whose shortest texts SQLite's own reading of a text turns into a
// neighbouring double, and the ends of the double's range.
const misread = ['-2475.218316874528', '-6883496976.433146', '-5167310.08066141', '-0.02376424442621442',
  '-1.33084374106851', '-16857.65734084623', '192295.7032247272', '-382579.7729828468', '50.05126974945453',
  '-5654080464.495646', '7.993451443950224', '-5.347974190274702', '31252.40591415985', '3.912576034447244'];
const doubleEnds = ['1.7976931348623157e308', '-1.7976931348623157e308', '2.2250738585072014e-308', '5e-324',
  '0.1', '0.30000000000000004', '9007199254740993', '-123456789012345680000'];

// Unscaled values by row: the ends of each range, the smallest steps, the
// largest power of ten, zero, NULLs, every count of significant digits from
// sixteen to the width's, then a long deterministic run of every length.
const rows = [];
for (const sign of [1n, -1n]) {
  rows.push(columns.map((k) => sign * (ten(k.precision) - 1n)));
  rows.push(columns.map(() => sign));
  rows.push(columns.map((k) => sign * ten(k.precision - 1)));
}
rows.push(columns.map(() => 0n));
rows.push(columns.map(() => null));
const counting = '12345678901234567890123456789012345678';
for (let digits = 16; digits <= 38; ++digits)
  rows.push(columns.map((k, i) => {
    if (k.precision < digits) return BigInt(counting.slice(0, k.precision - (digits % 3))) * (digits % 2 ? -1n : 1n);
    return BigInt(counting.slice(0, digits)) * (digits % 2 ? -1n : 1n);
  }));
const fewValues = [ten(18) - 1n, -(ten(17) + 1n), 123456789012345678n, 5n];
for (let r = 0; r < 100; ++r)
  rows.push(columns.map((k, i) => {
    if ((r + i) % 37 === 5) return null;
    if (k.name === 'few') return fewValues[r % fewValues.length];
    const draw = (next() << 64n) | next();
    const value = draw % ten(1 + (r % k.precision));
    return next() % 2n ? -value : value;
  }));
const doubles = rows.map((_, r) => {
  if (r % 41 === 7) return null;
  const all = [...misread, ...doubleEnds];
  if (r < all.length) return all[r];
  // A double of 15 to 17 significant digits in an ordinary range.
  const mantissa = Number(next() >> 11n) / 2 ** 53;
  return String((Number(next() % 2n) ? -1 : 1) * mantissa * 10 ** Number(next() % 12n));
});

const literal = (v, k) => (v === null ? 'NULL' : `'${decimalText(v, k.scale)}'::DECIMAL(${k.precision},${k.scale})`);
const values = rows.map((row, r) =>
  `(${r + 1}, ${row.map((v, i) => literal(v, columns[i])).join(', ')}, ` +
  `${doubles[r] === null ? 'NULL' : `'${doubles[r]}'::DOUBLE`})`);
await c.run(`CREATE TABLE decimals AS SELECT * FROM (VALUES ${values.join(',\n')})
  v(id, ${columns.map((k) => k.name).join(', ')}, dbl)`);

// The cells as the engine reads each file back; a whole double is written
// without a fraction.
async function cellsOf(file) {
  const names = ['id', ...columns.map((k) => k.name), 'dbl'];
  const reader = await c.runAndReadAll(
    `SELECT ${names.map((n) => `${n}::VARCHAR`).join(', ')} FROM read_parquet('${file}') ORDER BY id`);
  const rows = reader.getRows().map((row) =>
    row.map((cell, i) => (cell === null ? null : names[i] === 'dbl' ? cell.replace(/^(-?\d+)\.0$/, '$1') : cell)));
  return { columns: names, rows };
}

const codecs = ['uncompressed', 'snappy', 'gzip', 'zstd', 'brotli', 'lz4_raw'];
let first = null;
for (const version of ['v1', 'v2'])
  for (const codec of codecs) {
    const name = `decimals-${version}-${codec}`;
    const file = join(out, name + '.parquet');
    // Row groups of 64 rows, so that a file holds more than one.
    await c.run(`COPY (SELECT * FROM decimals ORDER BY id) TO '${file}' (FORMAT parquet, PARQUET_VERSION ${version},
      COMPRESSION ${codec}, ROW_GROUP_SIZE 64)`);
    const cells = await cellsOf(file);
    const text = JSON.stringify(cells);
    if (first === null) first = text;
    else if (first !== text) throw new Error(`${name} reads otherwise than the first file`);
    const meta = await c.runAndReadAll(
      `SELECT path_in_schema, string_agg(DISTINCT encodings, ' ') FROM parquet_metadata('${file}') GROUP BY 1 ORDER BY 1`);
    console.log(name, meta.getRows().map((r) => r.join(': ')).join(' | '));
  }
writeFileSync(join(out, 'decimals.json'), first + '\n');
