// The fixed texts of the address bar and the status bar, and the caption
// built from a page's title. No GTK here: the handlers in address_bar_ui.cpp
// and page_status_ui.cpp use these, and the pure tests check them.
#pragma once

#include <string>
#include <string_view>

namespace tallpine {

// Title of the program's own message boxes.

// The window caption is this prefix (blank included) followed by the title
// of the top-level page, as the web view gives it.
inline constexpr std::string_view kCaptionPrefix = "Tallpine - ";

// Status bar texts: panel 1 while a download runs and after it, panel 2
// while it runs.
inline constexpr std::string_view kGettingPage = "Getting Page...";
inline constexpr std::string_view kGotIt = "Got it";
inline constexpr std::string_view kDribbling = "Tallpine is dribbling packets...";

// Typed into the address bar and surfed to, this phrase opens nothing and
// answers with a message instead. Compared exactly, case included.
inline constexpr std::string_view kEasterEggPhrase = "Vtxawh pq qip stia";
inline constexpr std::string_view kEasterEggMessage = "hell yeah";

// The caption for a page with this title: no trimming, no length limit, and
// an empty title gives the bare prefix.
std::string pageCaption(std::string_view title);

// True only for the phrase itself, character for character.
bool isEasterEggPhrase(std::string_view addressText);

}  // namespace tallpine
