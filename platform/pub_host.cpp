/*
 * Answers two host questions, one through the zorvane code and one through the bridge, where an
 * unregistered method gives 0.
 */
#include "platform/pub_host.h"

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/zorvane_common.h"

bool PUB_IsShowShare() { return zorvane::common::isShowShare(); }

int PUB_getAppLocal() {
  return CKvlJniHelper::getInstance().callStaticIntMethod(platform::host::kGameActHelper,
                                                          platform::host::method::kGetAppLocal);
}
