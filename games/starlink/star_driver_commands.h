#pragma once
// Driver commands that open the star link screens directly and report a running pass.
namespace starlink {
void RegisterStarLinkDriverCommands();
}
