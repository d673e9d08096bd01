// page_use.js: the checks of page_test.js on how the page is used, beyond
// every program's run: the layout at 1280x900 and on a 390x844 phone
// (side by side, the result in view, no sideways scrolling, the viewer's
// screen scaled), what each program does taken from its manual, the input
// editor (example, chosen file, dropped file, the line-end note and its
// mend), Ctrl+Enter, the visible focus, the address's # part (a reload
// gives the same program and input, a long input says so, a hostile link
// runs and loads nothing), the manuals in the page's style, termite_view's
// pace and touch keys, and the accessibility check (axe-core). Each
// function takes the test's context: { browser, browserName, pageUrl,
// source, build, check, newPage, shots } (newPage opens a puppeteer tab
// that counts its requests into ctx.requests, and gives it with the
// page's named steps on it, page_scenarios.js; shots is the screenshots'
// folder). The page's controls are named there, and only there.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const example = (source, program) => {
  const dir = path.join(source, 'examples', program);
  const files = fs.readdirSync(dir);
  const expected = files.find((f) => f.startsWith('expected-'));
  const input = files.find((f) => !f.startsWith('expected-'));
  return { input: fs.readFileSync(path.join(dir, input)), expected: fs.readFileSync(path.join(dir, expected)),
    inputName: input, outputName: expected.slice('expected-'.length) };
};

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desk = { width: 1280, height: 900, deviceScaleFactor: 1 };

// No sideways scrolling: the document is no wider than the window.
const noSideways = (tab) => tab.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth);

// Every program's example at 1280x900: Run and the whole result in view
// without scrolling after the example is loaded and run; at 390x844 the
// page scrolls to the result when the run ends; no sideways scrolling,
// also with a long failing line; screenshots of both sizes.
async function layout(ctx) {
  const { check, browserName } = ctx;
  const { tab, page } = await ctx.newPage();
  for (const [name, viewport] of [['1280x900', desk], ['390x844', phone]]) {
    // Firefox under puppeteer takes no touch or device pixel ratio.
    await tab.setViewport(browserName === 'firefox' ? { width: viewport.width, height: viewport.height } : viewport);
    for (const program of ['poly_mul', 'termite_view']) {
      await tab.goto(`${ctx.pageUrl}#program=${program}`, { waitUntil: 'load' });
      await page.loadExample();
      if (program === 'termite_view') await page.pace('0');
      await page.run();
      if (program === 'termite_view') {
        await page.waitProgress(/step limit/, 60000);
        await page.keyOther();
      }
      const status = await page.waitDone();
      await sleep(300);
      const view = { run: await page.rect('run'), result: await page.rect('result'),
        ...(await tab.evaluate(() => ({ height: window.innerHeight, scrollY: window.scrollY }))) };
      if (name === '1280x900') {
        check(status === '0' && view.run.top >= 0 && view.run.bottom <= view.height && view.result.top >= 0 &&
              view.result.bottom <= view.height && view.scrollY === 0,
          `${program} at ${name}: Run and the whole result in view without scrolling`, JSON.stringify(view));
      } else {
        check(status === '0' && view.result.top >= -1 && view.result.top < view.height / 2,
          `${program} at ${name}: the page scrolled to the result when the run ended`, JSON.stringify(view));
      }
      check(await noSideways(tab), `${program} at ${name}: no sideways scrolling`);
      await tab.screenshot({ path: path.join(ctx.shots, `${browserName}-${program}-${name}.png`) });
      if (program === 'termite_view') {
        const s = await page.screenScale();
        const whole = Math.abs(s.device - Math.round(s.device)) < 1e-6;
        // Whole device pixels per screen pixel where they fit 300 CSS
        // pixels or more into the width there is, else the width there is.
        check(s.width >= 300 && s.right <= s.window && (whole || s.width >= s.window - 60),
          `termite_view at ${name}: the screen's used part ${Math.round(s.width)} CSS px wide, ` +
          `${s.device.toFixed(2)} device px a screen pixel`, JSON.stringify(s));
        check(await page.countersNamed(), `termite_view at ${name}: the page names the two counters beside the screen`);
      }
    }
    // A failing input's long explanation line wraps.
    await tab.goto(`${ctx.pageUrl}#program=call_cost`, { waitUntil: 'load' });
    await page.give('1 1\r\n' + 'x'.repeat(300) + '\r\n');
    await page.run();
    await page.waitDone();
    check(await noSideways(tab), `a failing input's long lines at ${name}: no sideways scrolling`);
    await tab.goto(`${ctx.pageUrl}#program=poly_mul`, { waitUntil: 'load' });
    await page.loadExample();
    await tab.screenshot({ path: path.join(ctx.shots, `${browserName}-poly_mul-loaded-${name}.png`) });
  }
  await tab.close();
}

