// What both hosts do alike: print the console to the terminal, feed the
// input script and take the captures at their frames, stop at the time limit.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/files.h"
#include "machine_options.h"
#include "pc/machine/host.h"
#include "script.h"

namespace host {

// The most an input script may hold: hours of recorded play.
constexpr std::size_t script_limit = 64 << 20;

// An output the command line asked for cannot be made at all.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedHost : public pc::Host {
public:
    // Reads the --play script (throws ScriptError) and opens the --record
    // one (throws OutputError).
    explicit ScriptedHost(const MachineOptions& options);
    // Puts the outputs the run was asked for in place (the recording, the
    // sound): false when one failed, said on the terminal.
    virtual bool finish_outputs();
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
    bool recording() const { return record_ != nullptr; }
    void record_line(const std::string& line);
    // A requested output failed: said at once, and the run ends at the
    // next frame with exit_output_failed.
    void output_failed(const std::string& file, const std::string& why);

private:
    void apply(std::uint64_t frame);
    std::unique_ptr<files::Output> record_;
    bool output_failed_ = false;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::optional<long> calendar_;
};

}  // namespace host
