// The entry of the network program: the PC's checks, the driver, then the
// lobby and the match.
#pragma once

int brumnet_main(int argc, char** argv);
