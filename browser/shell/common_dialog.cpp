/*
 * Parses filter strings and runs the colour and open dialogs through the host, writing a choice
 * back into the dialog's properties; no host or a cancel leaves them unchanged, throwing only when
 * CancelError is on.
 */
#include "browser/shell/common_dialog.h"

#include "platform/core/colour_value.h"

namespace tallpine {

namespace {

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(separator);
        parts.push_back(s.substr(0, at));
        // The part after the last separator is always kept, so "a|" gives two parts, the second
        // empty.
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

}  // namespace

std::vector<FileFilter> parseFilter(std::string_view filter) {
    std::vector<FileFilter> filters;
    if (filter.empty()) return filters;
    const auto parts = split(filter, '|');
    // Parts are taken in pairs; a trailing description without a pattern part is dropped, e.g.
    // "Text|*.txt|All" gives one entry.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry{std::string(parts[i]), {}};
        for (std::string_view pattern : split(parts[i + 1], ';')) {
            pattern = trimBlanks(pattern);
            if (!pattern.empty()) entry.patterns.emplace_back(pattern);
        }
        if (!entry.patterns.empty()) filters.push_back(std::move(entry));
    }
    return filters;
}

void CommonDialog::ShowColor() {
    // Flags is tested bitwise, so other bits may be set alongside cdlCCRGBInit.
    const std::uint32_t initial = (Flags & cdlCCRGBInit) ? Color : 0;
    const auto chosen = host_ ? host_->chooseColour(toRgb(initial)) : std::nullopt;
    if (!chosen) {
        if (CancelError) throw DialogCancelled();
        return;
    }
    Color = fromRgb(*chosen);
}

void CommonDialog::ShowOpen() {
    const auto chosen = host_ ? host_->chooseFileToOpen(parseFilter(Filter), FileName) : std::nullopt;
    if (!chosen) {
        if (CancelError) throw DialogCancelled();
        return;
    }
    FileName = *chosen;
}

}  // namespace tallpine
