#pragma once
// Screens of the games and their small set-up calls, found by name.
//
// The shell sits below the games, so the start menu cannot name their scenes. Each game registers
// what it offers when the executable starts (desktop/main.cpp calls the game's registration
// function), and the menu asks by name. A name nobody registered answers nullptr or false, and
// the menu button that needed it does nothing but log.
//
// Main thread only.
#include <functional>
#include <string>

namespace stage {
class Node;
class Scene;
}

namespace shell {

// A fresh scene, or nullptr when it cannot be built.
using SceneFactory = std::function<stage::Scene*()>;
// A set-up call with one integer (a Sudoku mode, a level number); ignored by hooks that need none.
using IntHook = std::function<void(int)>;

// Registering a name again replaces the earlier entry; an empty function removes it.
void registerSceneFactory(const std::string& name, SceneFactory factory);
bool hasSceneFactory(const std::string& name);
// The factory's scene, or nullptr (logged) when the name is unknown or the factory failed.
stage::Scene* createRegisteredScene(const std::string& name);

void registerHook(const std::string& name, IntHook hook);
bool hasHook(const std::string& name);
// Runs the hook; false (logged) when none is registered.
bool callHook(const std::string& name, int value = 0);

// A node that a layer above the shell adds to a parent (the promotion button of the start menu):
// it answers the node it added, or nullptr when it added none.
using NodeMaker = std::function<stage::Node*(stage::Node* parent, float x, float y, int z)>;
void registerNodeMaker(const std::string& name, NodeMaker maker);
bool hasNodeMaker(const std::string& name);
// The maker's node, or nullptr when none is registered or it added nothing.
stage::Node* callNodeMaker(const std::string& name, stage::Node* parent, float x, float y, int z);

// Forgets every registration (tests).
void clearRegistry();

// The names the start menu asks for.
namespace scenes {
inline constexpr const char* kSudokuLevels = "sudoku.levels";       // the Sudoku level list
inline constexpr const char* kBlocks = "blocks.game";               // the block puzzle
inline constexpr const char* kArithmetic = "arithmetic.levels";     // quick arithmetic levels
inline constexpr const char* kStarLink = "starlink.levels";         // star link level choice
inline constexpr const char* kHex = "hex.levels";                   // hex tangram level choice
inline constexpr const char* kPlusOne = "plusone.game";             // click plus one
}  // namespace scenes

namespace hooks {
// Chooses the Sudoku board (0 4x4, 1 6x6, 2 9x9, 3 X, 4 P) before its level list opens.
inline constexpr const char* kSudokuSetMode = "sudoku.setMode";
// Opens every Sudoku level (the rating reward).
inline constexpr const char* kSudokuOpenAllLevels = "sudoku.openAllLevels";
// Quick arithmetic: the play mode the level screen opens in.
inline constexpr const char* kArithmeticPlayMode = "arithmetic.setPlayMode";
}  // namespace hooks

namespace makers {
// The start menu's promotion button (the first cross-promotion list's current picture).
inline constexpr const char* kPromotionButton = "promotion.button";
}  // namespace makers

}  // namespace shell
