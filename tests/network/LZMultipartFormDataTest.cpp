/*
 * Pins the exact bytes LZMultipartFormData produces, using its fixed boundary string, for form
 * fields, in-memory files and files read from disk. Each test builds a form on a request for a
 * local URL, appends parts, and compares bodyData() against expected text. Failing appends are
 * covered too: a non-file URL or a missing file makes appendPartWithFileURL return false, set the
 * error and leave the body untouched. The last test checks that quotes and line breaks in names
 * are percent-escaped, so they cannot open new headers or parts.
 */
#include "network/LZMultipartFormData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

TEST(LZMultipartFormData, OneFieldGivesTheExactParts) {
    auto form = ns::make<LZMultipartFormData>(ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1/")));
    form->appendPartWithFormData(*ns::Data::fromString("1"), "a");
    // With a single part, bodyData holds only the opening boundary, the part's headers, a blank
    // line and the value, with no closing boundary and no trailing line end.
    EXPECT_EQ(form->bodyData()->view(),
              "--7d33a816d302b6\r\n"
              "Content-Disposition: form-data; name=\"a\"\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n"
              "\r\n"
              "1");
}

TEST(LZMultipartFormData, PartsAreSeparatedByALineEndBeforeEachLaterBoundary) {
    auto form = ns::make<LZMultipartFormData>(ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1/")));
    form->appendPartWithFormData(*ns::Data::fromString("x"), "f");
    // Built with an explicit length of 5 so the embedded zero byte stays in the data instead of
    // ending the string.
    form->appendPartWithFileData(*ns::Data::fromString(std::string("\x89PNG\0", 5)), "img", "a.png", "image/png");
    // Appending empty data adds nothing, so the expected body still ends with the image bytes.
    form->appendData(ns::Data());
    // The line end before the second boundary belongs to the separator, not to the first value;
    // the file part carries no Content-Transfer-Encoding header.
    EXPECT_EQ(form->bodyData()->view(),
              std::string("--7d33a816d302b6\r\n"
                          "Content-Disposition: form-data; name=\"f\"\r\n"
                          "Content-Type: text/plain; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: 8bit\r\n"
                          "\r\n"
                          "x"
                          "\r\n--7d33a816d302b6\r\n"
                          "Content-Disposition: form-data; name=\"img\"; filename=\"a.png\"\r\n"
                          "Content-Type: image/png\r\n"
                          "\r\n"
                          "\x89PNG") +
                  std::string(1, '\0'));
}

TEST(LZMultipartFormData, AFileOnDiskBecomesAFilePartAndBadURLsFail) {
    // The process id in the file name keeps concurrent runs from sharing one temporary file.
    auto path = std::filesystem::temp_directory_path() / ("lz-multipart-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "answer sheet";
    auto form = ns::make<LZMultipartFormData>(ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1/")));
    ns::Ref<ns::Error> error;
    ASSERT_TRUE(form->appendPartWithFileURL(ns::URL::fileURLWithPath(path.string()), "sheet", &error));
    std::string body(form->bodyData()->view());
    // rfind starting at position 0 can only match at the very start, so this asserts the body
    // begins with the file part's headers; the Content-Type value itself is left unpinned.
    EXPECT_EQ(body.rfind("--7d33a816d302b6\r\nContent-Disposition: form-data; name=\"sheet\"; filename=\"" +
                             path.filename().string() + "\"\r\nContent-Type: ",
                         0),
              0u);
    EXPECT_TRUE(body.ends_with("\r\n\r\nanswer sheet"));
    std::filesystem::remove(path);

    auto before = form->bodyData()->length();
    // An http URL is not a file URL, so the append fails and reports code -1000.
    EXPECT_FALSE(form->appendPartWithFileURL(ns::URL::withString("http://127.0.0.1/a.txt"), "web", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), -1000);
    error = nullptr;
    // The file was removed above, so appending the same path now fails as well.
    EXPECT_FALSE(form->appendPartWithFileURL(ns::URL::fileURLWithPath(path.string()), "gone", &error));
    EXPECT_TRUE(error);
    // Neither failed append left anything in the body.
    EXPECT_EQ(form->bodyData()->length(), before);
}

TEST(LZMultipartFormData, QuotesAndLineBreaksInNamesStayInsideTheirParameter) {
    struct Case {
        std::string name;
        std::string fileName;
        std::string disposition;
    };
    // Each case pairs a hostile name or file name with the Content-Disposition value expected:
    // double quotes become %22, CR becomes %0D and LF becomes %0A, while non-ASCII letters pass
    // through as they are.
    const Case cases[] = {
        {"a\"; filename=\"x.php", "", "form-data; name=\"a%22; filename=%22x.php\""},
        {"a\r\nContent-Type: text/html", "", "form-data; name=\"a%0D%0AContent-Type: text/html\""},
        {"a\n\r\n--7d33a816d302b6\r\nContent-Disposition: form-data; name=\"admin\"", "",
         "form-data; name=\"a%0A%0D%0A--7d33a816d302b6%0D%0AContent-Disposition: form-data; name=%22admin%22\""},
        {"img", "a.png\"\r\nX: 1", "form-data; name=\"img\"; filename=\"a.png%22%0D%0AX: 1\""},
        {"f", "\u00e9t\u00e9.png", "form-data; name=\"f\"; filename=\"\u00e9t\u00e9.png\""},
    };
    for (const auto& c : cases) {
        auto form =
            ns::make<LZMultipartFormData>(ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1/")));
        if (c.fileName.empty()) {
            form->appendPartWithFormData(*ns::Data::fromString("v"), c.name);
        } else {
            form->appendPartWithFileData(*ns::Data::fromString("v"), c.name, c.fileName, "image/png");
        }
        std::string body(form->bodyData()->view());
        // The search starts at offset 18 because two dashes plus the 14-character boundary fill
        // offsets 0 to 15 and its line end fills 16 and 17; the substring therefore ends at the
        // close of the Content-Disposition line.
        EXPECT_EQ(body.substr(0, body.find("\r\n", 18)), "--7d33a816d302b6\r\nContent-Disposition: " + c.disposition)
            << c.name;
        // One boundary, and the part's own headers only.
        EXPECT_EQ(body.find("\r\n--7d33a816d302b6"), std::string::npos) << c.name;
        // A field part has five line ends (boundary, disposition, type, transfer encoding, blank
        // line), and a file part has four because it lacks the transfer-encoding line; any extra
        // newline means an unescaped break got through.
        EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), c.fileName.empty() ? 5 : 4) << c.name;
    }
}
