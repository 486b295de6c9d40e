// Mesa's software GL driver, loaded and unloaded under SDL, leaves blocks
// that only its own data pointed to: once it is unloaded LeakSanitizer
// takes them for leaks and cannot name the library, so no suppression can
// match. Loaded once more here, never to be unloaded, it keeps them
// reachable, and window.lsan's lines, each naming a system library, apply.
#include <dlfcn.h>

namespace {

const bool kept = *MESA_SOFTWARE_DRIVER && dlopen(MESA_SOFTWARE_DRIVER, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);

}  // namespace
