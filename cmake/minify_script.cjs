// Minifies the page's own scripts with terser (Debian's node-terser, found
// through NODE_PATH): local names shortened and dead branches dropped, for
// the one-file page's size budget. The sources keep their names and
// comments for their readers.
//   node minify_script.cjs IN.js > OUT.js
'use strict';
const {minify} = require('terser');
const fs = require('fs');

minify(fs.readFileSync(process.argv[2], 'utf8'), {
  ecma: 2020,
  compress: {passes: 2},
  mangle: true,
  format: {comments: false},
}).then((result) => process.stdout.write(result.code), (error) => {
  process.stderr.write(`${error.message}\n`);
  process.exit(1);
});
