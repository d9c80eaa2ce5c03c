// The asset pack (web/pack/main.cpp) read as its bytes arrive, for the page (vaelmoor-shell.js)
// and for its pack worker, this script run as one: there the pack is fetched and read off the
// page's thread, which then stays free for the module and the judging workers while it arrives.
// The worker's name is the pack's URL, so that it need wait for no message; it posts the sink's calls as messages
// ['index', index], ['loading', bytes], ['progress', share], ['file', position, bytes] (bytes
// transferred), then ['end'], ['unfetchable'] or ['error', message] (streamPack's outcome).
'use strict';

// A reader of the pack's bytes, add() given them as they come and finish() at their end. It tells
// the sink: index(index) as soon as the index is in; loading(bytes), the loading picture's bytes,
// as soon as they are in; progress(share) of the pack received; file(position, bytes) for each
// file as soon as all its bytes are in, position its entry's place in index.entries. finish()
// hands on what came of the files of a pack cut short. Each file's bytes are a buffer of their
// own, filled as they arrive, and the reader keeps none it has handed on: the pack is never held
// whole beside its files.
function packReader(url, sink) {
  let head = new Uint8Array(0);  // the bytes before the files: the magic, the index's length, the index
  let index = null;
  let received = 0;  // of the files' bytes
  let total = 0;
  // The files' bytes still to come, in the pack's order: { offset, size, bytes, filled,
  // positions, loading }, a range that two entries share, or the loading picture too, once.
  let pieces = [];
  // Copies for all but one taker, made before any is handed on: the sink may transfer what it is
  // given.
  const hand = (piece, bytes) => {
    const copies = piece.positions.map((position, nth) => [position, nth ? bytes.slice() : bytes]);
    if (piece.loading) sink.loading(bytes.slice());
    for (const [position, copy] of copies.reverse()) sink.file(position, copy);
  };
  const start = () => {
    const magic = new TextDecoder().decode(head.subarray(0, 8));
    if (magic.startsWith('VMPACK') && magic !== 'VMPACK2\n') {
      throw new Error(`${url}: made by another release's vaelmoor-pack: pack the tree again`);
    }
    if (magic !== 'VMPACK2\n') throw new Error(`${url}: not an asset pack`);
    const indexLength = new DataView(head.buffer, head.byteOffset).getUint32(8, true);
    if (head.length < 12 + indexLength) return null;
    index = JSON.parse(new TextDecoder().decode(head.subarray(12, 12 + indexLength)));
    const byRange = new Map();
    const pieceOf = ({ offset, size }) => {
      const range = `${offset} ${size}`;
      if (!byRange.has(range)) byRange.set(range, { offset, size, filled: 0, positions: [] });
      return byRange.get(range);
    };
    index.entries.forEach((entry, position) => {
      if (!entry.folder) pieceOf(entry).positions.push(position);
    });
    if (index.loading) pieceOf(index.loading).loading = true;
    pieces = [...byRange.values()].sort((a, b) => a.offset - b.offset);
    for (const { offset, size } of pieces) total = Math.max(total, offset + size);
    sink.index(index);
    return head.subarray(12 + indexLength);
  };
  // The files' bytes from offset at: into the pieces they belong to, each handed on when full.
  const fill = (value, at) => {
    while (pieces.length) {
      const piece = pieces[0];
      const from = Math.max(piece.offset, at);
      const to = Math.min(piece.offset + piece.size, at + value.length);
      if (to > from) {
        piece.bytes = piece.bytes || new Uint8Array(piece.size);
        piece.bytes.set(value.subarray(from - at, to - at), from - piece.offset);
        piece.filled = to - piece.offset;
      }
      if (piece.offset + piece.size > at + value.length) return;
      pieces.shift();
      hand(piece, piece.bytes || new Uint8Array(0));
    }
  };
  const add = (value) => {
    if (index === null) {
      const grown = new Uint8Array(head.length + value.length);
      grown.set(head);
      grown.set(value, head.length);
      head = grown;
      const rest = head.length >= 12 ? start() : null;
      if (rest === null) return;
      head = null;
      value = rest;
    }
    fill(value, received);
    received += value.length;
    sink.progress(total ? received / total : 1);
  };
  const finish = () => {
    if (index === null) throw new Error(`${url}: the pack ends before its index`);
    for (const piece of pieces) hand(piece, (piece.bytes || new Uint8Array(0)).subarray(0, piece.filled));
    pieces = [];
  };
  return { add, finish };
}

// The pack fetched and read into the sink (packReader's). False when it cannot be fetched at all
// (the request itself fails), for a page that then reads it otherwise; an error in the page's own
// words when the server refuses it or it is not a pack.
async function streamPack(url, sink) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    return false;
  }
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  const reader = packReader(url, sink);
  const body = response.body.getReader();
  for (;;) {
    const { done, value } = await body.read();
    if (done) break;
    reader.add(value);
  }
  reader.finish();
  return true;
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let shown = 0;
  streamPack(self.name, {
    index: (index) => postMessage(['index', index]),
    loading: (bytes) => postMessage(['loading', bytes], [bytes.buffer]),
    // A message for each hundredth, not for each of the download's many parts.
    progress: (share) => {
      if (share < 1 && share - shown < 0.01) return;
      shown = share;
      postMessage(['progress', share]);
    },
    file: (position, bytes) => postMessage(['file', position, bytes], [bytes.buffer]),
  }).then((fetched) => postMessage(fetched ? ['end'] : ['unfetchable']),
          (error) => postMessage(['error', error.message]));
}
