// A worker of the page's (vaelmoor-shell.js) judging media files as the game does before the
// browser decodes them, so that inflating one PNG's data does not hold the page up. Its first
// message is the module the page compiled, then [job, kind, path, bytes] for each file (its kind
// and path as the pack's index gives them), answered
// [job, the refusal line or ""] (vm_refusal_of).
'use strict';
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
    const address = vaelmoor._malloc(bytes.length || 1);
    vaelmoor.HEAPU8.set(bytes, address);
    const line = vaelmoor.ccall('vm_refusal_of', 'string', ['number', 'string', 'number', 'number'],
                                [kind, path, address, bytes.length]);
    vaelmoor._free(address);
    postMessage([job, line]);
  });
};
