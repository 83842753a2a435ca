// What the page's tests share: the site served from this machine's loopback, Debian's
// Chromium driven by playwright-core, and a page that fails its test on any console error.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const kTypes = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.json': 'application/json', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

/**
 * Serves the folder on 127.0.0.1 at a free port, uncompressed (the figures measure gzip
 * themselves).
 * @param {string} root
 * @param {{isolated?: boolean}} [options] isolated: cross-origin isolated, for the finer timer
 *   that a benchmark reads
 * @returns {Promise<{url: string, close: () => Promise<void>, requests: string[]}>}
 */
export async function serve(root, options = {}) {
    const requests = [];
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname);
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        requests.push(path);
        if (!file.startsWith(root + sep) && file !== root) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {
                'content-type': kTypes[extname(file)] ?? 'application/octet-stream',
                'cache-control': 'no-cache',
                ...(options.isolated ? {
                    'cross-origin-opener-policy': 'same-origin',
                    'cross-origin-embedder-policy': 'require-corp',
                } : {}),
            }).end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const address = server.address();
    return {
        url: `http://127.0.0.1:${address.port}/`,
        requests,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(() => resolve());
        }),
    };
}

export function chromiumPath() {
    if (process.env.FPSTATUS_CHROMIUM) return process.env.FPSTATUS_CHROMIUM;
    try {
        return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
            { encoding: 'utf8' }).trim() || '/usr/bin/chromium';
    } catch {
        return '/usr/bin/chromium';
    }
}

// Chromium's sandbox refuses to run as root.
export const launchOptions = () => ({
    executablePath: chromiumPath(), headless: true,
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

export async function launch() {
    return chromium.launch(launchOptions());
}

/**
 * A context with the clipboard granted and no service worker, as the tests drive the page.
 * @param {import('playwright-core').Browser} browser
 * @param {string} url
 * @param {import('playwright-core').BrowserContextOptions} [options]
 */
export async function clipboardContext(browser, url, options = {}) {
    const context = await browser.newContext({ serviceWorkers: 'block', ...options });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
    return context;
}

/**
 * A clipboard context and a page whose every console error or uncaught exception is kept, for
 * the test to fail on.
 * @param {import('playwright-core').Browser} browser
 * @param {string} url
 * @param {import('playwright-core').BrowserContextOptions} [options]
 */
export async function openPage(browser, url, options = {}) {
    const context = await clipboardContext(browser, url, options);
    const page = await context.newPage();
    const errors = [];
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    return { context, page, errors };
}

export const site = process.env.FPSTATUS_SITE ?? new URL('../../build-web/web/site', import.meta.url).pathname;

/**
 * The site served and a browser started before a file's tests, and both ended after them.
 * @param {(server: Awaited<ReturnType<typeof serve>>, browser: import('playwright-core').Browser) => void | Promise<void>} started
 */
export function useBrowser(started) {
    /** @type {Awaited<ReturnType<typeof serve>> | undefined} */
    let server;
    /** @type {import('playwright-core').Browser | undefined} */
    let browser;
    before(async () => {
        server = await serve(site);
        browser = await launch();
        await started(server, browser);
    });
    after(async () => {
        await browser?.close();
        await server?.close();
    });
}
