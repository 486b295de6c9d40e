// The fixture of the shell tests: the sound kit's machine over a data folder
// of its own, its console, and the shell's sounds let go after each test.
#pragma once
#include <string>

#include "pc/machine/machine.h"
#include "shell/sounds.h"
#include "tests/pc/sound/sound_machine.h"

// The code the program ended with, or -1 when 'f' returned.
template <class F>
int exit_code(F f) {
    try {
        f();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
    return -1;
}

class Shell : public SoundMachine {
protected:
    void TearDown() override {
        ourexitproc();
        nbsound = 0;
        SoundMachine::TearDown();
    }

    static std::string console() { return pc::console_log(); }
};
