// A download's life in the engine, one DownloadJob each:
//   response the page cannot show -> offered as a download (onDecidePolicy)
//                          when it is a success; an error answer never is
//   download-started    -> a job, numbered in the order they start
//   decide-destination  -> the save dialog, asked from the main loop
//                          (askWhereToSave); Cancel cancels the download,
//                          a path places it: DownloadStarted
//   estimated-progress  -> DownloadProgress, once placed
//   failed              -> DownloadFailed, once placed, unless cancelled
//   finished            -> DownloadFinished, once placed and not failed
// Nothing is written anywhere until the user has chosen a place.
#include "platform/webkit_downloads.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/gobject_ptr.h"

namespace tallpine {

namespace {

// One file a page is downloading: its place is asked for outside the
// engine's callback, and nothing is written until the user has chosen one.
struct DownloadJob : LiveCounted<Counted::Download> {
    Downloads* sink = nullptr;
    int id = 0;
    GObjectPtr<WebKitDownload> download;
    std::string suggestedName;
    bool placed = false;    // the user chose where it goes
    bool ended = false;     // failed or cancelled: "finished" follows and reports nothing
    bool finished = false;  // the engine is done with it
    IdleSource ask;
    std::vector<SignalHandler> handlers;
};

}  // namespace

struct WebKitDownloads::State {
    WebKitWebView* view = nullptr;
    Downloads* sink = nullptr;
    ErrorAnswer errorAnswer;
    int count = 0;
    std::map<int, std::unique_ptr<DownloadJob>> jobs;
    std::vector<SignalHandler> handlers;

    // The engine would drop a response it cannot show (an archive, a
    // program); it is offered as a download instead, as desktop browsers
    // do, but only when it is a success. An error answer is never a file to
    // keep: a proxy refusing the tunnel to an https site answers 403 or 502
    // with no body and no type, which the engine calls
    // application/octet-stream (or a type guessed from the address). Such
    // an answer is refused and reported, so the page area can say what
    // happened; an error page the engine can show (a server's own 404 page)
    // is shown. Everything else is left to
    // the engine.
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* me = static_cast<State*>(self);
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        const bool showable = webkit_response_policy_decision_is_mime_type_supported(response);
        const int status =
            static_cast<int>(webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(response)));
        if (isSuccess(status)) {
            if (showable) return FALSE;
            webkit_policy_decision_download(decision);
            return TRUE;
        }
        // Even one that names itself an attachment is not saved.
        if (showable && !isEmptyAnswer(webkit_response_policy_decision_get_response(response))) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        if (me->errorAnswer && webkit_response_policy_decision_is_main_frame_main_resource(response))
            me->errorAnswer(status);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // An answer with no body and no type: what a proxy refusing the tunnel
    // leaves. The engine takes its type from the address (an address ending
    // in .htm is shown as a page), so it would show a blank page.
    static bool isEmptyAnswer(WebKitURIResponse* response) {
        if (webkit_uri_response_get_content_length(response) != 0) return false;
        SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
        return !headers || !soup_message_headers_get_content_type(headers, nullptr);
    }

    // Files and other addresses that are not HTTP have no status (0).
    static bool isSuccess(int status) { return status == 0 || (status >= 200 && status < 300); }

    static void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
        auto* me = static_cast<State*>(self);
        // One context serves every view; each view takes its own downloads.
        if (webkit_download_get_web_view(download) != me->view) return;
        // Jobs that are over go now, outside their own signals.
        std::erase_if(me->jobs, [](const auto& entry) { return entry.second->finished; });
        auto job = std::make_unique<DownloadJob>();
        job->sink = me->sink;
        job->id = ++me->count;
        job->download.reset(WEBKIT_DOWNLOAD(g_object_ref(download)));
        // Overwriting is confirmed by the save dialog, not refused by the engine.
        webkit_download_set_allow_overwrite(download, TRUE);
        DownloadJob* raw = job.get();
        auto on = [&](const char* signal, GCallback callback) {
            raw->handlers.push_back(connectSignal(download, signal, callback, raw));
        };
        on("decide-destination", G_CALLBACK(onDecideDestination));
        on("notify::estimated-progress", G_CALLBACK(onProgress));
        on("failed", G_CALLBACK(onFailed));
        on("finished", G_CALLBACK(onFinished));
        me->jobs.emplace(raw->id, std::move(job));
    }

    // Answered later, once the save dialog has been shown from the main loop;
    // the engine holds the transfer until then.
    static gboolean onDecideDestination(WebKitDownload*, const char* suggested, gpointer data) {
        auto* job = static_cast<DownloadJob*>(data);
        job->suggestedName = suggested ? suggested : "";
        job->ask.post(askWhereToSave, job);
        return TRUE;
    }

    static gboolean askWhereToSave(gpointer data) {
        auto* job = static_cast<DownloadJob*>(data);
        job->ask.ran();
        // The name a site suggests never reaches outside the chosen folder.
        const std::string name = safeFileName(job->suggestedName, "download");
        const std::string path = job->sink ? job->sink->SaveAs(name) : std::string();
        if (path.empty()) {
            job->ended = true;
            webkit_download_cancel(job->download.get());
            return G_SOURCE_REMOVE;
        }
        job->placed = true;
        webkit_download_set_destination(job->download.get(), path.c_str());
        job->sink->DownloadStarted(job->id, name, path);
        return G_SOURCE_REMOVE;
    }

    static void onProgress(WebKitDownload* download, GParamSpec*, gpointer data) {
        auto* job = static_cast<DownloadJob*>(data);
        if (!job->placed || job->ended || !job->sink) return;
        job->sink->DownloadProgress(job->id, webkit_download_get_estimated_progress(download),
                                    webkit_download_get_received_data_length(download));
    }

    static void onFailed(WebKitDownload*, GError* error, gpointer data) {
        auto* job = static_cast<DownloadJob*>(data);
        const bool cancelled = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
        const bool report = job->placed && !job->ended && !cancelled;
        job->ended = true;
        if (report && job->sink) job->sink->DownloadFailed(job->id, error ? error->message : "unknown error");
    }

    // The last signal of every download, failed or not: the job goes at the
    // next start.
    static void onFinished(WebKitDownload*, gpointer data) {
        auto* job = static_cast<DownloadJob*>(data);
        if (job->placed && !job->ended && job->sink) job->sink->DownloadFinished(job->id);
        job->ended = true;
        job->finished = true;
    }
};

WebKitDownloads::WebKitDownloads(WebKitWebView* view, Downloads* sink, ErrorAnswer errorAnswer)
    : state_(std::make_unique<State>()) {
    state_->view = view;
    state_->sink = sink;
    state_->errorAnswer = std::move(errorAnswer);
    WebKitWebContext* context = webkit_web_view_get_context(view);
    state_->handlers.push_back(connectSignal(view, "decide-policy", G_CALLBACK(State::onDecidePolicy), state_.get()));
    state_->handlers.push_back(
        connectSignal(context, "download-started", G_CALLBACK(State::onDownloadStarted), state_.get()));
}

WebKitDownloads::~WebKitDownloads() {
    state_->handlers.clear();
    // Cancelling raises "failed" at once; the jobs no longer listen.
    for (auto& [id, job] : state_->jobs) {
        job->handlers.clear();
        job->ask.cancel();
        if (!job->ended) webkit_download_cancel(job->download.get());
    }
}

}  // namespace tallpine
