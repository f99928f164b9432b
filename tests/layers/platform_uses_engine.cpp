// The platform implementation's include paths reach the engine and the
// network library; the refused includes of the other layers are refused
// for their layer, not because the headers are missing.
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>
