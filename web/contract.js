// The contract between the WebAssembly programs' C++ side and the
// JavaScript that starts them, declared once: the one global object
// globalThis.sevenPrograms, whose fields each say what a program meets
// where it runs.
//
//   flags     null, or an Int32Array on a SharedArrayBuffer of 8 bytes
//             that the starter shares with the program's thread: [0] is
//             set when a keyboard interrupt came, [1] while the program
//             has a cleanup to run first (web/node/run.js sets it up;
//             common/signals_web.cc reads [0] and writes [1]);
//   terminal  true where standard error is a terminal (the page's worker;
//             common/console_web.cc);
//   screen    null, or the viewer's screen on the page (web/page/viewer.js;
//             graphics/web_screen.cc): canvas, the canvas it draws on;
//             keys, the key characters the page puts in (-1 an
//             interrupt), which the program takes from the front;
//             onWaiting(waiting), told whether it waits for a key.
//
// Every WebAssembly module of the build carries this file in front of its
// own code (--pre-js, the top CMakeLists.txt and web/CMakeLists.txt), and
// the page puts it in front of its script and its worker's (make_page.js),
// so the object is there, with every field, wherever a program or its
// starter looks; a starter sets the fields its program meets.
globalThis.sevenPrograms = Object.assign({ flags: null, terminal: false, screen: null },
  globalThis.sevenPrograms);
