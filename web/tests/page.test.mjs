// What only the page has, and its contract with screen readers and tests: roles and names, the
// message boxes as dialogs, the menus, a phone's width and touch, a phone's keyboard, bad input,
// and what axe-core finds. Every test fails on a console error or an uncaught exception.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { openPage, useBrowser } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const kListNames = [
    'Байт 1, Общего назначения', 'Байт 2, Общего назначения', 'Байт 3, Общего назначения',
    'Байт 4, Состояние переключателей', 'Байт 5, Фискальная память', 'Байт 6, Фискальная память',
];

let server, browser;
useBrowser((s, b) => {
    server = s;
    browser = b;
});

/** Runs `body` on a fresh page and fails on any console error it caused. */
async function onPage(options, body) {
    const { context, page, errors } = await openPage(browser, server.url, options);
    try {
        await body(page);
        assert.deepEqual(errors, [], 'nothing thrown to the console');
    } finally {
        await context.close();
    }
}

const field = (page) => page.getByRole('textbox', { name: 'Байты статуса' });
const list = (page, byteNumber) => page.getByRole('listbox', { name: kListNames[byteNumber - 1] });
const focusName = (page) => page.evaluate(() => document.activeElement?.getAttribute('data-name') ?? '');
const ticks = (page) => page.locator('[role=option]').evaluateAll((lines) =>
    lines.map((l) => (l.getAttribute('aria-checked') === 'true' ? '1' : '0')).join(''));

