// Writes OUT/index.html, the catalogue of the browser tour: each example's
// catalogue line as `gltour -h` prints it (the module itself is run here
// under node to print it), its gallery picture and a link to run it.
//
//   node make_index.js OUT
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const out = process.argv[2];
// node's fetch() cannot read the .wasm by path: without it the loader reads
// the file.
const printed = execFileSync(process.execPath, ['--no-experimental-fetch', 'gltour.js', '-h'],
                             { cwd: out, encoding: 'utf8' });
write(printed.split('\n'));

function escape(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function write(lines) {
  const entries = [];
  for (const line of lines) {
    const m = /^\s*(\d+): (\w+) *\(.*?\); *\/\/ *(.*)$/.exec(line);
    if (m) entries.push({ n: Number(m[1]), entry: m[2], text: m[3] });
  }
  if (entries.length !== 40) {
    console.error('make_index.js: the module printed ' + entries.length + ' catalogue lines');
    process.exit(1);
  }
  const items = entries.map(({ n, entry, text }) => {
    const picture = 'gallery/' + String(n).padStart(2, '0') + '.png';
    const shown = fs.existsSync(path.join(out, picture))
      ? '<img src="' + picture + '" alt="example ' + n + '" loading="lazy">'
      : '<p><em>no window in the browser either</em></p>';
    return '<li><a href="run.html#' + n + '">' + n + '. ' + escape(text) + shown + '</a>' +
      '<code>' + escape(entry) + '</code></li>';
  });
  const page = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>gltour in the browser</title>
<link rel="stylesheet" href="tour.css">
</head>
<body>
<header><a href="index.html">gltour</a> in the browser</header>
<p class="intro">Forty small examples of fixed-function OpenGL 1.1 and GLU, drawn by a
software renderer of the tour's own. Each opens with its key help beside its window and ends on
ESC or q. Arguments follow the number in the address: <a href="run.html#38+-sb+Courier.txf">run.html#38+-sb+Courier.txf</a>.
The pictures are the native gallery's.</p>
<ul class="catalogue">
${items.join('\n')}
</ul>
</body>
</html>
`;
  fs.writeFileSync(path.join(out, 'index.html'), page);
}
