// Put before each program that runs under node (--pre-js, CMakeLists.txt):
// the program's environment is the process's, as on Linux (NO_PROGRESS,
// for one), in place of the few made-up variables that a WebAssembly
// program starts with (USER, PATH, HOME and the like). ENV is the
// runtime's table of the program's variables, read once when main starts;
// a program that reads no variable has none.
Module['preRun'] = [function () {
  if (typeof ENV === 'undefined') return;
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);
}];
