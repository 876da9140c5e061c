/*
 * Runs one blocking GET through the shared HTTP client and returns status and body as plain
 * values. The tag names the request in the log.
 */
#include "framework/online/http_fetch.h"

#include "net/http_client.h"
#include "util/log.h"

namespace ns_common {

HttpAnswer httpFetch(const std::string& url, const std::string& tag) {
  auto* request = new CKvlHttpRequest();
  request->setRequestType(CKvlHttpRequest::kTypeGet);
  request->setUrl(url);
  request->setTag(tag);
  CKvlHttpResponse response(request);
  CKvlHttpClient::getInstance()->GetHttpResult(request, &response);
  HttpAnswer a;
  // On failure the default answer goes back, with code 0 and no body.
  if (!response.isSucceed()) {
    TLOGD("online", "[%s] failed: %s", tag.c_str(), response.getErrorBuffer().c_str());
    return a;
  }
  a.code = response.getResponseCode();
  a.body = response.getResponseText();
  return a;
}

}  // namespace ns_common
