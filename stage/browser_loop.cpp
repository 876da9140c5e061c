#include "stage/browser_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/threading.h>

namespace {

// The longest sleep, should something change that no timer, action, input or posted call tells of.
constexpr double kLongestSleepMs = 500;
// The sound output sleeps after this long without a sound (so a run of effects keeps it awake).
constexpr double kAudioRestMs = 2000;

double (*g_frame)(bool) = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double tessera_browser_frame(int woken) { return g_frame ? g_frame(woken != 0) : 0; }

// The loop's one pending wake-up is either a display frame or a timer. A hidden tab gets no
// display frames: there a wake-up is a timer, so the app still hears that it went away.
EM_JS(void, tessera_loop_start, (double longest), {
  const loop = Module["tesseraLoop"] = {pending: null};
  function cancel() {
    const p = loop.pending;
    if (!p) return;
    if (p.frame) cancelAnimationFrame(p.id); else clearTimeout(p.id);
    loop.pending = null;
  }
  function at(ms) {
    if (ms <= 0 && !document.hidden) loop.pending = {frame: true, id: requestAnimationFrame(() => run(0))};
    else loop.pending = {frame: false, id: setTimeout(() => run(1), Math.ceil(Math.max(ms, 0)))};
  }
  // A timer's frame is due when it fires; a display frame only at the app's own pace.
  function run(woken) {
    loop.pending = null;
    const quiet = _tessera_browser_frame(woken);
    // Woken during the frame (a call it posted): that wake-up stands.
    if (loop.pending) return;
    at(Math.min(quiet < 1 ? 0 : quiet, longest));
  }
  loop.wake = function() {
    if (loop.pending && loop.pending.frame && !document.hidden) return;  // one is coming
    cancel();
    at(0);
  };
  const passive = {capture: true, passive: true};
  for (const type of ["pointerdown", "pointerup", "pointercancel", "touchstart", "touchmove", "touchend",
                      "touchcancel", "keydown", "keyup", "wheel", "focus", "blur", "resize"])
    window.addEventListener(type, loop.wake, passive);
  // A mouse moving over the page with no button down reaches nothing in the app.
  window.addEventListener("pointermove", function(e) { if (e.buttons) loop.wake(); }, passive);
  document.addEventListener("visibilitychange", loop.wake, passive);
  at(0);
});

// Suspending the audio context stops the mixer's callbacks and the output stream; resuming it
// needs the page to have had a gesture once (the page resumes it on the first).
EM_JS(void, tessera_audio_running, (int running), {
  const ctx = Module["SDL2"] && Module["SDL2"].audioContext;
  if (!ctx) return;
  if (running && ctx.state === "suspended") ctx.resume();
  else if (!running && ctx.state === "running" && !ctx.tesseraSuspending) {
    ctx.tesseraSuspending = true;
    ctx.suspend().finally(() => { ctx.tesseraSuspending = false; });
  }
});

EM_JS(void, tessera_loop_wake, (), {
  const loop = Module["tesseraLoop"];
  if (loop) loop.wake();
});

namespace stage {

namespace {
void wakeOnMainThread() { tessera_loop_wake(); }
}  // namespace

void startBrowserLoop(double (*frame)(bool woken)) {
  g_frame = frame;
  tessera_loop_start(kLongestSleepMs);
}

void soundBrowserAudio(bool sounding) {
  // Told every time: the page resumes the context at a gesture, whatever it was.
  static double lastSound = -1e18;
  const double now = emscripten_get_now();
  if (sounding) lastSound = now;
  tessera_audio_running(now - lastSound < kAudioRestMs ? 1 : 0);
}

void wakeBrowserLoop() {
  if (emscripten_is_main_runtime_thread())
    tessera_loop_wake();
  else
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, wakeOnMainThread);
}

}  // namespace stage
#endif
