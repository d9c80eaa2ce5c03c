// A static server for a site folder on 127.0.0.1, on a port the system picks. slow names a file
// sent 64 KiB every 20 ms, as over a slow line.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/x-icon',
};

export function serve(root, { slow = null } = {}) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    let size;
    try {
      size = statSync(file).isFile() ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (size < 0) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': size,
    });
    if (path.basename(file) !== slow) {
      createReadStream(file).pipe(response);
      return;
    }
    const stream = createReadStream(file, { highWaterMark: 64 << 10 });
    stream.on('data', (part) => {
      stream.pause();
      response.write(part);
      setTimeout(() => stream.resume(), 20);
    });
    stream.on('end', () => response.end());
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() });
    });
  });
}