async function violations(page) {
    if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
    const results = await page.evaluate(() => window.axe.run(document));
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Boxes are closed with each of the keys and the button that close one, in turn.
async function closeBoxes(page, count) {
    const texts = [];
    const closers = ['Enter', 'Escape', 'Space', 'click'];
    for (let i = 0; i < count; ++i) {
        const box = page.getByRole('alertdialog', { name: 'fpstatus' });
        await box.waitFor();
        texts.push(await box.locator('p').textContent());
        assert.equal(await box.getByRole('button').count(), 1);
        const closer = closers[i % closers.length];
        if (closer === 'click') await box.getByRole('button', { name: 'OK' }).click();
        else await page.keyboard.press(closer);
    }
    return texts;
}

test('the contract: roles, names, lines top first, the field\'s value and caret', async () => {
    await onPage({}, async (page) => {
        assert.equal(await field(page).inputValue(), '00 00 00 00 00 00');
        for (let byteNumber = 1; byteNumber <= 6; ++byteNumber) {
            const options = list(page, byteNumber).getByRole('option');
            assert.equal(await options.count(), 8);
            // Line 0 on top: ticking it writes bit 7 of its byte.
            await options.first().locator('.box').click();
            const expected = ['00', '00', '00', '00', '00', '00'];
            expected[byteNumber - 1] = '80';
            assert.equal(await field(page).inputValue(), expected.join(' '));
            await options.first().locator('.box').click();
        }
        assert.ok(await list(page, 4).getByRole('option', { name: 'Sw7 - мелкий шрифт на контр. ленте', exact: true }).isVisible());
        assert.ok(await page.getByRole('button', { name: 'Закрыть' }).isVisible());
        await field(page).focus();
        await page.keyboard.press('End');
        assert.deepEqual(await field(page).evaluate((e) => [e.selectionStart, e.selectionEnd]), [17, 17]);
        await page.keyboard.press('ArrowLeft');
        assert.deepEqual(await field(page).evaluate((e) => [e.selectionStart, e.selectionEnd]), [16, 17]);
    });
});

test('Tab and Shift+Tab go round the desktop window\'s order', async () => {
    await onPage({}, async (page) => {
        const order = ['MaskEdit1', 'Button1', 'CheckListBox4', 'CheckListBox1', 'CheckListBox2',
            'CheckListBox3', 'CheckListBox5', 'CheckListBox6'];
        for (let i = 1; i <= order.length; ++i) {
            await page.keyboard.press('Tab');
            assert.equal(await focusName(page), order[i % order.length]);
        }
        for (let i = order.length - 1; i >= 0; --i) {
            await page.keyboard.press('Shift+Tab');
            assert.equal(await focusName(page), order[i]);
        }
    });
});

test('a press beside the controls keeps the focus where it was, and Escape still closes', async () => {
    await onPage({}, async (page) => {
        await list(page, 3).getByRole('option').nth(1).locator('.text').click();
        const group = await page.locator('[data-name=GroupBox2]').boundingBox();
        await page.mouse.click(group.x + group.width - 3, group.y + 40);
        const scroll = await page.locator('[data-name=ScrollBox1]').boundingBox();
        await page.mouse.click(scroll.x + 3, scroll.y + 3);
        assert.equal(await focusName(page), 'CheckListBox3');
        // An ordinary tab refuses window.close(); the page asked for it all the same.
        await page.keyboard.press('Escape');
        assert.equal(await page.evaluate(() => document.body.dataset.closed), 'true');
    });
});

test('message boxes: one at a time, in order, each closed by Enter, Escape, Space or OK', async () => {
    await onPage({}, async (page) => {
        await page.evaluate(() => window.fpstatus.writeField('12 34 56 78 9A BC'));
        // Selecting all, then a digit: every byte fails as the text is blanked, then again.
        await page.keyboard.press('Shift+End');
        await page.keyboard.type('5');
        const texts = await closeBoxes(page, 12);
        const blank = "'$  ' is not a valid integer value";
        assert.deepEqual(texts, [blank, blank, blank, blank, blank, blank,
            "'$5 ' is not a valid integer value", blank, blank, blank, blank, blank]);
        assert.equal(await page.getByRole('alertdialog').count(), 0);
        assert.equal(await focusName(page), 'MaskEdit1');
        assert.equal(await field(page).inputValue(), '5_ __ __ __ __ __');
        // While a box is open, the window behind it takes nothing.
        await page.keyboard.type('G');
        await page.getByRole('alertdialog').waitFor();
        await page.keyboard.type('7');
        await closeBoxes(page, 1);
        assert.equal(await field(page).inputValue(), '50 __ __ __ __ __');
    });
});

test('the field\'s context menu and the lists\', with the mouse and the keyboard', async () => {
    await onPage({}, async (page) => {
        await field(page).click({ button: 'right' });
        const menu = page.getByRole('menu');
        assert.deepEqual(await menu.getByRole('menuitem').allTextContents(),
            ['Отменить', 'Вырезать', 'Копировать', 'Вставить', 'Удалить', 'Выделить всё', 'Вставить значение']);
        assert.equal(await menu.getByRole('separator').count(), 3);
        assert.deepEqual(await menu.getByRole('menuitem').evaluateAll((items) =>
            items.map((i) => i.getAttribute('aria-disabled') === 'true')),
            [true, false, false, false, false, false, false]);
        await page.keyboard.press('Escape');
        assert.equal(await menu.isVisible(), false);
        assert.equal(await focusName(page), 'MaskEdit1');

        await page.evaluate(() => navigator.clipboard.writeText('статус: 0A 00 80 00 00 04'));
        await list(page, 5).focus();
        await page.keyboard.press('ContextMenu');
        assert.deepEqual(await menu.getByRole('menuitem').allTextContents(),
            ['Копировать состояние', 'Вставить значение']);
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('input')?.value === '0A 00 80 00 00 04');
        assert.equal(await focusName(page), 'CheckListBox5');
        await page.keyboard.press('Control+Insert');
        assert.match(await page.evaluate(() => navigator.clipboard.readText()),
            /^0A 00 80 00 00 04\nБайт 1\. Общего назначения: 0A = 00001010\n/);
    });
});

