/*
 * Fills the four global share texts for the host's language variant; the online names point at
 * literals, while both defaults share one static string.
 */
#include "shell/share_content.h"

#include <string>

#include "platform/settings.h"
#include "shell/language.h"

const char* Ln_Online_Share_Content = "";
const char* Ln_Online_Share_Content_2 = "";
const char* Ln_Share_Content = "";
const char* Ln_Share_Content_2 = "";

void initShareContent() {
  // The texts live as long as the process; screens keep the pointers.
  static std::string defaultText;
  const int variant = shell::getLanguageVariant();
  Ln_Online_Share_Content = shell::textForVariant(variant, "ZhShare1", "JaShare1", "EnShare1");
  Ln_Online_Share_Content_2 = shell::textForVariant(variant, "ZhShare2", "JaShare2", "EnShare2");
  defaultText = std::string(shell::textForVariant(
                    variant, "这个游戏可以让博士头疼，也可以被小学生破解，喜欢逻辑推理的你，赶紧来数独挑战吧！",
                    "このゲームは博士に悩ませ、小学生に解けられます。論理や推理が好きなあなたは速く試しましょう！",
                    "Come to play Sudoku together，develop your intelligence！")) +
                platform::settings().downloadLink;
  // Taken only after the string is complete, because assigning may move its buffer. For the same
  // reason initShareContent belongs before any screen picks up these pointers.
  Ln_Share_Content = defaultText.c_str();
  Ln_Share_Content_2 = defaultText.c_str();
}
