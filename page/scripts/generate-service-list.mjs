// Writes what follows from the list of bridge services, src/lib/bridge/services.json: the names
// the page calls (page/src/shell/serviceNames.ts) and the services table of docs/bridge.md. The
// host's table (src/lib/bridge/service_table.cpp) cannot be written from it, since each row holds
// code; a host test holds it to the list instead. With --check nothing is written: the run fails,
// naming the files, when either differs from what it would write.
//   node scripts/generate-service-list.mjs [--check]
import { readFileSync, writeFileSync } from 'node:fs';
import { relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
const listFile = `${root}src/lib/bridge/services.json`;
const namesFile = `${root}page/src/shell/serviceNames.ts`;
const docsFile = `${root}docs/bridge.md`;
const tableStart = '<!-- Generated from src/lib/bridge/services.json by page/scripts/generate-service-list.mjs. -->';
const tableEnd = '<!-- End of the generated table. -->';

function readList() {
  const list = JSON.parse(readFileSync(listFile, 'utf8'));
  const seen = new Set();
  for (const service of list) {
    if (!/^[a-z][a-z_]*$/.test(service.name)) throw new Error(`${listFile}: bad service name ${service.name}`);
    if (seen.has(service.name)) throw new Error(`${listFile}: ${service.name} is listed twice`);
    seen.add(service.name);
    for (const column of ['arguments', 'result']) {
      if (typeof service[column] !== 'string' || service[column] === '' || service[column].includes('\n')) {
        throw new Error(`${listFile}: ${service.name} needs a one-line \`${column}\` text`);
      }
    }
  }
  return list;
}

function namesModule(list) {
  const names = list.map((service) => `  '${service.name}',\n`).join('');
  return (
    "// Every service the page calls on the host, by the names of the host's service table. Written by\n" +
    '// page/scripts/generate-service-list.mjs from src/lib/bridge/services.json: change the list there\n' +
    '// and run `npm run generate` (the page build does it too).\n' +
    `export const serviceNames = [\n${names}] as const;\n\n` +
    'export type ServiceName = (typeof serviceNames)[number];\n'
  );
}

function docsWithTable(list, docs) {
  const start = docs.indexOf(tableStart);
  const end = docs.indexOf(tableEnd);
  if (start < 0 || end < start) throw new Error(`${docsFile}: the generated table's markers are missing`);
  const rows = list.map((service) => `| \`${service.name}\` | ${service.arguments} | ${service.result} |\n`);
  const table = `${tableStart}\n| Service | Arguments | Result |\n|---|---|---|\n${rows.join('')}`;
  return docs.slice(0, start) + table + docs.slice(end);
}

const list = readList();
const outputs = [
  [namesFile, namesModule(list)],
  [docsFile, docsWithTable(list, readFileSync(docsFile, 'utf8'))],
];
const check = process.argv.includes('--check');
const stale = [];
for (const [file, text] of outputs) {
  if (readFileSync(file, 'utf8') === text) continue;
  if (check) stale.push(relative(root, file));
  else writeFileSync(file, text);
}
if (stale.length > 0) {
  console.error(
    `not written from src/lib/bridge/services.json: ${stale.join(', ')}; run \`npm run generate\` in page/`,
  );
  process.exit(1);
}
