// A benchmark, not a test: the page's transfer size, its load to interactive against a floor
// page of one input and 48 checkboxes without WebAssembly (fresh contexts, alternating, one
// run), and a keystroke's time through the page and through the core alone. Prints figures and
// judges nothing. Usage: node bench.mjs [RUNS] (9 unless given)
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { dirname, join, relative } from 'node:path';
import { tmpdir } from 'node:os';
import { launch, serve, site } from '../tests/browser.mjs';

const runs = Math.max(1, Number(process.argv[2] ?? 9));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

function files(folder) {
    return readdirSync(folder).flatMap((name) => {
        const path = join(folder, name);
        return statSync(path).isDirectory() ? files(path) : [path];
    });
}

// Every file of the page, as gzip at a web server's usual level.
const all = files(site);
let raw = 0, gzip = 0;
for (const file of all) {
    const bytes = readFileSync(file);
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 6 }).length;
}
const wasm = readFileSync(join(site, 'fpstatus.wasm'));
console.log(`files: ${all.length}, ${kb(raw)} raw, ${kb(gzip)} gzip (all of ${relative(process.cwd(), site) || site})`);
console.log(`fpstatus.wasm: ${kb(wasm.length)} raw, ${kb(gzipSync(wasm, { level: 6 }).length)} gzip`);

// The floor page beside the site, served by the same server.
const folder = mkdtempSync(join(tmpdir(), 'fpstatus-bench-'));
for (const file of all) {
    const to = join(folder, relative(site, file));
    mkdirSync(dirname(to), { recursive: true });
    copyFileSync(file, to);
}
copyFileSync(new URL('./floor.html', import.meta.url), join(folder, 'floor.html'));
const server = await serve(folder, { isolated: true });
const browser = await launch();

async function load(path) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url + path);
    await page.waitForSelector('body[data-ready]');
    // From the navigation's start to the field focused with its first digit selected.
    const ms = await page.evaluate(() => performance.now());
    await context.close();
    return ms;
}

await load('');
await load('floor.html');  // both warmed once: the browser's own start-up is no one's
const page = [], floor = [];
for (let i = 0; i < runs; ++i) {
    page.push(await load(''));
    floor.push(await load('floor.html'));
}
console.log(`load to interactive, median of ${runs} alternating: page ${median(page).toFixed(1)} ms, ` +
    `floor ${median(floor).toFixed(1)} ms, ratio ${(median(page) / median(floor)).toFixed(2)}`);

// A keystroke through the page: the key event, the core, the field drawn and laid out.
{
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const p = await context.newPage();
    await p.goto(server.url);
    await p.waitForSelector('body[data-ready]');
    const perKey = await p.evaluate(() => {
        const field = /** @type {HTMLInputElement} */ (document.querySelector('input'));
        const keys = 2000;
        const started = performance.now();
        for (let i = 0; i < keys; ++i) {
            const code = i % 13 === 12 ? 'Home' : 'Digit5';
            field.dispatchEvent(new KeyboardEvent('keydown', { code, key: code === 'Home' ? 'Home' : '5', bubbles: true, cancelable: true }));
            void field.getBoundingClientRect().width;  // the layout the browser does before painting
        }
        return (performance.now() - started) / keys;
    });
    console.log(`a keystroke through the page: ${(perKey * 1000).toFixed(1)} µs (2000 keys, each laid out)`);
    // Real key events from the browser's input: from the first listener of the window to the
    // last, the page's handling and the field laid out between them.
    await p.evaluate(() => {
        const times = [];
        let started = 0;
        window.addEventListener('keydown', () => { started = performance.now(); }, true);
        window.addEventListener('keydown', () => {
            void document.querySelector('input')?.getBoundingClientRect().width;
            times.push(performance.now() - started);
        });
        Object.assign(window, { keyTimes: times });
    });
    const started = Date.now();
    for (let i = 0; i < 300; ++i) await p.keyboard.press(i % 13 === 12 ? 'Home' : 'Digit5');
    const roundTrip = (Date.now() - started) / 300;
    const times = await p.evaluate(() => /** @type {number[]} */ (window.keyTimes));
    console.log(`a real key event through the page: median ${(median(times) * 1000).toFixed(0)} µs ` +
        `(${times.length} keys, the fastest ${(Math.min(...times) * 1000).toFixed(0)} µs; the timer cross-origin isolated: ${await p.evaluate(() => crossOriginIsolated)}); ` +
        `Playwright's round trip per key ${roundTrip.toFixed(2)} ms`);
    await context.close();
}
await browser.close();
await server.close();
rmSync(folder, { recursive: true, force: true });

// Through the core alone, in Node.js's V8 (Chromium's engine): the key and its display events.
{
    const { instance } = await WebAssembly.instantiate(wasm, {
        env: { emscripten_notify_memory_growth() {} },
        wasi_snapshot_preview1: { proc_exit() {} },
    });
    const x = instance.exports;
    x._initialize();
    const text = new TextEncoder().encode('!>cc cc cc cc cc cc;1;_\u000000 00 00 00 00 00');
    new Uint8Array(x.memory.buffer, x.fp_input(text.length), text.length).set(text);
    x.fp_start(text.length);
    x.fp_events();
    const keys = 200000;
    const started = performance.now();
    for (let i = 0; i < keys; ++i) {
        if (i % 13 === 12) x.fp_key(0, 0, 0x24, 0, 0);
        else x.fp_key(0, 0, 0x35, 0, 0x35);
        x.fp_events();
    }
    console.log(`a keystroke through the core alone: ${((performance.now() - started) / keys * 1000).toFixed(2)} µs (${keys} keys, events taken)`);
}
