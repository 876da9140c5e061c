#pragma once
// The Sudoku game's frame animations, built once into the engine's animation cache.
#include <string>

namespace stage {
class Animation;
class Node;
}  // namespace stage

namespace shudu {

inline constexpr const char* kAniCheck = "Shudu_Ani_Check";  // a completed row, column or box
inline constexpr const char* kAniOver = "Shudu_Ani_Over";    // every cell of a solved board
inline constexpr const char* kAniBlind = "Shudu_Ani_Blind";  // over the whole solved grid

// When the cache has no animation of that name: builds one from the frames "%s/%s_%d.png"
// (folder, prefix, 1..count), delay seconds each, restoring the first frame at the end.
void LoadAnimation(const std::string& folder, const std::string& prefix, int count,
                   const std::string& name, float delay);
// The cached animation, or null.
stage::Animation* GetAnimation(const std::string& name);
// The three animations of the game.
void LoadGameAnimations();

// Plays a cached animation once on a new sprite centred at (x, y) in parent, scaled and at the
// z-order given, and removes the sprite at the end. Returns the sprite (null without animation).
stage::Node* PlayAnimationOnce(stage::Node* parent, const std::string& name, float x, float y,
                               float scale, int z);

}  // namespace shudu
