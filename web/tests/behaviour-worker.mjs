// Runs the behaviour table's own C++ runner (behaviour_bridge.wasm) in a thread of its own, so
// that it may wait for each answer of the page's driver, which works asynchronously on the
// main thread. A request goes out as a message; the answer comes back through shared memory.
import { readFileSync } from 'node:fs';
import { parentPort, workerData } from 'node:worker_threads';

const { wasmPath, shared } = workerData;
const flag = new Int32Array(shared, 0, 2);  // [answered, length]
const answerBytes = new Uint8Array(shared, 8);
const encoder = new TextEncoder();
const decoder = new TextDecoder();
let exports;

function text(at, length) {
    return decoder.decode(new Uint8Array(exports.memory.buffer, at, length));
}

function put(value) {
    const bytes = encoder.encode(value);
    const at = exports.bb_input(bytes.length);
    new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
    return bytes.length;
}

const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), {
    driver: {
        call(at, length) {
            Atomics.store(flag, 0, 0);
            parentPort.postMessage({ type: 'call', request: text(at, length) });
            Atomics.wait(flag, 0, 0);
            const answer = decoder.decode(answerBytes.slice(0, Atomics.load(flag, 1)));
            return put(answer);
        },
    },
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: { proc_exit(code) { throw new Error(`exit ${code}`); } },
});
exports = instance.exports;
exports._initialize();

parentPort.on('message', (message) => {
    if (message.type === 'parse') {
        const count = exports.bb_parse(put(message.table));
        if (count < 0) {
            parentPort.postMessage({ type: 'parsed', error: decoder.decode(new Uint8Array(
                exports.memory.buffer, exports.bb_result(), 4096)).split('\0')[0] });
            return;
        }
        const rows = [];
        for (let n = 0; n < count; ++n) {
            const length = exports.bb_row(n);
            const [name, only, reason] = text(exports.bb_result(), length).split('\x1f');
            rows.push({ name, only, reason });
        }
        parentPort.postMessage({ type: 'parsed', rows });
    } else if (message.type === 'run') {
        let differences;
        try {
            const length = exports.bb_run(message.n);
            differences = text(exports.bb_result(), length);
        } catch (error) {
            differences = `the runner stopped: ${error}\n`;
        }
        parentPort.postMessage({ type: 'ran', differences });
    }
});
parentPort.postMessage({ type: 'ready' });
