// Serves a folder on localhost (the browser build): node serve.mjs DIR [PORT].
// Files go out gzip-compressed when the browser accepts it, as a web server
// would send them. Port 0 picks a free one; the address is printed either way.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};

export function serve(root, port = 0, host = '127.0.0.1') {
  root = path.resolve(root);
  const cache = new Map();  // path -> {mtime, gzip}
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (file.endsWith(path.sep) || file === root) file = path.join(file, 'index.html');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found'); return; }
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache'};
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let entry = cache.get(file);
        if (!entry || entry.mtime !== st.mtimeMs) {
          entry = {mtime: st.mtimeMs, gzip: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
          cache.set(file, entry);
        }
        res.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': entry.gzip.length});
        res.end(req.method === 'HEAD' ? undefined : entry.gzip);
        return;
      }
      res.writeHead(200, {...headers, 'Content-Length': st.size});
      if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = '.', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`Serving ${path.resolve(dir)} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
