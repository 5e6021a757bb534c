// Writes the npm libraries the page's export uses as one script, minified
// by terser and deflated, in base64: an array of functions, each a
// CommonJS file's body taking its `module`. The page inflates and runs it
// only when a recording is first exported, so that a page that never
// exports pays for the libraries only their compressed bytes.
//   node pack_libraries.cjs FILE... > OUT
'use strict';
const {minify} = require('terser');
const fs = require('fs');
const zlib = require('zlib');

const bodies = process.argv.slice(2).map((file) => {
  // A source map's comment would point nowhere in the page.
  const code = fs.readFileSync(file, 'utf8').replace(/^\/\/# sourceMappingURL=.*$/m, '');
  return `function(module,exports){${code}\n}`;
});
// Assigned, so that terser keeps the array, which the page evaluates alone.
const assigned = 'libraries=';
minify(`${assigned}[${bodies.join(',')}]`, {
  ecma: 2020,
  compress: {passes: 2},
  mangle: true,
  format: {comments: false},
}).then((result) => {
  const code = result.code.replace(/;$/, '');
  if (!code.startsWith(assigned)) throw new Error('terser left no array of the libraries');
  process.stdout.write(zlib.deflateRawSync(code.slice(assigned.length), {level: 9}).toString('base64'));
}).catch((error) => {
  process.stderr.write(`${error.message}\n`);
  process.exit(1);
});
