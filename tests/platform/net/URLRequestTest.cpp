/*
 * Checks that a mutable request copies every setting it carries and that the copy and the original
 * then change apart. Also checks that an HTTP response derives its MIME type, text encoding,
 * expected length and suggested file name from its headers and URL.
 */
#include "platform/net/URLRequest.h"

#include <gtest/gtest.h>

#include "platform/net/URLResponse.h"
#include "platform/ns/Number.h"

namespace {

TEST(URLRequestTest, CopiesKeepEverythingAndStayApart) {
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString("http://h/a"));
    EXPECT_EQ(request->HTTPMethod(), "GET");
    EXPECT_EQ(request->timeoutInterval(), 60.0);
    EXPECT_TRUE(request->HTTPShouldHandleCookies());
    request->setHTTPMethod("POST");
    request->setValue("application/json", "Content-Type");
    request->setValue("normal", "TOLV_Networking_Request_Tag");
    request->addValue("gzip", "Accept-Encoding");
    // Header names match without regard to case, so this lowercase name appends to the same
    // Accept-Encoding field, which gives "gzip, br" below.
    request->addValue("br", "accept-encoding");
    request->setHTTPBody(ns::Data::fromString("{}"));
    request->setTimeoutInterval(30);
    request->setProperty(ns::Number::withInt(7), "retries");

    auto copy = request->mutableCopy();
    EXPECT_EQ(copy->valueForHTTPHeaderField("content-type"), "application/json");
    EXPECT_EQ(copy->valueForHTTPHeaderField("Accept-Encoding"), "gzip, br");
    EXPECT_EQ(copy->valueForHTTPHeaderField("tolv_networking_request_tag"), "normal");
    EXPECT_EQ(copy->HTTPMethod(), "POST");
    EXPECT_EQ(copy->HTTPBody()->view(), "{}");
    EXPECT_EQ(copy->timeoutInterval(), 30.0);
    EXPECT_EQ(copy->propertyForKey("retries")->description(), "7");
    // Content-Type, the tag header and the merged Accept-Encoding make three fields, because the
    // two Accept-Encoding calls count as one.
    EXPECT_EQ(request->copy()->allHTTPHeaderFields()->count(), 3u);

    // An empty value removes the header and an empty object removes the property; the original
    // keeps both, so changes to the copy never reach it.
    copy->setValue(std::nullopt, "Content-Type");
    copy->setProperty({}, "retries");
    copy->setURL(ns::URL::withString("http://h/b"));
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "application/json");
    EXPECT_TRUE(request->propertyForKey("retries"));
    EXPECT_EQ(request->URL()->absoluteString(), "http://h/a");
    EXPECT_FALSE(copy->valueForHTTPHeaderField("Content-Type"));
    EXPECT_FALSE(copy->propertyForKey("retries"));

    // Setting a body stream drops the body data set earlier.
    copy->setHTTPBodyStream(ns::InputStream::withData(ns::Data::fromString("x")));
    EXPECT_FALSE(copy->HTTPBody());
    // Replacing all fields discards the two the copy still had instead of merging with them.
    copy->setAllHTTPHeaderFields(ns::Dictionary::of({{"A", ns::str("1")}}).get());
    EXPECT_EQ(copy->allHTTPHeaderFields()->count(), 1u);
}

TEST(HTTPURLResponseTest, ReadsTypeEncodingAndLengthFromHeaders) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        const char* mime;
        std::optional<std::string> encoding;
        std::int64_t length;
    };
    // In order: no headers give the default type and -1; the type is lowercased while the charset
    // keeps its case and loses its quotes; a non-numeric length gives -1; a Content-Encoding makes
    // the length unknown despite Content-Length; an empty type falls back to the default.
    const Case cases[] = {
        {{}, "application/octet-stream", std::nullopt, -1},
        {{{"Content-Type", "Application/JSON; Charset=\"UTF-8\""}, {"Content-Length", "12"}},
         "application/json",
         "UTF-8",
         12},
        {{{"content-type", "text/html;charset=gbk"}, {"Content-Length", "x"}}, "text/html", "gbk", -1},
        {{{"Content-Type", "text/plain"}, {"Content-Length", "5"}, {"Content-Encoding", "gzip"}},
         "text/plain",
         std::nullopt,
         -1},
        {{{"Content-Type", ""}}, "application/octet-stream", std::nullopt, -1},
    };
    for (const auto& c : cases) {
        ns::HeaderFields headers;
        for (const auto& [name, value] : c.headers) headers.set(name, value);
        auto response = ns::make<ns::HTTPURLResponse>(ns::URL::withString("http://h/dir/file.json"), 200, headers);
        EXPECT_EQ(response->MIMEType(), c.mime);
        EXPECT_EQ(response->textEncodingName(), c.encoding);
        EXPECT_EQ(response->expectedContentLength(), c.length);
        // Without Content-Disposition the name is the URL's last path component.
        EXPECT_EQ(response->suggestedFilename(), "file.json");
    }
    ns::HeaderFields attachment;
    attachment.set("Content-Disposition", "attachment; filename=\"report.pdf\"");
    EXPECT_EQ(ns::make<ns::HTTPURLResponse>(ns::URL::withString("http://h/"), 200, attachment)->suggestedFilename(),
              "report.pdf");
    // With no disposition and nothing after the root "/", the name is "Unknown".
    EXPECT_EQ(
        ns::make<ns::HTTPURLResponse>(ns::URL::withString("http://h/"), 200, ns::HeaderFields())->suggestedFilename(),
        "Unknown");
}

}  // namespace
