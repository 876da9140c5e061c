#pragma once
// Recipes: what a person writes in content/ to describe one generated file.
//
// A recipe file holds blocks. A block starts on an unindented line, `picture NAME`, `sound NAME`
// or `style NAME`, and its keys follow on indented lines as `key value`. `style NAME` inside a
// block pulls in the keys of that style first (the block's own keys win). A key may carry a
// language, `text.zh`, `text.en`, `text.ja`; a picture with any such key is written once per
// language folder. `picture NAME for A..B` repeats the block for every number from A to B and
// puts the number in place of `{i}` in the name and the values; `{c}` in the name is the
// repeat's place as a letter (a, b, c, ...), for frames named by letter.
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Recipe {
  std::string what;    // "picture" or "sound"
  std::string name;    // path below the resource folder, "Main/LastStep.png"
  std::string folder;  // resource folder pair, "shudu_v4"
  std::string origin;  // "file:line", for messages
  int index = 0;       // the repeat number, 0 when the block does not repeat
  int count = 0;       // how many repeats the block has
  std::map<std::string, std::string> keys;

  // True when some key differs by language.
  bool localised() const;
  // The value of key for lang ("zh", "en", "ja"; "" for none): key.lang first, then key.
  const std::string* find(const std::string& key, const std::string& lang) const;
  std::string get(const std::string& key, const std::string& lang,
                  const std::string& fallback = "") const;
};

struct ParseError {
  std::string message;  // "file:line: what is wrong"
};

// Parses the text of one recipe file. Styles are shared across files through `styles`, so a
// style written in one file serves the files parsed after it (files are parsed in name order).
// Returns false and fills error on the first fault.
bool parseRecipes(const std::string& text, const std::string& fileName, const std::string& folder,
                  std::map<std::string, std::map<std::string, std::string>>& styles,
                  std::vector<Recipe>& out, ParseError& error);

}  // namespace assetgen
