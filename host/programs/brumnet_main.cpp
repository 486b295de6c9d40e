// brumnet, the network match, in C:\PCX.
#include <string>

#include "host/run.h"
#include "net/brumnet.h"

int main(int argc, char** argv) {
    return host::run(
        argc, argv, "C:\\PCX", brumnet_main, [](int, char**) { return std::string("Brumelt - network match"); },
        host::WhenAway::run_on);
}
