#include "platform/web/WebKitScripts.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/ns/Utf8.h"

namespace web {

namespace {

// Not the page's world: the page's own scripts cannot see or change what runs here.
constexpr const char* kWorldName = "lz-application";

// The script as a JavaScript string literal.
std::string quoted(const std::string& script) {
    std::string out = "\"";
    for (unsigned char c : script) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Evaluates the script for its last value and cuts that value in the page, so that a page
// cannot make the application receive and hold an answer of any size.
std::string boundedScript(const std::string& script) {
    return "(function(s){var v;try{v=(0,eval)(s);}catch(e){return '';}"
           "if(v===undefined||v===null)return '';v=String(v);"
           "return v.length>" +
           std::to_string(WebKitScripts::kMaximumResultBytes) + "?v.substring(0," +
           std::to_string(WebKitScripts::kMaximumResultBytes) + "):v;})(" + quoted(script) + ")";
}

struct Pending {
    std::function<void(std::string)> answer;
    guint timeout = 0;
    bool answered = false;

    void finish(std::string text) {
        if (answered) return;
        answered = true;
        if (timeout) g_source_remove(std::exchange(timeout, 0));
        auto call = std::move(answer);
        call(std::string(ns::utf8::prefix(text, WebKitScripts::kMaximumResultBytes)));
    }
};

void scriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Pending>> pending(static_cast<std::shared_ptr<Pending>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string text;
    if (value && jsc_value_is_string(value)) {
        char* string = jsc_value_to_string(value);
        if (string) text = string;
        g_free(string);
    }
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    (*pending)->finish(std::move(text));
}

gboolean timedOut(gpointer data) {
    auto& pending = *static_cast<std::shared_ptr<Pending>*>(data);
    pending->timeout = 0;
    pending->finish("");
    return G_SOURCE_REMOVE;
}

}  // namespace

void WebKitScripts::evaluate(WebKitWebView* view, GCancellable* cancellable, const std::string& script,
                             std::function<void(std::string)> answer) {
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    pending->timeout =
        g_timeout_add_full(G_PRIORITY_DEFAULT, kTimeoutMilliseconds, timedOut, new std::shared_ptr<Pending>(pending),
                           [](gpointer data) { delete static_cast<std::shared_ptr<Pending>*>(data); });
    const auto bounded = boundedScript(script);
    webkit_web_view_evaluate_javascript(view, bounded.c_str(), static_cast<gssize>(bounded.size()), kWorldName, nullptr,
                                        cancellable, scriptFinished, new std::shared_ptr<Pending>(pending));
}

}  // namespace web
