// The browser's side of platform/web/web_share.h. The share sheet is asked for synchronously,
// inside the frame that handled the tap, while the tap's activation lasts; a browser without the
// sheet, without the activation or whose sheet is refused or cancelled gets the text on its
// clipboard instead. The end goes back to the app: 0 shared, 1 copied, 2 neither.
mergeInto(LibraryManager.library, {
  tessera_web_share__deps: ["tessera_web_share_ended"],
  tessera_web_share__proxy: "sync",
  tessera_web_share__sig: "vii",
  tessera_web_share: function (textPtr, linkPtr) {
    const text = UTF8ToString(textPtr);
    const url = UTF8ToString(linkPtr);
    const whole = url ? (text ? text + " " + url : url) : text;
    const ended = (how) => _tessera_web_share_ended(how);
    const copy = () => {
      const clipboard = navigator.clipboard;
      if (!clipboard || !clipboard.writeText) { ended(2); return; }
      let writing;
      try { writing = clipboard.writeText(whole); } catch (e) { ended(2); return; }
      writing.then(() => ended(1), () => ended(2));
    };
    const data = url ? { text: text, url: url } : { text: text };
    const activated = !navigator.userActivation || navigator.userActivation.isActive;
    if (!navigator.share || !activated || (navigator.canShare && !navigator.canShare(data))) { copy(); return; }
    let sharing;
    try { sharing = navigator.share(data); } catch (e) { copy(); return; }
    Promise.resolve(sharing).then(() => ended(0), () => copy());
  },
});
