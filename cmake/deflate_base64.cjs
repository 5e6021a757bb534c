// Writes a file compressed with raw deflate at the highest level, in
// base64: the page's WebAssembly, which the browser's DecompressionStream
// ('deflate-raw') inflates again. About half the size of plain base64.
//   node deflate_base64.cjs FILE > OUT
'use strict';
const fs = require('fs');
const zlib = require('zlib');

process.stdout.write(zlib.deflateRawSync(fs.readFileSync(process.argv[2]), {level: 9}).toString('base64'));
