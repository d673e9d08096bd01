// web_bench.js SOURCE_DIR NATIVE_BUILD WEB_BUILD: the speed of the
// WebAssembly termite_count against the native one, and of the page's
// viewer against the page's counter, on the worlds of termite_bench
// (bench/bench_world.h: 250 x 250, one termite in the middle heading north
// or 100 spread by its fixed sequence). Whole runs, wall-clock time, the
// median of three: the native program (NATIVE_BUILD/bin), the same under
// node (WEB_BUILD/bin, web/node/run.js), and in the page in headless
// Chromium the counter (Run to its exit status) and the viewer (Run to its
// wait at the step limit). Prints moves per second and the ratios. A
// benchmark, not a test: it checks nothing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { pageOf } = require('../test/page_scenarios.js');

const [sourceArg, nativeArg, webArg] = process.argv.slice(2);
const source = path.resolve(sourceArg);
const native = path.resolve(nativeArg);
const web = path.resolve(webArg);

// bench::MakeStart and bench::StartText.
function startText(count, side, steps) {
  let seed = 12345;
  const next = (range) => { seed = (Math.imul(seed, 1103515245) + 12345) >>> 0; return (seed >>> 16) % range; };
  let text = `${count} ${side} ${steps}\r\n`;
  for (let i = 0; i < count; i++) {
    if (count === 1) {
      text += `${side / 2} ${side / 2} N\r\n`;
    } else {
      const x = 1 + next(side), y = 1 + next(side), h = 'NOSW'[next(4)];
      text += `${x} ${y} ${h}\r\n`;
    }
  }
  return text;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timeCommand(command, args, dir) {
  const times = [];
  for (let i = 0; i < 3; i++) {
    const start = process.hrtime.bigint();
    execFileSync(command, args, { cwd: dir, stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return median(times);
}

async function pageTimes(text, count) {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-browser-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir: profile });
  const result = {};
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1300, height: 1000 });
    await tab.goto('file://' + path.join(web, 'page', 'seven-programs.html'));
    // The page's named steps (web/test/page_scenarios.js), with puppeteer's
    // mouse and keyboard.
    const page = pageOf({
      evaluate: (fn, ...args) => tab.evaluate(fn, ...args),
      click: (selector) => tab.click(selector),
      select: (selector, value) => tab.select(selector, value).then(() => {}),
      press: async (selector, key) => { await tab.focus(selector); await tab.keyboard.press(key); },
      pause: (ms) => new Promise((r) => setTimeout(r, ms)),
    });
    for (const program of ['termite_count', 'termite_view']) {
      const times = [];
      for (let i = 0; i < 3; i++) {
        await page.choose(program);
        // The viewer at full speed: the page's own pace would time the pace.
        if (program === 'termite_view') await page.pace('0');
        await page.give(text);
        const start = Date.now();
        await page.run();
        if (program === 'termite_count') {
          await page.waitDone(600000);
        } else {
          await page.waitProgress(/step limit/, 600000);
        }
        times.push((Date.now() - start) / 1000);
        if (program === 'termite_view') {
          await page.pressOnScreen('x');
          await page.waitDone();
        }
      }
      result[program] = median(times);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return result;
}

async function main() {
  const rows = [];
  // Step limits that take native termite_count a second or two.
  for (const [count, steps] of [[1, 1000000000], [100, 20000000]]) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-bench-'));
    const text = startText(count, 250, steps);
    fs.writeFileSync(path.join(dir, 'input.txt'), text);
    const moves = count * steps;
    const nativeTime = timeCommand(path.join(native, 'bin', 'termite_count'), [], dir);
    const nodeTime = timeCommand('node', [path.join(source, 'web/node/run.js'), path.join(web, 'bin', 'termite_count')], dir);
    fs.rmSync(dir, { recursive: true });
    const page = await pageTimes(text, count);
    rows.push({ count, moves, nativeTime, nodeTime, page });
  }
  const rate = (moves, seconds) => `${(moves / seconds / 1e6).toFixed(1)} M moves/s`;
  console.log('| world (250 x 250) | native termite_count | under node | node / native time | page counter | page viewer | viewer / counter |');
  console.log('|---|---|---|---|---|---|---|');
  for (const r of rows) {
    console.log(`| ${r.count} termite${r.count > 1 ? 's' : ''}, ${r.moves / 1e6} M moves | ${rate(r.moves, r.nativeTime)} | ` +
      `${rate(r.moves, r.nodeTime)} | ${(r.nodeTime / r.nativeTime).toFixed(2)} | ${rate(r.moves, r.page.termite_count)} | ` +
      `${rate(r.moves, r.page.termite_view)} | ${(r.page.termite_count / r.page.termite_view).toFixed(2)} |`);
  }
}

main().catch((error) => { console.error(error.stack || error); process.exit(1); });
