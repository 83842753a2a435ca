// The web window as a user drives it, for the behaviour table's runner (IWindowDriver in
// tests/behaviour/BehaviourTable.h): real keys, clicks and the browser's clipboard, in headless
// Chromium. Every action returns once the page is idle: each message box it opened recorded
// and closed with OK.

// The table's key names as the browser's.
const kKeys = {
    Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home',
    End: 'End', PageUp: 'PageUp', PageDown: 'PageDown', Backspace: 'Backspace',
    Delete: 'Delete', Insert: 'Insert', Enter: 'Enter', KeypadEnter: 'NumpadEnter',
    Escape: 'Escape', Space: 'Space', Tab: 'Tab', LeftBracket: 'BracketLeft',
};
// A keyboard's own keys, which Playwright's keyboard has no names for: sent as Chromium gets
// them from the system.
const kOwnKeys = { CopyKey: 'Copy', PasteKey: 'Paste', CutKey: 'Cut' };
const kShift = 1, kCtrl = 2, kAlt = 4;

export class PageDriver {
    /**
     * @param {import('playwright-core').BrowserContext} context
     * @param {string} url
     * @param {string[]} errors where console errors and page errors go
     */
    constructor(context, url, errors) {
        this.context = context;
        this.url = url;
        this.errors = errors;
        this.page = null;
        this.messages = [];
    }

    async Open(start) {
        // Opened by a script, as a link or an installed app opens its window, so that the
        // page's window.close() may close it.
        if (!this.opener || this.opener.isClosed()) this.opener = await this.context.newPage();
        const [page] = await Promise.all([
            this.context.waitForEvent('page'),
            this.opener.evaluate((url) => { window.open(url, '_blank', 'popup'); }, this.url),
        ]);
        page.on('console', (m) => {
            if (m.type() === 'error') this.errors.push(`console: ${m.text()}`);
        });
        page.on('pageerror', (e) => this.errors.push(`page error: ${e.message}`));
        this.page = page;
        this.messages = [];
        await page.waitForSelector('body[data-ready]');
        await page.evaluate(() => navigator.clipboard.writeText(''));
        if (start !== null) {
            await page.evaluate((text) => window.fpstatus.writeField(text), start);
            await this.settle();
        }
    }

    async Close() {
        if (this.page && !this.page.isClosed()) await this.page.close();
        this.page = null;
    }

    open() {
        return this.page && !this.page.isClosed();
    }

    // Waits for the page to be idle, recording and closing every message box on the way.
    async settle() {
        for (;;) {
            if (!this.open()) return;
            const state = await this.page.evaluate(() => new Promise((resolve) => {
                // One turn of the event loop, so that a paste event or a timer a key raised has run.
                setTimeout(() => {
                    const box = document.querySelector('dialog[open]');
                    resolve({
                        closed: document.body.dataset.closed === 'true',
                        busy: document.body.dataset.busy === 'true',
                        box: box && {
                            caption: box.querySelector('.caption')?.textContent ?? '',
                            text: box.querySelector('p')?.textContent ?? '',
                        },
                    });
                }, 0);
            })).catch(() => ({ closed: true }));
            if (state.closed) {
                if (this.open()) await this.page.waitForEvent('close', { timeout: 2000 }).catch(() => {});
                return;
            }
            if (state.busy) continue;
            if (!state.box) return;
            this.messages.push(state.box);
            await this.page.getByRole('button', { name: 'OK' }).click();
        }
    }

    async TypeText(text) {
        for (const ch of Array.from(text)) await this.page.keyboard.type(ch);
        await this.settle();
    }

    async Key(name, modifiers) {
        if (kOwnKeys[name]) {
            const cdp = await this.page.context().newCDPSession(this.page);
            for (const type of ['rawKeyDown', 'keyUp'])
                await cdp.send('Input.dispatchKeyEvent', { type, key: kOwnKeys[name], code: kOwnKeys[name] });
            await cdp.detach();
            await this.settle();
            return;
        }
        let key = kKeys[name] ?? `Key${name}`;
        const mods = Number(modifiers);
        if (mods & kAlt) key = `Alt+${key}`;
        if (mods & kShift) key = `Shift+${key}`;
        if (mods & kCtrl) key = `Control+${key}`;
        // A key that closes the window closes it before its release.
        await this.page.keyboard.press(key).catch((error) => {
            if (this.open()) throw error;
        });
        await this.settle();
    }

