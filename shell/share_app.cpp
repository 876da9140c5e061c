#include "shell/share_app.h"

#include "platform/zorvane_common.h"
#include "shell/rewards.h"
#include "shell/share_content.h"
#include "stage/geometry.h"
#include "util/pub_string.h"

namespace {
// Where a share menu points on a large screen.
constexpr stage::Vec2 kShareMenuAnchor(420, 660);

std::string orEmpty(const char* text) { return text ? text : ""; }

// The online text under the parameter named by key, else the default.
std::string onlineOr(const char* key, const char* fallback) {
  const std::string name = orEmpty(key);
  std::string text = name.empty() ? "" : zorvane::common::getOnlineConfigParams(name);
  return text.empty() ? orEmpty(fallback) : text;
}
}  // namespace

namespace shell {

std::string shareTextForScore(int score) {
  if (score < 0) return onlineOr(Ln_Online_Share_Content, Ln_Share_Content);
  const std::string text = onlineOr(Ln_Online_Share_Content_2, Ln_Share_Content_2);
  return PUB_strreplace(text, "{0}", std::to_string(score));
}

}  // namespace shell

void shareApp(int score) {
  const std::string text = shell::shareTextForScore(score);
  zorvane::common::shareApp(text, text, shareResultHandler, kShareMenuAnchor);
}
