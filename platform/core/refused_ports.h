// The ports browsers never connect to: those of services other than the web
// (mail, news, chat, file sharing, remote shells ...), which a page could
// otherwise make the browser talk to in their own language. The engine
// refuses a load to one of them without reporting a failure (it shows an
// empty page, about:blank, instead); the web view says why.
#pragma once

#include <string_view>

namespace tallpine {

// Whether `address` is a web address (http, https, ws, wss) that names one
// of these ports explicitly. An address without a port, or of any other
// kind, is on none.
bool onRefusedPort(std::string_view address);

}  // namespace tallpine
