#pragma once
// The line that tells a player a game's keys, shown where the game explains itself (its pause
// menu, its first-visit guide): a wrapped text, centred, from the game's keyed texts in
// the player's language. Nothing is shown when the text is missing.
#include <string>

#include "stage/geometry.h"

namespace stage {
class Label;
class Node;
}  // namespace stage

namespace shell {

inline constexpr const char* kKeysHintName = "KeysHint";
inline constexpr const char* kKeysHintKey = "keys_help";

// Adds the text of key "keys_help" in textsFile to parent, centred at (x, y), wrapped at width,
// in that colour (white on a dim, the game's ink on a light panel); nullptr when it is missing.
stage::Label* AddKeysHint(stage::Node* parent, const std::string& textsFile, float x, float y, float width = 600,
                          stage::Color3B colour = stage::Color3B::white());

}  // namespace shell
