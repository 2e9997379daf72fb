#ifndef TESTS_SUPPORT_RUNNER_H
#define TESTS_SUPPORT_RUNNER_H

// Runs the real built programs for end-to-end tests: standard input from a pipe or a
// pseudo-terminal, the exact bytes of standard output and the exit status back.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using std::chrono::milliseconds;

// A generous limit so that a program that hangs fails the test instead of the run.
// It is a safety net, not a speed requirement.
inline constexpr milliseconds hangLimit{60000};

enum class inputKind { pipe, closed };
enum class outputKind { pipe, devFull, closedPipe, closed };

struct runOptions {
    inputKind input = inputKind::pipe;
    outputKind output = outputKind::pipe;
    std::vector<std::string> arguments;                           // after the program name
    std::vector<std::pair<std::string, std::string>> environment;  // added to the parent's
    milliseconds timeout = hangLimit;
};

struct runResult {
    std::string output;    // every byte the program wrote to standard output
    int exitStatus = -1;   // when it exited normally
    int termSignal = 0;    // when a signal ended it
    bool timedOut = false;

    bool exitedWith(int status) const { return termSignal == 0 && !timedOut && exitStatus == status; }
};

// Runs `path` with `input` written to its standard input (then closed), and collects
// its output until it ends.
runResult runProgram(const std::string& path, const std::string& input,
                     const runOptions& options = {});

// A program running interactively, its standard input and output on a pipe or a
// pseudo-terminal, so that a test can watch what it writes before sending anything.
class programSession {
public:
    enum class console { pipe, terminal };

    // On a terminal, `echo` leaves the terminal's own echo of typed input on (as a
    // person sees it); without it the output holds the program's bytes alone. Line ends
    // written are never translated, so the bytes are the program's own.
    programSession(const std::string& path, console kind, bool echo = false,
                   std::vector<std::pair<std::string, std::string>> environment = {});
    virtual ~programSession();

    programSession(const programSession&) = delete;
    programSession& operator=(const programSession&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads output until everything read so far ends with `text`'s occurrence, that is
    // until `text` has appeared; false when it did not appear within the time.
    bool waitFor(const std::string& text, milliseconds timeout = hangLimit);

    // True when no new output arrives within `quiet`: the program is waiting.
    bool staysQuiet(milliseconds quiet);

    void send(const std::string& bytes);

    // Ends the input: closes the pipe, or on a terminal sends the end-of-file key.
    void endInput();

    // Reads the rest of the output and waits for the program to end.
    runResult finish(milliseconds timeout = hangLimit);

    const std::string& output() const { return output_; }

private:
    bool readSome(milliseconds timeout);

    console kind_;
    pid_t pid_ = -1;
    int inFd_ = -1;   // where the test writes (pipe) or the terminal's master side
    int outFd_ = -1;  // where the test reads
    bool outputEnded_ = false;
    std::string output_;
};

}  // namespace testing_support

#endif
