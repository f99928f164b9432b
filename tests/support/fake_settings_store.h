// An in-memory settings store that logs every read and write.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "settings/settings_store.h"

namespace tallpine::testing {

class FakeSettingsStore final : public SettingsStore {
public:
    struct Write {
        std::string app, section, key, value;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;
    // Reads as "section/key", in order.
    std::vector<std::string> reads;
    // Called after each write is stored, to see what else held at that moment.
    std::function<void(const Write&)> onWrite;

    std::string Read(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override {
        reads.push_back(std::string(section) + "/" + std::string(key));
        auto it = values_.find({std::string(app), std::string(section), std::string(key)});
        return it == values_.end() ? std::string(defaultValue) : it->second;
    }
    void Write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override {
        writes.push_back({std::string(app), std::string(section), std::string(key), std::string(value)});
        values_[{std::string(app), std::string(section), std::string(key)}] = std::string(value);
        if (onWrite) onWrite(writes.back());
    }

    // Test helpers, under the application "Tallpine".
    void set(const std::string& section, const std::string& key, const std::string& value) {
        values_[{"Tallpine", section, key}] = value;
    }
    std::optional<std::string> get(const std::string& section, const std::string& key) const {
        auto it = values_.find({"Tallpine", section, key});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

}  // namespace tallpine::testing
