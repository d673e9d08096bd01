// startProgram: the one start of a program's module in the page, for the
// worker's console programs (worker.js) and the page's viewer (viewer.js):
// the module made by its factory from the bytes of its .wasm (nothing is
// fetched), its standard output and error passed on byte by byte, its
// input written as the file inputName in the folder /run of its memory
// file system, where it runs, and main called with args. onExit(status,
// module) is told the exit status when the program ends by exit (at once
// for a console program, later for the viewer, which hands the thread
// back at each picture). Returns a promise of { module, returned }:
// returned is what main returned when it ended without exit (undefined
// when it did not end yet, null when it ended by exit).
function startProgram(factory, { wasm, inputName, input, args = [], onStdout, onStderr, onExit }) {
  let module = null;
  let exited = false;
  return factory({
    wasmBinary: wasm,
    noInitialRun: true,
    preRun: [(m) => m.FS.init(null, (b) => { if (b !== null) onStdout(b); },
      (b) => { if (b !== null) onStderr(b); })],
    onExit: (code) => { exited = true; onExit(code, module); },
    print: () => {},
    printErr: () => {},
  }).then((m) => {
    module = m;
    m.FS.mkdir('/run');
    m.FS.chdir('/run');
    m.FS.writeFile(inputName, input);
    let returned;
    try {
      returned = m.callMain(args);
    } catch (error) {
      if (!exited) throw error;
    }
    return { module: m, returned: exited ? null : returned };
  });
}