// What each program does, from its manual's NAME line; Ctrl+Enter runs;
// the focus of "Choose a file…" shows.
async function controls(ctx) {
  const { check, source } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(ctx.pageUrl, { waitUntil: 'load' });
  for (const program of fs.readdirSync(path.join(source, 'examples')).sort()) {
    await page.choose(program);
    const man = fs.readFileSync(path.join(source, 'man', `${program}.1`), 'utf8');
    const purpose = /^\.SH NAME\n[^\n]*? \\- ([^\n]*)/m.exec(man)[1].replace(/\\-/g, '-');
    const shown = await page.summary();
    check(shown.startsWith(purpose) && shown.includes(program) && !/current directory|options below/.test(shown),
      `${program}: its purpose and account from its manual shown when chosen`, shown);
  }
  await page.choose('poly_mul');
  await page.loadExample();
  await tab.focus(page.controls.typed);
  await tab.keyboard.down('Control');
  await tab.keyboard.press('Enter');
  await tab.keyboard.up('Control');
  check((await page.waitDone()) === '0', 'Ctrl+Enter in the editor runs the program');
  // Focus by the keyboard: Tab from the example button.
  // The button and 8 pixels around it, where its focus outline is drawn.
  const r = await page.rect('chooseFile');
  const clip = { x: Math.floor(r.left) - 8, y: Math.floor(r.top) - 8, width: Math.ceil(r.width) + 16, height: Math.ceil(r.height) + 16 };
  await tab.focus(page.controls.example);
  const before = await tab.screenshot({ clip });
  await tab.keyboard.press('Tab');
  const focused = await page.focused('chooseFile');
  const after = await tab.screenshot({ clip });
  check(focused && !Buffer.from(before).equals(Buffer.from(after)),
    'the keyboard focus on "Choose a file…" is visible', String(focused));
  await tab.close();
}

