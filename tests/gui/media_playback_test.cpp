// Video plays in the real engine: the formats most sites serve, H.264 video
// with AAC sound in MP4 and VP9 with Opus sound in WebM, each from a plain
// <video src> and through Media Source Extensions (a SourceBuffer the page
// feeds itself, as the big video sites do). A page this test serves on the
// loopback interface plays the clip and reports in its title once
// `currentTime` has moved on, or what stopped it: a type the engine says it
// cannot play, or the media element's error code. H.264 and AAC have no
// decoder in the engine unless GStreamer's libav plug-in is installed
// (scripts/install-deps, and a dependency of the package), which is what
// this guards: without it the MP4 cases end in "unsupported" or "error 4".
//
// Through a SourceBuffer the engine takes Opus only when GStreamer's Opus
// parser is there, and that comes with gstreamer1.0-plugins-bad, which the
// package recommends and the set-up leaves out. The WebM case fed through a
// SourceBuffer is therefore VP9 video alone; a site that finds Opus refused
// there sends AAC sound, which plays.
//
// Sound: the engine lets a page start playing with its sound on only on the
// user's act, as other browsers do, so those cases click the page's button;
// a muted clip may start by itself. The virtual display has no sound device:
// the engine's audio sink then falls back to one that discards the sound on
// the clock, so the time still advances, as it must on a machine without a
// sound card.
//
// The clips are three seconds of ffmpeg's test picture (160x90, 15 frames a
// second) with a 440 Hz tone, made once with ffmpeg 5.1 and committed under
// tests/data/media:
//   F="ffmpeg -f lavfi -i testsrc=size=160x90:rate=15:duration=3
//      -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3"
//   $F -c:v libx264 -profile:v baseline -level 3.0 -pix_fmt yuv420p -b:v 40k
//      -c:a aac -b:a 24k -ac 1 -movflags +faststart clip.mp4
//   $F (the same, with -g 15) -movflags frag_keyframe+empty_moov+default_base_moof
//      clip-fragmented.mp4
//   $F -c:v libvpx-vp9 -b:v 40k -pix_fmt yuv420p -deadline realtime -cpu-used 8
//      -g 15 -c:a libopus -b:a 24k -ac 1 clip.webm
//   clip-video.webm: the same VP9 video from the test picture alone.
// A SourceBuffer takes only a fragmented MP4, hence the second MP4.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/wait.h"

namespace tallpine::testing {
namespace {

// The engine starts its media pipeline in its own processes and plays in
// real time: a slow machine gets far longer than the clip takes.
constexpr std::chrono::seconds kPlayDeadline{40};

std::string readMedia(const char* name) {
    const char* data = std::getenv("TALLPINE_TEST_DATA");
    if (!data) return {};
    std::ifstream in(std::filesystem::path(data) / "media" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct MediaCase {
    const char* name;
    const char* file;         // under tests/data/media
    const char* contentType;  // as the server sends it
    const char* type;         // the full type with codecs, as the page asks about it
    bool mse;                 // fed through a MediaSource rather than set as the src
    // Played with its sound on, as a click on the page starts it (the
    // engine, like other browsers, lets a page start sound only on the
    // user's act); otherwise muted, as a page may start it by itself.
    bool withSound;
};
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

// The page plays the clip and puts its progress in its title: "ready"
// while it waits for the click that starts the sound, then "advanced" once
// currentTime has passed one second (with " muted" when the sound was off);
// otherwise what went wrong.
std::string playingPage(const MediaCase& c) {
    const std::string type = c.type;
    std::string source;
    if (c.mse) {
        source = R"(
  if (!window.MediaSource || !MediaSource.isTypeSupported(type)) { report('unsupported'); return; }
  const media = new MediaSource();
  video.src = URL.createObjectURL(media);
  media.addEventListener('sourceopen', async () => {
    try {
      const buffer = media.addSourceBuffer(type);
      const bytes = await (await fetch(clip)).arrayBuffer();
      buffer.addEventListener('updateend', () => { media.endOfStream(); play(); }, {once: true});
      buffer.addEventListener('error', () => report('append failed'), {once: true});
      buffer.appendBuffer(bytes);
    } catch (e) { report('threw ' + e.name); }
  }, {once: true});)";
    } else {
        source = R"(
  if (video.canPlayType(type) === '') { report('unsupported'); return; }
  video.src = clip;
  play();)";
    }
    const std::string start = c.withSound
                                  ? "document.getElementById('start').addEventListener('click', begin, {once: true});\n"
                                    "document.title = 'ready';"
                                  : "video.muted = true;\nbegin();";
    return std::string(R"(<!DOCTYPE html><html><head><title>loading</title>
<style>body{margin:0} #start{display:block;width:300px;height:150px}</style></head><body>
<button id="start">Play</button>
<video id="v" width="160" height="90"></video>
<script>
const type = ')") + type + R"(';
const clip = '/media/)" + c.file + R"(';
const video = document.getElementById('v');
let done = false;
function report(text) { if (!done) { done = true; document.title = text; } }
function play() { video.play().catch(e => report('play refused: ' + e.name)); }
video.addEventListener('error', () => report('error ' + (video.error ? video.error.code : '?')));
video.addEventListener('timeupdate', () => {
  if (video.currentTime > 1) report(video.muted ? 'advanced muted' : 'advanced');
});
function begin() {)" + source + R"(
}
)" + start + R"(
</script></body></html>)";
}

// The clips' types with their codecs, as a page asks the engine about them:
// H.264 Constrained Baseline level 3.0 with AAC-LC; VP9 with Opus.
constexpr const char* kMp4Type = R"(video/mp4; codecs="avc1.42C01E, mp4a.40.2")";
constexpr const char* kWebmType = R"(video/webm; codecs="vp9, opus")";
constexpr const char* kWebmVideoType = R"(video/webm; codecs="vp9")";

class MediaPlayback : public ::testing::TestWithParam<MediaCase> {
protected:
    RecordingProxy server;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    Gtk::Window window;

