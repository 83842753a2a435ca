// Offline after the first visit, and installable: the service worker serves every file when
// the network is gone, and Chromium finds nothing in the way of installing the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { launchOptions, serve, site } from './browser.mjs';

let server;
before(async () => {
    server = await serve(site);
});
after(async () => {
    await server?.close();
});

/**
 * A profile of its own on disk: an incognito context can never install an app.
 * @param {(context: import('playwright-core').BrowserContext, errors: string[]) => Promise<void>} body
 */
async function withProfile(body) {
    const folder = await mkdtemp(join(tmpdir(), 'fpstatus-profile-'));
    const context = await chromium.launchPersistentContext(folder, launchOptions());
    const errors = [];
    context.on('weberror', (e) => errors.push(`page error: ${e.error().message}`));
    try {
        await body(context, errors);
    } finally {
        await context.close();
        await rm(folder, { recursive: true, force: true });
    }
}

/** @param {import('playwright-core').Page} page */
function watch(page, errors) {
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(`console: ${m.text()}`);
    });
    return page;
}

test('after the first visit the page opens and works with the network gone', async () => {
    await withProfile(async (context, errors) => {
        const page = watch(context.pages()[0] ?? await context.newPage(), errors);
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready]');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();  // now under the worker's control
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

        await context.setOffline(true);
        const served = server.requests.length;
        await page.reload();
        await page.waitForSelector('body[data-ready]');
        await page.keyboard.type('80');
        assert.equal(await page.getByRole('textbox').inputValue(), '80 00 00 00 00 00');
        assert.equal(await page.getByRole('listbox', { name: 'Байт 1, Общего назначения' })
            .getByRole('option').first().getAttribute('aria-checked'), 'true');
        assert.equal(server.requests.length, served, 'nothing fetched from the server while offline');
        // Every file of the page came from the cache, the installed app's icons too.
        const icons = await page.evaluate(async () => Promise.all(
            ['icons/fpstatus-256.png', 'icons/fpstatus.svg', 'manifest.webmanifest']
                .map(async (f) => (await fetch(f)).status)));
        assert.deepEqual(icons, [200, 200, 200]);
        await context.setOffline(false);
        assert.deepEqual(errors, []);
    });
});

test('installable: a manifest with the program\'s name and icons, nothing in the way', async () => {
    await withProfile(async (context, errors) => {
        const page = watch(context.pages()[0] ?? await context.newPage(), errors);
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready]');
        await page.evaluate(() => navigator.serviceWorker.ready);
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const { url, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
        assert.equal(new URL(url).pathname, '/manifest.webmanifest');
        assert.deepEqual(manifestErrors, []);
        const manifest = JSON.parse((await (await fetch(url)).text()));
        assert.equal(manifest.short_name, 'fpstatus');
        assert.equal(manifest.display, 'standalone');
        assert.ok(manifest.icons.some((i) => i.sizes === '256x256'));
        assert.deepEqual(errors, []);
    });
});

test('a new build reaches an installed page whole, at the next visit but one', async () => {
    // A copy of the site that a new build then replaces, as a server's folder is replaced.
    const folder = await mkdtemp(join(tmpdir(), 'fpstatus-site-'));
    await cp(site, folder, { recursive: true });
    const copy = await serve(folder);
    try {
        await withProfile(async (context, errors) => {
            const page = watch(context.pages()[0] ?? await context.newPage(), errors);
            await page.goto(copy.url);
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload();
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            const marker = (p) => p.evaluate(() => document.querySelector('noscript')?.textContent);
            const old = await marker(page);

            const index = join(folder, 'index.html'), worker = join(folder, 'sw.js');
            await writeFile(index, (await readFile(index, 'utf8')).replace(old, 'новая сборка'));
            await writeFile(worker, (await readFile(worker, 'utf8')).replace(/fpstatus-[0-9a-f]+/, 'fpstatus-0123456789abcdef'));
            // The installed page opens as it was; its worker finds the new build meanwhile.
            await page.reload();
            await page.waitForSelector('body[data-ready]');
            assert.equal(await marker(page), old);
            const keys = () => page.evaluate(() => caches.keys());
            for (let i = 0; i < 100 && (await keys()).join() !== 'fpstatus-0123456789abcdef'; ++i)
                await page.waitForTimeout(50);
            assert.deepEqual(await keys(), ['fpstatus-0123456789abcdef'], 'the old build\'s cache gone');
            await page.reload();
            await page.waitForSelector('body[data-ready]');
            assert.equal(await marker(page), 'новая сборка');
            assert.deepEqual(errors, []);
        });
    } finally {
        await copy.close();
        await rm(folder, { recursive: true, force: true });
    }
});
