// The form's core, compiled to WebAssembly, as the page calls it. Texts cross as UTF-8; the
// core's display events come back as JSON.

/**
 * @typedef {{e: 'field', text: string, start: number, end: number}
 *   | {e: 'check', b: number, l: number, v: boolean}
 *   | {e: 'list', b: number, current: number, selected: boolean}
 *   | {e: 'scroll', b: number}
 *   | {e: 'message', text: string}
 *   | {e: 'clipboard', text: string}
 *   | {e: 'announce', text: string}
 *   | {e: 'close'}} DisplayEvent
 */

/**
 * @typedef {object} CoreExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} _initialize
 * @property {(size: number) => number} fp_input
 * @property {() => number} fp_result
 * @property {() => number} fp_result_size
 * @property {(count: number) => number} fp_boundaries
 * @property {(length: number) => void} fp_start
 * @property {() => number} fp_events
 * @property {() => void} fp_message_closed
 * @property {(focus: number, byteNumber: number, vk: number, shift: number, produced: number) => number} fp_key
 * @property {(focus: number, byteNumber: number, length: number) => void} fp_paste
 * @property {(length: number) => void} fp_type
 * @property {(entry: number) => number} fp_field_menu_enabled
 * @property {(entry: number, length: number) => void} fp_field_menu
 * @property {(entry: number) => number} fp_field_menu_wants_clipboard
 * @property {(entry: number) => number} fp_list_menu_wants_clipboard
 * @property {(x: number) => void} fp_field_press
 * @property {(x: number) => void} fp_field_drag
 * @property {(byteNumber: number, line: number, x: number, boxWidth: number, button: number) => void} fp_list_press
 * @property {(byteNumber: number, button: number, shift: number, x: number, y: number) => void} fp_list_release
 * @property {(byteNumber: number, line: number) => void} fp_list_tap
 * @property {(byteNumber: number) => void} fp_list_focused
 * @property {(byteNumber: number, entry: number, length: number) => void} fp_list_menu
 * @property {(at: number, count: number, back: number) => number} fp_tab_neighbour
 * @property {() => void} fp_button_click
 * @property {(length: number) => void} fp_write_field
 * @property {(byteNumber: number, line: number) => number} fp_line_text
 * @property {(byteNumber: number) => number} fp_list_name
 * @property {(line: number) => number} fp_line_description
 * @property {(entry: number) => number} fp_field_menu_text
 * @property {() => number} fp_field_menu_count
 * @property {() => number} fp_list_menu_count
 * @property {() => number} fp_key_cut
 * @property {() => number} fp_key_copy
 * @property {() => number} fp_key_paste
 * @property {(entry: number) => number} fp_list_menu_text
 * @property {(length: number) => number} fp_title
 * @property {() => number} fp_window_font
 * @property {() => number} fp_field_font
 */

/** @typedef {{text: string, entry: number, enabled: boolean, wantsClipboard: boolean}} MenuEntry */

