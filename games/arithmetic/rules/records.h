#pragma once
// The player's quick-arithmetic record in the key-value store: total points, grade and the best
// time of every mode. Owned by SSMyUserHelper; the store is the engine's or, in tests, memory.
#include <string>

namespace susuan {

class IIntStore {
 public:
  virtual ~IIntStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
};

inline constexpr const char* TAG_INTEGRAL = "TagIntegral";
inline constexpr const char* TAG_GRADE = "TagGrade";
inline constexpr const char* TAG_TIME24S = "Time24S";
inline constexpr const char* TAG_TIME24D = "Time24D";
inline constexpr const char* kHelperExistKey = "SSMyUserHelperExist";

// The best-time key of a mode (1 to 10); empty for any other.
std::string BestTimeKey(int mode);
// A game sets a new best time only with every one of the nine answers right, and only when it
// was strictly faster than the record (0: no record yet).
bool IsNewBestTime(int right, int seconds, int storedSeconds);

class SSMyUserHelper {
 public:
  // The first use of a store writes the defaults once per installation.
  explicit SSMyUserHelper(IIntStore& store);

  // Read back as what they mean: the total never below 0, the grade 0 to 8, a best time below 0
  // as no record (0).
  int total();
  int grade();
  int bestTime(int mode);
  // Stores the total (never below 0) and the grade it reaches (a total below 50 leaves the grade
  // as it is).
  void changeUserIntegral(int total);
  // Stores seconds as the mode's best time when the game earns it; true when it did.
  bool offerTime(int mode, int right, int seconds);

 private:
  IIntStore& store_;
};

}  // namespace susuan
