#pragma once
// The start of the app, run once when the engine has finished launching:
//   the first-run gift (300 gold, once per install, "giveGold");
//   the framework start (zorvane::common::initApp: the host's start call, the start counters);
//   the resource search list of the language variant; the share texts; the block puzzle's texts;
//   the design resolution (720 x 1280, stretched to the screen);
//   the steps that upper layers register (game settings, the ranking client, the online-parameter
//   worker), in the order registered;
//   the first scene.
// When the host's start call is unavailable the start-error toast is shown and the app ends; the
// rest still runs until the engine stops, as the host expects.
#include <functional>
#include <string>

namespace stage {
class Scene;
}

namespace shell {

// A start-up step owned by a layer above the shell. Steps run after the shell's own ones and
// before the first scene; a step with a name already registered replaces it.
void addStartupStep(const std::string& name, std::function<void()> step);
void removeStartupStep(const std::string& name);
// Names of the registered steps in the order they run.
std::string startupStepNames();

// What the first scene is (the start menu once it exists). Without one the app shows an empty
// base scene.
using SceneFactory = std::function<stage::Scene*()>;
void setFirstSceneFactory(SceneFactory factory);

// Gives the 300 gold of the first run unless "giveGold" says they were given.
void giveFirstRunGift();
inline constexpr int kFirstRunGold = 300;
// The id of this app at the ranking service.
inline constexpr int kRankingGameId = 30;

// The whole start (the gift included). Answers whether the framework started; the first scene
// runs either way.
bool runStartup();

}  // namespace shell
