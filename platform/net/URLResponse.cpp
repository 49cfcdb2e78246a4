/*
 * Builds response metadata. A generic response takes its MIME type and length as given, while an
 * HTTP response derives its MIME type, text encoding and expected length from its header fields.
 * Small helpers trim header text, pick one name=value parameter after the first semicolon and
 * strip quotes. An HTTP response prefers a Content-Disposition file name over the URL.
 */
#include "platform/net/URLResponse.h"

#include <algorithm>
#include <charconv>

#include "platform/net/AsciiLowercase.h"

namespace ns {
namespace {

constexpr const char* kOctetStream = "application/octet-stream";

std::string_view trimHeaderSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string unquoted(std::string_view text) {
    text = trimHeaderSpace(text);
    // Only one surrounding pair of double quotes is removed; a lone quote stays, since the text
    // must be at least two characters long.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// The value of one "name=value" parameter of a header such as Content-Type.
std::optional<std::string> headerParameter(std::string_view header, std::string_view name) {
    // Scanning starts at the first semicolon, so the leading value itself is never taken for a
    // parameter. Only the header side is lowercased, so `name` must be given in lower case. With
    // "text/html; Charset="UTF-8"" and name "charset", the one piece gives UTF-8.
    std::size_t start = header.find(';');
    while (start != std::string_view::npos) {
        std::size_t end = header.find(';', start + 1);
        auto piece = trimHeaderSpace(
            header.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1));
        auto equals = piece.find('=');
        if (equals != std::string_view::npos && asciiLowercased(trimHeaderSpace(piece.substr(0, equals))) == name) {
            return unquoted(piece.substr(equals + 1));
        }
        start = end;
    }
    return std::nullopt;
}

std::int64_t contentLength(const HeaderFields& headers) {
    auto text = headers.value("Content-Length");
    // A missing Content-Length, or any Content-Encoding at all, makes the length unknown.
    if (!text || headers.value("Content-Encoding")) return -1;
    std::int64_t length = -1;
    auto value = trimHeaderSpace(*text);
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole trimmed text must be a non-negative number, else the result is -1: "12abc" leaves
    // characters over, "-5" is negative, and a value past the 64-bit range fails to parse.
    if (error != std::errc() || end != value.data() + value.size() || length < 0) return -1;
    return length;
}

}  // namespace

URLResponse::URLResponse(Ref<ns::URL> url, std::string mimeType, std::int64_t expectedContentLength,
                         std::optional<std::string> textEncodingName)
    : url_(std::move(url)),
      mimeType_(mimeType.empty() ? std::string(kOctetStream) : asciiLowercased(mimeType)),
      expectedContentLength_(expectedContentLength),
      textEncodingName_(std::move(textEncodingName)) {}

std::string URLResponse::suggestedFilename() const {
    std::string name = url_ ? url_->lastPathComponent() : std::string();
    // Both an empty last component and a root "/" fall back to "Unknown".
    return name.empty() || name == "/" ? std::string("Unknown") : name;
}

// The base is constructed first, so contentLength reads the headers parameter before headers_
// takes it, and the empty MIME type sets the octet-stream default.
HTTPURLResponse::HTTPURLResponse(Ref<ns::URL> url, int statusCode, HeaderFields headers)
    : URLResponse(std::move(url), {}, contentLength(headers), std::nullopt),
      statusCode_(statusCode),
      headers_(std::move(headers)) {
    // For "Text/HTML; charset=utf-8" the type becomes "text/html" and the encoding "utf-8".
    if (auto type = headers_.value("Content-Type")) {
        auto mime = asciiLowercased(trimHeaderSpace(std::string_view(*type).substr(0, type->find(';'))));
        // A Content-Type of only parameters keeps the default type but still sets the charset;
        // without a charset parameter the encoding stays empty.
        if (!mime.empty()) mimeType_ = mime;
        textEncodingName_ = headerParameter(*type, "charset");
    }
}

std::string HTTPURLResponse::suggestedFilename() const {
    if (auto disposition = headers_.value("Content-Disposition")) {
        if (auto name = headerParameter(*disposition, "filename"); name && !name->empty()) return *name;
    }
    return URLResponse::suggestedFilename();
}

std::string HTTPURLResponse::description() const {
    return "<" + className() + " " + (url_ ? url_->absoluteString() : std::string("(null)")) + " status " +
           std::to_string(statusCode_) + ">";
}

std::string mimeTypeForFileName(std::string_view fileName) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"json", "application/json"},
        {"txt", "text/plain"},
        {"html", "text/html"},
        {"htm", "text/html"},
        {"xml", "text/xml"},
        {"plist", "application/x-plist"},
        {"wav", "audio/wav"},
        {"mp3", "audio/mpeg"},
        {"css", "text/css"},
        {"js", "application/javascript"},
    };
    auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return kOctetStream;
    // The extension is what follows the last dot, lowercased and looked up linearly: "Photo.JPG"
    // gives image/jpeg, while "a.tar.gz" gives "gz" and so the default.
    auto extension = asciiLowercased(fileName.substr(dot + 1));
    for (const auto& [ext, type] : kTypes) {
        if (ext == extension) return std::string(type);
    }
    return kOctetStream;
}

}  // namespace ns
