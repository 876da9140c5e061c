#pragma once
// The hex tangram's one registration call: its screens for the start menu and its driver
// commands.
namespace pjlbx {
void RegisterHex();
}
