// Seeded random user events on the page, as the desktop windows' soaks send them: keys with any
// modifiers, typed and soft-keyboard text, clicks, drags, double clicks, the menus, pastes of
// any text (up to a megabyte), Tab, Escape (a closed window is opened anew). After every event
// the field keeps its shape, a key other than a paste enters only hex digits, every hex byte is
// its list's ticks, every box is a conversion error or a refused paste, and nothing reaches the
// console. SOAK_EVENTS (300) and SOAK_SEED fix the walk; a failure prints its seed and event.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { clipboardContext, useBrowser } from './browser.mjs';
import { PageDriver } from './page-driver.mjs';

const events = Number(process.env.SOAK_EVENTS ?? 300);
const seed = Number(process.env.SOAK_SEED ?? Math.floor(Math.random() * 2 ** 31));

// splitmix32-like: the same walk from the same seed.
function random(seedValue) {
    let state = seedValue >>> 0;
    const next = () => {
        state = (state + 0x9e3779b9) >>> 0;
        let z = state;
        z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
        z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
        return (z ^ (z >>> 16)) >>> 0;
    };
    return {
        below: (n) => (n <= 0 ? 0 : next() % n),
        pick(items) { return items[this.below(items.length)]; },
        percent(p) { return this.below(100) < p; },
    };
}

// One character of the kinds a clipboard or a keyboard can bring, lone surrogates included.
function character(r) {
    switch (r.below(9)) {
        case 0: case 1: case 2: return '0123456789ABCDEFabcdef'[r.below(22)];
        case 3: return r.pick([' ', '-', ':', '_', '\t', '\u00a0']);
        case 4: return String.fromCodePoint(0x410 + r.below(0x40));
        case 5: return String.fromCodePoint(0x20 + r.below(0x5f));
        case 6: return String.fromCodePoint(r.percent(50) ? r.below(0x20) : 0x7f + r.below(0x21));
        case 7: return String.fromCharCode(0xd800 + r.below(0x800));
        default: return String.fromCodePoint(0x10000 + r.below(0xfffff));
    }
}

function text(r) {
    const length = r.percent(3) ? (1 << 20) - r.below(1000) : r.below(40);
    if (length > 1000) return 'f0 '.repeat(Math.ceil(length / 3)).slice(0, length);
    let out = '';
    for (let i = 0; i < length; ++i) out += character(r);
    return out;
}

const kKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp',
    'PageDown', 'Backspace', 'Delete', 'Insert', 'Enter', 'NumpadEnter', 'Space', 'Tab',
    'Escape', 'KeyA', 'KeyC', 'KeyV', 'KeyX', 'KeyZ', 'KeyG', 'Digit7', 'BracketLeft', 'F2'];
const kModifiers = ['', '', '', 'Shift+', 'Control+', 'Alt+', 'Control+Shift+', 'Control+Alt+'];
const kConversion = /^'\$.{2}' is not a valid integer value$/su;

let server, browser, context, driver;
const errors = [];
useBrowser(async (s, b) => {
    server = s;
    browser = b;
    context = await clipboardContext(browser, server.url);
    driver = new PageDriver(context, server.url, errors);
});
after(async () => {
    await driver?.Close();
});

async function state(page) {
    return page.evaluate(() => ({
        value: /** @type {HTMLInputElement} */ (document.querySelector('input')).value,
        ticks: [1, 2, 3, 4, 5, 6].map((b) => document.querySelector(`[data-byte="${b}"]`)).map((list) =>
            [...list.querySelectorAll('[role=option]')].reduce((v, line, i) =>
                v | (line.getAttribute('aria-checked') === 'true' ? 0x80 >> i : 0), 0)),
    }));
}

