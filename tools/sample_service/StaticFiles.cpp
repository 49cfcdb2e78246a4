/*
 * Serves everything under /static/. Handlers read their names from call.captures in pattern-group
 * order and answer not found when a name leads nowhere. Depending on the route, a handler
 * assembles HTML from the stem fixtures, reads a file from the static or media directory, returns
 * a stored avatar, or draws a PNG with PngImage.
 */
#include "tools/sample_service/StaticFiles.h"

#include <fstream>
#include <sstream>

#include "tools/sample_service/CaptchaService.h"
#include "tools/sample_service/PngImage.h"
#include "tools/sample_service/StemPictures.h"

namespace sampleservice {
namespace {

constexpr const char* kPNG = "image/png";

// Single quotes pass through unescaped, so the output fits text and double-quoted attributes only.
std::string escapedHTML(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A file that cannot be opened and an empty file both yield "", which every caller turns into not
// found.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "";
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The recording first, where the page opens; then the picture, shrunk to the page's width.
constexpr const char* kStemStyle =
    "<style>audio{display:block;width:100%}img{display:block;max-width:100%;height:auto;margin:8px 0}</style>";

}  // namespace

StaticFiles::StaticFiles(Store& store, const Fixtures& fixtures, std::filesystem::path directory,
                         std::filesystem::path mediaDirectory, std::string origin)
    : store_(store),
      fixtures_(fixtures),
      directory_(std::move(directory)),
      mediaDirectory_(std::move(mediaDirectory)),
      origin_(std::move(origin)) {}

void StaticFiles::addRoutes(Router& router) {
    // Each route wraps a member-function pointer together with this, so the router's handlers use
    // this object for as long as they are called. Every static route answers GET only.
    auto add = [&](const char* pattern, const char* name, Reply (StaticFiles::*handler)(const Call&) const) {
        router.add("GET", pattern, name, [this, handler](const Call& call) { return (this->*handler)(call); });
    };
    // The capture classes admit no '/' or '.', so a captured name cannot leave the directory it is
    // joined to.
    add("/static/stems/([a-z0-9-]+)\\.html", "GET /static/stems/{name}.html", &StaticFiles::stemPage);
    add("/static/pictures/([a-z0-9-]+)\\.png", "GET /static/pictures/{name}.png", &StaticFiles::stemPicture);
    add("/static/audio/([a-z0-9-]+)\\.wav", "GET /static/audio/{name}.wav", &StaticFiles::stemRecording);
    add("/static/(guidance|shop)/([a-z0-9-]+)\\.html", "GET /static/{folder}/{name}.html", &StaticFiles::page);
    add("/static/express_icon/([a-z0-9]+)\\.png", "GET /static/express_icon/{code}.png", &StaticFiles::expressIcon);
    add("/static/avatar/([a-z0-9-]+)", "GET /static/avatar/{name}", &StaticFiles::avatar);
    add("/static/captcha/([0-9a-f]+)\\.png", "GET /static/captcha/{cpt}.png", &StaticFiles::captchaPicture);
    add("/static/shop/([a-z0-9-]+)\\.png", "GET /static/shop/{name}.png", &StaticFiles::shopPicture);
    add("/static/video/([a-z0-9-]+)\\.ogv", "GET /static/video/{name}.ogv", &StaticFiles::analysisVideo);
}

Reply StaticFiles::stemPage(const Call& call) const {
    auto stem = fixtures_.stems.find(call.captures.at(0));
    if (stem == fixtures_.stems.end()) return Reply::notFound();
    std::string html = "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>" +
                       escapedHTML(stem->value("title", "")) + "</title>" + kStemStyle + "</head>\n<body>\n";
    // A missing "audio" flag means no player, and a missing title means an empty one. The
    // recording URL reuses the stem's own name, while the picture URL uses its "picture" member.
    if (stem->value("audio", false)) {
        html += "<audio controls preload=\"metadata\" src=\"" + origin_ + "/static/audio/" + call.captures.at(0) +
                ".wav\"></audio>\n";
    }
    const std::string picture = stem->value("picture", "");
    if (!picture.empty()) {
        html += "<img src=\"" + origin_ + "/static/pictures/" + escapedHTML(picture) + ".png\" alt=\"" +
                escapedHTML(stem->value("title", "")) + "\">\n";
    }
    // A stem without "paragraphs" gets none. A paragraph that is not a text makes get throw, which
    // handle turns into a 500.
    for (const auto& paragraph : stem->value("paragraphs", Json::array())) {
        html += "<p>" + escapedHTML(paragraph.get<std::string>()) + "</p>\n";
    }
    html += "</body></html>\n";
    return Reply::bytes("text/html; charset=utf-8", html);
}

Reply StaticFiles::stemPicture(const Call& call) const {
    auto png = stemPicturePNG(call.captures.at(0));
    return png ? Reply::bytes(kPNG, std::move(*png)) : Reply::notFound();
}

Reply StaticFiles::stemRecording(const Call& call) const {
    // The recording is read whole for each request; a missing or empty file is 404.
    std::string wave = contentsOf(mediaDirectory_ / (call.captures.at(0) + ".wav"));
    return wave.empty() ? Reply::notFound() : Reply::bytes("audio/wav", std::move(wave));
}

// Every question's grammar analysis plays the one video: what it shows does not matter here, only
// that the player has a real movie with speech to play.
Reply StaticFiles::analysisVideo(const Call&) const {
    std::string movie = contentsOf(mediaDirectory_ / "analysis.ogv");
    return movie.empty() ? Reply::notFound() : Reply::bytes("video/ogg", std::move(movie));
}

Reply StaticFiles::page(const Call& call) const {
    // The first capture is the folder (guidance or shop) and the second the page name, giving the
    // file "<data>/static/shop/<name>.html".
    std::string text = contentsOf(directory_ / call.captures.at(0) / (call.captures.at(1) + ".html"));
    return text.empty() ? Reply::notFound() : Reply::bytes("text/html; charset=utf-8", std::move(text));
}

Reply StaticFiles::expressIcon(const Call& call) const {
    const std::string& code = call.captures.at(0);
    for (const auto& company : fixtures_.courier.at("companies")) {
        std::string companyCode = company.at("com_code").get<std::string>();
        // URL codes are lowercase, so each fixture code is lowercased before comparing; a fixture
        // code "ABC" serves "/static/express_icon/abc.png".
        for (auto& c : companyCode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (companyCode != code) continue;
        PngImage icon(48, 48, {255, 255, 255});
        icon.fillCircle(24, 24, 23, PngImage::colorFor(code));
        std::string label = code.substr(0, 3);
        int scale = 3;
        // For a three-letter label at scale 3, width = 3·4·3 − 3 = 33, so x = 24 − 16 = 8 and y =
        // 24 − 7 = 17. This centres the label on the 48-pixel circle.
        int width = static_cast<int>(label.size()) * 4 * scale - scale;
        icon.drawText(24 - width / 2, 24 - 5 * scale / 2, label, scale, {255, 255, 255});
        return Reply::bytes(kPNG, icon.encoded());
    }
    return Reply::notFound();
}

Reply StaticFiles::avatar(const Call& call) const {
    const std::string& name = call.captures.at(0);
    // A stored avatar is returned with its stored content type. Only the name "default" falls back
    // to the drawn placeholder; any other unknown name is 404.
    if (auto stored = store_.avatar(name)) return Reply::bytes(stored->first, stored->second);
    if (name != "default") return Reply::notFound();
    PngImage picture(64, 64, {226, 232, 240});
    picture.fillCircle(32, 24, 12, {148, 163, 184});
    picture.fillCircle(32, 64, 26, {148, 163, 184});
    return Reply::bytes(kPNG, picture.encoded());
}

Reply StaticFiles::captchaPicture(const Call& call) const {
    std::string text = CaptchaService::pictureText(call.captures.at(0));
    PngImage picture(100, 40, {250, 246, 232});
    // Five faint lines seven pixels apart, at y = 6, 13, 20, 27 and 34, lie behind the text.
    for (int line = 0; line < 5; ++line) picture.fillRect(0, 6 + line * 7, 100, 1, {214, 204, 170});
    picture.drawText(14, 8, text, 5, {90, 60, 20});
    return Reply::bytes(kPNG, picture.encoded());
}

Reply StaticFiles::shopPicture(const Call& call) const {
    const std::string& name = call.captures.at(0);
    // Any name the pattern admits gets a drawn picture, so this route never answers 404.
    PngImage picture(200, 300, {248, 248, 248});
    picture.fillRect(20, 20, 160, 200, PngImage::colorFor(name));
    picture.fillRect(20, 240, 160, 12, {200, 200, 200});
    picture.fillRect(20, 262, 100, 12, {220, 120, 120});
    return Reply::bytes(kPNG, picture.encoded());
}

}  // namespace sampleservice
