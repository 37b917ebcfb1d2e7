// The local web server answers every request and keeps serving: a malformed escape or a URL that
// does not parse gets 400, a path that leaves the folder 404, and the next request is served.
// node serve.test.mjs   (no browser and no web build needed)
import { request } from 'node:http';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './serve.mjs';

const dir = mkdtempSync(join(tmpdir(), 'gleaner-serve-'));
writeFileSync(join(dir, 'index.html'), 'home');
writeFileSync(join(dir, 'game.js'), 'js');
const server = await serve(dir);
const port = server.address().port;

function get(path) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, res => {
      let body = '';
      res.on('data', c => (body += c));
      res.on('end', () => done({ status: res.statusCode, body }));
    });
    req.on('error', fail);
    req.end();
  });
}

const cases = [
  ['/', 200, 'home'],
  ['/game.js', 200, 'js'],
  ['/%zz', 400],
  ['/%', 400],
  ['//..%2f', 400],
  ['/..%2f..%2fetc%2fpasswd', 404],
  ['/../../etc/passwd', 404],
  ['/%2e%2e/%2e%2e/etc/passwd', 404],
  ['/game.js%00.png', 404],
  ['/missing', 404],
  ['/game.js', 200, 'js'],  // still serving
];
let failed = 0;
for (const [path, status, body] of cases) {
  const r = await get(path);
  if (r.status !== status || (body !== undefined && r.body !== body)) {
    console.log(`FAIL ${path}: ${r.status} ${JSON.stringify(r.body)}, wanted ${status}`);
    failed++;
  }
}
server.close();
rmSync(dir, { recursive: true });
console.log(failed ? `${failed} of ${cases.length} requests answered wrong` : `serve ok: ${cases.length} requests`);
process.exit(failed ? 1 : 0);
