// The page around the app: its options from the address, the saves in IndexedDB, the driver for
// tests, and what a browser needs before sound may play.
//   index.html?locale=ja_JP          the language (default: the browser's)
//   index.html?driver=1&time=T&seed=N  driver mode, as `tessera --headless`: simulated time, the
//                                    frames only when Module.driver("frames N") asks for them
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");

  // The browser's language in the app's form: zh-CN -> zh_CN, ja -> ja_JP, anything else en_US.
  function browserLocale() {
    const lang = (navigator.language || "en-US").toLowerCase();
    if (lang.startsWith("zh")) return "zh_CN";
    if (lang.startsWith("ja")) return "ja_JP";
    return "en_US";
  }

  // The online services are the page's own server: HTTP through the browser's fetch from the
  // same origin, and the framed ports, which need raw TCP, as WebSockets to its /frames/ routes.
  // The app is told ports of its own; each socket it opens to one of them is sent to its route.
  const framePorts = { 6600: "rank", 6500: "param", 6701: "time" };
  const pageSettings = {
    ranking_server: location.hostname, ranking_port: 6600,
    param_server: location.hostname, param_port: 6500,
    time_server: location.hostname, time_port: 6701,
    share_server: location.origin, ads_server: location.origin,
    level_server: location.origin, region_server: location.origin,
    name_resolver: "system",
  };
  const BrowserWebSocket = window.WebSocket;
  function PageWebSocket(url, protocols) {
    const port = /^wss?:\/\/[^/]*:(\d+)\//.exec(String(url));
    const route = port && framePorts[port[1]];
    if (route) url = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/frames/" + route;
    return new BrowserWebSocket(url, protocols);
  }
  PageWebSocket.prototype = BrowserWebSocket.prototype;
  for (const k of ["CONNECTING", "OPEN", "CLOSING", "CLOSED"]) PageWebSocket[k] = BrowserWebSocket[k];
  window.WebSocket = PageWebSocket;

  const args = ["--data-dir", "/data", "--resources", "/resources", "--settings", "/page/settings.json",
                "--locale", params.get("locale") || browserLocale()];
  const driverMode = params.get("driver") === "1";
  if (driverMode) {
    args.push("--headless");
    if (params.get("time")) args.push("--time", params.get("time"));
    if (params.get("seed")) args.push("--seed", params.get("seed"));
  }

  // Saves: the data folder is kept in IndexedDB. The app tells when it wrote something; the
  // folder goes to IndexedDB soon after (at most a quarter of a second later, one sync at a time).
  let syncing = false, again = false, timer = 0;
  const waiting = [];
  function persist() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error("tessera: saving to IndexedDB failed", err);
      Module.persisted = (Module.persisted || 0) + 1;
      if (again) { again = false; persist(); return; }
      if (!timer) while (waiting.length) waiting.shift()();
    });
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    preRun: [() => {
      ENV.TESSERA_FONT = "/fonts/tessera-cjk.ttc";
      FS.mkdir("/page");
      FS.writeFile("/page/settings.json", JSON.stringify(pageSettings));
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("saves");
      FS.syncfs(true, (err) => {
        if (err) console.error("tessera: reading the saves from IndexedDB failed", err);
        Module.removeRunDependency("saves");
      });
    }],
    onRuntimeInitialized: () => { status.textContent = ""; Module.ready = true; },
    tesseraWritten: () => { if (!timer) timer = setTimeout(persist, 250); },
    // Resolves once everything the app has written so far is in IndexedDB.
    whenSaved: () => new Promise((resolve) => {
      if (!timer && !syncing) resolve();
      else waiting.push(resolve);
    }),
    // Driver mode: one command line, answered with its line of JSON, as tessera --script does.
    // A command that waits for the network (online-pass) answers with a Promise of that line
    // instead: the wait runs while the page goes on, since the page's sockets move only while
    // its main thread is free. Awaiting the answer is right for every command.
    driver: (line) => {
      const answer = Module.ccall("tessera_driver", "string", ["string"], [line]);
      if (answer) return answer;
      return new Promise((resolve) => {
        const settle = () => {
          const later = Module.ccall("tessera_driver_settle", "string", [], []);
          if (later) resolve(later);
          else setTimeout(settle, 5);
        };
        setTimeout(settle, 5);
      });
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) status.textContent = text; },
  };

  // Browsers start sound only after a gesture: the first touch or key resumes the audio.
  function unlockAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  for (const ev of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(ev, unlockAudio, { capture: true, passive: true });
  // A tab that goes away takes the latest saves with it.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && window.FS) persist();
  });
})();
