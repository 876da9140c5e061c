#pragma once
// Driver commands that open the hex tangram's screens directly and report the game's state:
//   hex-levels                 the level selection
//   hex-passes LEVEL           the pass selection of a difficulty (from 1)
//   hex-pass LEVEL PASS        a pass (both from 1), as its pass button would
//   hex-state                  the running pass: grids, origins, parts and where to drag them
namespace pjlbx {
void RegisterHexDriverCommands();
}
