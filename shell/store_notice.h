#pragma once
// Tells the player when the saved data could not be used as usual at the start: a damaged store
// was replaced by what still read of it, or a sound one cannot be written now (a full disk,
// another program holding it) and this run's progress is not kept. The store itself cannot
// reach the host, so the start-up asks it how the opening went.
#include <string>

#include "stage/data/kv_store.h"

namespace shell {

// The toast for an opening, in the variant's language; empty when there is nothing to say.
std::string storeNoticeText(int variant, stage::KeyValueStore::Health health);
// Shows that toast for the app's store, if any.
void showStoreNotice();

}  // namespace shell
