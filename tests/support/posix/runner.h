#ifndef TESTS_SUPPORT_POSIX_RUNNER_H
#define TESTS_SUPPORT_POSIX_RUNNER_H

// Runs the real built programs for end-to-end tests: standard input from a pipe or a
// pseudo-terminal, the exact bytes of standard output and the exit status back.
// Programs are started by name through one launcher, configured when the tests are
// built (program folder, a command put in front such as an emulator, an executable
// suffix) and overridable from the environment at run time (a checking tool in front).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testingSupport {

using std::chrono::milliseconds;

// A generous limit so that a program that hangs fails the test instead of the run.
// It is a safety net, not a speed requirement.
inline constexpr milliseconds hangLimit{120000};

// ---------------------------------------------------------------------------
// The launcher

struct programLauncher {
    std::string directory;            // where the programs are
    std::vector<std::string> prefix;  // put in front of the program's path
    std::string suffix;               // added to the program's name, e.g. ".exe"
    int failureStatus = -1;           // the prefix's own status for errors it found, or -1
    // Programs installed under another name than their own, as pairs (own, installed).
    std::vector<std::pair<std::string, std::string>> installedNames;
};

// The settings in force: the configured ones, with the environment's overrides
//   CONSOLE_TEST_PROGRAM_DIR  the program folder
//   CONSOLE_TEST_LAUNCHER     the prefix, words separated by spaces
//   CONSOLE_TEST_MEMCHECK     a memory checker's command as the prefix (words separated
//                             by spaces), whose status for errors found is the
//                             configured one; inputs of many megabytes are then left out
//   CONSOLE_TEST_PROGRAM_NAMES  the programs installed under other names, as words
//                             OWN=INSTALLED separated by spaces (numconv=console-numconv)
const programLauncher& launcher();

// The command that starts the program `name`: the prefix, then the program's path (under
// its installed name).
std::vector<std::string> programCommand(const std::string& name);

// A shell command line with each program it names as a word (not inside a longer name)
// named as installed: `names` pairs (own, installed); the second form takes the launcher's.
std::string withInstalledNames(const std::string& commandLine,
                               const std::vector<std::pair<std::string, std::string>>& names);
std::string withInstalledNames(const std::string& commandLine);

// True when the programs are built for this machine and started directly, so that a
// pseudo-terminal, a preloaded library or an address-space limit reaches them.
bool programsAreNative();

// True when something runs in front of the program (an emulator or a checking tool):
// a preloaded library or a resource limit would reach it rather than the program.
bool launcherInUse();

// True when the programs are native and nothing runs in front of them: the condition
// for rows with a preloaded allocator or an address-space limit.
bool programsRunDirectly();
inline constexpr const char* notRunDirectly =
    "a preloaded library or a resource limit reaches only a native program started directly, "
    "not an emulator or a checking tool in front of it";

// True when inputs of many megabytes are to be left out: the memory checker makes them
// too slow.
bool hugeInputsSkipped();

// ---------------------------------------------------------------------------
// One run from start to end

enum class inputKind { pipe, closed };
enum class outputKind { pipe, devFull, closedPipe, closed };

struct runOptions {
    inputKind input = inputKind::pipe;
    outputKind output = outputKind::pipe;
    std::vector<std::string> arguments;                            // after the program name
    std::vector<std::pair<std::string, std::string>> environment;  // added to the parent's
    std::size_t addressSpaceLimit = 0;                             // bytes; 0 for none
    std::size_t dataLimit = 0;  // bytes of data, heap and private mappings; 0 for none
    milliseconds timeout = hangLimit;
};

struct runResult {
    std::string output;   // every byte the program wrote to standard output
    int exitStatus = -1;  // when it exited normally
    int termSignal = 0;   // when a signal ended it
    bool timedOut = false;

    bool exitedWith(int status) const {
        return termSignal == 0 && !timedOut && exitStatus == status;
    }
    bool endedNormally() const { return termSignal == 0 && !timedOut && exitStatus >= 0; }
};

// How a run ended, for failure messages.
std::string describeEnd(const runResult& r);

// Runs the program `name` with `input` written to its standard input (then closed), and
// collects its output until it ends. When the launcher's prefix reports errors of its
// own (its failure status), the current test fails.
runResult runProgram(const std::string& name, const std::string& input,
                     const runOptions& options = {});

// The same for any command, started directly (argument 0 is the path).
runResult runCommand(const std::vector<std::string>& command, const std::string& input,
                     const runOptions& options = {});

// ---------------------------------------------------------------------------
// An interactive run

// A program running interactively, its standard input and output on a pipe or a
// pseudo-terminal, so that a test can watch what it writes before sending anything.
class programSession {
public:
    enum class console { pipe, terminal };

    // On a terminal, `echo` leaves the terminal's own echo of typed input on (as a
    // person sees it); without it the output holds the program's bytes alone. Line ends
    // written are never translated, so the bytes are the program's own.
    programSession(const std::string& name, console kind, bool echo = false,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    // The same for any command, started directly (argument 0 is looked up on the PATH),
    // such as a shell that a test types commands into.
    programSession(const std::vector<std::string>& command, console kind, bool echo = false,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    virtual ~programSession();

    programSession(const programSession&) = delete;
    programSession& operator=(const programSession&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads output until `text` has appeared; false when it did not within the time.
    bool waitFor(const std::string& text, milliseconds timeout = hangLimit);

    // Reads output until at least `size` bytes have come; false when they did not.
    bool waitForSize(std::size_t size, milliseconds timeout = hangLimit);

    // True when no new output arrives within `quiet` and the program is still running.
    // A slow machine can only make this true more easily: it never fails a program
    // that is waiting.
    bool staysQuiet(milliseconds quiet);

    // Writes the bytes; a program that stopped reading makes the write fail quietly.
    void send(const std::string& bytes);

    // Ends the input: closes the pipe, or on a terminal sends the end-of-file key.
    void endInput();

    // Reads the rest of the output and waits for the program to end.
    runResult finish(milliseconds timeout = hangLimit);

    const std::string& output() const { return output_; }

private:
    bool readSome(milliseconds timeout);
    bool stillRunning();

    console kind_;
    pid_t pid_ = -1;
    int inFd_ = -1;   // where the test writes (pipe) or the terminal's master side
    int outFd_ = -1;  // where the test reads
    bool outputEnded_ = false;
    bool exited_ = false;
    int exitWaitStatus_ = 0;
    std::string output_;
};

}  // namespace testingSupport

#endif
