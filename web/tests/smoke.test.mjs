// The page opens as the window does: its title, the field with its first digit selected, the
// six lists with their names and lines, and one keystroke typed through the core.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, site, useBrowser } from './browser.mjs';

let server, browser;
useBrowser((s, b) => {
    server = s;
    browser = b;
});

test('the window as it opens, and a typed digit', async () => {
    const { page, errors, context } = await openPage(browser, server.url);
    assert.equal(await page.title(), 'Состояние регистратора');
    const field = page.getByRole('textbox', { name: 'Байты статуса' });
    assert.equal(await field.inputValue(), '00 00 00 00 00 00');
    assert.deepEqual(await field.evaluate((e) => [e.selectionStart, e.selectionEnd, document.activeElement === e]), [0, 1, true]);
    const names = await page.getByRole('listbox').evaluateAll((lists) => lists.map((l) => l.getAttribute('aria-label')));
    assert.deepEqual(names.sort(), ['Байт 1, Общего назначения', 'Байт 2, Общего назначения',
        'Байт 3, Общего назначения', 'Байт 4, Состояние переключателей', 'Байт 5, Фискальная память',
        'Байт 6, Фискальная память']);
    const list1 = page.getByRole('listbox', { name: 'Байт 1, Общего назначения' });
    assert.equal(await list1.getByRole('option').count(), 8);
    await page.keyboard.type('8');
    assert.equal(await field.inputValue(), '80 00 00 00 00 00');
    assert.equal(await list1.getByRole('option').first().getAttribute('aria-checked'), 'true');
    assert.deepEqual(errors, []);
    await context.close();
});

test('opened from a file, which a browser loads no module from, the page says how to open it', async () => {
    const page = await browser.newPage();
    try {
        await page.goto(new URL(`file://${site}/index.html`).href);
        await page.waitForFunction(() => document.querySelector('main')?.textContent !== '');
        assert.match(await page.locator('main').textContent(), /^Окно открывается с веб-сервера, не из файла: .*python3 -m http\.server/);
    } finally {
        await page.close();
    }
});
