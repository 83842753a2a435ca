// Every row of the behaviour table against the page in headless Chromium, judged by the
// table's own C++ runner (behaviour-worker.mjs). A row that has no meaning in a browser is
// listed as skipped with its reason, never passed.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Worker } from 'node:worker_threads';
import { clipboardContext, useBrowser } from './browser.mjs';
import { PageDriver } from './page-driver.mjs';

const tablePath = new URL('../../tests/behaviour/behaviour.table', import.meta.url);
const bridge = process.env.FPSTATUS_BEHAVIOUR_BRIDGE ??
    new URL('../../build-web/web/tests/behaviour_bridge.wasm', import.meta.url).pathname;
// A row written for one desktop shell, by what the platform there defines, runs here when the
// web window has that platform's behaviour too; otherwise it is skipped with this reason.
const kForOneShell = {
    // The field's menu here is the Windows edit control's (Undo, Delete), as in fpstatus.exe.
    win32: null,
    qt: 'a row for the Qt window alone',
};
// Rows whose actions have no meaning in a browser, by name, with the reason.
const kNoBrowserMeaning = {};

const shared = new SharedArrayBuffer(8 + (16 << 20));
const flag = new Int32Array(shared, 0, 2);
const answerBytes = new Uint8Array(shared, 8);
const worker = new Worker(new URL('./behaviour-worker.mjs', import.meta.url),
    { workerData: { wasmPath: bridge, shared } });
let server, browser, context, driver;
const errors = [];
let waiting = null;  // the row's runner: resolves with its differences

function answer(text) {
    const bytes = new TextEncoder().encode(text);
    answerBytes.set(bytes);
    Atomics.store(flag, 1, bytes.length);
    Atomics.store(flag, 0, 1);
    Atomics.notify(flag, 0);
}

worker.on('message', async (message) => {
    if (message.type === 'call') {
        const [operation, ...args] = message.request.split('\x1f');
        let result = '';
        try {
            if (operation === 'Open') result = await driver.Open(args[0] === '1' ? args[1] : null);
            else result = await driver[operation](...args);
        } catch (error) {
            errors.push(`${operation}: ${error.message.split('\n')[0]}`);
        }
        answer(result === undefined ? '' : String(result));
    } else {
        waiting?.(message);
    }
});
const next = () => new Promise((resolve) => { waiting = resolve; });

const ready = next();
await ready;
const parsedPromise = next();
worker.postMessage({ type: 'parse', table: readFileSync(tablePath, 'utf8') });
const parsed = await parsedPromise;
if (parsed.error) throw new Error(parsed.error);

useBrowser(async (s, b) => {
    server = s;
    browser = b;
    context = await clipboardContext(browser, server.url);
    driver = new PageDriver(context, server.url, errors);
});
after(async () => {
    await worker.terminate();
});

const only = process.env.FPSTATUS_ROWS;  // a part of the names, to run some rows alone
parsed.rows.forEach((row, n) => {
    if (only && !row.name.includes(only)) return;
    const skip = kNoBrowserMeaning[row.name] ?? (row.only ? kForOneShell[row.only] : null);
    test(row.name, { skip: skip ?? false }, async () => {
        errors.length = 0;
        const ran = next();
        worker.postMessage({ type: 'run', n });
        const { differences } = await ran;
        assert.equal(differences + errors.map((e) => `${e}\n`).join(''), '');
    });
});
