// See web_bench.sh. Prints one line per figure.
import { createRequire } from "node:module";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, "../../web/browser_tests/package.json"));
const { chromium } = require("playwright-core");
const [webDir, nativeApp, serverBinary] = process.argv.slice(2);

function serve(dir) {
  const child = spawn("bash", [path.join(here, "../../scripts/web-serve.sh"), dir], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ url: m[0], stop: () => child.kill("SIGTERM") });
    });
  });
}

// The same folder through tessera-server --web (its HTTP port only matters here).
function serveThroughService(dir, serverBinary) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tessera-web-bench-svc-"));
  const child = spawn(serverBinary, ["--data-dir", data, "--web", dir, "--rank-port", "0", "--param-port", "0",
                                     "--time-port", "0", "--http-port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/"http_port":(\d+)/);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => { child.kill("SIGTERM"); fs.rmSync(data, { recursive: true, force: true }); } });
    });
  });
}

// Counts a page's bytes as they come over the wire, nothing cached; the figure, split by kind of
// file, once the page has loaded.
async function countBytes(ctx, page) {
  const cdp = await ctx.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const bytes = new Map();
  const urls = new Map();
  cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
  cdp.on("Network.loadingFinished", (e) => bytes.set(e.requestId, e.encodedDataLength));
  return () => {
    let total = 0;
    const split = {};
    for (const [id, n] of bytes) {
      const name = path.basename(new URL(urls.get(id) || "x:/other").pathname) || "index.html";
      const kind = name.endsWith(".wasm") ? "wasm" : name.endsWith(".data") ? "resources and font" : name.endsWith(".js") ? "script" : "page";
      split[kind] = (split[kind] || 0) + n;
      total += n;
    }
    return `${(total / 1e6).toFixed(2)} MB over the wire (goal <= 15): ` +
           Object.entries(split).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(", ");
  };
}

// CPU seconds so far of the chromium processes this bench started (descendants of this node
// process): its renderers alone, and all of them (the browser and its compositor included).
function chromiumCpuSeconds() {
  const procs = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      procs.set(Number(pid), { ppid: Number(stat[1]), cpu: (Number(stat[11]) + Number(stat[12])) / 100, cmd });
    } catch { /* gone */ }
  }
  const ours = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 64; p = procs.get(p)?.ppid ?? 0, ++hops)
      if (p === process.pid) return true;
    return false;
  };
  let renderer = 0, all = 0;
  for (const [pid, p] of procs) {
    if (pid === process.pid || !p.cmd.includes("chromium") || !ours(pid)) continue;
    all += p.cpu;
    if (p.cmd.includes("--type=renderer")) renderer += p.cpu;
  }
  return { renderer, all };
}

// Each screen a player may leave open, as idle_cpu.sh opens it natively: the start menu and every
// game's main screen (first-run guides marked as seen).
const sudokuGuides = ["setkv sodu_guide_9 bool true", ...[0, 1, 2, 3, 4].map((i) => `setkv Shudu_Tip_${i} int 1`)];
const idleScreens = [
  ["start menu", []],
  ["Sudoku game", [...sudokuGuides, "sudoku-level 2 0 1"]],
  ["block puzzle", ["setkv stf_isGuide bool false", "blocks-open"]],
  ["hex tangram pass", ["hex-pass 1 2"]],
  ["star link pass", ["starlink-pass 1 2"]],
  ["click plus one", ["setkv bestScoreADDONE int 5", "plusone-open"]],
  ["quick math quiz", ["arithmetic-play 1", "settle 1", "tap 360 640"]],
  ["24 game", ["arithmetic-play 9", "settle 1", "tap 360 640"]],
];
const idleSeconds = Number(process.env.TESSERA_IDLE_SECONDS || 8);

const screens = [
  ["menu", []],
  ["sudoku", ["sudoku-level 2 1 3", "frames 30", "tap 360 640", "frames 20", "tap 360 640", "frames 20", "tap 360 640", "frames 60"]],
  ["blocks", ["blocks-open", "frames 90"]],
  ["starlink", ["starlink-pass 1 1", "frames 60"]],
  ["hex", ["hex-pass 2 1", "frames 60"]],
];

// Rounds of the frame cost per screen (TESSERA_FRAME_ROUNDS, default 5).
const frameRounds = Math.max(1, Number(process.env.TESSERA_FRAME_ROUNDS || 5));

// The round whose KEY is the median of the rounds.
function medianBy(rounds, key) {
  return [...rounds].sort((a, b) => a[key] - b[key])[Math.floor(rounds.length / 2)];
}

