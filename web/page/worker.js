// The page's worker: runs one console program, whose module the page puts
// in front of this script in the worker's source (with web/contract.js
// and program_start.js, startProgram), once, on the input that
// the page sends, in a memory file system, and sends back what the run
// left: the exit status, standard output and standard error as written,
// and the output file (or null when none was written). Standard error is a
// terminal here (common/console_web.cc), so a long termite_count run
// writes its progress line; each new text of the line is sent on at once,
// while the run goes on.
'use strict';
// Standard error is a terminal here (web/contract.js).
sevenPrograms.terminal = true;

self.onmessage = (event) => {
  const { program, wasm, inputName, input, outputName } = event.data;
  const stdout = [];
  const stderr = [];
  let status = null;
  // The progress line's text: what follows the last CR on standard error;
  // the line is sent on when ESC [ K ends it ("" when it was erased).
  let line = '';
  const onError = (byte) => {
    stderr.push(byte);
    if (byte === 13 || byte === 10) {
      line = '';
    } else {
      line += String.fromCharCode(byte);
      // ESC [ K erases the line: its text so far is the line's new text.
      if (line.endsWith('\x1b[K')) {
        const text = line.slice(0, -3);
        self.postMessage({ progress: text });
      }
    }
  };
  startProgram(self['create_' + program], {
    wasm: new Uint8Array(wasm),
    inputName,
    input: new Uint8Array(input),
    onStdout: (byte) => stdout.push(byte),
    onStderr: onError,
    onExit: (code) => { status = code; },
  }).then(({ module, returned }) => {
    if (status === null) status = returned;
    let output = null;
    try {
      output = module.FS.readFile(outputName);
    } catch (error) {
      output = null;
    }
    self.postMessage({ done: true, status, stdout: new Uint8Array(stdout), stderr: new Uint8Array(stderr), output });
  });
};
