/* The C interface a toolbar extension module exports. */
#ifndef TALLPINE_TOOLBAR_EXTENSION_ABI_H
#define TALLPINE_TOOLBAR_EXTENSION_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TallpineToolbarExtension {
    /* window: the GtkWidget of the inner button bar; object: the WebKitWebView. */
    void (*attach)(void* window, void* object);
    void (*enable)(int enable);
    void (*detach)(void);
} TallpineToolbarExtension;

/* The module's entry point, "tallpine_toolbar_extension". */
typedef const TallpineToolbarExtension* (*TallpineToolbarExtensionEntry)(const char* interface_id);

#ifdef __cplusplus
}
#endif

#endif