// The input editor: the example, a chosen file and a dropped file land in
// it; a file is used byte for byte until edited; LF line ends get the note
// and its mend.
async function editor(ctx) {
  const { check, source } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.goto(`${ctx.pageUrl}#program=max_segment`, { waitUntil: 'load' });
  const ex = example(source, 'max_segment');
  await page.loadExample();
  const shown = await page.typed();
  check(shown === latin1(ex.input).replace(/\r\n/g, '\n'), 'the example lands in the editor', JSON.stringify(shown));
  // A chosen file with LF line ends: used as it is, with the note.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'page-file-'));
  const lfFile = path.join(dir, 'input.txt');
  const lf = latin1(ex.input).replace(/\r\n/g, '\n');
  fs.writeFileSync(lfFile, lf, 'latin1');
  const fileInput = await tab.$(page.controls.file);
  await fileInput.uploadFile(lfFile);
  await tab.waitForFunction((s) => /the file input\.txt/.test(document.querySelector(s).textContent), {},
    page.controls.inputState);
  const inEditor = await page.typed();
  const used = await page.inputBytes();
  const lineEnds = await page.lineEndNote();
  const note = lineEnds !== null && /no CR LF line ends/.test(lineEnds);
  check(inEditor === lf && used !== null && latin1(used) === lf && note,
    'a chosen file lands in the editor, is used byte for byte and its LF line ends get the note',
    JSON.stringify({ inEditor, used: used && latin1(used), note }));
  await page.run();
  await page.waitDone();
  const stderr = (await page.result()).stderr;
  check(/note: input\.txt has no CR LF line ends/.test(stderr), 'the file with LF line ends runs as it is (the program\'s note)', stderr);
  await page.convertLineEnds();
  const converted = await page.inputBytes();
  const noteGone = (await page.lineEndNote()) === null;
  check(latin1(converted) === latin1(ex.input) && noteGone, 'the note\'s button converts the line ends to CR LF',
    JSON.stringify(latin1(converted)));
  await page.run();
  check((await page.waitDone()) === '0' && (await page.result()).output === latin1(ex.expected),
    'the converted input runs as the example');
  // A dropped file with bytes that are not UTF-8 stays byte for byte.
  const bytes = [0x31, 0x0d, 0x0a, 0xe9, 0xff, 0x0d, 0x0a];
  await tab.evaluate((b) => {
    const file = new File([new Uint8Array(b)], 'dropped.txt');
    const transfer = new DataTransfer();
    transfer.items.add(file);
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes);
  await tab.waitForFunction((s) => /dropped\.txt/.test(document.querySelector(s).textContent), {},
    page.controls.inputState);
  const dropped = await page.inputBytes();
  const droppedShown = await page.typed();
  check(dropped !== null && Buffer.compare(dropped, Buffer.from(bytes)) === 0 && droppedShown.startsWith('1\n'),
    'a dropped file lands in the editor and is used byte for byte', JSON.stringify([...(dropped || [])]));
  // Editing saves with CR LF.
  await tab.focus(page.controls.typed);
  await tab.keyboard.press('End');
  await tab.keyboard.type('2');
  const edited = await page.inputBytes();
  check(edited !== null && latin1(edited).includes('\r\n') && /edited here/.test(await page.inputState()),
    'an edited input is saved with CR LF line ends', JSON.stringify(latin1(edited || [])));
  fs.rmSync(dir, { recursive: true });
  await tab.close();
}

// The address: a reload gives the same program and input; a long input
// says so; a hostile link is shown as text and runs and loads nothing.
async function address(ctx) {
  const { check, source } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.goto(ctx.pageUrl, { waitUntil: 'load' });
  await page.choose('box_pack');
  await page.loadExample();
  const link = await page.href();
  await tab.goto('about:blank');
  await tab.goto(link, { waitUntil: 'load' });
  const ex = example(source, 'box_pack');
  const again = { program: await page.program(), text: await page.typed() };
  await page.run();
  check(again.program === 'box_pack' && again.text === latin1(ex.input).replace(/\r\n/g, '\n') &&
        (await page.waitDone()) === '0' && (await page.result()).output === latin1(ex.expected),
    'a link of the page opens the same program with the same input', JSON.stringify(again));
  await tab.reload({ waitUntil: 'load' });
  check((await page.typed()) === again.text, 'a reload keeps the program and input');
  await page.give('1 2 3\n'.repeat(4000));
  const long = { hash: await page.hash(), note: await page.linkNote() };
  check(long.hash === '#program=box_pack' && long.note !== null && /too long/.test(long.note),
    'an input too long for the address says so and is left out of it', JSON.stringify(long));

  const hostile = [
    '#program=<img src=x onerror="window.ran=1">',
    '#<script>window.ran=1</script>',
    '#program=poly_mul&input=<svg onload="window.ran=1">',
    '#program=poly_mul&input=%FF%FE%C0',
    '#program=%FF<iframe src="http://127.0.0.1:9/">',
    '#program=no_such_program&input=MQ',
    '#program=poly_mul&onload=alert(1)&style=background:url(http://127.0.0.1:9/)',
    '#program=poly_mul&input=' + encodeURIComponent('"><img src=http://127.0.0.1:9/x>'),
  ];
  for (const hash of hostile) {
    const before = ctx.requests;
    await tab.goto('about:blank');
    await tab.goto(ctx.pageUrl + hash, { waitUntil: 'load' });
    await sleep(300);
    const seen = {
      ...(await tab.evaluate(() => ({
        ran: window.ran === 1,
        added: document.querySelectorAll('body img, body svg, body iframe, body object, body embed, body script:not([type])').length,
      }))),
      note: await page.linkNote(),
      program: await page.program(),
    };
    check(!seen.ran && seen.added === 1 && ctx.requests === before && seen.note !== null && seen.note !== '' &&
          seen.program !== '',
      `the link ${JSON.stringify(hash.slice(0, 40))} is shown as text and runs and loads nothing`, JSON.stringify(seen));
  }
  await tab.close();
}

// The manuals in the page's style and words, seven-programs(7) among them.
async function manuals(ctx) {
  const { check } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.goto(`${ctx.pageUrl}#program=poly_mul`, { waitUntil: 'load' });
  await page.toggleManual();
  const shown = { ...(await page.manualShape()), text: await page.manualText(), manuals: await page.manuals() };
  check(shown.head === 0 && shown.headings >= 5 && shown.links === 0,
    'a manual in the page: no header row, its sections headings, no self-links', JSON.stringify(shown).slice(0, 300));
  check(!/current directory|\$ printf|\$ cp |cat -A/.test(shown.text) && /page/.test(shown.text),
    "a manual in the page's words: no directories or shell lines", shown.text.slice(0, 300));
  await page.chooseManual('seven-programs(7)');
  const seven = await page.manualText();
  check(shown.manuals.includes('seven-programs(7)') && /CR LF/.test(seven), 'seven-programs(7) is among the manuals');
  // Every manual in the page: no shell or PowerShell lines, no current
  // directory or folder.
  const shell = [];
  for (const name of shown.manuals) {
    await page.chooseManual(name);
    const text = await page.manualText();
    const m = /^\s*\$ .*|PS C:.*|in the current (directory|folder)/m.exec(text);
    if (m !== null) shell.push(`${name}: ${m[0]}`);
  }
  check(shell.length === 0 && shown.manuals.length === 8, 'no manual in the page speaks of shells or the current directory',
    shell.join('; '));
  await tab.close();
}

// termite_view on a 390x844 phone with touch (Chromium): the example run,
// a tap on the screen at the step limit ends it with 3944 3944; the q
// button stops a long run.
async function touch(ctx) {
  const { check, source } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.setViewport(phone);
  await tab.goto(`${ctx.pageUrl}#program=termite_view`, { waitUntil: 'load' });
  await tab.tap(page.controls.example);
  await page.pace('100000');
  await tab.tap(page.controls.run);
  await page.waitProgress(/step limit/, 60000);
  await sleep(300);
  const frame = await page.rect('screenFrame');
  await tab.touchscreen.tap(frame.left + frame.width / 2, frame.top + frame.height / 2);
  const status = await page.waitDone(20000);
  const output = (await page.result()).output;
  check(status === '0' && output === latin1(example(source, 'termite_view').expected),
    'touch: a tap on the screen at the step limit ends the example run with its Termiit.out', `${status} ${JSON.stringify(output)}`);
  await page.give('4 250 2000000000\n115 125 N\n135 125 S\n125 115 O\n125 135 W\n');
  await tab.tap(page.controls.run);
  await sleep(1000);
  await tab.tap(page.controls.keyQ);
  const stopped = await page.waitDone(20000);
  check(stopped === '0' && /^\d+ \d+\r\n$/.test((await page.result()).output),
    'touch: the q button stops a long run', stopped);
  await tab.close();
}

// The pace: full speed among the choices, the default one at which the
// example is seen part-way (fewer set cells at about half its time than
// at its end), and every pace giving the example's Termiit.out.
async function pace(ctx) {
  const { check, source } = ctx;
  const { tab, page } = await ctx.newPage();
  await tab.goto(`${ctx.pageUrl}#program=termite_view`, { waitUntil: 'load' });
  const choices = await page.paces();
  check(choices.options.includes('0') && choices.value !== '0', 'the pace offers full speed and starts at a pace', JSON.stringify(choices));
  const expected = latin1(example(source, 'termite_view').expected);
  for (const value of [choices.value, '0', '100000']) {
    await page.pace(value);
    await page.loadExample();
    const started = Date.now();
    await page.run();
    let early = null;
    if (value === choices.value) {
      // The example's 20,000 steps at the default pace: about half-way.
      await sleep(10000 * 20000 / Number(value) / 20);
      early = await page.setCells();
    }
    await page.waitProgress(/step limit/, 120000);
    const took = Date.now() - started;
    const last = await page.setCells();
    await page.keyOther();
    const status = await page.waitDone();
    const output = (await page.result()).output;
    check(status === '0' && output === expected, `pace ${value}: the example's Termiit.out`, `${status} ${JSON.stringify(output)}`);
    if (early !== null) {
      check(early < last && took >= 20000 / Number(value) * 1000 * 0.9,
        `pace ${value}: the example is seen part-way (${early} of ${last} set cells after half its time, ${took} ms in all)`);
    }
  }
  await tab.close();
}

// axe-core finds no violation at 1280x900 and 390x844, with an example run.
async function accessibility(ctx) {
  const { check, browserName } = ctx;
  const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  // The violations that axe-core finds in the tab's page, each as its id
  // and the first few places. Injected as the test's own script: the
  // page's policy lets no other script in.
  const violationsIn = async (tab) => {
    await tab.evaluate(axe);
    return tab.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 5).join(', ')}`);
    });
  };
  const { tab, page } = await ctx.newPage();
  for (const [name, viewport] of [['1280x900', desk], ['390x844', phone]]) {
    await tab.setViewport(browserName === 'firefox' ? { width: viewport.width, height: viewport.height } : viewport);
    for (const program of ['poly_mul', 'termite_view']) {
      await tab.goto(`${ctx.pageUrl}#program=${program}`, { waitUntil: 'load' });
      await page.loadExample();
      if (program === 'termite_view') {
        await page.pace('0');
        await page.run();
        await page.waitProgress(/step limit/, 60000);
      } else {
        await page.run();
        await page.waitDone();
      }
      await page.toggleManual();
      const violations = await violationsIn(tab);
      check(violations.length === 0, `accessibility (axe-core) of ${program} at ${name}: no violation`, violations.join('; '));
      if (program === 'termite_view') {
        await page.keyOther();
        await page.waitDone();
      }
    }
  }
  // The system's dark mode, followed (Chromium, which emulates it): dark
  // colours, and no violation in them either.
  if (browserName === 'chromium') {
    await tab.setViewport(desk);
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await tab.goto(`${ctx.pageUrl}#program=poly_mul`, { waitUntil: 'load' });
    await page.loadExample();
    await page.run();
    await page.waitDone();
    const dark = {
      violations: await violationsIn(tab),
      back: await tab.evaluate(() => getComputedStyle(document.documentElement).backgroundColor),
    };
    await tab.screenshot({ path: path.join(ctx.shots, `${browserName}-poly_mul-dark-1280x900.png`) });
    const level = dark.back.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b, 0);
    check(level < 150 && dark.violations.length === 0, 'the dark mode is followed, with no violation',
      JSON.stringify(dark));
  }
  await tab.close();
}

module.exports = { layout, controls, editor, address, manuals, touch, pace, accessibility };
