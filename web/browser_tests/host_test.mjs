// The web host's answers in Debian's chromium, through the browser's own input:
//   - a share goes to the browser's share sheet within the tap's gesture (one asked outside a
//     gesture within the next release's), else (no sheet, no gesture, a cancelled sheet) to the
//     clipboard with the "copied" toast, and a share that reached neither is no success;
//   - pages open in a new tab that cannot reach back; the back key asks no exit; no request
//     leaves the page's own server;
//   - in driver mode a driver command that waits for the network (online-pass against
//     tessera-server) lets the page run on and answers once the pass is done.
// Usage: node host_test.mjs BUILD_WEB_DIR NATIVE_TESSERA   (prints "N passed, N failed")
import { chromium } from "playwright-core";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { checks, chromiumArgs, chromiumPath, designToPage, drive, inPage, nodeWithPicture, openPage, requestCounts,
         serve, serveOnline } from "./page_harness.mjs";

const [webDir, nativeApp] = process.argv.slice(2);
if (!webDir || !nativeApp) {
  console.error("usage: node host_test.mjs BUILD_WEB_DIR NATIVE_TESSERA");
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessera-host-test-"));
const { check, summary } = checks();

// Stand-ins for what the browser offers a page, recording how the page used them. mode says
// which share sheet there is ("takes", "cancels" or none) and whether the clipboard refuses.
function standIns(mode) {
  const record = { sheet: [], clipboard: [], opened: [] };
  window.hostRecord = record;
  const active = () => Boolean(navigator.userActivation && navigator.userActivation.isActive);
  if (mode.sheet) {
    Navigator.prototype.share = function (data) {
      record.sheet.push({ data: { ...data }, active: active() });
      return mode.sheet === "takes" ? Promise.resolve() : Promise.reject(new DOMException("closed", "AbortError"));
    };
  } else {
    delete Navigator.prototype.share;
  }
  const write = Clipboard.prototype.writeText;
  Clipboard.prototype.writeText = function (text) {
    record.clipboard.push(text);
    return mode.clipboardRefuses ? Promise.reject(new DOMException("refused", "NotAllowedError")) : write.call(this, text);
  };
  window.open = (url, target, features) => {
    record.opened.push({ url: String(url), target, features, active: active() });
    return null;
  };
}
const initFor = (mode) => ({ content: `(${standIns})(${JSON.stringify(mode)});` });
const clipboardPermissions = ["clipboard-read", "clipboard-write"];

// Polls until probe() answers something true (at most about 10 s), then answers it.
async function until(page, probe, what) {
  for (let i = 0; i < 100; i++) {
    const v = await probe();
    if (v) return v;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what} did not happen`);
}

// Taps a node of the start menu (by its picture) with the mouse, as a player clicks.
async function clickPicture(page, picture) {
  const at = await designToPage(page);
  const node = await until(page, () => nodeWithPicture(page, picture), `the start menu's ${picture}`);
  const p = at(node.x, node.y);
  await page.mouse.click(p.x, p.y);
}
const toastText = async (page) => {
  const found = (await drive(page, "find HostToastText")).found;
  return found ? found.text : null;
};
const heardShare = async (page) => (await drive(page, "kv user_lastShareDate")).value;

const server = await serve(webDir);
const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });
try {
  // The start menu's share button, each way a browser can answer it.
  const copied = "Copied to the clipboard";
  const shareCases = [
    { name: "a share sheet takes the share within the tap's gesture, text and link apart",
      mode: { sheet: "takes" }, sheet: true, clipboard: false, toast: null, heard: true },
    { name: "without a share sheet the share goes to the clipboard with the copied toast",
      mode: {}, sheet: false, clipboard: true, toast: copied, heard: true },
    { name: "a cancelled share sheet falls back to the clipboard with the copied toast",
      mode: { sheet: "cancels" }, sheet: true, clipboard: true, toast: copied, heard: true },
    { name: "a share neither the sheet nor the clipboard took says so and pays nothing",
      mode: { clipboardRefuses: true }, sheet: false, clipboard: true, toast: "Could not share", heard: false },
    { name: "a share asked outside a gesture is asked of the sheet in the next release's",
      mode: { sheet: "takes" }, byDriver: true, releaseAfter: true, sheet: true, clipboard: false, toast: null, heard: true },
    { name: "a share asked outside a gesture with no release soon never asks the sheet (a browser refuses it) and copies",
      mode: { sheet: "takes" }, byDriver: true, sheet: false, clipboard: true, toast: copied, heard: true },
  ];
  for (const c of shareCases) {
    await check(c.name, async () => {
      const { ctx, page, errors, elsewhere } = await openPage(browser, server, "locale=en_US",
                                                              { init: initFor(c.mode), permissions: clipboardPermissions });
      try {
        if (c.byDriver) {
          await until(page, () => nodeWithPicture(page, "StartScene/Share.png"), "the start menu");
          // The release, a click where the start menu has nothing, follows at once.
          const empty = (await designToPage(page))(360, 60);
          await drive(page, "shareapp -1");
          if (c.releaseAfter) await page.mouse.click(empty.x, empty.y);
        } else {
          await clickPicture(page, "StartScene/Share.png");
        }
        const ended = await until(page, async () => {
          const r = await inPage(page, () => window.hostRecord);
          const toast = await toastText(page);
          if (c.heard ? await heardShare(page) : toast) return { r, toast };
          return null;
        }, "the end of the share");
        const { r } = ended;
        if (c.sheet) {
          if (r.sheet.length !== 1) throw new Error(`the sheet was asked ${r.sheet.length} times`);
          const { data, active } = r.sheet[0];
          if (!active) throw new Error("the sheet was asked outside the tap's gesture");
          if (!data.text || !/^https?:\/\//.test(data.url || "") || data.text.includes(data.url))
            throw new Error(`the sheet got ${JSON.stringify(data)}`);
        } else if (r.sheet.length) {
          throw new Error(`the sheet was asked: ${JSON.stringify(r.sheet)}`);
        }
        if (c.clipboard) {
          if (r.clipboard.length !== 1 || !/^\S.* https?:\/\/\S+$/.test(r.clipboard[0]))
            throw new Error(`the clipboard got ${JSON.stringify(r.clipboard)}`);
          if (!c.mode.clipboardRefuses) {
            const held = await inPage(page, () => navigator.clipboard.readText());
            if (held !== r.clipboard[0]) throw new Error(`the clipboard holds ${JSON.stringify(held)}`);
          }
          if (c.sheet && r.sheet[0].data.text && !r.clipboard[0].startsWith(r.sheet[0].data.text))
            throw new Error("the clipboard's text is not the sheet's");
        } else if (r.clipboard.length) {
          throw new Error(`the clipboard was written: ${JSON.stringify(r.clipboard)}`);
        }
        const toast = await toastText(page);
        if (toast !== c.toast) throw new Error(`the toast says ${JSON.stringify(toast)}`);
        const heard = await heardShare(page);
        if (Boolean(heard) !== c.heard) throw new Error(`the app's last share is ${JSON.stringify(heard)}`);
        if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
        if (elsewhere.length) throw new Error(`requests elsewhere: ${elsewhere.join(", ")}`);
      } finally {
        await ctx.close();
      }
    });
  }

  await check("the feedback page opens in a new tab, within the tap's gesture, with no way back", async () => {
    const { ctx, page, errors, elsewhere } = await openPage(browser, server, "locale=en_US", { init: initFor({}) });
    try {
      await clickPicture(page, "StartScene/Feedback.png");
      const opened = await until(page, async () => {
        const r = await inPage(page, () => window.hostRecord.opened);
        return r.length ? r : null;
      }, "a page opening");
      if (opened.length !== 1) throw new Error(`${opened.length} pages opened`);
      const [o] = opened;
      if (!/^https?:\/\/[^/]+\/feedback$/.test(o.url)) throw new Error(`the page opened is ${o.url}`);
      if (o.target !== "_blank" || !/noopener/.test(o.features || "")) throw new Error(`opened as ${o.target} ${o.features}`);
      if (!o.active) throw new Error("the page was opened outside the tap's gesture (a popup blocker stops that)");
      if (errors.length) throw new Error(`page errors: ${errors.join("; ")}`);
      if (elsewhere.length) throw new Error(`requests elsewhere: ${elsewhere.join(", ")}`);
    } finally {
      await ctx.close();
    }
  });

  await check("the back key on the start menu asks no exit (a page does not end itself)", async () => {
    const { ctx, page } = await openPage(browser, server, "locale=en_US");
    try {
      await until(page, () => nodeWithPicture(page, "StartScene/Share.png"), "the start menu");
      await page.locator("#canvas").focus();
      await page.keyboard.press("Escape");
      // The key is heard in the next frame; a few frames later an exit question would show.
      await page.waitForTimeout(500);
      const exit = (await drive(page, "find HostExitConfirm")).found;
      if (exit) throw new Error("the exit question shows");
      if (!(await nodeWithPicture(page, "StartScene/Share.png"))) throw new Error("the start menu is gone");
    } finally {
      await ctx.close();
    }
  });

  await check("in driver mode, online-pass over tessera-server's WebSocket routes answers while the page runs on", async () => {
    const online = await serveOnline(webDir, nativeApp, work);
    try {
      const { ctx, page, errors } = await openPage(browser, online, "driver=1&locale=en_US&time=1790000000&seed=1");
      try {
        const before = await requestCounts(online);
        const outcome = await inPage(page, async () => {
          let turns = 0;
          const ticking = setInterval(() => { turns += 1; }, 10);
          const started = performance.now();
          const pending = Module.driver("online-pass");
          const meanwhile = JSON.parse(Module.driver("kv absent"));
          const answer = JSON.parse(await pending);
          const ms = performance.now() - started;
          clearInterval(ticking);
          const after = JSON.parse(Module.driver("kv absent"));
          return { answer, meanwhile, after, turns, ms, waited: typeof pending !== "string" };
        });
        console.log(`     online-pass answered ${JSON.stringify(outcome.answer)} in ${Math.round(outcome.ms)} ms`);
        if (!outcome.answer.ok) throw new Error(`online-pass: ${outcome.answer.error}`);
        if (!outcome.waited || outcome.turns === 0) throw new Error("the page's main thread did not run while the pass waited");
        if (outcome.meanwhile.ok || !/still waiting/.test(outcome.meanwhile.error))
          throw new Error(`a command while the pass waited answered ${JSON.stringify(outcome.meanwhile)}`);
        if (!outcome.after.ok) throw new Error(`a command after the pass answered ${JSON.stringify(outcome.after)}`);
        const counts = await requestCounts(online);
        const asked = (prefix) => Object.keys(counts).filter((k) => k.startsWith(prefix))
          .reduce((n, k) => n + counts[k] - (before[k] || 0), 0);
        if (!asked("time ")) throw new Error(`the pass did not reach the time port: ${JSON.stringify(counts)}`);
        if (!asked("http share")) throw new Error(`the pass fetched no share configuration: ${JSON.stringify(counts)}`);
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
}
fs.rmSync(work, { recursive: true, force: true });
process.exit(summary() ? 0 : 1);
