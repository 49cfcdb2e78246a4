#pragma once

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;

namespace web {

// What no page may make the application do: save a download into the user's files, or open a
// print dialog or a script's alert, confirm or prompt, each of which would run a nested GTK loop
// that stops the application's own.
class WebKitRefusals {
public:
    // Cancels every download of the engine context before it has a file; once per process.
    static void refuseDownloads();
    // Answers the view's print requests and script dialogs at once: no print, an alert dismissed,
    // a confirm answered no, a prompt answered with nothing, a page leaving as asked.
    static void refuseDialogs(WebKitWebView* view);
    // Decides a response the view cannot show: ignored rather than downloaded. False when the
    // response is one to show, which the caller then decides.
    static bool refuseUnshowableResponse(WebKitPolicyDecision* decision);
};

}  // namespace web
