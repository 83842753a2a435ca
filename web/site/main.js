// The web window: the controls the form description names, the browser's events turned into
// the core's commands (one table for the keys), and what the core says drawn. No rule of the
// window is decided here.
import { Core, Focus, KeyOutcome, Shift } from './core.js';

/**
 * @typedef {{name: string, kind: string, parent: number, left: number, top: number,
 *   width: number, height: number, caption: string, anchors: string, buddy: string}} Control
 * @typedef {{title: string, editMask: string, initialText: string, tabOrder: string[],
 *   controls: Control[]}} FormDescription
 * @typedef {import('./core.js').DisplayEvent} DisplayEvent
 * @typedef {import('./core.js').MenuEntry} MenuEntry
 */

// The browser's keys as the core's (Windows) virtual-key codes, by the key's place. The
// function keys are not among them: the window has no use for them, the browser has (reload,
// full screen, find).
/** @type {Record<string, number>} */
const kVirtualKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Space: 0x20,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    Insert: 0x2d, Delete: 0x2e, ContextMenu: 0x5d,
    NumpadMultiply: 0x6a, NumpadAdd: 0x6b, NumpadSubtract: 0x6d, NumpadDecimal: 0x6e,
    NumpadDivide: 0x6f,
    Semicolon: 0xba, Equal: 0xbb, Comma: 0xbc, Minus: 0xbd, Period: 0xbe, Slash: 0xbf,
    Backquote: 0xc0, BracketLeft: 0xdb, Backslash: 0xdc, BracketRight: 0xdd, Quote: 0xde,
    IntlBackslash: 0xe2,
};
for (let i = 0; i < 26; ++i) kVirtualKeys[`Key${String.fromCharCode(65 + i)}`] = 65 + i;
for (let i = 0; i < 10; ++i) {
    kVirtualKeys[`Digit${i}`] = 0x30 + i;
    kVirtualKeys[`Numpad${i}`] = 0x60 + i;
}

/** @param {KeyboardEvent | MouseEvent} event */
function shiftOf(event) {
    return (event.shiftKey ? Shift.Shift : 0) | (event.altKey ? Shift.Alt : 0) |
        (event.ctrlKey ? Shift.Ctrl : 0);
}

/**
 * The character the layout gives for a key, with any modifiers held; 0 for a named key.
 * @param {KeyboardEvent} event
 */
function producedOf(event) {
    const chars = Array.from(event.key);
    return chars.length === 1 ? /** @type {number} */ (chars[0].codePointAt(0)) : 0;
}

/** @param {MouseEvent} event */
function buttonOf(event) {
    return event.button === 2 ? 2 : event.button === 1 ? 1 : 0;
}

/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, string>} [attributes]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[K]}
 */
function make(tag, attributes = {}, text = '') {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    if (text) element.textContent = text;
    return element;
}

class Page {
    /**
     * @param {Core} core
     * @param {FormDescription} description
     * @param {string} caption every message box's caption
     */
    constructor(core, description, caption) {
        this.core = core;
        this.caption = caption;
        /** @type {Map<string, HTMLElement>} */
        this.controls = new Map();
        /** @type {HTMLElement[][]} the lines of each list, by byte number - 1 */
        this.lines = [];
        /** @type {HTMLElement[]} */
        this.lists = [];
        /** @type {{focus: number, byteNumber: number} | null} */
        this.pasteWanted = null;
        /** @type {string | null} */
        this.copied = null;
        /** @type {Element | null} */
        this.focusBeforeBox = null;
        this.fieldShown = { text: '', start: 0, end: 0 };
        /** @type {Record<string, number>} the keys by their place, the keyboard's own keys too */
        this.virtualKeys = { ...kVirtualKeys, ...core.ownKeys() };
        this.tabOrder = description.tabOrder;
        const main = document.querySelector('main');
        if (!main) throw new Error('the page has no main element');
        this.form = main;
        this.build(description);
        // The window's title, which a desktop window shows in its frame, for a screen reader.
        this.form.prepend(make('h1', { class: 'unseen' }, description.title));
        const field = this.controls.get('MaskEdit1');
        if (!(field instanceof HTMLInputElement)) throw new Error('the form has no field');
        this.field = field;
        this.dialog = this.buildDialog();
        this.announcer = make('div', { role: 'status', class: 'unseen' });
        this.form.append(this.announcer);
        this.menu = make('div', { role: 'menu', class: 'menu', hidden: '' });
        this.form.append(this.menu);
        this.wire();
        this.drain();
    }

