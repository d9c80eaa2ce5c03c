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
// hands on what came of the files of a pack cut short.
function packReader(url, sink) {
  let buffer = new Uint8Array(1 << 20);
  let length = 0;
  let index = null;
  let dataStart = 0;
  let total = 0;
  let loadingShown = false;
  let files = [];  // the positions of the files still to arrive, by where they end, last first
  const endOf = (entry) => dataStart + entry.offset + entry.size;
  const bytesOf = (entry) => buffer.subarray(dataStart + entry.offset, Math.min(endOf(entry), length));
  const add = (value) => {
    if (length + value.length > buffer.length) {
      const grown = new Uint8Array(Math.max(buffer.length * 2, length + value.length));
      grown.set(buffer.subarray(0, length));
      buffer = grown;
    }
    buffer.set(value, length);
    length += value.length;
    if (index === null && length >= 12) {
      const magic = new TextDecoder().decode(buffer.subarray(0, 8));
      if (magic.startsWith('VMPACK') && magic !== 'VMPACK2\n') {
        throw new Error(`${url}: made by another release's vaelmoor-pack: pack the tree again`);
      }
      if (magic !== 'VMPACK2\n') throw new Error(`${url}: not an asset pack`);
      const indexLength = new DataView(buffer.buffer).getUint32(8, true);
      if (length >= 12 + indexLength) {
        index = JSON.parse(new TextDecoder().decode(buffer.subarray(12, 12 + indexLength)));
        dataStart = 12 + indexLength;
        total = dataStart;
        for (const entry of index.entries) total = Math.max(total, endOf(entry));
        if (total > buffer.length) {
          const grown = new Uint8Array(total);
          grown.set(buffer.subarray(0, length));
          buffer = grown;
        }
        files = [...index.entries.keys()].filter((position) => !index.entries[position].folder);
        files.sort((a, b) => endOf(index.entries[b]) - endOf(index.entries[a]));
        sink.index(index);
      }
    }
    if (index !== null) {
      while (files.length && length >= endOf(index.entries[files[files.length - 1]])) {
        const position = files.pop();
        sink.file(position, bytesOf(index.entries[position]));
      }
      if (!loadingShown && index.loading && length >= dataStart + index.loading.size) {
        loadingShown = true;
        sink.loading(buffer.slice(dataStart, dataStart + index.loading.size));
      }
      sink.progress(length / total);
    }
  };
  const finish = () => {
    if (index === null) throw new Error(`${url}: the pack ends before its index`);
    for (const position of files.reverse()) sink.file(position, bytesOf(index.entries[position]));
    files = [];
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
    file: (position, bytes) => {
      const copy = bytes.slice();
      postMessage(['file', position, copy], [copy.buffer]);
    },
  }).then((fetched) => postMessage(fetched ? ['end'] : ['unfetchable']),
          (error) => postMessage(['error', error.message]));
}
