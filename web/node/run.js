// run.js [--main-thread] PROGRAM [ARG...]: runs the WebAssembly program
// PROGRAM (its emscripten loader PROGRAM.js, or PROGRAM itself when it ends
// in .js) under node with ARG as its arguments, and ends with the
// program's exit status. The npm package's commands call its run() the
// same way (web/npm/command.js). Every WebAssembly program of the build,
// test binaries included, starts here, the one place that hides node's
// global fetch from emscripten 3.1.6's loader (which takes it for a
// browser's and fetches the .wasm instead of reading it).
//
// With --main-thread the program runs on node's main thread instead, as
// the unit tests do: they change their working directory, which a worker
// thread may not, and take no keyboard interrupt.
//
// The program runs in a worker thread, so that node's main thread stays
// free to take a keyboard interrupt: the step loop of a long run holds its
// own thread, where a SIGINT handler of node's could never run. The two
// threads share two flags (common/signals_web.cc): the main thread raises
// the first on SIGINT; the second says whether the program has a cleanup
// to run first (termite_count's progress line). With none the run ends at
// once with status 255, as on Linux; with one the program takes the
// interrupt at its next check, a few times a second, runs the cleanup and
// ends with 255 itself.
//
// The program reads and writes the real file system through node's
// synchronous calls (NODERAWFS), its standard streams the process's own
// descriptors 0 to 2, so nothing it writes waits in the main thread.
'use strict';

const fs = require('fs');
const path = require('path');
const { Worker, isMainThread, workerData } = require('worker_threads');

// The status of a run ended by a keyboard interrupt (common/signals.h).
const InterruptStatus = 255;

// Runs the program whose loader is the file loader with args as its
// arguments in a worker thread, and ends the process with its status.
function run(loader, args) {
  // [0]: an interrupt came; [1]: the program has a cleanup to run first.
  const flags = new Int32Array(new SharedArrayBuffer(8));
  const worker = new Worker(__filename, {
    argv: args,
    workerData: { loader, flags },
    stdin: false,
    stdout: false,
    stderr: false,
  });
  process.on('SIGINT', () => {
    Atomics.store(flags, 0, 1);
    if (Atomics.load(flags, 1) === 0) process.exit(InterruptStatus);
  });
  worker.on('error', (error) => {
    process.stderr.write(`${path.basename(loader, '.js')}: ${error && error.stack ? error.stack : error}\n`);
    process.exit(1);
  });
  worker.on('exit', (status) => process.exit(status));
}

// Starts the program's loader on this thread, with args as its arguments.
function start(loader, args) {
  // The program's loader reads its .wasm from the file system only where
  // there is no global fetch.
  delete globalThis.fetch;
  // The program's own name, as a shell would have given it.
  process.argv = [process.argv[0], loader, ...args];
  require(loader);
}

if (!isMainThread) {
  // The program's flags (web/contract.js).
  globalThis.sevenPrograms = { flags: workerData.flags };
  start(workerData.loader, process.argv.slice(2));
} else if (require.main === module) {
  let words = process.argv.slice(2);
  const mainThread = words[0] === '--main-thread';
  if (mainThread) words = words.slice(1);
  const [program, ...args] = words;
  if (program === undefined) {
    process.stderr.write('usage: run.js [--main-thread] PROGRAM [ARG...]\n');
    process.exit(2);
  }
  let loader = path.resolve(program);
  if (!loader.endsWith('.js') && fs.existsSync(loader + '.js')) loader += '.js';
  if (mainThread) {
    start(loader, args);
  } else {
    run(loader, args);
  }
}

module.exports = { run };
