#pragma once
// Driver commands for the screens of the shell, so a script can reach what no menu button opens:
//   guide FOLDER EXT     opens the picture guide of FOLDER (pictures 1.EXT, 2.EXT, ...) over the
//                        running scene, named "GuideLayerName"; it removes itself at its end
//   guidelist P1 P2 ...  the same with a list of pictures
//   shareapp SCORE       the share action with a score (-1: the menu's share)
namespace shell {
void registerMenuDriverCommands();
}  // namespace shell
