#include "platform/web/WebKitRefusals.h"

#include <webkit2/webkit2.h>

namespace web {

namespace {

void downloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

gboolean printRequested(WebKitWebView*, WebKitPrintOperation*, gpointer) {
    return TRUE;
}

gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: webkit_script_dialog_confirm_set_confirmed(dialog, FALSE); break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
        case WEBKIT_SCRIPT_DIALOG_PROMPT: break;
    }
    // Handled without keeping the dialog: the page's call returns now.
    return TRUE;
}

}  // namespace

void WebKitRefusals::refuseDownloads() {
    static const bool connected = [] {
        g_signal_connect(webkit_web_context_get_default(), "download-started", G_CALLBACK(downloadStarted), nullptr);
        return true;
    }();
    (void)connected;
}

void WebKitRefusals::refuseDialogs(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(printRequested), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(scriptDialog), nullptr);
}

bool WebKitRefusals::refuseUnshowableResponse(WebKitPolicyDecision* decision) {
    if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) return false;
    webkit_policy_decision_ignore(decision);
    return true;
}

}  // namespace web
