// SDL and the GL dispatcher load the X extension, GL and sound libraries
// themselves and unload them at their end: what those libraries keep past
// the end would show to LeakSanitizer without a library's name, which no
// suppression can match. Loaded once more here, never to be unloaded, they
// keep their names, and window.lsan's lines, each naming a system library,
// apply.
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kept = [] {
    for (const char* lib : {"libXcursor.so.1", "libXext.so.6", "libXfixes.so.3", "libXi.so.6", "libXrandr.so.2",
                            "libXss.so.1", "libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libasound.so.2",
                            "libpulse.so.0", "libdbus-1.so.3", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
