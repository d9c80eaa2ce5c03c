// The game's refusals of media files judged on their bytes, for the page (vaelmoor-shell.js) and
// for its check workers, this script run as one, so that inflating one PNG's data does not hold
// the page up. A worker's first message is the module the page compiled, then [job, kind, path,
// bytes] for each file (its kind and path as the pack's index gives them), answered
// [job, the refusal line or ""].
'use strict';

// The game's refusal of an image, sound or track file (media/MediaBytes.hpp), judged before the
// browser decodes it: a header that claims more than the file holds, a PNG whose data inflates far
// past its pixels. The line the game prints for it, or "" (vm_refusal_of).
function refusalOf(module, kind, path, bytes) {
  const address = module._malloc(bytes.length || 1);
  module.HEAPU8.set(bytes, address);
  const line = module.ccall('vm_refusal_of', 'string', ['number', 'string', 'number', 'number'],
                            [kind, path, address, bytes.length]);
  module._free(address);
  return line;
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  importScripts('vaelmoor.js');
  let ready = null;
  onmessage = ({ data }) => {
    if (!ready) {
      ready = createVaelmoor({
        instantiateWasm: (imports, done) => {
          // A failure thrown as an uncaught error: the page hears of it and checks without us.
          WebAssembly.instantiate(data, imports).then((instance) => done(instance, data), (error) => {
            setTimeout(() => {
              throw error;
            });
          });
          return {};
        },
      });
      return;
    }
    ready.then((vaelmoor) => {
      const [job, kind, path, bytes] = data;
      postMessage([job, refusalOf(vaelmoor, kind, path, bytes)]);
    });
  };
}
