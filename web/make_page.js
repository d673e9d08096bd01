// make_page.js SOURCE_DIR PAGE_DIR VERSION PROGRAM...: writes
// PAGE_DIR/seven-programs.html, the page that runs the programs in a
// browser, from web/page/ (page.html, page.css, page.js, worker.js), each
// PROGRAM's page module in PAGE_DIR (PROGRAM.js and PROGRAM.wasm, built by
// web/CMakeLists.txt), its example (examples/PROGRAM/) and its manual
// (man/PROGRAM.1, rendered to HTML by mandoc), and the licences: the
// tree's LICENSE and those of emscripten's runtime and C and C++
// libraries that the modules hold, with every licence text that their
// records name by its place in Debian (/usr/share/common-licenses/NAME). Everything is inside the one file, the
// bytes of the modules and examples as base64 in one JSON block, so that
// the page needs no other file and no network.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [source, pageDir, version, ...programs] = process.argv.slice(2);
const page = (name) => fs.readFileSync(path.join(source, 'web', 'page', name), 'utf8');

// The files a program reads and writes, as its example holds them.
function exampleOf(program) {
  const dir = path.join(source, 'examples', program);
  const files = fs.readdirSync(dir).sort();
  const expected = files.find((f) => f.startsWith('expected-'));
  const input = files.find((f) => !f.startsWith('expected-'));
  return {
    input,
    output: expected.slice('expected-'.length),
    example: fs.readFileSync(path.join(dir, input)).toString('base64'),
    expected: fs.readFileSync(path.join(dir, expected)).toString('base64'),
  };
}

// The manual page as an HTML fragment, with the version and, where the
// page names the folder of the installed examples, the page's own button.
function manualOf(program) {
  const text = fs.readFileSync(path.join(source, 'man', `${program}.1`), 'utf8')
    .replaceAll('@PROJECT_VERSION@', version)
    .replaceAll('@DOCDIR@', 'seven-programs');
  return execFileSync('mandoc', ['-T', 'html', '-O', 'fragment'], { input: text }).toString();
}

const data = { version, programs: [] };
for (const program of programs) {
  data.programs.push({
    name: program,
    window: program === 'termite_view',
    ...exampleOf(program),
    manual: manualOf(program),
    module: fs.readFileSync(path.join(pageDir, `${program}.js`)).toString('base64'),
    wasm: fs.readFileSync(path.join(pageDir, `${program}.wasm`)).toString('base64'),
  });
}
const licences = [
  ['seven-programs', fs.readFileSync(path.join(source, 'LICENSE'), 'utf8')],
  ["musl, emscripten's C library",
   fs.readFileSync('/usr/share/emscripten/system/lib/libc/musl/COPYRIGHT', 'utf8')],
  ["emscripten, its runtime and its C++ libraries (libc++, libc++abi, compiler-rt), as Debian's package gives them",
   fs.readFileSync('/usr/share/doc/emscripten/copyright', 'utf8')],
];
// The texts that the records name, each once, in the order of their names.
const commonLicences = '/usr/share/common-licenses/';
const named = new Set();
for (const [, text] of licences) {
  for (const match of text.matchAll(/\/usr\/share\/common-licenses\/([A-Za-z0-9.+-]*[A-Za-z0-9+])/g)) {
    named.add(match[1]);
  }
}
for (const name of [...named].sort()) {
  licences.push([`${name}, named by a record above as ${commonLicences}${name}`,
                 fs.readFileSync(commonLicences + name, 'utf8')]);
}
data.licences = licences.map(([name, text]) => ({ name, text }));

// Inside a <script> element nothing may close it: "</" is written "<\/",
// which JSON reads as the same two characters.
const json = JSON.stringify(data).replaceAll('</', '<\\/');
const html = page('page.html')
  .replaceAll('{{VERSION}}', version)
  .replace('{{STYLE}}', () => page('page.css'))
  .replace('{{WORKER}}', () => page('worker.js').replaceAll('</', '<\\/'))
  .replace('{{SCRIPT}}', () => page('page.js').replaceAll('</', '<\\/'))
  .replace('{{DATA}}', () => json);
fs.writeFileSync(path.join(pageDir, 'seven-programs.html'), html);