    /** @param {FormDescription} description */
    build(description) {
        document.title = description.title;
        const fonts = this.core.fonts();
        document.documentElement.style.setProperty('--window-font', fonts.window);
        document.documentElement.style.setProperty('--field-font', fonts.field);
        /** @type {HTMLElement[]} */
        const elements = [];
        description.controls.forEach((control, index) => {
            const parent = control.parent < 0 ? null : elements[control.parent];
            const element = this.buildControl(control, parent);
            elements[index] = element;
            element.dataset.name = control.name;
            element.classList.add('place', control.kind);
            const parentWidth = parent ? description.controls[control.parent].width : 0;
            const parentHeight = parent ? description.controls[control.parent].height : 0;
            const s = element.style;
            s.setProperty('--left', `${control.left}px`);
            s.setProperty('--top', `${control.top}px`);
            s.setProperty('--width', `${control.width}px`);
            s.setProperty('--height', `${control.height}px`);
            // A single column shows the controls from the top of the form down.
            s.setProperty('--order', String(control.top));
            // Anchored to both sides, a control keeps its distances as its parent grows.
            if (control.anchors.includes('R')) {
                s.setProperty('--right', `${parentWidth - control.left - control.width}px`);
                element.classList.add(control.anchors.includes('L') ? 'stretch-x' : 'anchor-right');
            }
            if (control.anchors.includes('B')) {
                s.setProperty('--bottom', `${parentHeight - control.top - control.height}px`);
                element.classList.add('stretch-y');
            }
            this.controls.set(control.name, element);
        });
        // The browser moves the focus in the document's order: every container's children
        // go in the order of the first tab stop each holds, a label before what it names.
        const order = description.tabOrder;
        /** @param {HTMLElement} element @returns {number} */
        const rank = (element) => {
            if (element.tagName === 'LEGEND') return -1;
            const name = element.dataset.name ?? '';
            const buddy = description.controls.find((c) => c.name === name)?.buddy;
            if (buddy) return order.indexOf(buddy) - 0.5;
            const own = order.indexOf(name);
            const inner = [...element.children].map((c) => rank(/** @type {HTMLElement} */ (c)));
            return Math.min(own < 0 ? Infinity : own, ...inner.filter((r) => r >= 0), Infinity);
        };
        for (const element of elements) {
            if (element.getAttribute('role') === 'listbox') continue;
            const children = /** @type {HTMLElement[]} */ ([...element.children]);
            children.sort((a, b) => rank(a) - rank(b));
            element.append(...children);
        }
    }

    /**
     * @param {Control} control
     * @param {HTMLElement | null} parent
     * @returns {HTMLElement}
     */
    buildControl(control, parent) {
        /** @type {HTMLElement} */
        let element;
        switch (control.kind) {
            case 'Form':
                element = this.form;
                break;
            case 'GroupBox': {
                element = make('fieldset');
                const legend = make('legend', { id: `${control.name}-caption` }, control.caption);
                element.append(legend);
                break;
            }
            case 'MaskEdit': {
                const input = make('input', {
                    type: 'text', id: control.name, autocomplete: 'off', autocapitalize: 'characters',
                    autocorrect: 'off', spellcheck: 'false', inputmode: 'text', enterkeyhint: 'done',
                });
                const group = parent?.querySelector('legend');
                if (group) input.setAttribute('aria-labelledby', group.id);
                element = input;
                break;
            }
            case 'Button':
                element = make('button', { type: 'button' }, control.caption);
                break;
            case 'ScrollBox':
            case 'ScrollContents':
                element = make('div');
                break;
            case 'Label':
                element = make('div', { id: `${control.name}-caption` }, control.caption);
                break;
            case 'CheckListBox':
                element = this.buildList(Number(control.name.replace(/\D+/g, '')));
                break;
            default:
                throw new Error(`no control for ${control.kind}`);
        }
        if (parent && element !== parent) parent.append(element);
        return element;
    }

