#pragma once
// The Cookie header of a request, from cookie text in the tab-separated cookie-file form
// (domain, tail-match, path, secure, expiry, name, value; "#" starts a comment, except that
// "#HttpOnly_" marks an HTTP-only cookie line).
#include <string>

// The host of an http or https URL in lower case, without user, port, path or query; empty when
// the URL is neither. *secure (when given) tells whether the scheme is https.
std::string HttpUrlHost(const std::string& url, bool* secure = nullptr);

// name=value pairs joined by ";" of the cookies that belong to the URL's host: the cookie's
// domain (a leading dot dropped) is the host itself or a domain the host lies under
// ("shop.example.org" under "example.org", never "badexample.org"; an address only matches
// itself). Cookies marked secure go to
// https URLs only. Lines that cannot be read, and cookies whose name or value could break the
// header (line breaks, ";"), are left out. Empty when nothing matches.
std::string BuildCookieHeader(const std::string& cookieText, const std::string& url);
