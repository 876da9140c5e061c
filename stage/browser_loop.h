#pragma once
// The web page's frame loop. A display frame of the browser (requestAnimationFrame) costs the
// page's renderer a few percent of a core even when the app draws nothing, so the loop asks for
// one only while the app has work every frame. When the app is quiet it sleeps on a timer until
// the app's next timer or ambient step, and input on the page, a call posted to the main thread
// or the tab coming back wakes it at once. (A browser build only.)

namespace stage {

// frame runs one frame of the app and answers how many milliseconds it may stay quiet
// (0: the next display frame; infinity: until woken). woken: the loop's timer called it (the
// time the app asked to sleep is up), not a display frame.
void startBrowserLoop(double (*frame)(bool woken));
// Safe from any thread.
void wakeBrowserLoop();

// The page's sound output feeds the speakers even with nothing to play (the mixer's silence,
// several hundred times a second, through the browser's audio service): it sleeps once the app
// has sounded nothing for a while and wakes as soon as a sound starts. Called after each frame.
void soundBrowserAudio(bool sounding);

}  // namespace stage
