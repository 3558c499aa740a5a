// Writes the Parquet files the import's reader is tested against, and beside
// each the cells as the writing engine reads them back. Run once by hand:
//   npm install @duckdb/node-api && node make-fixtures.mjs
// The files are small and kept, so the tests need no network.
import { DuckDBInstance } from '@duckdb/node-api';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const db = await DuckDBInstance.create(':memory:');
const c = await db.connect();
await c.run(`SET TimeZone = 'UTC'`);

// Every type, with NULLs, the ends of each range and text beyond ASCII.
await c.run(`CREATE TYPE mood AS ENUM ('calm', 'glücklich', '怒り')`);
await c.run(`CREATE TABLE types AS SELECT * FROM (VALUES
  (1, true, (-128)::TINYINT, (-32768)::SMALLINT, (-2147483648)::INTEGER, (-9223372036854775808)::BIGINT,
   0::UTINYINT, 0::USMALLINT, 0::UINTEGER, 0::UBIGINT,
   0.1::FLOAT, 0.1::DOUBLE, (-12.34)::DECIMAL(4,2), (-1234567.891)::DECIMAL(18,3),
   (-12345678901234567890123456789.123456789)::DECIMAL(38,9), 99999999999999999999.5::DECIMAL(21,1),
   DATE '2024-02-29', TIME '00:00:00', TIMETZ '23:59:59.999999+00',
   TIMESTAMP_MS '1970-01-01 00:00:00.001', TIMESTAMP '2024-02-29 12:34:56.789012',
   TIMESTAMP_NS '2262-04-11 23:47:16.854775', TIMESTAMPTZ '1900-01-01 00:00:00+00',
   INTERVAL '1 year 2 months 3 days 04:05:06.789',
   UUID '00000000-0000-0000-0000-000000000000', 'plain ascii', 'calm'::mood, '{"a": [1, 2]}'::JSON,
   'bytes'::BLOB),
  (2, false, 127::TINYINT, 32767::SMALLINT, 2147483647::INTEGER, 9223372036854775807::BIGINT,
   255::UTINYINT, 65535::USMALLINT, 4294967295::UINTEGER, 18446744073709551615::UBIGINT,
   3.4028235e38::FLOAT, 1.7976931348623157e308::DOUBLE, 99.99::DECIMAL(4,2), 999999999999999.999::DECIMAL(18,3),
   99999999999999999999999999999.999999999::DECIMAL(38,9), (-0.5)::DECIMAL(21,1),
   DATE '0001-01-01', TIME '23:59:59.999999', TIMETZ '12:00:00+00',
   TIMESTAMP_MS '1969-12-31 23:59:59.999', TIMESTAMP '0001-01-01 00:00:00',
   TIMESTAMP_NS '1677-09-22 00:00:01', TIMESTAMPTZ '2024-06-30 23:59:59.5+00',
   INTERVAL '3 days 00:00:01',
   UUID 'ffffffff-ffff-ffff-ffff-ffffffffffff', 'Grüße, 世界 🌍', 'glücklich'::mood, '"ü"'::JSON,
   encode('Grüße')),
  (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (4, true, 0::TINYINT, 0::SMALLINT, 0::INTEGER, 0::BIGINT,
   128::UTINYINT, 32768::USMALLINT, 2147483648::UINTEGER, 9223372036854775808::UBIGINT,
   (-1.5e-45)::FLOAT, (-4.9e-324)::DOUBLE, 0.01::DECIMAL(4,2), (-0.001)::DECIMAL(18,3),
   0.000000001::DECIMAL(38,9), 12345678901234567890.1::DECIMAL(21,1),
   DATE '9999-12-31', TIME '12:34:56.5', TIMETZ '00:00:00+00',
   TIMESTAMP_MS '2000-01-01 00:00:00', TIMESTAMP '9999-12-31 23:59:59.999999',
   TIMESTAMP_NS '2024-01-01 00:00:00.000000001', TIMESTAMPTZ '2000-02-29 12:00:00+00',
   INTERVAL '0 seconds',
   UUID '123e4567-e89b-12d3-a456-426614174000', '', '怒り'::mood, 'null'::JSON, ''::BLOB),
  (5, false, (-1)::TINYINT, (-1)::SMALLINT, (-1)::INTEGER, (-1)::BIGINT,
   127::UTINYINT, 32767::USMALLINT, 2147483647::UINTEGER, 9223372036854775807::UBIGINT,
   16777217::FLOAT, 2.5::DOUBLE, (-0.01)::DECIMAL(4,2), 0::DECIMAL(18,3),
   (-0.000000001)::DECIMAL(38,9), 0::DECIMAL(21,1),
   DATE '1970-01-01', TIME '00:00:00.000001', TIMETZ '06:30:00+00',
   TIMESTAMP_MS '2024-02-29 23:59:59.999', TIMESTAMP '1970-01-01 00:00:00',
   TIMESTAMP_NS '1970-01-01 00:00:00', TIMESTAMPTZ '1970-01-01 00:00:00+00',
   INTERVAL '1 month 1 microsecond',
   UUID 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'tab	and "quote"', NULL, '[]'::JSON, NULL)
) v(id, flag, i8, i16, i32, i64, u8, u16, u32, u64, f32, f64, dec4, dec18, dec38, dec21,
    day, clock, clock_utc, ts_ms, ts_us, ts_ns, ts_utc, span, uid, txt, mood_col, doc, raw)`);

