#pragma once
// "NetBestValue.db": the best values the ranking service has already accepted, so a value that
// is no better is never sent again. The table and its statements keep their long-standing text;
// every value is bound, so no name can change a statement.
//
// Used by the ranking worker only.
#include <optional>
#include <string>

struct sqlite3;

namespace ns_common {

class NetBestValueDb {
 public:
  struct Row {
    char prop = '1';
    int bestValue = 0;
  };
  enum class Lookup { Found, Missing, Failed };

  // Opens the file and creates the table when it is missing; false when the file cannot be used.
  bool open(const std::string& path);
  void close();
  ~NetBestValueDb() { close(); }

  Lookup find(const std::string& hurdleKey, Row* row);
  bool insert(const std::string& hurdleKey, char prop, int value);
  bool update(const std::string& hurdleKey, char prop, int value);

 private:
  bool tableExists();
  sqlite3* db_ = nullptr;
};

}  // namespace ns_common
