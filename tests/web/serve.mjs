// A static file server on 127.0.0.1 for the web build: `node serve.mjs DIR [PORT]` serves DIR
// and prints its address; imported, serve(dir, port) resolves to the listening server, whose
// `root` may be changed to serve another build from then on.
// A file with a .br or .gz copy beside it goes out as that copy, with its Content-Encoding,
// when the browser accepts it. No file is named after its contents, so every answer says
// `no-cache`: the browser may keep it but asks again (a 304 when the ETag still matches).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json' };
const encodings = [['br', '.br'], ['gzip', '.gz']];

// Does the Accept-Encoding header take `name` (not refused with q=0)?
export function accepts(header, name) {
  return (header || '').split(',').some(part => {
    const [token, ...params] = part.trim().split(';').map(s => s.trim());
    const q = params.find(p => p.startsWith('q='));
    return (token === name || token === '*') && !(q && Number(q.slice(2)) === 0);
  });
}

async function variant(file, acceptEncoding) {
  for (const [name, suffix] of encodings) {
    if (!accepts(acceptEncoding, name)) continue;
    try {
      // A copy older than its original is left over from a build before: never send it.
      const info = await stat(file + suffix);
      if (info.mtimeMs >= (await stat(file)).mtimeMs) return { path: file + suffix, info, encoding: name };
    } catch { /* no such copy */ }
  }
  return { path: file, info: await stat(file), encoding: null };
}

// The file a request names inside `root`, or null when it names none there; throws on a request
// that does not read (a malformed percent escape, a URL that does not parse).
export function fileFor(root, url) {
  const path = decodeURIComponent(new URL(url, 'http://x').pathname);
  if (path.includes('\0')) return null;
  const base = resolve(root);
  const file = resolve(base, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  return file.startsWith(base + sep) ? file : null;
}

export function serve(dir, port = 0) {
  const server = createServer(async (req, res) => {
    let file;
    try {
      file = fileFor(server.root, req.url);
    } catch {
      // Answered, never thrown: an error outside the handler's reach would stop the server.
      res.writeHead(400);
      res.end('bad request');
      return;
    }
    try {
      if (!file) throw new Error('outside the served folder');
      const v = await variant(file, req.headers['accept-encoding']);
      if (!v.info.isFile()) throw new Error('not a file');
      const etag = `"${v.info.size.toString(16)}-${Math.floor(v.info.mtimeMs).toString(16)}${v.encoding ? '-' + v.encoding : ''}"`;
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'ETag': etag, 'Vary': 'Accept-Encoding' };
      if (v.encoding) headers['Content-Encoding'] = v.encoding;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      const body = await readFile(v.path);
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404);
      res.end('not found');
    }
  });
  server.root = dir;
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const dir = process.argv[2] || '.';
  const server = await serve(dir, Number(process.argv[3] || 8123));
  console.log(`Gleaner: http://127.0.0.1:${server.address().port}/  (serving ${dir}; Ctrl-C stops)`);
}
