#pragma once
// Where the data folder is not a disk of its own (a web page keeps it in memory and copies it to
// the browser's IndexedDB), the store and the atomic file writer say when they have put
// something on file that must outlive the page; the page then copies the folder soon after.
// Elsewhere this does nothing: the disk keeps what was synced.

namespace stage {

// From any thread.
void announceDurableWrite();

}  // namespace stage
