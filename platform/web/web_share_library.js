// The browser's side of platform/web/web_share.h. The share sheet is asked for synchronously,
// inside the frame that handled the tap, while the tap's activation lasts. Asked while no
// gesture counts (a button that answers as the finger goes down: a touch activates the page only
// when it lifts), the share waits for the next release and is asked in its handler; with no
// release within a second, and in a browser without the sheet or whose sheet is refused or
// cancelled, the text goes to the clipboard instead. The end goes back to the app: 0 shared,
// 1 copied, 2 neither.
mergeInto(LibraryManager.library, {
  tessera_web_share__deps: ["tessera_web_share_ended"],
  tessera_web_share__proxy: "sync",
  tessera_web_share__sig: "vii",
  tessera_web_share: function (textPtr, linkPtr) {
    const text = UTF8ToString(textPtr);
    const url = UTF8ToString(linkPtr);
    const whole = url ? (text ? text + " " + url : url) : text;
    const ended = (how) => _tessera_web_share_ended(how);
    // A share still waiting for its release gives way to this one: the app waits only for the last.
    if (Module.tesseraShareWaiting) Module.tesseraShareWaiting();
    const copy = () => {
      const clipboard = navigator.clipboard;
      if (!clipboard || !clipboard.writeText) { ended(2); return; }
      let writing;
      try { writing = clipboard.writeText(whole); } catch (e) { ended(2); return; }
      writing.then(() => ended(1), () => ended(2));
    };
    const data = url ? { text: text, url: url } : { text: text };
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) { copy(); return; }
    const share = () => {
      let sharing;
      try { sharing = navigator.share(data); } catch (e) { copy(); return; }
      Promise.resolve(sharing).then(() => ended(0), () => copy());
    };
    const active = () => !navigator.userActivation || navigator.userActivation.isActive;
    if (active()) { share(); return; }
    const releases = ["pointerup", "touchend", "click", "keyup"];
    const stopWaiting = () => {
      Module.tesseraShareWaiting = null;
      clearTimeout(timer);
      for (const r of releases) window.removeEventListener(r, onRelease, true);
    };
    const onRelease = () => {
      if (!active()) return;
      stopWaiting();
      share();
    };
    const timer = setTimeout(() => { stopWaiting(); copy(); }, 1000);
    for (const r of releases) window.addEventListener(r, onRelease, true);
    Module.tesseraShareWaiting = stopWaiting;
  },
});