test('a phone: one column, no sideways scrolling, every line readable, a tap ticks', async () => {
    await onPage(kPhone, async (page) => {
        const layout = await page.evaluate(() => ({
            scrollWidth: document.documentElement.scrollWidth,
            lists: [...document.querySelectorAll('[role=listbox]')].map((l) => {
                const r = l.getBoundingClientRect();
                return { top: r.top, bottom: r.bottom, right: r.right };
            }).sort((a, b) => a.top - b.top),
            clipped: [...document.querySelectorAll('[role=option] .text, legend, .Label, button')]
                .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.getBoundingClientRect().right > innerWidth)
                .map((e) => e.textContent),
            smallTargets: [...document.querySelectorAll('[role=option]')]
                .filter((e) => e.getBoundingClientRect().height < 24).length,
        }));
        assert.ok(layout.scrollWidth <= 390, `the page is ${layout.scrollWidth} px wide`);
        layout.lists.slice(1).forEach((l, i) =>
            assert.ok(l.top >= layout.lists[i].bottom, 'the lists in one column, one under another'));
        assert.ok(layout.lists.every((l) => l.right <= 390));
        assert.deepEqual(layout.clipped, []);
        assert.equal(layout.smallTargets, 0, 'every line high enough for a finger');

        const line = list(page, 3).getByRole('option').nth(2);
        await line.tap();
        assert.equal(await line.getAttribute('aria-checked'), 'true');
        assert.equal(await field(page).inputValue(), '00 00 20 00 00 00');
        await line.locator('.text').tap();
        assert.equal(await field(page).inputValue(), '00 00 00 00 00 00');
        // A finger that scrolls the page over the lines ticks none of them.
        const cdp = await page.context().newCDPSession(page);
        const box = await list(page, 5).getByRole('option').nth(1).boundingBox();
        const at = (y) => [{ x: box.x + 60, y }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(box.y + 10) });
        for (let dy = 10; dy <= 200; dy += 10)
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(box.y + 10 - dy) });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        assert.equal(await field(page).inputValue(), '00 00 00 00 00 00');
        assert.equal(await ticks(page), '0'.repeat(48));
        assert.deepEqual(await violations(page), []);
    });
});

test('a phone\'s keyboard: text without key codes typed at the caret, a keyboard that suits hex', async () => {
    await onPage(kPhone, async (page) => {
        const attributes = await field(page).evaluate((e) => ['inputmode', 'autocapitalize', 'autocorrect',
            'spellcheck', 'autocomplete'].map((a) => e.getAttribute(a)));
        assert.deepEqual(attributes, ['text', 'characters', 'off', 'false', 'off']);
        await field(page).tap();
        await page.evaluate(() => window.fpstatus.writeField('11 11 11 11 11 11'));
        // insertText arrives as beforeinput and input only, as a phone's keyboard sends it.
        await page.keyboard.insertText('a5');
        assert.equal(await field(page).inputValue(), 'A5 11 11 11 11 11');
        assert.deepEqual(await field(page).evaluate((e) => [e.selectionStart, e.selectionEnd]), [3, 4]);
        await page.keyboard.insertText('ж');
        assert.equal(await field(page).inputValue(), 'A5 01 11 11 11 11');
        // A phone keyboard's Backspace, a deletion without a key: it enters "0" as Backspace does.
        await field(page).evaluate((e) => e.dispatchEvent(new InputEvent('beforeinput',
            { inputType: 'deleteContentBackward', cancelable: true, bubbles: true })));
        assert.equal(await field(page).inputValue(), 'A5 00 11 11 11 11');
        // Autocorrect replacing a word: typed as the characters it brings.
        await field(page).evaluate((e) => e.dispatchEvent(new InputEvent('beforeinput',
            { inputType: 'insertReplacementText', data: 'ff', cancelable: true, bubbles: true })));
        assert.equal(await field(page).inputValue(), 'A5 00 FF 11 11 11');
    });
});

