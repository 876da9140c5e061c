#pragma once
namespace starlink {
// Registers the star link screens with the shell (the start menu's button) and their driver
// commands.
void RegisterStarLink();
}
