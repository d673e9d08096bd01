#!/usr/bin/env node
// The @NAME@ command of the npm package seven-programs: the WebAssembly
// program lib/@NAME@.js (with lib/@NAME@.wasm) run under node, in the
// folder where it is typed, as on Linux.
'use strict';
const path = require('path');
require('../lib/run.js').run(path.join(__dirname, '..', 'lib', '@NAME@.js'), process.argv.slice(2));