test(`soak: ${events} random events, seed ${seed}`, { timeout: 600000 }, async () => {
    const r = random(seed);
    await driver.Open(null);
    let before = await state(driver.page);
    for (let n = 0; n < events; ++n) {
        const where = `seed ${seed}, event ${n}`;
        if (!driver.open()) {
            await driver.Open(null);
            before = await state(driver.page);
        }
        const page = driver.page;
        const kind = r.below(14);
        const trace = process.env.SOAK_TRACE ? (what) => console.log(`${n}: ${what}`) : () => {};
        let pasted = false;
        trace(`kind ${kind}`);
        switch (kind) {
            case 0: case 1: {
                const key = r.pick(kKeys);
                trace(`key ${key}`);
                await page.keyboard.press(key).catch(() => {});
                await driver.settle();
                break;
            }
            case 2: {
                const modifiers = r.pick(kModifiers);
                const key = r.pick(kKeys);
                pasted = /KeyV|Insert/.test(key);
                trace(`key ${modifiers}${key}`);
                await page.keyboard.press(`${modifiers}${key}`).catch(() => {});
                await driver.settle();
                break;
            }
            case 3: {
                const typed = character(r);
                trace(`type ${JSON.stringify(typed)}`);
                await driver.TypeText(typed);
                break;
            }
            case 4: {
                const typed = character(r) + character(r);
                trace(`insertText ${JSON.stringify(typed)}`);
                await page.keyboard.insertText(typed).catch(() => {});
                await driver.settle();
                break;
            }
            case 5: await driver.ClickFieldCell(r.below(18)); break;
            case 6: await driver.DragInField(r.below(17), r.below(18)); break;
            case 7: await driver.ClickLineBox(1 + r.below(6), r.below(8), r.percent(80) ? 'left' : 'right'); break;
            case 8: await driver.ClickLineText(1 + r.below(6), r.below(8), r.percent(80) ? 'left' : 'right'); break;
            case 9: await driver.DoubleClickLineBox(1 + r.below(6), r.below(8)); break;
            case 10:
                pasted = true;
                await driver.ContextMenu(r.below(7));
                break;
            case 11:
                pasted = true;
                await driver.ListContextMenu(1 + r.below(6), r.below(2));
                break;
            case 12:
                pasted = true;
                await driver.SetClipboard(text(r));
                await page.keyboard.press(r.pick(['Shift+Insert', 'Control+KeyV'])).catch(() => {});
                await driver.settle();
                break;
            default:
                await page.setViewportSize({ width: 320 + r.below(900), height: 300 + r.below(700) });
                break;
        }
        for (const box of driver.messages.splice(0)) {
            assert.equal(box.caption, 'fpstatus', where);
            assert.ok(kConversion.test(box.text) || box.text.startsWith('Значение не вставлено: '),
                `${where}: box ${JSON.stringify(box.text.slice(0, 80))}`);
        }
        assert.deepEqual(errors, [], where);
        if (!driver.open()) continue;
        const after = await state(page);
        trace(`${JSON.stringify(after.value)} ${after.ticks.map((t) => t.toString(16)).join(' ')}`);
        const chars = Array.from(after.value);
        assert.equal(chars.length, 17, `${where}: ${JSON.stringify(after.value)}`);
        assert.deepEqual([2, 5, 8, 11, 14].map((i) => chars[i]), [' ', ' ', ' ', ' ', ' '], where);
        assert.ok(chars.every((c) => !/[\u0000-\u001f\u007f]/u.test(c)), `${where}: a control character`);
        if (!pasted) {
            const old = Array.from(before.value);
            chars.forEach((c, i) => {
                if (c !== old[i]) assert.match(c, /^[0-9A-F_]$/u, `${where}: a key entered ${JSON.stringify(c)}`);
            });
        }
        for (let b = 0; b < 6; ++b) {
            const byte = chars.slice(3 * b, 3 * b + 2).join('');
            if (/^[0-9A-F]{2}$/u.test(byte))
                assert.equal(after.ticks[b], parseInt(byte, 16), `${where}: byte ${b + 1} is ${byte}`);
        }
        before = after;
    }
});