    /** @param {number} byteNumber */
    buildList(byteNumber) {
        const list = make('div', {
            role: 'listbox', tabindex: '0', 'aria-label': this.core.listName(byteNumber),
        });
        list.dataset.byte = String(byteNumber);
        /** @type {HTMLElement[]} */
        const lines = [];
        for (let line = 0; line < 8; ++line) {
            const item = make('div', {
                role: 'option', id: `line-${byteNumber}-${line}`, 'aria-checked': 'false',
                'aria-selected': 'false', 'aria-description': this.core.lineDescription(line),
            });
            item.dataset.line = String(line);
            item.append(make('span', { class: 'box', 'aria-hidden': 'true' }),
                make('span', { class: 'text' }, this.core.lineText(byteNumber, line)));
            list.append(item);
            lines.push(item);
        }
        this.lines[byteNumber - 1] = lines;
        this.lists[byteNumber - 1] = list;
        return list;
    }

    buildDialog() {
        const dialog = make('dialog', {
            role: 'alertdialog', 'aria-labelledby': 'box-caption', 'aria-describedby': 'box-text',
            class: 'box',
        });
        dialog.append(make('div', { id: 'box-caption', class: 'caption' }, this.caption),
            make('p', { id: 'box-text' }), make('button', { type: 'button', class: 'ok' }, 'OK'));
        this.form.append(dialog);
        return dialog;
    }

    // The events of every control, each to one command of the core.
    wire() {
        const field = this.field;
        field.addEventListener('keydown', (e) => this.key(e, Focus.Field, 0));
        field.addEventListener('beforeinput', (e) => this.beforeInput(e));
        field.addEventListener('input', () => this.showField());
        field.addEventListener('compositionend', (e) => {
            this.core.type(e.data);
            this.drain();
            // What the input method wrote into the control itself goes; the core's text stays.
            this.showField();
        });
        field.addEventListener('drop', (e) => e.preventDefault());
        // The core places the caret and the selection: never the browser.
        field.addEventListener('mousedown', (e) => e.preventDefault());
        field.addEventListener('pointerdown', (e) => this.fieldPointer(e, true));
        field.addEventListener('pointermove', (e) => {
            if (field.hasPointerCapture(e.pointerId)) this.fieldPointer(e, false);
        });
        field.addEventListener('contextmenu', (e) => this.fieldMenu(e));

        const button = /** @type {HTMLElement} */ (this.controls.get('Button1'));
        button.addEventListener('keydown', (e) => this.key(e, Focus.Button, 0));
        button.addEventListener('click', () => {
            this.core.buttonClick();
            this.drain();
        });

        this.lists.forEach((list, index) => {
            const byteNumber = index + 1;
            list.addEventListener('keydown', (e) => this.key(e, Focus.List, byteNumber));
            list.addEventListener('pointerdown', (e) => this.listPointer(e, byteNumber));
            list.addEventListener('click', (e) => this.listTapped(e, byteNumber));
            list.addEventListener('focus', () => {
                this.core.listFocused(byteNumber);
                this.drain();
            });
            list.addEventListener('pointerup', (e) => {
                const rect = list.getBoundingClientRect();
                this.core.listRelease(byteNumber, buttonOf(e), shiftOf(e), e.clientX - rect.left,
                    e.clientY - rect.top);
                this.drain();
            });
            list.addEventListener('contextmenu', (e) => this.listMenu(e, byteNumber));
        });

        // A press beside the controls leaves the focus where it is, as in a desktop window.
        this.form.addEventListener('mousedown', (e) => {
            const target = /** @type {Element} */ (e.target);
            if (!target.closest('input, button, [role=listbox], [role=menu], dialog')) e.preventDefault();
        });

        document.addEventListener('paste', (e) => this.pasteEvent(e));
        document.addEventListener('copy', (e) => this.copyEvent(e));
        document.addEventListener('cut', (e) => this.copyEvent(e));

        const ok = /** @type {HTMLButtonElement} */ (this.dialog.querySelector('button'));
        ok.addEventListener('click', () => this.closeBox());
        this.dialog.addEventListener('cancel', (e) => {
            e.preventDefault();
            this.closeBox();
        });
        this.dialog.addEventListener('keydown', (e) => {
            // Escape closes the box as OK does; the box takes every other key itself.
            if (e.key === 'Escape') {
                e.preventDefault();
                this.closeBox();
            }
            e.stopPropagation();
        });
        document.addEventListener('pointerdown', (e) => {
            if (!this.menu.hidden && !this.menu.contains(/** @type {Node} */ (e.target)))
                this.closeMenu(false);
        }, true);
    }

