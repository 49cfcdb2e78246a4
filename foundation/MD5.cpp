/*
 * Computes the MD5 of text cut at its first NUL, as lower-case hex; the optional overload maps nil
 * to nil.
 */
#include "foundation/MD5.h"

#include "platform/ns/Digest.h"
#include "platform/ns/Hex.h"

std::string md5HexString(std::string_view text) {
    // With no NUL this is npos, and substr keeps the whole text.
    std::size_t nul = text.find('\0');
    return ns::lowercaseHex(ns::md5Digest(text.substr(0, nul)));
}

std::optional<std::string> md5HexString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return md5HexString(std::string_view(*text));
}
