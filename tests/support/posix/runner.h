#ifndef TESTS_SUPPORT_POSIX_RUNNER_H
#define TESTS_SUPPORT_POSIX_RUNNER_H

// Runs the real built programs for end-to-end tests: standard input from a pipe or a
// pseudo-terminal, the exact bytes of standard output and the exit status back.
// Programs are started by name through one launcher, whose settings come from the
// environment alone (see launcher()): the build sets its own values on each test, and a
// test preset, or whoever runs the tests, the ones for programs built elsewhere.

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
    std::string directory;              // where the programs are
    std::vector<std::string> emulator;  // what the programs run under (their platform's)
    std::vector<std::string> prefix;    // put in front of the program's path: a checking
                                        // tool when one is given, else the emulator
    std::string suffix;                 // added to the program's name, e.g. ".exe"
    bool crlf = false;                  // the programs end their output lines with CR LF
    bool checked = false;               // the prefix is a checking tool
    int failureStatus = -1;             // the prefix's own status for errors it found, or -1
    // Programs installed under another name than their own, as pairs (own, installed).
    std::vector<std::pair<std::string, std::string>> installedNames;
};

// The settings in force, read from the environment once:
//   CONSOLE_TEST_PROGRAM_DIR        the folder of the programs under test, when they are
//                                   not this build's (another platform's, installed ones)
//   CONSOLE_TEST_BUILD_PROGRAM_DIR  this build's program folder, which the build sets on
//                                   its tests; used when the first is not set
//   CONSOLE_TEST_LAUNCHER           the emulator the programs run under, words separated
//                                   by spaces
//   CONSOLE_TEST_EXE_SUFFIX         the suffix of the programs' file names
//   CONSOLE_TEST_CRLF               1 when the programs end their output lines with CR LF
//   CONSOLE_TEST_MEMCHECK           a memory checker's command (words separated by
//                                   spaces) put in front in place of the emulator;
//                                   inputs of many megabytes are then left out
//   CONSOLE_TEST_MEMCHECK_STATUS    the status with which that checker reports errors
//   CONSOLE_TEST_PROGRAM_NAMES      the programs installed under other names, as words
//                                   OWN=INSTALLED separated by spaces (numconv=console-numconv)
// With no program folder at all, every program run fails and says why.
const programLauncher& launcher();

// The command that starts the program `name`: the prefix, then the program's path (under
// its installed name).
std::vector<std::string> programCommand(const std::string& name);

// A shell command line with each program it names as a word (not inside a longer name)
// named as installed: `names` pairs (own, installed); the second form takes the launcher's.
std::string withInstalledNames(const std::string& commandLine,
                               const std::vector<std::pair<std::string, std::string>>& names);
std::string withInstalledNames(const std::string& commandLine);

// True when the programs are built for this machine and need no emulator, so that a
// pseudo-terminal reaches them.
bool programsAreNative();

// True when the programs end their output lines with CR LF.
bool crlfLineEnds();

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