    /**
     * @param {KeyboardEvent} event
     * @param {number} focus
     * @param {number} byteNumber
     */
    key(event, focus, byteNumber) {
        if (event.isComposing || event.key === 'Process' || event.key === 'Unidentified') return;
        if (event.code === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) return;
        const vk = this.virtualKeys[event.code] ?? 0;
        const produced = producedOf(event);
        if (vk === 0 && produced === 0) return;
        const outcome = this.core.key(focus, byteNumber, vk, shiftOf(event), produced);
        if (outcome === KeyOutcome.Ignored && event.key === 'Tab' && !event.ctrlKey && !event.altKey) {
            // Round the form's tab order, as a desktop window's focus goes, never out of it.
            event.preventDefault();
            this.moveFocus(event.shiftKey);
            return;
        }
        if (outcome === KeyOutcome.PasteWanted) {
            // The browser brings the clipboard in the paste event that follows this key; if
            // it raises none here, the clipboard is asked for.
            this.pasteWanted = { focus, byteNumber };
            this.busy(1);
            setTimeout(() => {
                this.busy(-1);
                if (!this.pasteWanted) return;
                const wanted = this.pasteWanted;
                this.pasteWanted = null;
                this.readClipboard().then((text) => {
                    this.core.paste(wanted.focus, wanted.byteNumber, text);
                    this.drain();
                });
            }, 0);
            return;
        }
        if (outcome === KeyOutcome.Done) event.preventDefault();
        this.drain();
    }

    /** @param {boolean} back */
    moveFocus(back) {
        const order = this.tabOrder;
        const at = order.findIndex((name) => this.controls.get(name) === document.activeElement);
        const name = order[this.core.tabNeighbour(at, order.length, back)];
        if (name !== undefined) this.controls.get(name)?.focus();
    }

    /** @param {ClipboardEvent} event */
    pasteEvent(event) {
        event.preventDefault();
        const text = event.clipboardData?.getData('text/plain') ?? '';
        let wanted = this.pasteWanted;
        this.pasteWanted = null;
        if (!wanted) {
            // A paste the browser itself offered (its menu, an installed app's Edit menu).
            const active = document.activeElement;
            if (active === this.field) wanted = { focus: Focus.Field, byteNumber: 0 };
            else if (active instanceof HTMLElement && active.dataset.byte)
                wanted = { focus: Focus.List, byteNumber: Number(active.dataset.byte) };
            else return;
        }
        this.core.paste(wanted.focus, wanted.byteNumber, text);
        this.drain();
    }

