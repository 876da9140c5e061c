#pragma once
// Driver commands of the online content (ARCHITECTURE.md lists them): a pass of the online
// worker on demand, the rating mode, the prompt rule and the rating dialog over the running scene.
namespace ns_common {

void registerOnlineDriverCommands();

}  // namespace ns_common