test('bad input keeps the field in shape and the page responsive', async () => {
    await onPage({}, async (page) => {
        // Seventeen characters, the separators in their places, no control character.
        const check = async (what) => {
            const value = Array.from(await field(page).inputValue());
            assert.equal(value.length, 17, `${what}: ${JSON.stringify(value.join(''))}`);
            assert.deepEqual([2, 5, 8, 11, 14].map((i) => value[i]), [' ', ' ', ' ', ' ', ' '], what);
            assert.ok(value.every((c) => !/[\u0000-\u001f\u007f]/u.test(c)), what);
        };
        const pastes = [
            ['a pasted megabyte', 'ab'.repeat(1 << 19)],
            ['NUL', '\u0000\u0000\u0000 12'],
            ['lone surrogates', '\ud800a\udc00b\ud83d'],
            ['controls and a BOM', '\t\r\n\u001b\ufeff\u200b34'],
        ];
        for (const [what, text] of pastes) {
            await page.evaluate(() => window.fpstatus.writeField('00 00 00 00 00 00'));
            await page.evaluate((t) => navigator.clipboard.writeText(t), text);
            const started = Date.now();
            await page.keyboard.press('Shift+Insert');
            const boxes = await page.getByRole('alertdialog').count();
            for (let i = 0; i < 12 && await page.getByRole('alertdialog').count(); ++i)
                await page.keyboard.press('Enter');
            assert.ok(Date.now() - started < 5000, `${what} took ${Date.now() - started} ms`);
            assert.ok(boxes <= 1);
            await check(what);
        }
        // A flood of keys, as a held key or a cat on the keyboard sends them.
        await page.evaluate(() => window.fpstatus.writeField('00 00 00 00 00 00'));
        const started = Date.now();
        for (let i = 0; i < 600; ++i) await page.keyboard.press(['Digit7', 'ArrowLeft', 'End', 'KeyF', 'Home'][i % 5]);
        assert.ok(Date.now() - started < 20000);
        await check('a flood of keys');
        assert.equal(await page.evaluate(() => 1 + 1), 2);
    });
});

test('axe-core finds no violation at start, after typing, with a box open and with a menu open', async () => {
    await onPage({}, async (page) => {
        assert.deepEqual(await violations(page), [], 'at start');
        await page.keyboard.type('80a5');
        await list(page, 2).getByRole('option').nth(3).locator('.box').click();
        assert.deepEqual(await violations(page), [], 'after typing and a tick');
        await field(page).focus();
        await page.keyboard.press('Control+KeyX');
        await page.getByRole('alertdialog').waitFor();
        assert.deepEqual(await violations(page), [], 'with a box open');
        await page.keyboard.press('Enter');
        await field(page).click({ button: 'right' });
        assert.deepEqual(await violations(page), [], 'with the field\'s menu open');
    });
});

test('the announcement after a tick is the field\'s new text, in a live region', async () => {
    await onPage({}, async (page) => {
        await list(page, 6).getByRole('option').nth(7).locator('.box').click();
        const status = page.getByRole('status');
        assert.equal(await status.textContent(), '00 00 00 00 00 01');
        assert.equal(await focusName(page), 'CheckListBox6');
    });
});

test('a keyboard\'s paste needs no clipboard permission: the paste event brings the text', async () => {
    // Only writing is granted, to put the text there; the page is never let read the clipboard.
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.grantPermissions(['clipboard-write'], { origin: new URL(server.url).origin });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    try {
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready]');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText().then(() => 'read', () => 'refused')), 'refused');
        await page.evaluate(() => navigator.clipboard.writeText('статус: 0A 00 80 00 00 04'));
        for (const [byteNumber, key] of [[2, 'Control+KeyV'], [3, 'Shift+Insert']]) {
            await page.evaluate(() => window.fpstatus.writeField('00 00 00 00 00 00'));
            await list(page, byteNumber).focus();
            await page.keyboard.press(key);
            await page.waitForFunction(() => document.querySelector('input')?.value === '0A 00 80 00 00 04');
        }
        await page.evaluate(() => navigator.clipboard.writeText('ab'));
        await field(page).focus();
        await page.keyboard.press('End');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('Control+KeyV');
        // The selected digit blanked first makes its byte fail: one box, then the text goes in.
        assert.deepEqual(await closeBoxes(page, 1), ["'$ 4' is not a valid integer value"]);
        assert.equal(await field(page).inputValue(), '0A 00 80 00 00 AB');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
