// Minifies the page's own scripts with terser (Debian's node-terser, found
// through NODE_PATH): names shortened and dead branches dropped, for the
// one-file page's size budget. The sources keep their names and comments
// for their readers. The scripts' top level is the page's own (page.html
// runs them inside a function of their own), so its names are shortened
// too, and the names written from the module's C++ become the numbers
// themselves; only startPage, which page.html calls, keeps its name.
//   node minify_script.cjs IN.js > OUT.js
'use strict';
const {minify} = require('terser');
const fs = require('fs');

minify(fs.readFileSync(process.argv[2], 'utf8'), {
  ecma: 2020,
  compress: {passes: 2, toplevel: true, top_retain: ['startPage']},
  mangle: {toplevel: true, reserved: ['startPage']},
  format: {comments: false},
}).then((result) => process.stdout.write(result.code), (error) => {
  process.stderr.write(`${error.message}\n`);
  process.exit(1);
});