    /** @param {ClipboardEvent} event */
    copyEvent(event) {
        if (this.copied === null) {
            // The core decides what a copy gives: nothing, when it gave nothing.
            if (document.activeElement === this.field) event.preventDefault();
            return;
        }
        event.clipboardData?.setData('text/plain', this.copied);
        event.preventDefault();
        this.copied = null;
    }

    /**
     * The clipboard's text, which the browser gives asynchronously; the page is marked busy
     * until it has come (and the command it was read for is done).
     * @returns {Promise<string>}
     */
    async readClipboard() {
        this.busy(1);
        try {
            return await navigator.clipboard.readText();
        } catch {
            return '';
        } finally {
            queueMicrotask(() => this.busy(-1));
        }
    }

    /** @param {number} change */
    busy(change) {
        this.pending = (this.pending ?? 0) + change;
        if (this.pending > 0) document.body.dataset.busy = 'true';
        else delete document.body.dataset.busy;
    }

    /** @param {string} text */
    writeClipboard(text) {
        this.copied = text;
        let done = false;
        try {
            done = document.execCommand('copy');
        } catch {
            done = false;
        }
        if (!done || this.copied !== null) {
            this.copied = null;
            navigator.clipboard?.writeText(text).catch(() => {});
        }
    }

    /** @param {InputEvent} event */
    beforeInput(event) {
        if (!event.cancelable) return;  // an input method's composition: its end is typed
        event.preventDefault();
        switch (event.inputType) {
            case 'insertText':
            case 'insertReplacementText':
                if (event.data) this.core.type(event.data);
                break;
            case 'deleteContentBackward':
                // A phone keyboard's Backspace comes without a key: it is the key.
                this.core.key(Focus.Field, 0, 0x08, 0, 8);
                break;
            case 'deleteContentForward':
                this.core.key(Focus.Field, 0, 0x2e, 0, 0);
                break;
            case 'insertFromPaste':
            case 'insertFromDrop': {
                const text = event.dataTransfer?.getData('text/plain') ?? event.data ?? '';
                if (event.inputType === 'insertFromPaste') this.core.paste(Focus.Field, 0, text);
                break;
            }
            default:
                break;
        }
        this.drain();
    }

    // The field's character boundaries as drawn, relative to its left edge.
    fieldBoundaries() {
        const style = getComputedStyle(this.field);
        const canvas = this.measure ?? (this.measure = document.createElement('canvas'));
        const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
        context.font = style.font;
        const left = this.field.clientLeft + parseFloat(style.paddingLeft) - this.field.scrollLeft;
        // One boundary per UTF-16 unit; inside a pair of units, where the character starts.
        const xs = [left];
        let prefix = '';
        for (const ch of Array.from(this.field.value)) {
            if (ch.length === 2) xs.push(xs[xs.length - 1]);
            prefix += ch;
            xs.push(left + context.measureText(prefix).width);
        }
        return xs;
    }

    /**
     * @param {PointerEvent} event
     * @param {boolean} press
     */
    fieldPointer(event, press) {
        if (press) {
            event.preventDefault();
            this.field.focus();
            if (event.button !== 0) return;
            this.field.setPointerCapture(event.pointerId);
            this.core.fieldLayout(this.fieldBoundaries());
        }
        const x = event.clientX - this.field.getBoundingClientRect().left;
        if (press) this.core.fieldPress(x);
        else this.core.fieldDrag(x);
        this.drain();
    }

    /**
     * @param {PointerEvent} event
     * @param {number} byteNumber
     */
    listPointer(event, byteNumber) {
        const list = this.lists[byteNumber - 1];
        const item = /** @type {HTMLElement | null} */ (
            /** @type {Element} */ (event.target).closest('[role=option]'));
        // A finger ticks a line when it lifts without having scrolled the page: the click
        // that the browser makes of a tap (listTapped).
        if (event.pointerType === 'touch') return;
        event.preventDefault();
        list.focus();
        // The release comes back to the list, wherever it happens (over a menu opened by the
        // press, say), as a desktop list captures the mouse.
        list.setPointerCapture(event.pointerId);
        const line = item ? Number(item.dataset.line) : -1;
        const first = this.lines[byteNumber - 1][0];
        const box = /** @type {HTMLElement} */ (first.querySelector('.box'));
        const left = first.getBoundingClientRect().left;
        const boxRight = box.getBoundingClientRect().right - left;
        this.core.listPress(byteNumber, line, event.clientX - left, boxRight, buttonOf(event));
        this.drain();
    }

