// What both hosts do alike: print the console to the terminal, feed the
// input script and take the captures at their frames, stop at the time limit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine_options.h"
#include "pc/machine/host.h"
#include "script.h"

namespace host {

class ScriptedHost : public pc::Host {
public:
    // Reads the --play script; throws ScriptError.
    explicit ScriptedHost(const MachineOptions& options);
    // Before the program starts: the calendar at clock 0, frame 0's events.
    virtual void start(long calendar);
    // The program stopped on an error; 'screen' is the text screen it left
    // (code page 437), the message at its end. The terminal has it already.
    virtual void fatal_error(const std::string& screen) { (void)screen; }
    void retrace(std::uint64_t frame) override;
    void console_out(std::string_view bytes) override;
    // The calendar start the script asks for.
    std::optional<long> script_calendar() const { return calendar_; }

protected:
    const MachineOptions& options_;

private:
    void apply(std::uint64_t frame);
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::optional<long> calendar_;
};

}  // namespace host