    // The middle of character `cell` of the field (17: the free space behind the text), and the
    // x of boundary b, measured as the field draws its text.
    async fieldGeometry() {
        return this.page.evaluate(() => {
            const field = /** @type {HTMLInputElement} */ (document.querySelector('input'));
            const style = getComputedStyle(field);
            const context = document.createElement('canvas').getContext('2d');
            context.font = style.font;
            const rect = field.getBoundingClientRect();
            const left = rect.left + field.clientLeft + parseFloat(style.paddingLeft);
            const xs = [left];
            let prefix = '';
            for (const ch of Array.from(field.value)) {
                prefix += ch;
                xs.push(left + context.measureText(prefix).width);
            }
            return { xs, y: rect.top + rect.height / 2, right: rect.right - field.clientLeft };
        });
    }

    async cellPoint(cell) {
        const { xs, y, right } = await this.fieldGeometry();
        const n = Number(cell);
        // Behind the text: the free space right of the last character.
        const x = n + 1 < xs.length ? (xs[n] + xs[n + 1]) / 2 : Math.min(xs[xs.length - 1] + 2, right - 1);
        return { x, y };
    }

    async ClickFieldCell(cell) {
        const { x, y } = await this.cellPoint(cell);
        await this.page.mouse.click(x, y);
        await this.settle();
    }

    async DragInField(from, to) {
        const start = await this.cellPoint(from);
        const { xs, y } = await this.fieldGeometry();
        await this.page.mouse.move(start.x, start.y);
        await this.page.mouse.down();
        await this.page.mouse.move(xs[Number(to)], y, { steps: 4 });
        await this.page.mouse.up();
        await this.settle();
    }

    line(byteNumber, line) {
        return this.page.locator(`#line-${byteNumber}-${line}`);
    }

    // A right click opens the list's context menu, which a user then closes unused.
    async closeMenu() {
        if (await this.page.getByRole('menu').isVisible()) await this.page.keyboard.press('Escape');
    }

    async ClickLineBox(byteNumber, line, button) {
        await this.line(byteNumber, line).locator('.box').click({ button });
        if (button === 'right') await this.closeMenu();
        await this.settle();
    }

    async ClickLineText(byteNumber, line, button) {
        await this.line(byteNumber, line).click({ button });
        if (button === 'right') await this.closeMenu();
        await this.settle();
    }

    async DoubleClickLineBox(byteNumber, line) {
        await this.line(byteNumber, line).locator('.box').dblclick();
        await this.settle();
    }

    async SetClipboard(text) {
        await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    }

    // A grayed entry cannot be chosen: the menu is closed unused, as a user closes it.
    async chooseFromMenu(entry) {
        const items = this.page.getByRole('menu').getByRole('menuitem');
        const item = typeof entry === 'string' ? items.getByText(entry, { exact: true }) : items.nth(Number(entry));
        if (await item.getAttribute('aria-disabled') === 'true') await this.page.keyboard.press('Escape');
        else await item.click();
        await this.settle();
    }

    // The entry by its text, as the core names it.
    async ContextMenu(text) {
        await this.page.getByRole('textbox').click({ button: 'right' });
        await this.chooseFromMenu(text);
    }

    async ListContextMenu(byteNumber, command) {
        await this.line(byteNumber, 0).click({ button: 'right' });
        await this.chooseFromMenu(Number(command));
    }

    async IsOpen() {
        return this.open() ? '1' : '0';
    }

    async FieldShown() {
        return this.page.getByRole('textbox').evaluate((field) => {
            // The page's selection counts UTF-16 units; the table counts characters.
            const chars = (units) => Array.from(field.value.slice(0, units)).length;
            const text = Array.from(field.value);
            const start = chars(field.selectionStart ?? 0), end = chars(field.selectionEnd ?? 0);
            if (start === end) return [...text.slice(0, start), '|', ...text.slice(start)].join('');
            return [...text.slice(0, start), '[', ...text.slice(start, end), ']', ...text.slice(end)].join('');
        });
    }

    async FieldText() {
        return this.page.getByRole('textbox').inputValue();
    }

    async Ticks(byteNumber) {
        const states = await this.page.locator(`[data-byte="${byteNumber}"] [role=option]`)
            .evaluateAll((lines) => lines.map((l) => l.getAttribute('aria-checked') === 'true'));
        return String(states.reduce((value, checked, line) => value | (checked ? 0x80 >> line : 0), 0));
    }

    async FocusName() {
        return this.page.evaluate(() => {
            const active = document.activeElement;
            return active instanceof HTMLElement ? active.dataset.name ?? '' : '';
        });
    }

    async Messages() {
        return this.messages.map((m) => `${m.caption}\x1f${m.text}`).join('\x1e');
    }

    async Clipboard() {
        return this.page.evaluate(() => navigator.clipboard.readText());
    }
}
