// The web page in Debian's chromium, against the native app:
//   - each game's main screen, driven by the same driver script in the page and in the native
//     `tessera --headless`, has the very same pixels (same renderer, same frames);
//   - a game saved in the page is there again after a reload;
//   - touches through the browser's own input (two fingers, a drag) play the games;
//   - served by tessera-server, the page is online: HTTP through the browser's fetch, the framed
//     ports through WebSockets to the service's /frames/ routes.
// Usage: node web_test.mjs BUILD_WEB_DIR NATIVE_TESSERA   (prints "N passed, N failed")
import { chromium } from "playwright-core";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { checks, chromiumArgs, chromiumPath, designToPage, drive, inPage, openPage, requestCounts, serve,
         serveOnline } from "./page_harness.mjs";
import { readPng, pixelDifference } from "./png.mjs";

const [webDir, nativeApp] = process.argv.slice(2);
if (!webDir || !nativeApp) {
  console.error("usage: node web_test.mjs BUILD_WEB_DIR NATIVE_TESSERA");
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessera-web-test-"));
const clock = 1790000000;

// --- the native side: the same lines through tessera --headless --script --------------------
function nativeShots(name, lines, locale) {
  const dir = path.join(work, `native-${name}-${locale}`);
  fs.mkdirSync(dir, { recursive: true });
  const script = lines.map((l) => l.replaceAll("SHOTS/", dir + "/")).join("\n") + "\nquit\n";
  fs.writeFileSync(path.join(dir, "script.txt"), script);
  const r = spawnSync(nativeApp, ["--headless", "--locale", locale, "--time", String(clock), "--seed", "1",
                                  "--data-dir", path.join(dir, "data"), "--script", path.join(dir, "script.txt")],
                      { encoding: "utf8" });
  if (r.status !== 0) throw new Error(`native run of ${name} failed: ${r.stdout}${r.stderr}`);
  return dir;
}

// --- the page -----------------------------------------------------------------------------
async function pageFile(page, file) {
  const b64 = await inPage(page, (f) => {
    const bytes = FS.readFile(f);
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, file);
  return Buffer.from(b64, "base64");
}

// --- the checks ---------------------------------------------------------------------------
const { check, failed, summary } = checks();

// Each game's main screen (and the start menu), the first frames after opening it.
const screens = [
  ["menu", ["frames 60", "shot SHOTS/shot.png"]],
  ["sudoku", ["sudoku-level 2 1 3", "frames 30", "tap 360 640", "frames 20", "tap 360 640", "frames 20",
              "tap 360 640", "frames 60", "shot SHOTS/shot.png"]],
  ["blocks", ["blocks-open", "frames 90", "shot SHOTS/shot.png"]],
  ["starlink", ["starlink-pass 1 1", "frames 60", "shot SHOTS/shot.png"]],
  ["hex", ["hex-pass 2 1", "frames 60", "shot SHOTS/shot.png"]],
  ["plusone", ["plusone-open", "frames 90", "shot SHOTS/shot.png"]],
  ["24 game", ["arithmetic-play 9", "frames 60", "shot SHOTS/shot.png"]],
];

const server = await serve(webDir);
const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });
try {
  for (const locale of ["en_US", "zh_CN", "ja_JP"]) {
    for (const [name, lines] of screens) {
      await check(`${name} (${locale}) has the native pixels`, async () => {
        const nativeDir = nativeShots(name, lines, locale);
        const native = readPng(fs.readFileSync(path.join(nativeDir, "shot.png")));
        const { ctx, page, errors } = await openPage(browser, server, `driver=1&locale=${locale}&time=${clock}&seed=1`);
        try {
          for (const line of lines) {
            const answer = await drive(page, line.replaceAll("SHOTS/", "/tmp/"));
            if (!answer.ok) throw new Error(`${line}: ${answer.error}`);
          }
          const webPng = await pageFile(page, "/tmp/shot.png");
          const diff = pixelDifference(native, readPng(webPng));
          if (diff.count) {
            // Both pictures stay for a look: shot.png (native) and web.png side by side.
            fs.writeFileSync(path.join(nativeDir, "web.png"), webPng);
            throw new Error(`${diff.count} pixels differ, the first at (${diff.x}, ${diff.y}); see ${nativeDir}`);
          }
          if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
        } finally {
          await ctx.close();
        }
      });
    }
  }

  await check("the block puzzle and the store are there again after a reload", async () => {
    const { ctx, page } = await openPage(browser, server, `driver=1&locale=en_US&time=${clock}&seed=3`);
    try {
      await drive(page, "setkv web_test_marker int 417");
      await drive(page, "blocks-open");
      await drive(page, "frames 60");
      const before = (await drive(page, "blocks-state")).state;
      await drive(page, "back");
      await drive(page, "frames 30");
      await drive(page, "flush");
      await page.evaluate(() => Module.whenSaved());
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.ready, null, { timeout: 60000 });
      const marker = await drive(page, "kv web_test_marker");
      if (marker.value !== 417) throw new Error(`the store's value is ${JSON.stringify(marker.value)}`);
      await drive(page, "blocks-open");
      await drive(page, "frames 60");
      const after = (await drive(page, "blocks-state")).state;
      if (JSON.stringify(after.board) !== JSON.stringify(before.board)) throw new Error("the board is not the one left");
      if (JSON.stringify(after.tray) !== JSON.stringify(before.tray)) throw new Error("the tray is not the one left");
    } finally {
      await ctx.close();
    }
  });

  await check("touches play: two fingers press once, a drag draws a star link road", async () => {
    const { ctx, page } = await openPage(browser, server, "locale=en_US");
    try {
      await drive(page, "starlink-pass 1 1");
      await page.waitForTimeout(1500);
      const at = await designToPage(page);
      const state = await drive(page, "starlink-state");
      const solution = state.roads[0].solutionSteps;
      const from = await drive(page, `starlink-cell ${solution[0][0]} ${solution[0][1]}`);
      const cdp = await ctx.newCDPSession(page);
      const point = (p, id) => ({ x: p.x, y: p.y, id });
      const start = at(from.x, from.y);
      // A second finger down and up while the first rests: the game hears one finger.
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(start, 1)] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(start, 1), point(at(100, 100), 2)] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [point(at(100, 100), 2)] });
      for (const cell of solution.slice(1)) {
        const c = await drive(page, `starlink-cell ${cell[0]} ${cell[1]}`);
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(at(c.x, c.y), 1)] });
        await page.waitForTimeout(50);
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await page.waitForTimeout(300);
      const road = (await drive(page, "starlink-state")).roads[0].steps;
      if (road.length !== solution.length) throw new Error(`a road of ${road.length} cells, wanted ${solution.length}`);
    } finally {
      await ctx.close();
    }
  });

  await check("touches play a block puzzle piece: a drag lands it where the finger let go, a second finger aside", async () => {
    const { ctx, page } = await openPage(browser, server, "locale=en_US");
    try {
      // An empty board; the tray holds the 3 x 3 square (colour 4), a single cell and the five upright.
      for (const line of ["setkv stf_isGuide bool false", `blocks-save 0 0 35,1,30 ${"0".repeat(100)}`, "blocks-open"]) {
        const answer = await drive(page, line);
        if (!answer.ok) throw new Error(`${line}: ${answer.error}`);
      }
      await page.waitForTimeout(1500);  // the pieces fly into the tray
      const before = (await drive(page, "blocks-state")).state;
      if (before.tray.join() !== "35,1,30") throw new Error(`the tray is ${before.tray}`);
      const at = await designToPage(page);
      // The square is grabbed in its tray slot and carried so that its anchor cell lies over
      // (row 3, column 4); the piece rides `lift` units above the finger.
      const slot = before.slots[0], row = 3, column = 4, pitch = 63;
      const start = { x: Math.min(Math.max(20, slot.x + 4), slot.x + Math.max(4, slot.width - 4)), y: slot.y + 6 };
      const end = { x: before.boardX + 2 + (column - slot.anchorCol) * pitch + (start.x - slot.x),
                    y: before.boardY + 2 + (row - slot.anchorRow) * pitch - slot.lift };
      const cdp = await ctx.newCDPSession(page);
      const finger = (p, id) => ({ ...at(p.x, p.y), id });
      const aside = { x: 620, y: 1000 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(start, 1)] });
      const steps = 10;
      for (let i = 1; i <= steps; ++i) {
        const p = { x: start.x + ((end.x - start.x) * i) / steps, y: start.y + ((end.y - start.y) * i) / steps };
        if (i === 4) {
          // A second finger touches and lifts while the first carries the piece: the game follows one finger.
          await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(p, 1), finger(aside, 2)] });
          await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [finger(aside, 2)] });
        }
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [finger(p, 1)] });
        await page.waitForTimeout(50);
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await page.waitForTimeout(800);  // the piece settles
      const after = (await drive(page, "blocks-state")).state;
      const wanted = Array(100).fill(0);
      for (let r = 0; r < 3; ++r)
        for (let c = 0; c < 3; ++c) wanted[(row - slot.anchorRow + r) * 10 + column - slot.anchorCol + c] = 4;
      if (after.board.join() !== wanted.join()) {
        const filled = after.board.flatMap((v, i) => (v ? [`${Math.floor(i / 10)},${i % 10}`] : []));
        throw new Error(`the board holds ${filled.join(" ") || "nothing"}, wanted the square at ${row},${column}`);
      }
      if (after.tray.join() !== "0,1,30") throw new Error(`the tray is ${after.tray}, wanted the square used`);
    } finally {
      await ctx.close();
    }
  });

  await check("served by tessera-server, the page fetches its share configuration and speaks the framed ports over WebSocket", async () => {
    const online = await serveOnline(webDir, nativeApp, work);
    try {
      const { ctx, page, errors } = await openPage(browser, online, "locale=en_US");
      try {
        // The page's worker makes its first online pass at start: the server clock over the time
        // port, the share configuration over HTTP; the ranking client registers the device.
        let counts = {};
        for (let i = 0; i < 120; i++) {
          counts = await requestCounts(online);
          const ranked = Object.keys(counts).some((k) => k.startsWith("rank "));
          if (counts["http share"] && ranked) break;
          await page.waitForTimeout(250);
        }
        if (!counts["http share"]) throw new Error(`no share configuration was asked for: ${JSON.stringify(counts)}`);
        if (!Object.keys(counts).some((k) => k.startsWith("rank ")))
          throw new Error(`no ranking command reached the service: ${JSON.stringify(counts)}`);
        console.log(`     the service saw ${JSON.stringify(counts)}`);
        if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
      } finally {
        await ctx.close();
      }
    } finally {
      online.stop();
    }
  });
} finally {
  await browser.close();
  server.stop();
  // A failed check keeps the work folder, with both pictures of a screen that differs.
  if (!failed()) fs.rmSync(work, { recursive: true, force: true });
}

process.exit(summary() ? 0 : 1);