    /**
     * @param {MouseEvent} event
     * @param {number} byteNumber
     */
    listTapped(event, byteNumber) {
        if (!(event instanceof PointerEvent) || event.pointerType !== 'touch') return;
        const item = /** @type {HTMLElement | null} */ (
            /** @type {Element} */ (event.target).closest('[role=option]'));
        this.lists[byteNumber - 1].focus();
        if (item) this.core.listTap(byteNumber, Number(item.dataset.line));
        this.drain();
    }

    /**
     * @param {MenuEntry[]} entries
     * @param {MouseEvent} event
     * @param {(entry: MenuEntry) => void} choose
     */
    openMenu(entries, event, choose) {
        event.preventDefault();
        const menu = this.menu;
        menu.replaceChildren();
        this.menuReturn = document.activeElement;
        for (const entry of entries) {
            if (!entry.text) {
                menu.append(make('div', { role: 'separator' }));
                continue;
            }
            const item = make('div', { role: 'menuitem', tabindex: '-1' }, entry.text);
            if (!entry.enabled) item.setAttribute('aria-disabled', 'true');
            item.addEventListener('click', () => {
                if (!entry.enabled) return;
                this.closeMenu(true);
                choose(entry);
            });
            menu.append(item);
        }
        menu.onkeydown = (e) => this.menuKey(e);
        menu.hidden = false;
        const formRect = this.form.getBoundingClientRect();
        let x = event.clientX, y = event.clientY;
        if (x === 0 && y === 0 && event.target instanceof HTMLElement) {
            const r = event.target.getBoundingClientRect();
            x = r.left + 8;
            y = r.top + 8;
        }
        menu.style.left = `${Math.min(x - formRect.left, formRect.width - menu.offsetWidth)}px`;
        menu.style.top = `${y - formRect.top}px`;
        const first = menu.querySelector('[role=menuitem]:not([aria-disabled])');
        /** @type {HTMLElement | null} */ (first)?.focus();
    }

    /** @param {boolean} chosen */
    closeMenu(chosen) {
        if (this.menu.hidden) return;
        this.menu.hidden = true;
        if (this.menuReturn instanceof HTMLElement && (chosen || this.menu.contains(document.activeElement) ||
            document.activeElement === document.body))
            this.menuReturn.focus();
    }

    /** @param {KeyboardEvent} event */
    menuKey(event) {
        const items = /** @type {HTMLElement[]} */ (
            [...this.menu.querySelectorAll('[role=menuitem]:not([aria-disabled])')]);
        const at = items.indexOf(/** @type {HTMLElement} */ (document.activeElement));
        event.stopPropagation();
        switch (event.key) {
            case 'ArrowDown':
                items[(at + 1) % items.length]?.focus();
                break;
            case 'ArrowUp':
                items[(at + items.length - 1) % items.length]?.focus();
                break;
            case 'Enter':
            case ' ':
                items[at]?.click();
                break;
            case 'Escape':
            case 'Tab':
                this.closeMenu(true);
                break;
            default:
                return;
        }
        event.preventDefault();
    }

    /** @param {MouseEvent} event */
    fieldMenu(event) {
        this.field.focus();
        this.openMenu(this.core.fieldMenuEntries(), event, (entry) =>
            this.withClipboard(entry, (text) => this.core.fieldMenu(entry.entry, text)));
    }

