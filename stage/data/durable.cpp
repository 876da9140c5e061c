#include "stage/data/durable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace stage {

void announceDurableWrite() {
#ifdef __EMSCRIPTEN__
  // The page's Module.tesseraWritten copies the folder to IndexedDB, a moment later and once
  // for a burst of writes; it runs on the page's own thread, whichever thread wrote.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module["tesseraWritten"]) Module["tesseraWritten"]();
  });
#endif
}

}  // namespace stage
