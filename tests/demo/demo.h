#pragma once

// The demonstration program's main.
int demo_main(int argc, char** argv);