/** The control a key is pressed in, as the core numbers them. */
export const Focus = Object.freeze({ Field: 0, Button: 1, List: 2 });
/** What the page does with a key once the core has seen it. */
export const KeyOutcome = Object.freeze({ Ignored: 0, Done: 1, PasteWanted: 2 });
/** The modifiers held with a key, as the core's flags. */
export const Shift = Object.freeze({ Shift: 1, Alt: 2, Ctrl: 4 });

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Core {
    /** @param {CoreExports} exports */
    constructor(exports) {
        this.x = exports;
    }

    /**
     * @param {URL | string} url the module's address
     * @returns {Promise<Core>}
     */
    static async load(url) {
        /** @type {CoreExports | undefined} */
        let exports;
        const imports = {
            env: { emscripten_notify_memory_growth() {} },
            wasi_snapshot_preview1: {
                /** @param {number} code */
                proc_exit(code) {
                    throw new Error(`the core ended (${code})`);
                },
            },
        };
        const response = fetch(url);
        const { instance } = await WebAssembly.instantiateStreaming(response, imports).catch(
            async () => WebAssembly.instantiate(await (await fetch(url)).arrayBuffer(), imports),
        );
        exports = /** @type {CoreExports} */ (/** @type {unknown} */ (instance.exports));
        exports._initialize();
        return new Core(exports);
    }

    /**
     * Puts text into the core's input buffer; its length in bytes.
     * @param {string} text
     */
    input(text) {
        const bytes = encoder.encode(text);
        const at = this.x.fp_input(bytes.length);
        new Uint8Array(this.x.memory.buffer, at, bytes.length).set(bytes);
        return bytes.length;
    }

    /** @param {number} size */
    result(size) {
        return decoder.decode(new Uint8Array(this.x.memory.buffer, this.x.fp_result(), size));
    }

    /**
     * @param {string} mask
     * @param {string} text
     */
    start(mask, text) {
        this.x.fp_start(this.input(`${mask}\0${text}`));
    }

    /**
     * The display events up to and including the next message box.
     * @returns {DisplayEvent[]}
     */
    events() {
        return JSON.parse(this.result(this.x.fp_events()));
    }

    messageClosed() {
        this.x.fp_message_closed();
    }

    /**
     * @param {number} focus
     * @param {number} byteNumber
     * @param {number} vk
     * @param {number} shift
     * @param {number} produced
     */
    key(focus, byteNumber, vk, shift, produced) {
        return this.x.fp_key(focus, byteNumber, vk, shift, produced);
    }

    /**
     * @param {number} focus
     * @param {number} byteNumber
     * @param {string} text
     */
    paste(focus, byteNumber, text) {
        this.x.fp_paste(focus, byteNumber, this.input(text));
    }

    /** @param {string} text */
    type(text) {
        this.x.fp_type(this.input(text));
    }

    /**
     * @param {number} entry
     * @param {string} clipboardText
     */
    fieldMenu(entry, clipboardText) {
        this.x.fp_field_menu(entry, this.input(clipboardText));
    }

    /**
     * The field's boundaries between its text's UTF-16 units as drawn, for the presses and
     * drags that follow, in whole pixels.
     * @param {number[]} xs
     */
    fieldLayout(xs) {
        const at = this.x.fp_boundaries(xs.length);
        new Int32Array(this.x.memory.buffer, at, xs.length).set(xs.map(Math.round));
    }

    /** @param {number} x */
    fieldPress(x) {
        this.x.fp_field_press(Math.round(x));
    }

    /** @param {number} x */
    fieldDrag(x) {
        this.x.fp_field_drag(Math.round(x));
    }

    /**
     * @param {number} byteNumber
     * @param {number} line
     * @param {number} x
     * @param {number} boxWidth
     * @param {number} button
     */
    listPress(byteNumber, line, x, boxWidth, button) {
        this.x.fp_list_press(byteNumber, line, Math.floor(x), Math.round(boxWidth), button);
    }

    /** @param {number} byteNumber */
    listFocused(byteNumber) {
        this.x.fp_list_focused(byteNumber);
    }

    /**
     * @param {number} byteNumber
     * @param {number} button
     * @param {number} shift
     * @param {number} x
     * @param {number} y
     */
    listRelease(byteNumber, button, shift, x, y) {
        this.x.fp_list_release(byteNumber, button, shift, Math.round(x), Math.round(y));
    }

    /**
     * @param {number} byteNumber
     * @param {number} line
     */
    listTap(byteNumber, line) {
        this.x.fp_list_tap(byteNumber, line);
    }

    /**
     * @param {number} byteNumber
     * @param {number} entry
     * @param {string} clipboardText
     */
    listMenu(byteNumber, entry, clipboardText) {
        this.x.fp_list_menu(byteNumber, entry, this.input(clipboardText));
    }

    /** @param {string} text */
    writeField(text) {
        this.x.fp_write_field(this.input(text));
    }

    buttonClick() {
        this.x.fp_button_click();
    }

    /**
     * Where Tab takes the focus in a tab order of `count` controls from the one at `at` (-1 for
     * none of them).
     * @param {number} at
     * @param {number} count
     * @param {boolean} back
     */
    tabNeighbour(at, count, back) {
        return this.x.fp_tab_neighbour(at < 0 ? count : at, count, back ? 1 : 0);
    }

    /**
     * @param {number} byteNumber
     * @param {number} line
     */
    lineText(byteNumber, line) {
        return this.result(this.x.fp_line_text(byteNumber, line));
    }

    /** @param {number} byteNumber */
    listName(byteNumber) {
        return this.result(this.x.fp_list_name(byteNumber));
    }

    /** @param {number} line */
    lineDescription(line) {
        return this.result(this.x.fp_line_description(line));
    }

    /** @returns {MenuEntry[]} the field's menu, as the core has it now; "" is a separator */
    fieldMenuEntries() {
        const entries = [];
        for (let entry = 0; entry < this.x.fp_field_menu_count(); ++entry) {
            const text = this.result(this.x.fp_field_menu_text(entry));
            entries.push({
                text, entry, enabled: this.x.fp_field_menu_enabled(entry) !== 0,
                wantsClipboard: this.x.fp_field_menu_wants_clipboard(entry) !== 0,
            });
        }
        return entries;
    }

    /** @returns {MenuEntry[]} */
    listMenuEntries() {
        const entries = [];
        for (let entry = 0; entry < this.x.fp_list_menu_count(); ++entry) {
            const text = this.result(this.x.fp_list_menu_text(entry));
            entries.push({
                text, entry, enabled: true,
                wantsClipboard: this.x.fp_list_menu_wants_clipboard(entry) !== 0,
            });
        }
        return entries;
    }

    /** The core's codes of a keyboard's own Cut, Copy and Paste keys, by the browser's names. */
    ownKeys() {
        return { Cut: this.x.fp_key_cut(), Copy: this.x.fp_key_copy(), Paste: this.x.fp_key_paste() };
    }

    /** The window's and the field's fonts, as CSS. */
    fonts() {
        return {
            window: this.result(this.x.fp_window_font()),
            field: this.result(this.x.fp_field_font()),
        };
    }

    /** @param {string} programPath */
    title(programPath) {
        return this.result(this.x.fp_title(this.input(programPath)));
    }
}
