/*
 * Gives each answer a status, a content type and a body, with factories for JSON, XML, arbitrary
 * bytes and a plain-text 404. Every factory starts from the defaults of 200 and the JSON content
 * type and changes only what it sets. isXML matches on the prefix, so any text/xml type counts as
 * XML, whatever its parameters.
 */
#pragma once

#include <string>

#include "tools/sample_service/Json.h"

namespace sampleservice {

// What a route answers, before any fault is applied to it.
struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;

    static Reply json(const Json& value) {
        Reply reply;
        // dump() with no indent writes compact JSON, and the ordered Json type keeps the members
        // in their written order.
        reply.body = value.dump();
        return reply;
    }
    static Reply xml(std::string body) {
        Reply reply;
        reply.contentType = "text/xml; charset=utf-8";
        reply.body = std::move(body);
        return reply;
    }
    static Reply bytes(std::string contentType, std::string body) {
        Reply reply;
        reply.contentType = std::move(contentType);
        reply.body = std::move(body);
        return reply;
    }
    static Reply notFound() {
        Reply reply;
        reply.status = 404;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "not found";
        return reply;
    }

    bool isXML() const { return contentType.starts_with("text/xml"); }
};

}  // namespace sampleservice