// Many rows in several row groups and pages: the delta encodings' blocks
// and miniblocks, dictionaries that fill and give way to plain pages, runs
// of NULLs.
await c.run(`CREATE TABLE many AS SELECT
  i AS id,
  CASE WHEN i % 7 = 0 THEN NULL ELSE (i * 7919) % 100003 - 50000 END AS wobble,
  (i * 2654435761) % 4294967296 AS wide,
  CASE WHEN i % 11 = 0 THEN NULL ELSE 'name ' || (i % 97) || ' ü' END AS few,
  'row number ' || i || ' of the long run' AS distinct_text,
  (i / 8.0)::FLOAT AS eighth,
  i * 1e-3 AS milli
FROM range(5000) r(i)`);

const codecs = ['uncompressed', 'snappy', 'gzip', 'zstd', 'brotli', 'lz4_raw'];
const fixtures = [];
for (const version of ['v1', 'v2'])
  for (const codec of codecs)
    fixtures.push({ name: `types-${version}-${codec}`, table: 'types', version, codec, groupSize: 122880 });
fixtures.push({ name: 'many-v1-zstd', table: 'many', version: 'v1', codec: 'zstd', groupSize: 2048 });
fixtures.push({ name: 'many-v2-snappy', table: 'many', version: 'v2', codec: 'snappy', groupSize: 2048 });

// The cells as text, spelled as the reader spells them where the engine's
// own cast differs only in form: instants in UTC without a zone, intervals
// in ISO 8601, bytes as they are.
function intervalText(v) {
  const months = v.months, days = v.days;
  let micros = BigInt(v.micros);
  const parts = ['P'];
  const years = Math.trunc(months / 12), restMonths = months % 12;
  if (years) parts.push(`${years}Y`);
  if (restMonths) parts.push(`${restMonths}M`);
  if (days) parts.push(`${days}D`);
  if (micros !== 0n) {
    const negative = micros < 0n;
    if (negative) micros = -micros;
    const seconds = micros / 1000000n, fraction = micros % 1000000n;
    const sign = negative ? '-' : '';
    parts.push('T');
    if (seconds / 3600n) parts.push(`${sign}${seconds / 3600n}H`);
    if ((seconds / 60n) % 60n) parts.push(`${sign}${(seconds / 60n) % 60n}M`);
    if (seconds % 60n || fraction) {
      let text = `${seconds % 60n}`;
      if (fraction) text += '.' + fraction.toString().padStart(6, '0').replace(/0+$/, '');
      parts.push(`${sign}${text}S`);
    }
  }
  return parts.length === 1 ? 'PT0S' : parts.join('');
}

// The cells of a file as the engine reads it back.
async function expectedRows(file) {
  const table = `read_parquet('${file}')`;
  const described = await c.runAndReadAll(`DESCRIBE SELECT * FROM ${table}`);
  const types = described.getRows().map((r) => [r[0], r[1]]);
  const select = types.map(([name, type]) => {
    if (type === 'TIMESTAMP WITH TIME ZONE') return `strftime(${name}, '%Y-%m-%d %H:%M:%S.%f')`;
    if (type === 'TIME WITH TIME ZONE') return `${name}::TIME::VARCHAR`;
    if (type === 'INTERVAL' || type === 'BLOB') return name;
    return `${name}::VARCHAR`;
  });
  const reader = await c.runAndReadAll(`SELECT ${select.join(', ')} FROM ${table} ORDER BY id`);
  const rows = reader.getRows().map((row) =>
    row.map((cell, i) => {
      if (cell === null) return null;
      if (types[i][1] === 'INTERVAL') return intervalText(cell);
      if (types[i][1] === 'BLOB') return Buffer.from(cell.bytes).toString('utf8');
      if (types[i][1] === 'TIMESTAMP WITH TIME ZONE') return trimFraction(cell);
      // A whole number is written without a fraction.
      if (types[i][1] === 'FLOAT' || types[i][1] === 'DOUBLE') return cell.replace(/^(-?\d+)\.0$/, '$1');
      return cell;
    }));
  return { columns: types.map((t) => t[0]), rows };
}

function trimFraction(text) {
  return text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text;
}

const expected = {};
for (const f of fixtures) {
  const file = join(here, f.name + '.parquet');
  await c.run(`COPY (SELECT * FROM ${f.table} ORDER BY id) TO '${file}' (FORMAT parquet, PARQUET_VERSION ${f.version},
    COMPRESSION ${f.codec}, ROW_GROUP_SIZE ${f.groupSize})`);
  const cells = await expectedRows(file);
  const text = JSON.stringify(cells, (_, v) => (typeof v === 'bigint' ? v.toString() : v));
  if (!expected[f.table]) expected[f.table] = { cells, text };
  else if (expected[f.table].text !== text) throw new Error(`${f.name} reads otherwise than its table's first file`);
  const meta = await c.runAndReadAll(`SELECT DISTINCT encodings FROM parquet_metadata('${file}') ORDER BY 1`);
  console.log(f.name, meta.getRows().map((r) => r[0]).join(' | '));
}
// The long table is kept as its first rows in full and, per column, a
// digest of all its cells (each cell's text, or \N for NULL, ended by a
// line feed), so that every cell is still compared.
const shown = 20;
for (const [table, { cells }] of Object.entries(expected)) {
  const kept = { columns: cells.columns, rows: cells.rows };
  if (cells.rows.length > shown) {
    kept.rows = cells.rows.slice(0, shown);
    kept.rowCount = cells.rows.length;
    kept.digests = cells.columns.map((_, i) =>
      createHash('sha256').update(cells.rows.map((r) => (r[i] === null ? '\\N' : r[i]) + '\n').join('')).digest('hex'));
  }
  writeFileSync(join(here, table + '.json'), JSON.stringify(kept) + '\n');
}
