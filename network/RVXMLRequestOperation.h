#pragma once

// An HTTP operation whose XML reply becomes nested dictionaries, lists and texts, converted once,
// one reply at a time, off the callers' queues.

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "network/RVConfiguableRequestOperation.h"
#include "platform/net/HTTPRequestOperation.h"

class RVXMLRequestOperation : public net::HTTPRequestOperation, public RVConfiguableRequestOperation {
    NS_OBJECT(RVXMLRequestOperation, net::HTTPRequestOperation)
public:
    explicit RVXMLRequestOperation(ns::Ref<ns::URLRequest> request) : net::HTTPRequestOperation(std::move(request)) {}

    // Requests of kind "normal" or "upload".
    static bool canProcessRequest(const ns::URLRequest& request);
    static std::set<std::string> acceptableContentTypes();
    // The class, registered with the operation layer by the time this answers.
    static const ns::ClassInfo& registeredClass();
    void configWithSettings(const ns::Ref<ns::Dictionary>& settings) override;

    // The converted reply, made once; nil for an empty body, an unfinished operation or an error.
    virtual ns::Id responseXML();
    ns::Id parseXMLWithElement(const pugi::xml_node& element, const std::optional<std::string>& path) const;
    virtual bool validateXMLStructureBeforeParse(const pugi::xml_document&) { return true; }
    virtual bool validateXMLStructureAfterParse(const pugi::xml_document&) { return true; }

    ns::Ref<ns::Error> XMLError() const;
    void setXMLError(ns::Ref<ns::Error> error);
    // The XML error when there is one, else the HTTP operation's.
    ns::Ref<ns::Error> error() const override;
    void setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) override;

protected:
    std::recursive_mutex& replyMutex() const { return replyMutex_; }

private:
    mutable std::recursive_mutex replyMutex_;
    ns::Id responseXML_;
    ns::Ref<ns::Error> XMLError_;
    std::vector<std::string> arrayQueryPaths_;
};

// The application's XML operation: only requests to the captcha interfaces, no HTML pages, and
// the same reply checks as JSON replies.
class LZV3XMLRequestOperation final : public RVXMLRequestOperation {
    NS_OBJECT(LZV3XMLRequestOperation, RVXMLRequestOperation)
public:
    explicit LZV3XMLRequestOperation(ns::Ref<ns::URLRequest> request) : RVXMLRequestOperation(std::move(request)) {}

    static bool canProcessRequest(const ns::URLRequest& request);
    static std::set<std::string> acceptableContentTypes();
    static const ns::ClassInfo& registeredClass();
    bool validateXMLStructureBeforeParse(const pugi::xml_document& document) override;
    ns::Id responseXML() override;

private:
    bool checked_ = false;
};
