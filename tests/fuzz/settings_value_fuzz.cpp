// Settings values: any text written under a key of the catalogue is read
// back, by a fresh store as after a restart, as the same text; the file
// stays parseable; the other keys keep their values.
#include <glib.h>
#include <glib/gstdio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/keyfile_store.h"
#include "settings/keys.h"

namespace {

// One folder for the whole run, on a memory file system where there is one.
const std::string& folder() {
    static const std::string path = [] {
        const char* base = g_file_test("/dev/shm", G_FILE_TEST_IS_DIR) ? "/dev/shm" : g_get_tmp_dir();
        char* made = g_build_filename(base, "tallpine-fuzz-XXXXXX", nullptr);
        std::string result = g_mkdtemp(made) ? made : "";
        g_free(made);
        if (result.empty()) std::abort();
        static std::string root = result;
        std::atexit([] {
            for (const char* name : {"tallpine/Tallpine.conf", "tallpine/Tallpine.conf.lock", "tallpine", ""}) {
                char* path = g_build_filename(root.c_str(), name, nullptr);
                g_remove(path);
                g_free(path);
            }
        });
        return result + "/tallpine";
    }();
    return path;
}

const tallpine::keys::Key kKeys[] = {
    tallpine::keys::kEngine,        tallpine::keys::kAddress,     tallpine::keys::kAddressbarfontcolor,
    tallpine::keys::kRecentAddress, tallpine::keys::kRecentCount, tallpine::keys::favoriteSlot(10),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallpine;
    if (size == 0) return 0;
    const keys::Key& key = kKeys[data[0] % std::size(kKeys)];
    const keys::Key& other = key.key == keys::kEngine.key ? keys::kAddress : keys::kEngine;
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    bool failed = false;
    KeyFileStore store(folder(), [&](const std::string&) { failed = true; });
    store.Write(keys::kApp, other.section, other.key, "kept");
    store.Write(keys::kApp, key.section, key.key, value);
    if (failed) std::abort();

    KeyFileStore fresh(folder());
    const std::string back = fresh.Read(keys::kApp, key.section, key.key, "(absent)");
    if (back != KeyFileStore::storedForm(value)) std::abort();
    if (fresh.Read(keys::kApp, other.section, other.key, "(absent)") != "kept") std::abort();
    GKeyFile* file = g_key_file_new();
    const bool parses = g_key_file_load_from_file(file, fresh.fileFor(keys::kApp).c_str(), G_KEY_FILE_NONE, nullptr);
    g_key_file_free(file);
    if (!parses) std::abort();
    return 0;
}
