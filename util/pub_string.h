#pragma once
// Text helpers of the app: formatting, splitting, replacing, number parsing, UTF-8 and GBK.
#include <cstddef>
#include <string>
#include <vector>

// printf-style formatting into a string of any length.
std::string PUB_strformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Clears out, then splits text at every occurrence of separator (one or more characters); pieces
// may be empty. Returns 0, or -1 for a null or empty text or separator (out stays empty).
int PUB_Split(const char* text, const char* separator, std::vector<std::string>& out);
int PUB_Split(const std::string& text, const std::string& separator, std::vector<std::string>& out);

// text with the first occurrence of from replaced by to; text unchanged when from does not occur
// (or is empty).
std::string PUB_strreplace(const std::string& text, const std::string& from, const std::string& to);

// The elements joined by separator; "" for an empty list.
std::string PUB_vecto2str(const std::vector<std::string>& list, const std::string& separator);

// Bytes taken by the first n characters of a UTF-8 text (the whole text when shorter); the count
// stops at the first byte that does not start a valid 1- to 4-byte sequence.
int PUB_getUTF8Length(const char* text, int n);
int PUB_getUTF8Length(const std::string& text, int n);

// GBK to UTF-8 into buffer (cleared first, at most size bytes including the closing NUL).
// 0 on success, -1 on failure (bad input, or the result does not fit).
int PUB_GBKToUTF8(const char* source, char* buffer, size_t size);
// The same, as a string of at most 5000 bytes; "" on failure.
std::string PUB_GBKToUTF8(const char* source);

// An optional '-' followed by decimal digits only ("-" alone and "" give 0). 0 on success;
// -1, with out untouched, for a null text, any other character, or a value outside int.
int PUB_atoi(const char* text, int& out);
// An optional '-', decimal digits and at most one '.' that is not the last character.
// 0 on success; -1, with out untouched, otherwise.
int PUB_atof(const char* text, float& out);
