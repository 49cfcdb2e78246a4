/*
 * Gives tests a plain libcurl client for the sample service and a fixture that runs one service
 * per test. send builds one easy handle per call, collects the reply body through appendBody into
 * an HTTPResult, and then reads back the status and content type; postJSON builds on send and adds
 * the JSON content type. SampleServiceTest starts the service in its constructor with a database
 * file inside its own TemporaryFolder, so restart reopens the same stored state, and exam and
 * courier put a path after the service's roots. folder is declared before service, so it is built
 * before the constructor's start() uses its path, and the service is destroyed before the folder
 * is removed.
 */
#pragma once

// Talks to the sample service the way any client would: plain libcurl, so that what the service
// answers is checked independently of the project's own network code.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample_service/Json.h"
#include "tools/sample_service/SampleService.h"

namespace sampleservicetest {

using sampleservice::Json;

// code is libcurl's transfer result, kept apart from status, so a transport failure and an HTTP
// error reply can be told apart.
struct HTTPResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string contentType;
    std::string body;

    Json json() const { return Json::parse(body, nullptr, false); }
};

// libcurl's write callback: appends the size × count bytes to the std::string passed as
// CURLOPT_WRITEDATA and returns that same count, since returning any other number makes libcurl
// abort the transfer.
inline std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One request; `headers` are "Name: value" lines.
inline HTTPResult send(const std::string& method, const std::string& url, const std::string& body = {},
                       const std::vector<std::string>& headers = {}) {
    HTTPResult result;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // A body is attached when it is non-empty, and for POST even when empty, so an empty POST
    // still sends a zero-length payload; CUSTOMREQUEST keeps the method name whatever POSTFIELDS
    // would imply.
    if (!body.empty() || method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    // Caps each request at 10 seconds so a hung service cannot stall the test; NOSIGNAL keeps
    // libcurl from using signals for that timeout.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A failed transfer shows only in code; status and contentType are still read, and contentType
    // stays empty when no type came back.
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) result.contentType = type;
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return result;
}

inline const std::string kJSONType = "Content-Type: application/json; charset=utf-8";

// headers is taken by value so that the JSON content type can be appended without touching the
// caller's list.
inline HTTPResult postJSON(const std::string& url, const Json& body, std::vector<std::string> headers = {}) {
    headers.push_back(kJSONType);
    return send("POST", url, body.dump(), headers);
}

// A temporary folder removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern
        // must be a writable buffer; std::string::data() gives one.
        std::string pattern = (std::filesystem::temp_directory_path() / "sample-service-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A running service on a free port with a database of its own, which a test can restart.
class SampleServiceTest : public ::testing::Test {
protected:
    SampleServiceTest() { start(); }

    void start() { service = std::make_unique<sampleservice::SampleService>(options()); }
    // The old service is destroyed before the new one is built on the same database file, so a
    // test can check what survives a restart.
    void restart() {
        service.reset();
        start();
    }
    sampleservice::SampleService::Options options() const {
        sampleservice::SampleService::Options options;
        options.database = folder.path() / "state.sqlite";
        return options;
    }

    std::string exam(const std::string& path) const { return service->roots().exam + path; }
    std::string courier(const std::string& path) const { return service->roots().courier + path; }

    // Signs in a fixture account and answers its token.
    std::string login(const std::string& phone = "13800000001", const std::string& password = "bonjour123") {
        // The fixture account's phone and password are the defaults; any other pair exercises a
        // refused login.
        auto reply = postJSON(exam("user/login"), {{"phone_number", phone}, {"password", password}}).json();
        EXPECT_TRUE(reply.contains("access_token")) << reply.dump();
        // When the login fails, the expectation records the whole reply and the caller gets an
        // empty token.
        return reply.value("access_token", "");
    }
    static std::string tokenHeader(const std::string& token) { return "HTTP-AUTHORIZATION: " + token; }

    TemporaryFolder folder;
    std::unique_ptr<sampleservice::SampleService> service;
};

}  // namespace sampleservicetest