function nativeDrawcost(lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessera-web-bench-"));
  fs.writeFileSync(path.join(dir, "s.txt"), ["frames 60", ...lines, "drawcost 30", "drawcost 60", "quit"].join("\n") + "\n");
  const r = spawnSync(nativeApp, ["--headless", "--data-dir", path.join(dir, "d"), "--script", path.join(dir, "s.txt"),
                                  "--time", "1790000000", "--seed", "1"], { encoding: "utf8" });
  fs.rmSync(dir, { recursive: true, force: true });
  const line = r.stdout.trim().split("\n").filter((l) => l.includes("whole_ms")).pop();
  return JSON.parse(line);
}

const server = await serve(webDir);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--disable-gpu", "--disable-background-networking"] });
try {
  // A first visit: nothing cached, every byte counted as it came over the wire.
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await ctx.newPage();
  const figure = await countBytes(ctx, page);
  const start = Date.now();
  await page.goto(`${server.url}index.html?locale=en_US`);
  await page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
  const firstFrame = Date.now() - start;
  console.log(`page load to first frame: ${firstFrame} ms (goal <= 2000)`);
  console.log(`first visit through nginx: ${figure()}`);
  const service = await serveThroughService(webDir, serverBinary);
  try {
    const c = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const p = await c.newPage();
    const viaService = await countBytes(c, p);
    await p.goto(`${service.url}index.html?locale=en_US`);
    await p.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
    console.log(`first visit through tessera-server: ${viaService()}`);
    await c.close();
  } finally {
    service.stop();
  }
  const fontBytes = fs.statSync(path.join(webDir, "fonts/tessera-cjk.ttc")).size;
  console.log(`  of which the cut font: ${(fontBytes / 1e6).toFixed(2)} MB before compression`);

  await ctx.close();

  // Idle screens: the page runs as a player's (its own frame loop, not the driver's); each screen
  // is opened through the driver's commands, left to settle, then chromium's CPU is sampled.
  for (const [name, lines] of idleScreens) {
    const c = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const p = await c.newPage();
    await p.goto(`${server.url}index.html?locale=en_US`);
    await p.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
    await p.waitForTimeout(1000);
    for (const line of lines) {
      const wait = /^settle (\d+)$/.exec(line);
      if (wait) await p.waitForTimeout(Number(wait[1]) * 1000);
      else await p.evaluate((l) => Module.driver(l), line);
    }
    await p.waitForTimeout(3000);
    const a = chromiumCpuSeconds(), t0 = Date.now();
    await p.waitForTimeout(idleSeconds * 1000);
    const b = chromiumCpuSeconds(), s = (Date.now() - t0) / 1000;
    console.log(`idle ${name}: renderer ${((b.renderer - a.renderer) / s * 100).toFixed(1)} % of a core (goal <= 5), ` +
                `all of chromium ${((b.all - a.all) / s * 100).toFixed(1)} %`);
    await c.close();
  }

  // The frame cost, page beside native, on the same screens.
  for (const [name, lines] of screens) {
    const c = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const p = await c.newPage();
    await p.goto(`${server.url}index.html?driver=1&locale=en_US&time=1790000000&seed=1`);
    await p.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
    for (const line of ["frames 60", ...lines]) await p.evaluate((l) => Module.driver(l), line);
    // Once first: the browser compiles the app's hot code again, optimised, after its first runs
    // (the native build is compiled once, ahead of time).
    await p.evaluate(() => Module.driver("drawcost 30"));
    // Rounds of the page and the native app one right after the other, so a busy moment of the
    // machine weighs on both sides alike; each side's median round is the figure.
    const webRounds = [], nativeRounds = [];
    for (let r = 0; r < frameRounds; ++r) {
      webRounds.push(JSON.parse(await p.evaluate(() => Module.driver("drawcost 60"))));
      nativeRounds.push(nativeDrawcost(lines));
    }
    const web = medianBy(webRounds, "whole_ms"), native = medianBy(nativeRounds, "whole_ms");
    const ratios = webRounds.map((w, i) => w.whole_ms / nativeRounds[i].whole_ms).sort((a, b) => a - b);
    console.log(`${name}: whole frame ${web.whole_ms.toFixed(2)} ms in the page, ${native.whole_ms.toFixed(2)} ms native ` +
                `(${(web.whole_ms / native.whole_ms).toFixed(2)}x, goal <= 2; rounds ${ratios[0].toFixed(2)} to ` +
                `${ratios[ratios.length - 1].toFixed(2)}x); small change ${web.small_ms.toFixed(2)} / ` +
                `${native.small_ms.toFixed(2)} ms`);
    await c.close();
  }
} finally {
  await browser.close();
  server.stop();
}
