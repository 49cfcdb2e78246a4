#include "network/LZMultipartFormData.h"

#include <gtest/gtest.h>

TEST(LZMultipartFormData, OneFieldGivesTheExactParts) {
    auto form = ns::make<LZMultipartFormData>(ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1/")));
    form->appendPartWithFormData(*ns::Data::fromString("1"), "a");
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
    form->appendPartWithFileData(*ns::Data::fromString(std::string("\x89PNG\0", 5)), "img", "a.png", "image/png");
    form->appendData(ns::Data());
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
