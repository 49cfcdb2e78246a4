#pragma once

// The application client of the exam and courier screens, and its variants.

#include "network/LZUniversalNetworkClient.h"

inline constexpr const char* LZWorkableBackupAPIFoundedNotification = "LZWorkableBackupAPIFoundedNotification";

class LZNetworkClient : public LZUniversalNetworkClient {
    NS_OBJECT(LZNetworkClient, LZUniversalNetworkClient)
public:
    LZNetworkClient() = default;

    // The courier screens' one client, on the courier service root.
    static ns::Ref<LZNetworkClient> sharedClient();
    static ns::Ref<LZNetworkClient> sharedTestClientForServer(const std::string&) { return sharedClient(); }

    // Stores the forced-https choice that `forceHTTPS` answers in "App_Misc_Configs" and tells
    // every client that it changed.
    static void setForceHTTPS(bool force);
    // The stored "machinePlatForm" when it holds more than white space; otherwise the device's
    // platform name, stored there first.
    static std::string ua();

    void handleWorkableBackupAPIFoundedNotification();
    // The default query parameter "lang" from the stored language choice.
    void resetLanguageParameter();

protected:
    void generateNotificationHandler() override;
    virtual bool observesBackupDomainNotification() const { return true; }
};

// The client of the captcha host: its replies are XML.
class LZNetworkV3Client : public LZNetworkClient {
    NS_OBJECT(LZNetworkV3Client, LZNetworkClient)
public:
    LZNetworkV3Client() = default;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;
    std::string serverBaseURLSuffix() const override { return "/interface/f/ttt/v3/"; }
    static ns::Ref<LZNetworkV3Client> sharedClient();
};

class LZNetworkV3ADClient final : public LZNetworkV3Client {
    NS_OBJECT(LZNetworkV3ADClient, LZNetworkV3Client)
public:
    LZNetworkV3ADClient() = default;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;
    std::string defaultRequestScheme() const override { return "http"; }
    std::string defaultServerHost() const override;
    static ns::Ref<LZNetworkV3ADClient> sharedClient();

protected:
    bool observesBackupDomainNotification() const override { return false; }
};

class LZNetworkUploadClient final : public LZNetworkClient {
    NS_OBJECT(LZNetworkUploadClient, LZNetworkClient)
public:
    LZNetworkUploadClient() = default;
    static ns::Ref<LZNetworkUploadClient> sharedClient();
    bool serverSupportsHTTPSConnection(const std::string& host) const override;
    // The upload root whenever the held base URL lies on the origin API host.
    ns::Ref<ns::URL> baseURL() const override;

protected:
    bool observesBackupDomainNotification() const override { return false; }
};