    /**
     * @param {MouseEvent} event
     * @param {number} byteNumber
     */
    listMenu(event, byteNumber) {
        this.openMenu(this.core.listMenuEntries(), event, (entry) =>
            this.withClipboard(entry, (text) => this.core.listMenu(byteNumber, entry.entry, text)));
    }

    /**
     * Runs a menu command with the clipboard's text when it wants it; the browser gives the
     * text asynchronously.
     * @param {MenuEntry} entry
     * @param {(text: string) => void} run
     */
    withClipboard(entry, run) {
        if (!entry.wantsClipboard) {
            run('');
            this.drain();
            return;
        }
        this.readClipboard().then((text) => {
            run(text);
            this.drain();
        });
    }

    // Draws what the core has said, up to its next message box, which it then shows.
    drain() {
        if (this.dialog.open) return;
        for (;;) {
            const events = this.core.events();
            if (events.length === 0) return;
            for (const event of events) this.apply(event);
            if (this.dialog.open) return;
        }
    }

    /** @param {DisplayEvent} event */
    apply(event) {
        switch (event.e) {
            case 'field':
                this.fieldShown = event;
                this.showField();
                break;
            case 'check': {
                const item = this.lines[event.b - 1][event.l];
                item.setAttribute('aria-checked', String(event.v));
                break;
            }
            case 'list': {
                const list = this.lists[event.b - 1];
                this.lines[event.b - 1].forEach((item, line) => {
                    item.setAttribute('aria-selected', String(event.selected && line === event.current));
                    item.classList.toggle('current', line === event.current);
                });
                if (event.current >= 0)
                    list.setAttribute('aria-activedescendant', `line-${event.b}-${event.current}`);
                else
                    list.removeAttribute('aria-activedescendant');
                break;
            }
            case 'scroll':
                this.lists[event.b - 1].scrollIntoView({ block: 'nearest' });
                break;
            case 'message':
                this.showBox(event.text);
                break;
            case 'clipboard':
                this.writeClipboard(event.text);
                break;
            case 'announce':
                // Emptied first, so that the same text twice is said twice.
                this.announcer.textContent = '';
                this.announcer.textContent = event.text;
                break;
            case 'close':
                document.body.dataset.closed = 'true';
                window.close();
                break;
        }
    }

    showField() {
        const { text, start, end } = this.fieldShown;
        if (this.field.value !== text) this.field.value = text;
        this.field.setSelectionRange(start, end);
    }

    /** @param {string} text */
    showBox(text) {
        this.focusBeforeBox = document.activeElement;
        const paragraph = /** @type {HTMLElement} */ (this.dialog.querySelector('p'));
        paragraph.textContent = text;
        this.dialog.showModal();
        /** @type {HTMLButtonElement} */ (this.dialog.querySelector('button')).focus();
    }

    closeBox() {
        if (!this.dialog.open) return;
        this.dialog.close();
        if (this.focusBeforeBox instanceof HTMLElement) this.focusBeforeBox.focus();
        // Focus coming back may move the browser's own caret: the field as the core has it.
        this.showField();
        this.core.messageClosed();
        this.drain();
    }
}

async function main() {
    const wasm = new URL('fpstatus.wasm', import.meta.url);
    const [core, description] = await Promise.all([
        Core.load(wasm),
        fetch(new URL('form.json', import.meta.url)).then((r) => r.json()),
    ]);
    core.start(description.editMask, description.initialText);
    const page = new Page(core, description, core.title(wasm.pathname));
    page.field.focus();
    // What a test starts from: the whole text written as a tick writes it.
    Object.assign(window, {
        fpstatus: {
            /** @param {string} text */
            writeField(text) {
                core.writeField(text);
                page.drain();
            },
        },
    });
    document.body.dataset.ready = 'true';
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
        navigator.serviceWorker.register('sw.js').catch(() => {});
}

main().catch((error) => {
    const main = document.querySelector('main');
    if (main) main.textContent = `Окно не открылось: ${error instanceof Error ? error.message : error}`;
});
