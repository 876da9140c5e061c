/*
 * Looks up texts by element name in an XML file: init checks and remembers the file name, and
 * getStringByKey reads and parses that file for each lookup.
 */
#include "shell/xml_file_unit.h"

#include <tinyxml2.h>

#include "stage/data/file_utils.h"
#include "util/log.h"

bool XMLFileUnit::init(const std::string& fileName) {
  // Cleared first, so a failed second init does not leave the earlier file in use.
  fileName_.clear();
  if (fileName.empty() || !stage::FileUtils::instance().isFileExist(fileName)) {
    TLOGW("texts", "text file %s not found in the search list", fileName.c_str());
    return false;
  }
  fileName_ = fileName;
  return true;
}

std::string XMLFileUnit::getStringByKey(const std::string& key) const {
  if (fileName_.empty()) return {};
  std::string text;
  if (!stage::FileUtils::instance().readFile(fileName_, text) || text.empty()) return {};

  // Entities are decoded and whitespace is kept, so line breaks and leading spaces in a text
  // survive.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    TLOGW("texts", "text file %s is not readable XML", fileName_.c_str());
    return {};
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root) return {};
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // The first match ends the search, so a later duplicate key is ignored.
    if (key != e->Name()) continue;
    // Only text counts as the value: an element that starts with a comment or a child element
    // holds no text of its own.
    const tinyxml2::XMLNode* first = e->FirstChild();
    const tinyxml2::XMLText* t = first ? first->ToText() : nullptr;
    return t && t->Value() ? std::string(t->Value()) : std::string();
  }
  return {};
}
