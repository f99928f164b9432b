// Files that a page starts downloading. The web view never writes one
// anywhere by itself: it asks SaveAs where to put each file (nothing is
// written when the answer is empty) and reports the transfer while it runs.
// The program shows a save dialog and a small progress window
// (gtk_downloads.cpp); tests answer and record.
#pragma once

#include <cstdint>
#include <string>

namespace tallpine {

class Downloads {
public:
    virtual ~Downloads() = default;
    // The save dialog: the full path to save to, proposed with the name the
    // site suggests; the empty text when the user cancels.
    virtual std::string SaveAs(const std::string& suggestedName) = 0;

    // Progress of download `id` (numbered from 1 in the order they start),
    // reported only for downloads that have a place to go.
    virtual void DownloadStarted(int id, const std::string& name, const std::string& path) = 0;
    virtual void DownloadProgress(int id, double fraction, std::uint64_t bytes) = 0;
    virtual void DownloadFinished(int id) = 0;
    virtual void DownloadFailed(int id, const std::string& reason) = 0;
};

}  // namespace tallpine
