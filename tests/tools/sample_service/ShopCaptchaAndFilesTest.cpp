/*
 * Checks the service's shop, captcha and static-file roots through raw HTTP. The shop test reads
 * product and article JSON whose texts are percent-escaped and decodes them with percentDecoded
 * before comparing. The captcha test matches the XML challenge with a regex and follows the
 * picture link it names. The static-file test walks a table of paths, each with the content type
 * it expects and a check of the body, then asks for paths that must give 404. ShopCaptchaAndFiles
 * only adds origin, which builds URLs under the service's origin root.
 */
#include <functional>
#include <regex>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"

using namespace sampleservicetest;

namespace {

class ShopCaptchaAndFiles : public SampleServiceTest {
protected:
    std::string origin(const std::string& path) const { return service->roots().origin + path; }
};

// Turns each %XX into the byte with that hex value and copies everything else, so "a%20b" becomes
// "a b"; the resulting bytes are then compared with UTF-8 literals. The test i + 2 < size needs
// both hex digits to be present, so a '%' within the last two characters is copied as it is; '+'
// is not turned into a space.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(ShopCaptchaAndFiles, ShopRepliesCarryPercentEscapedTexts) {
    // at(0) throws when the list is empty, and gtest reports that as a failure of this test.
    auto product = send("GET", service->roots().shop + "conver.asp?ID=1003").json().at("productlist").at(0);
    // The raw field must still be escaped, so the service is seen to escape its texts rather than
    // send them as UTF-8 directly.
    EXPECT_EQ(product.at("title"), "%E4%B8%93%E5%9B%9B%E8%AF%8D%E6%B1%87%203000%20%26%20%E4%BE%8B%E5%8F%A5");
    EXPECT_EQ(percentDecoded(product.at("title")), "专四词汇 3000 & 例句");
    EXPECT_EQ(percentDecoded(product.at("price")), "¥ 32.00 / 册");
    // action and pic are fetched exactly as the service gave them, so they must be complete URLs.
    EXPECT_EQ(send("GET", product.at("action")).status, 200) << "the product page is served";
    EXPECT_EQ(send("GET", product.at("pic")).contentType, "image/png");

    auto article = send("GET", service->roots().shop + "info.asp?ID=2001").json();
    EXPECT_TRUE(percentDecoded(article.at("Info").at(0).at("detail")).starts_with("报名须知"));
    // A missing ID, and IDs without a fixture (9), must give an empty list in the reply; the
    // status is not checked.
    EXPECT_TRUE(send("GET", service->roots().shop + "conver.asp").json().at("productlist").empty()) << "no ID";
    EXPECT_TRUE(send("GET", service->roots().shop + "info.asp?ID=9").json().at("Info").empty());
    EXPECT_TRUE(send("GET", service->roots().shop + "conver.asp?ID=9").json().at("productlist").empty());
    // The "更多" list's three articles.
    for (const char* id : {"1", "2", "3"}) {
        SCOPED_TRACE(id);
        auto detail = send("GET", service->roots().shop + "info.asp?ID=" + id).json().at("Info").at(0).at("detail");
        EXPECT_FALSE(percentDecoded(detail).empty());
    }
}

TEST_F(ShopCaptchaAndFiles, CaptchaChallengesComeAsXML) {
    // o=xml asks for the XML form, and the entry value must come back in the <entry> element.
    auto reply = send("GET", service->roots().captcha + "interface/f/ttt/captcha/get.php?o=xml&entry=login");
    EXPECT_EQ(reply.contentType, "text/xml; charset=utf-8");
    std::smatch parts;
    // Captures the picture URL and the 16-hex-digit challenge id; the URL must then be that id's
    // PNG under /static/captcha on the origin.
    ASSERT_TRUE(std::regex_search(reply.body, parts,
                                  std::regex("<root><pic>([^<]+)</pic><q>[^<]+</q><cpt>([0-9a-f]{16})</cpt>"
                                             "<entry>login</entry></root>")))
        << reply.body;
    EXPECT_EQ(parts[1].str(), origin("/static/captcha/" + parts[2].str() + ".png"));
    auto picture = send("GET", parts[1].str());
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_TRUE(picture.body.starts_with("\x89PNG"));

    // Any other o value, here json, must give an XML error carrying errno 400 in the body; the
    // HTTP status is not checked.
    auto refused = send("GET", service->roots().captcha + "interface/f/ttt/captcha/get.php?o=json").body;
    EXPECT_NE(refused.find("<errno>400</errno>"), std::string::npos) << refused;
}

TEST_F(ShopCaptchaAndFiles, StaticFilesHaveTheirTypes) {
    // check runs only after the status and type checks, and it gets the whole body.
    struct Case {
        std::string path;
        const char* type;
        std::function<void(const std::string&)> check;
    };
    const Case cases[] = {
        {"/static/stems/q-2001.html", "text/html; charset=utf-8",
         [&](const std::string& body) {
             EXPECT_NE(body.find("<audio controls preload=\"metadata\" src=\"" + origin("/static/audio/q-2001.wav")),
                       std::string::npos);
             EXPECT_NE(body.find("<img src=\"" + origin("/static/pictures/football.png")), std::string::npos);
         }},
        {"/static/stems/q-2008.html", "text/html; charset=utf-8",
         [](const std::string& body) {
             EXPECT_EQ(body.find("<audio"), std::string::npos) << "not a listening page";
             EXPECT_EQ(body.find("<img"), std::string::npos) << "not a picture question";
             EXPECT_NE(body.find("Merci beaucoup"), std::string::npos);
         }},
        {"/static/guidance/tcf-intro.html", "text/html; charset=utf-8",
         [](const std::string& body) { EXPECT_NE(body.find("TCF"), std::string::npos); }},
        {"/static/video/q-2001.ogv", "video/ogg",
         [](const std::string& body) { EXPECT_EQ(body.substr(0, 4), "OggS"); }},
        {"/mobile-press.php", "text/html; charset=utf-8",
         [](const std::string& body) { EXPECT_NE(body.find("媒体报道"), std::string::npos); }},
        {"/static/audio/q-2001.wav", "audio/wav",
         [](const std::string& body) { EXPECT_TRUE(body.starts_with("RIFF")); }},
        {"/static/pictures/station.png", "image/png",
         [](const std::string& body) { EXPECT_TRUE(body.starts_with("\x89PNG")); }},
        {"/static/express_icon/sf.png", "image/png",
         [](const std::string& body) { EXPECT_TRUE(body.starts_with("\x89PNG")); }},
        {"/static/avatar/default", "image/png",
         [](const std::string& body) { EXPECT_TRUE(body.starts_with("\x89PNG")); }},
    };
    // ASSERT_EQ on the status returns from the whole test, so the cases after a missing file are
    // not tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = send("GET", origin(c.path));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, c.type);
        c.check(reply.body);
    }
    // Each of these must give 404: a name differing only in case, a path with '..' segments, a
    // stem and an avatar that do not exist, a recording for a stem page that has none (q-2008 has
    // no audio above), and an unknown picture.
    for (const char* missing :
         {"/static/express_icon/SF.png", "/static/guidance/../../CMakeLists.txt", "/static/stems/q-1.html",
          "/static/avatar/someone", "/static/audio/q-2008.wav", "/static/pictures/nowhere.png"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(send("GET", origin(missing)).status, 404);
    }
}

}  // namespace
