#pragma once
// Driver commands of the level-pack dialog, for the scene tests and for trying it by hand:
//   update-levels NAME      opens the dialog for that update name over the running scene
//   update-levels-result    {"result":N}: the code the last dialog closed with (0 while none)
namespace ns_common {
void RegisterUpdateLevelsDriverCommands();
}
