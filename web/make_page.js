// make_page.js SOURCE_DIR PAGE_DIR VERSION PROGRAM[:window]...: writes
// PAGE_DIR/seven-programs.html, the page that runs the programs in a
// browser, from web/page/ (page.html, page.css, the scripts and
// worker.js), each PROGRAM's page module in PAGE_DIR (PROGRAM.js and
// PROGRAM.wasm, built by web/CMakeLists.txt), its example
// (examples/PROGRAM/) and its manual (man/PROGRAM.1, rendered to HTML by
// mandoc, with the page's own text: the register web set to 1), the
// manual seven-programs(7), and the licences: the tree's LICENSE and those
// of emscripten's runtime and C and C++ libraries that the modules hold,
// with every licence text that their records name by its place in Debian
// (/usr/share/common-licenses/NAME). Each program's purpose and the
// account of its input and output, shown when it is chosen, are taken from
// its manual (NAME and the first paragraph of DESCRIPTION). Everything is
// inside the one file, the bytes of the modules and examples as base64 in
// one JSON block, so that the page needs no other file and no network.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [source, pageDir, version, ...programWords] = process.argv.slice(2);
// The programs in the order of the build's list (add_program), a window
// program as NAME:window.
const programs = programWords.map((word) => word.split(':')[0]);
const windowPrograms = new Set(programWords.filter((word) => word.endsWith(':window'))
  .map((word) => word.split(':')[0]));
const page = (name) => fs.readFileSync(path.join(source, 'web', 'page', name), 'utf8');
// The contract with the C++ side (web/contract.js) and the one start of a
// program's module (program_start.js), in the page's script (behind
// page.js, whose 'use strict' stays first) and in front of its worker's.
const common = fs.readFileSync(path.join(source, 'web', 'contract.js'), 'utf8') + '\n' + page('program_start.js');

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

// The page's scripts, in the order they are put into its one script.
const scripts = ['page.js', 'input.js', 'viewer.js', 'address.js', 'manual.js', 'start.js'];

// A manual page (man/FILE) as an HTML fragment in the page's style: the
// page's text of it (the register web 1, windows 0), with the version and
// the examples' folder filled in; mandoc's header and footer rows left
// out; its section headings as the page's third-level headings and its
// subsections as fourth-level ones, without the self-links that mandoc
// puts in them (each would be a stop of the Tab key).
function manualOf(file) {
  const text = fs.readFileSync(path.join(source, 'man', file), 'utf8')
    .replaceAll('@PROJECT_VERSION@', version)
    .replaceAll('@DOCDIR@', 'seven-programs');
  const html = execFileSync('mandoc', ['-T', 'html', '-O', 'fragment'],
    { input: '.nr web 1\n.nr windows 0\n' + text }).toString();
  return html
    .replace(/<table class="(head|foot)">[\s\S]*?<\/table>\s*/g, '')
    .replace(/<h1 class="Sh"([^>]*)>([\s\S]*?)<\/h1>/g, '<h3 class="Sh"$1>$2</h3>')
    .replace(/<h2 class="Ss"([^>]*)>([\s\S]*?)<\/h2>/g, '<h4 class="Ss"$1>$2</h4>')
    .replace(/<a class="permalink" href="[^"]*">([\s\S]*?)<\/a>/g, '$1')
    .replace(/ id="[^"]*"/g, '');
}

// The purpose (NAME's text after the dash) and the first paragraph of
// DESCRIPTION of a rendered manual.
function summaryOf(html) {
  const section = (name) => {
    const at = html.search(new RegExp(`<h3 class="Sh">${name}</h3>`));
    if (at < 0) throw new Error(`no ${name} section`);
    return html.slice(at);
  };
  const paragraph = (text) => /<p class="Pp">([\s\S]*?)<\/p>/.exec(text)[1].replace(/\s+/g, ' ').trim();
  const name = paragraph(section('NAME')).replace(/<[^>]*>/g, '');
  return { purpose: name.slice(name.indexOf(' - ') + 3), account: paragraph(section('DESCRIPTION')) };
}

const data = { version, programs: [], manuals: [] };
// The keys that type no character: their names in a browser and the code
// that follows their 0, from the table the window's keys are made from.
data.extendedKeys = {};
for (const [, name, code] of fs.readFileSync(path.join(source, 'graphics', 'extended_keys.def'), 'utf8')
  .matchAll(/^EXTENDED_KEY\(\w+, "([^"]+)", (\d+)\)$/gm)) {
  data.extendedKeys[name] = Number(code);
}
for (const program of programs) {
  const manual = manualOf(`${program}.1`);
  data.manuals.push({ name: `${program}(1)`, html: manual });
  data.programs.push({
    name: program,
    window: windowPrograms.has(program),
    ...exampleOf(program),
    ...summaryOf(manual),
    module: fs.readFileSync(path.join(pageDir, `${program}.js`)).toString('base64'),
    wasm: fs.readFileSync(path.join(pageDir, `${program}.wasm`)).toString('base64'),
  });
}
data.manuals.push({ name: 'seven-programs(7)', html: manualOf('seven-programs.7') });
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
  .replace('{{WORKER}}', () => (common + '\n' + page('worker.js')).replaceAll('</', '<\\/'))
  .replace('{{SCRIPT}}', () => [page(scripts[0]), common, ...scripts.slice(1).map(page)].join('\n').replaceAll('</', '<\\/'))
  .replace('{{DATA}}', () => json);
fs.writeFileSync(path.join(pageDir, 'seven-programs.html'), html);
