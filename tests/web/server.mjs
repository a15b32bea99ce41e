// A static file server for the web build's folder, for the browser test and `make serve`. Only
// files under the folder are served; anything else is 404. Responses are compressed where the
// browser takes it (Brotli, else gzip; not the formats that are compressed already), typed, and
// cached as their names allow: a name with a content hash (zerindel.0123456789.wasm) never
// changes, so it is kept for a year; the page and anything else is asked again each time (an
// unchanged one answers 304).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { createHash } from 'node:crypto';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wav': 'audio/wav', '.opus': 'audio/ogg', '.ogg': 'audio/ogg', '.ttf': 'font/ttf', '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  '.pack': 'application/octet-stream',
};
// Already compressed: another pass gains nothing.
const packed = new Set(['.png', '.woff2', '.opus', '.ogg', '.pack', '.br', '.gz']);
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Compressed bodies, kept while the file is unchanged.
const kept = new Map();
function encoded(path, mtime, body, encoding) {
  const key = path + '\0' + encoding;
  const hit = kept.get(key);
  if (hit && hit.mtime === mtime) return hit.body;
  const made = encoding === 'br'
    ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 6, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
    : gzipSync(body, { level: 6 });
  kept.set(key, { mtime, body: made });
  return made;
}

function chooseEncoding(accept) {
  const offered = (accept || '').split(',').map((s) => s.trim().split(';')[0]);
  if (offered.includes('br')) return 'br';
  if (offered.includes('gzip')) return 'gzip';
  return '';
}

export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' });
        res.end();
        return;
      }
      const url = new URL(req.url, 'http://localhost');
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (path !== root && !path.startsWith(root + sep)) throw new Error('outside');
      let info = await stat(path);
      if (info.isDirectory()) {
        path = join(path, 'index.html');
        info = await stat(path);
      }
      const ext = extname(path);
      let body = await readFile(path);
      // Weak: the same content goes out in several encodings.
      const etag = 'W/"' + createHash('sha1').update(body).digest('hex').slice(0, 16) + '"';
      const headers = {
        'Content-Type': types[ext] || 'application/octet-stream',
        'Cache-Control': HASHED.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      // The build keeps compressed copies beside what gains from them (NAME.br, NAME.gz);
      // anything else that is not compressed already is compressed here, once.
      const encoding = chooseEncoding(req.headers['accept-encoding']);
      const beside = encoding ? await readFile(path + (encoding === 'br' ? '.br' : '.gz')).catch(() => null) : null;
      if (beside) {
        body = beside;
        headers['Content-Encoding'] = encoding;
      } else if (encoding && !packed.has(ext) && body.length >= 256) {
        body = encoded(path, info.mtimeMs, body, encoding);
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

// The addresses to open from a phone on the same network, when the server listens on all of them.
function networkAddresses(port) {
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || [])
      if (a.family === 'IPv4' && !a.internal) out.push(`http://${a.address}:${port}/`);
  return out;
}

// node tests/web/server.mjs FOLDER [PORT] [HOST]: serves until stopped, printing the address.
if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] || 'build-web';
  const host = process.argv[4] || '127.0.0.1';
  let server;
  try {
    server = await serve(folder, Number(process.argv[3] || 8000), host);
  } catch (e) {
    console.error(`cannot serve on ${host}:${process.argv[3] || 8000}: ${e.message}`);
    process.exit(1);
  }
  const port = server.address().port;
  const everywhere = host === '0.0.0.0' || host === '::';
  console.log(`Zerindel is served at http://${everywhere ? '127.0.0.1' : host}:${port}/ (Ctrl-C stops)`);
  if (everywhere) {
    for (const a of networkAddresses(port)) console.log(`  from a phone on the same network: ${a}`);
    console.log('  (a phone plays there, but installing and offline play need HTTPS or this machine itself)');
  }
}