    MediaPlayback() {
        window.set_default_size(400, 300);
        window.add(web->widget());
        window.show_all();
    }
    ~MediaPlayback() override {
        window.remove();
        window.hide();
        pumpEvents();
    }
};

TEST_P(MediaPlayback, PlaysAndItsTimeAdvances) {
    const MediaCase& c = GetParam();
    const std::string clip = readMedia(c.file);
    ASSERT_FALSE(clip.empty()) << "no tests/data/media/" << c.file << " (TALLPINE_TEST_DATA is "
                               << (std::getenv("TALLPINE_TEST_DATA") ? std::getenv("TALLPINE_TEST_DATA") : "unset")
                               << ")";
    server.servePath(std::string("/media/") + c.file, {.body = clip, .contentType = c.contentType});
    server.servePath("/play.html", {.body = playingPage(c)});
    web->Navigate(server.url("/play.html"));

    std::string title;
    const auto titleLeaves = [&](std::initializer_list<std::string_view> waiting) {
        return pumpUntil(
            [&] {
                title = web->LocationName();
                return std::find(waiting.begin(), waiting.end(), title) == waiting.end();
            },
            kPlayDeadline);
    };
    if (c.withSound) {
        ASSERT_TRUE(titleLeaves({"", "loading"})) << "the page never loaded";
        ASSERT_EQ(title, "ready");
        clickAt(web->widget().get_window()->gobj(), 50, 50);
    }
    EXPECT_TRUE(titleLeaves({"", "loading", "ready"}))
        << "the clip neither played nor failed; the page's title is \"" << title << "\"";
    EXPECT_EQ(title, c.withSound ? "advanced" : "advanced muted") << "the clip did not play";
}

INSTANTIATE_TEST_SUITE_P(
    , MediaPlayback,
    ::testing::ValuesIn(std::vector<MediaCase>{
        // name, file, content type, type with codecs, through a MediaSource, with sound
        {"Mp4H264Aac", "clip.mp4", "video/mp4", kMp4Type, false, true},
        {"Mp4H264AacMuted", "clip.mp4", "video/mp4", kMp4Type, false, false},
        {"WebmVp9Opus", "clip.webm", "video/webm", kWebmType, false, true},
        {"WebmVp9OpusMuted", "clip.webm", "video/webm", kWebmType, false, false},
        {"MseMp4H264Aac", "clip-fragmented.mp4", "video/mp4", kMp4Type, true, true},
        {"MseWebmVp9", "clip-video.webm", "video/webm", kWebmVideoType, true, false},
    }),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
