// A static file server on 127.0.0.1 for the web build's folder, for the browser test and
// `make serve`. Only files under the folder are served; anything else is 404.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.wav': 'audio/wav', '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (path !== root && !path.startsWith(root + sep)) throw new Error('outside');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const body = await readFile(path);
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    } catch (e) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

// node tests/web/server.mjs FOLDER [PORT]: serves until stopped, printing the address.
if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] || 'build-web';
  const server = await serve(folder, Number(process.argv[3] || 8000));
  console.log(`Zerindel is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
