#pragma once
// The ranking operations as commands: each builds its request, runs one exchange over a fresh
// connection and decodes the reply. Nothing is shared between exchanges, so several threads may
// send at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ranking/cmd_types.h"

namespace kvlrank {

class ICmdManager {
 public:
  // The one manager for this server (made on the first call; nullptr for an empty server name).
  static ICmdManager* GetInterfaceInstance(const std::string& server, int port);
  static void DestroyInstance();
  virtual ~ICmdManager() = default;

  virtual int32_t CreateUser(SUserCreateParam& p) = 0;  // the new id, 0 on failure
  virtual int ModifyUserName(SUserInfo& p) = 0;
  virtual int SetMissionPoints(SPointSetParam& p, std::vector<uint8_t>& codes) = 0;
  virtual int SearchRankOnce(SRankParam& p, SRankResult& out) = 0;
  virtual int SearchUserRank(SPointSearchRankParam& p, std::vector<SPointSearchRankResult>& out) = 0;
  virtual int SearchMultiPoints(SPointSearchNtoMParam& p, std::vector<SRankRecord>& out) = 0;
  virtual int SearchUserNearByPoints(SPointSearchNearByParam& p, std::vector<SRankRecord>& out) = 0;
  virtual int GiftRequest(SGiftParam& p, SGiftReply& out) = 0;
  virtual int GiftConfirm(SGiftParam& p) = 0;
  virtual int ChaptRequest(SChaptReqParam& p, std::vector<int32_t>& versions) = 0;
  virtual int ChaptURL(SChaptURLParam& p, SChaptURLResult& out) = 0;
  virtual int SearchMyPostion(const SPointSearchMyPostion& p, std::vector<SRankRecord>& out) = 0;
  virtual int FixReferee(const SFixReferee& p, SFixRefereeResult& out) = 0;
  virtual int SearchReferee(const SSearchReferee& p, SSearchRefereeResult& out) = 0;
  // Sends data under a command of the caller's; the 4-byte code the server answers.
  virtual int setCustomData(const void* data, int n, uint32_t command) = 0;
  // Sends data and copies the reply body into buffer; 7 when it does not fit.
  virtual int getCustomData(const void* data, int n, void* buffer, int size, int* got, uint32_t command) = 0;
};

class CCmdManager : public ICmdManager {
 public:
  // One request payload out, its reply payload back; false when no reply came.
  using Exchange = std::function<bool(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply)>;

  // Exchanges go to server:port over a fresh KVLClient connection each.
  CCmdManager(std::string server, int port);
  // Exchanges go through the given function (tests, other transports).
  explicit CCmdManager(Exchange exchange);
  ~CCmdManager() override;

  int32_t CreateUser(SUserCreateParam& p) override;
  int ModifyUserName(SUserInfo& p) override;
  int SetMissionPoints(SPointSetParam& p, std::vector<uint8_t>& codes) override;
  int SearchRankOnce(SRankParam& p, SRankResult& out) override;
  int SearchUserRank(SPointSearchRankParam& p, std::vector<SPointSearchRankResult>& out) override;
  int SearchMultiPoints(SPointSearchNtoMParam& p, std::vector<SRankRecord>& out) override;
  int SearchUserNearByPoints(SPointSearchNearByParam& p, std::vector<SRankRecord>& out) override;
  int GiftRequest(SGiftParam& p, SGiftReply& out) override;
  int GiftConfirm(SGiftParam& p) override;
  int ChaptRequest(SChaptReqParam& p, std::vector<int32_t>& versions) override;
  int ChaptURL(SChaptURLParam& p, SChaptURLResult& out) override;
  int SearchMyPostion(const SPointSearchMyPostion& p, std::vector<SRankRecord>& out) override;
  int FixReferee(const SFixReferee& p, SFixRefereeResult& out) override;
  int SearchReferee(const SSearchReferee& p, SSearchRefereeResult& out) override;
  int setCustomData(const void* data, int n, uint32_t command) override;
  int getCustomData(const void* data, int n, void* buffer, int size, int* got, uint32_t command) override;

 private:
  // Runs one exchange; false when no reply arrived.
  bool send(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply);
  // One referee command, sent again in the older form when the service does not take the newer.
  template <typename Param>
  int referee(const Param& p, uint32_t command, std::vector<uint8_t> (*encode)(const Param&), int32_t* out);
  Exchange exchange_;
  bool countsInit_ = false;
};

}  // namespace kvlrank
