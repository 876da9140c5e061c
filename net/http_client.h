#pragma once
// A small synchronous HTTP GET client over the host's transport (the host class
// platform::host::kHttpConnection). A request runs to completion in the calling thread; any number
// of threads may run requests at once, each with its own request and response.
//
// Use: make a request, make the response with it (the response owns the request), set type 0 (GET),
// the URL and a tag, call GetHttpResult, read the response, delete the response.
//
// A response counts as succeeded only when the transfer ran and the server answered with a status
// code (a 404 page counts: callers judge the body). A transport that cannot connect, a host without
// the transport, a response without a status code and a body above the "http_body_limit" setting
// are failures with an error text.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CKvlHttpRequest {
 public:
  enum Type { kTypeGet = 0, kTypePost = 1 };

  // Type 1, which is not performed: callers set kTypeGet.
  CKvlHttpRequest() = default;

  int getRequestType() const { return type_; }
  void setRequestType(int type) { type_ = type; }
  const std::string& getUrl() const { return url_; }
  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getTag() const { return tag_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  // The caller's own pointer; the client never reads it.
  void* getUserData() const { return userData_; }
  void setUserData(void* p) { userData_ = p; }
  // Lines "Name: value"; the text after the first colon is sent as the value as it is (a leading
  // blank included). Lines without a colon or with a line break are not sent.
  const std::vector<std::string>& getHeaders() const { return headers_; }
  void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  // Cookie-file text (net/http_cookies.h); empty when none.
  const std::string& getCookieText() const { return cookieText_; }
  void setCookieText(std::string text) { cookieText_ = std::move(text); }
  // Kept for other request types; a GET sends no body.
  const std::vector<char>& getRequestData() const { return requestData_; }
  void setRequestData(const char* data, size_t length) { requestData_.assign(data, data + length); }

 private:
  int type_ = kTypePost;
  std::string url_;
  std::string tag_;
  void* userData_ = nullptr;
  std::vector<std::string> headers_;
  std::string cookieText_;
  std::vector<char> requestData_;
};

class CKvlHttpResponse {
 public:
  // Takes the request over; it is deleted with the response.
  explicit CKvlHttpResponse(CKvlHttpRequest* request) : request_(request) {}

  CKvlHttpRequest* getHttpRequest() const { return request_.get(); }
  bool isSucceed() const { return succeeded_; }
  void setSucceed(bool v) { succeeded_ = v; }
  const std::vector<char>& getResponseData() const { return body_; }
  std::string getResponseText() const { return std::string(body_.begin(), body_.end()); }
  void setResponseData(const std::string& bytes) { body_.assign(bytes.begin(), bytes.end()); }
  // Every response header as one text.
  const std::vector<char>& getResponseHeader() const { return headerText_; }
  void setResponseHeader(const char* text, size_t length) { headerText_.assign(text, text + length); }
  int getResponseCode() const { return code_; }
  void setResponseCode(int code) { code_ = code; }
  const std::string& getErrorBuffer() const { return error_; }
  void setErrorBuffer(const std::string& text) { error_ = text; }
  // The response's "set-cookie" header; empty when none.
  const std::string& getCookieText() const { return cookieText_; }
  void setCookieText(const std::string& text) { cookieText_ = text; }

 private:
  std::unique_ptr<CKvlHttpRequest> request_;
  bool succeeded_ = false;
  std::vector<char> body_;
  std::vector<char> headerText_;
  int code_ = 0;
  std::string error_;
  std::string cookieText_;
};

// Replaces the response's header text with the given bytes.
void KvlWriteHeaderData(const char* text, size_t length, CKvlHttpResponse* response);

class CKvlHttpClient {
 public:
  // Made on first use (safe when several threads ask first at once); lives until destroyInstance.
  static CKvlHttpClient* getInstance();
  static void destroyInstance();

  // Performs request (of type 0) and fills response. A null request or response does nothing; a
  // request of another type leaves the response untouched.
  void GetHttpResult(CKvlHttpRequest* request, CKvlHttpResponse* response);

  // Seconds: 3 to connect, 5 of silence while reading.
  int getConnectTimeout() const { return connectTimeout_; }
  int getReadTimeout() const { return readTimeout_; }
  void setTimeouts(int connectSeconds, int readSeconds) {
    connectTimeout_ = connectSeconds;
    readTimeout_ = readSeconds;
  }

 private:
  CKvlHttpClient() = default;
  std::atomic<int> connectTimeout_{3};
  std::atomic<int> readTimeout_{5};
};
