#pragma once
// Keyed text files: an XML file whose root element holds one child element per text, the
// child's element name being the key and its text the value:
//   <texts><TaskRewardDecs>Finish %d levels</TaskRewardDecs></texts>
// The file is found through the resource search list, so one file name gives the texts of the
// language whose folder comes first.
#include <string>

class XMLFileUnit {
 public:
  // Keeps the file name when the search list can find the file; false (and the unit stays empty)
  // otherwise.
  bool init(const std::string& fileName);
  // The text of the first child of the root whose element name equals key exactly (case
  // matters); "" when the unit is empty, the file is empty or not XML, no child has that name, or
  // the element holds no text. Reads the file again on every call, so a file replaced by a level
  // update is seen at once.
  std::string getStringByKey(const std::string& key) const;

  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
};
