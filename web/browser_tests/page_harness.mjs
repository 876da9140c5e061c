// What the browser tests share: the page's servers (nginx as a plain host, tessera-server as the
// online one), chromium, opening the page, its driver, and the checks' tally.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);

// nginx with the isolation headers (scripts/web-serve.sh); every online request fails there.
export function serve(dir) {
  const child = spawn("bash", [path.join(here, "../../scripts/web-serve.sh"), dir], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ url: m[0], stop: () => child.kill("SIGTERM") });
    });
    child.on("exit", (code) => reject(new Error(`the page's server ended (${code})`)));
  });
}

// tessera-server (beside the native app) serving the page and its online answers, its data in a
// fresh folder under work.
export function serveOnline(dir, nativeApp, work) {
  const data = fs.mkdtempSync(path.join(work, "service-"));
  fs.writeFileSync(path.join(data, "share.json"),
                   JSON.stringify({ "*": { text: "Play Tessera", link1: "http://127.0.0.1/app" } }));
  const server = path.join(path.dirname(nativeApp), "tessera-server");
  const child = spawn(server, ["--data-dir", data, "--web", dir, "--rank-port", "0", "--param-port", "0",
                               "--time-port", "0", "--http-port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/"http_port":(\d+)/);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => child.kill("SIGTERM") });
    });
    child.on("exit", (code) => reject(new Error(`tessera-server ended (${code}): ${out}`)));
  });
}

// The service's request counts by port and command (its /metrics), as "port command".
export async function requestCounts(server) {
  const text = await (await fetch(`${server.url}metrics`)).text();
  const counts = {};
  for (const m of text.matchAll(/^tessera_requests_total\{port="([^"]+)",command="([^"]*)"\} (\d+)$/gm))
    counts[`${m[1]} ${m[2]}`] = Number(m[3]);
  return counts;
}

export function chromiumPath() {
  for (const p of [process.env.TESSERA_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  const found = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
  if (found) return found;
  throw new Error("no chromium (scripts/deps.sh --web installs it)");
}

export const chromiumArgs = ["--disable-gpu", "--disable-background-networking", "--no-first-run"];

// Scripts in the page run as the page's own would, outside any gesture: the browser's
// automation otherwise counts each as one, and a test of what needs a gesture would pass by it.
const sessions = new WeakMap();
export async function inPage(page, fn, arg) {
  const expression = `(${fn})(${JSON.stringify(arg === undefined ? null : arg)})`;
  const r = await sessions.get(page).send("Runtime.evaluate",
                                          { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// A fresh phone-sized context (unless one is given) with the page opened and its app running.
// init: a script run in the page before its own (to stand in for browser features).
export async function openPage(browser, server, query, { context, init, permissions } = {}) {
  const ctx = context || (await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true }));
  if (permissions) await ctx.grantPermissions(permissions, { origin: server.url });
  const page = await ctx.newPage();
  sessions.set(page, await ctx.newCDPSession(page));
  if (init) await page.addInitScript(init);
  const errors = [];
  const elsewhere = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // Every request of the page stays with its own server (no ads, no one else's content).
  page.on("request", (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith("data:")) elsewhere.push(r.url()); });
  await page.goto(`${server.url}index.html?${query}`);
  for (let i = 0; !(await inPage(page, () => Boolean(window.Module && Module.ready))); i++) {
    if (i > 600) throw new Error("the app did not start");
    await page.waitForTimeout(100);
  }
  return { ctx, page, errors, elsewhere };
}

// One driver line in the page, its answer parsed (a waiting command's answer awaited).
export const drive = (page, line) => inPage(page, async (l) => JSON.parse(await Module.driver(l)), line);

// Design units (720 x 1280, y up) to the page's pixels on the canvas.
export async function designToPage(page) {
  const canvas = await inPage(page, () => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  return (x, y) => ({ x: canvas.x + (x / 720) * canvas.width, y: canvas.y + ((1280 - y) / 1280) * canvas.height });
}

// The first node of the running scene whose picture is that one (depth first), or null.
export async function nodeWithPicture(page, picture) {
  const { tree } = await drive(page, "tree");
  const walk = (n) => {
    if (n.picture === picture) return n;
    for (const c of n.children || []) {
      const f = walk(c);
      if (f) return f;
    }
    return null;
  };
  return walk(tree);
}

// The checks' tally: each check passes or fails with its message. A check with a known reason
// to fail (known) is run and reported, and skipped when it fails; once it passes it counts, and
// says the reason can go. summary() prints "N passed, N failed, N skipped" and answers whether
// none failed.
export function checks() {
  const results = [];
  return {
    results,
    async check(name, fn, known) {
      try {
        await fn();
        results.push([name, true]);
        console.log(known ? `ok   ${name} (no longer differs: take it off the known list)` : `ok   ${name}`);
      } catch (e) {
        results.push([name, known ? null : false]);
        console.log(known ? `skip ${name}: ${e.message}; known: ${known}` : `FAIL ${name}: ${e.message}`);
      }
    },
    failed: () => results.some((r) => r[1] === false),
    summary() {
      const passed = results.filter((r) => r[1] === true).length;
      const skipped = results.filter((r) => r[1] === null).length;
      const failed = results.length - passed - skipped;
      console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
      return failed === 0;
    },
  };
}
