// The program runner: starts programs through the launcher, feeds their input and
// collects their output without either side blocking the other, and reaps them.

#include "support/posix/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testingSupport {

namespace {

using clock = std::chrono::steady_clock;

int remainingMs(clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// The test process never dies of a write to a pipe whose reader has gone (a program that
// exits without reading its input, or before a session's last send): such a write
// fails with EPIPE and is dropped. Children get the default disposition back in
// execCommand.
void ignoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

// In the child: a clean signal state (the test process ignores SIGPIPE, and an ignored
// signal would stay ignored across exec), the environment, the limits, then the command.
[[noreturn]] void execCommand(const std::vector<std::string>& command,
                              const std::vector<std::pair<std::string, std::string>>& environment,
                              std::size_t addressSpaceLimit, std::size_t dataLimit = 0) {
    for (int s = 1; s < NSIG; ++s) {
        // Fails for the signals that cannot be caught, which are at their default anyway.
        (void)std::signal(s, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& [name, value] : environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    for (const auto& [resource, bytes] :
         {std::pair{RLIMIT_AS, addressSpaceLimit}, std::pair{RLIMIT_DATA, dataLimit}}) {
        rlimit limit{bytes, bytes};
        if (bytes != 0 && setrlimit(resource, &limit) != 0) {
            _exit(126);
        }
    }
    // The arguments, then the null pointer that ends them.
    std::vector<char*> argv(command.size() + 1, nullptr);
    std::transform(command.begin(), command.end(), argv.begin(),
                   [](const std::string& a) { return const_cast<char*>(a.c_str()); });
    if (!command.empty()) {
        execvp(command[0].c_str(), argv.data());
    }
    _exit(127);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string environmentOr(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : otherwise;
}

// The one place the launch settings are read.
programLauncher configuredLauncher() {
    programLauncher l;
    l.directory = environmentOr("CONSOLE_TEST_PROGRAM_DIR",
                                environmentOr("CONSOLE_TEST_BUILD_PROGRAM_DIR", "").c_str());
    l.emulator = splitWords(environmentOr("CONSOLE_TEST_LAUNCHER", ""));
    l.prefix = l.emulator;
    l.suffix = environmentOr("CONSOLE_TEST_EXE_SUFFIX", "");
    l.crlf = environmentOr("CONSOLE_TEST_CRLF", "") == "1";
    if (const char* checker = std::getenv("CONSOLE_TEST_MEMCHECK")) {
        l.prefix = splitWords(checker);
        l.checked = true;
        l.failureStatus = static_cast<int>(
            std::strtol(environmentOr("CONSOLE_TEST_MEMCHECK_STATUS", "-1").c_str(), nullptr, 10));
    }
    for (const std::string& word : splitWords(environmentOr("CONSOLE_TEST_PROGRAM_NAMES", ""))) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) {
            // A setting that cannot be read would test other programs than those meant.
            (void)std::fprintf(stderr, "CONSOLE_TEST_PROGRAM_NAMES: '%s' is not OWN=INSTALLED\n",
                               word.c_str());
            std::exit(2);
        }
        l.installedNames.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return l;
}

// Settings that cannot start the programs meant fail the current test with the reason;
// the run itself then fails as well (no program at the path), or its findings would go
// unseen.
void checkLauncherSettings() {
    if (launcher().directory.empty()) {
        ADD_FAILURE() << "no program folder: the build sets CONSOLE_TEST_BUILD_PROGRAM_DIR on its "
                         "tests (run them through ctest), or set CONSOLE_TEST_PROGRAM_DIR";
    }
    if (launcher().checked && launcher().failureStatus < 0) {
        ADD_FAILURE() << "CONSOLE_TEST_MEMCHECK is set without the checker's status for errors "
                         "found (CONSOLE_TEST_MEMCHECK_STATUS): its findings would go unseen";
    }
}

// A launcher's report of its own errors fails the test, whatever the test checks.
void checkLauncherStatus(const runResult& r) {
    const programLauncher& l = launcher();
    if (launcherInUse() && l.failureStatus >= 0 && r.termSignal == 0 &&
        r.exitStatus == l.failureStatus) {
        ADD_FAILURE() << "the launcher (" << l.prefix.front() << ") reported errors with status "
                      << l.failureStatus << "; its report is on standard error";
    }
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Waits for the child, killing it when the deadline passes.
void reap(pid_t pid, clock::time_point deadline, runResult& result) {
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            break;
        }
        if (r < 0 && errno != EINTR) {
            return;
        }
        if (clock::now() >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.termSignal = WTERMSIG(status);
    }
}

}  // namespace

const programLauncher& launcher() {
    static const programLauncher l = configuredLauncher();
    return l;
}

std::vector<std::string> programCommand(const std::string& name) {
    checkLauncherSettings();
    const programLauncher& l = launcher();
    std::string file = name;
    for (const auto& [own, installed] : l.installedNames) {
        if (own == name) {
            file = installed;
        }
    }
    std::vector<std::string> command = l.prefix;
    command.push_back(l.directory + "/" + file + l.suffix);
    return command;
}

std::string withInstalledNames(const std::string& commandLine,
                               const std::vector<std::pair<std::string, std::string>>& names) {
    // A byte that can continue a program's name or a path, so that a match next to it is
    // part of a longer name or names a file in a folder (the build's, which keeps the plain
    // names).
    auto inName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
               c == '.' || c == '/';
    };
    std::string line = commandLine;
    for (const auto& [own, installed] : names) {
        for (std::size_t at = line.find(own); at != std::string::npos; at = line.find(own, at)) {
            const std::size_t end = at + own.size();
            if ((at == 0 || !inName(line[at - 1])) && (end == line.size() || !inName(line[end]))) {
                line.replace(at, own.size(), installed);
                at += installed.size();
            } else {
                at = end;
            }
        }
    }
    return line;
}

std::string withInstalledNames(const std::string& commandLine) {
    return withInstalledNames(commandLine, launcher().installedNames);
}

bool programsAreNative() { return launcher().emulator.empty() && launcher().suffix.empty(); }

bool crlfLineEnds() { return launcher().crlf; }

bool launcherInUse() { return !launcher().prefix.empty(); }

bool programsRunDirectly() { return programsAreNative() && !launcherInUse(); }

bool hugeInputsSkipped() { return launcher().checked; }

std::string describeEnd(const runResult& r) {
    std::ostringstream text;
    if (r.timedOut) {
        text << "killed after the time limit";
    } else if (r.termSignal != 0) {
        text << "ended by signal " << r.termSignal;
    } else {
        text << "exit status " << r.exitStatus;
    }
    return text.str();
}

runResult runProgram(const std::string& name, const std::string& input, const runOptions& options) {
    runResult r = runCommand(programCommand(name), input, options);
    checkLauncherStatus(r);
    return r;
}

runResult runCommand(const std::vector<std::string>& command, const std::string& input,
                     const runOptions& options) {
    ignoreBrokenPipes();
    runResult result;
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    if (options.input == inputKind::pipe && pipe(inPipe) != 0) {
        return result;
    }
    if ((options.output == outputKind::pipe || options.output == outputKind::closedPipe) &&
        pipe(outPipe) != 0) {
        return result;
    }
    if (options.output == outputKind::closedPipe) {
        // The reader is gone before the program starts: every write gets EPIPE.
        close(outPipe[0]);
        outPipe[0] = -1;
    }

    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return result;
    }
    if (pid == 0) {
        if (options.input == inputKind::pipe) {
            dup2(inPipe[0], STDIN_FILENO);
            close(inPipe[0]);
            close(inPipe[1]);
        } else {
            close(STDIN_FILENO);
        }
        switch (options.output) {
        case outputKind::pipe:
        case outputKind::closedPipe:
            dup2(outPipe[1], STDOUT_FILENO);
            close(outPipe[1]);
            if (outPipe[0] >= 0) {
                close(outPipe[0]);
            }
            break;
        case outputKind::devFull: {
            int full = open("/dev/full", O_WRONLY);
            dup2(full, STDOUT_FILENO);
            close(full);
            break;
        }
        case outputKind::closed:
            close(STDOUT_FILENO);
            break;
        }
        std::vector<std::string> full = command;
        full.insert(full.end(), options.arguments.begin(), options.arguments.end());
        execCommand(full, options.environment, options.addressSpaceLimit, options.dataLimit);
    }

    if (inPipe[0] >= 0) {
        close(inPipe[0]);
    }
    if (outPipe[1] >= 0) {
        close(outPipe[1]);
    }
    const auto deadline = clock::now() + options.timeout;

    // Feed the input and drain the output together, so that neither side can block the
    // other however large the input.
    int inFd = inPipe[1];
    int outFd = outPipe[0];
    std::size_t sent = 0;
    if (inFd >= 0) {
        setNonBlocking(inFd);
        if (input.empty()) {
            close(inFd);
            inFd = -1;
        }
    }
    char buffer[65536];
    while ((inFd >= 0 || outFd >= 0) && clock::now() < deadline) {
        pollfd fds[2];
        nfds_t count = 0;
        if (inFd >= 0) {
            fds[count++] = {inFd, POLLOUT, 0};
        }
        if (outFd >= 0) {
            fds[count++] = {outFd, POLLIN, 0};
        }
        int ready = poll(fds, count, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == inFd) {
                ssize_t n = write(inFd, input.data() + sent, input.size() - sent);
                if (n > 0) {
                    sent += static_cast<std::size_t>(n);
                }
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
                    close(inFd);  // done, or the program stopped reading
                    inFd = -1;
                }
            } else {
                ssize_t n = read(outFd, buffer, sizeof buffer);
                if (n > 0) {
                    result.output.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    close(outFd);
                    outFd = -1;
                }
            }
        }
    }
    if (inFd >= 0) {
        close(inFd);
    }
    if (outFd >= 0) {
        close(outFd);
    }
    reap(pid, deadline, result);
    return result;
}

// ---------------------------------------------------------------------------
// programSession

programSession::programSession(const std::string& name, console kind, bool echo,
                               const std::vector<std::pair<std::string, std::string>>& environment)
    : programSession(programCommand(name), kind, echo, environment) {}

programSession::programSession(const std::vector<std::string>& command, console kind, bool echo,
                               const std::vector<std::pair<std::string, std::string>>& environment)
    : kind_(kind) {
    ignoreBrokenPipes();
    if (kind == console::terminal) {
        termios settings{};
        cfmakeraw(&settings);
        // A console as a person has it: lines edited by the terminal and handed over
        // at their end, the end-of-file key, the terminal's own echo when asked for.
        settings.c_iflag = ICRNL;
        settings.c_oflag = 0;  // no translation of written line ends
        settings.c_lflag = ICANON | ISIG | (echo ? (ECHO | ECHOE | ECHOK) : 0);
        settings.c_cflag = CS8 | CREAD;
        settings.c_cc[VEOF] = 4;
        settings.c_cc[VINTR] = 3;
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        int master = -1;
        pid_ = forkpty(&master, nullptr, &settings, nullptr);
        if (pid_ == 0) {
            execCommand(command, environment, 0);
        }
        inFd_ = outFd_ = master;
    } else {
        int inPipe[2];
        int outPipe[2];
        if (pipe(inPipe) != 0) {
            return;
        }
        if (pipe(outPipe) != 0) {
            close(inPipe[0]);
            close(inPipe[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(inPipe[0], STDIN_FILENO);
            dup2(outPipe[1], STDOUT_FILENO);
            close(inPipe[0]);
            close(inPipe[1]);
            close(outPipe[0]);
            close(outPipe[1]);
            execCommand(command, environment, 0);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        inFd_ = inPipe[1];
        outFd_ = outPipe[0];
    }
}

programSession::~programSession() {
    if (pid_ > 0 && !exited_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    if (inFd_ >= 0 && inFd_ != outFd_) {
        close(inFd_);
    }
    if (outFd_ >= 0) {
        close(outFd_);
    }
}

bool programSession::readSome(milliseconds timeout) {
    if (outputEnded_ || outFd_ < 0) {
        return false;
    }
    pollfd p{outFd_, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) {
        return false;
    }
    char buffer[4096];
    ssize_t n = read(outFd_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) {
        return true;
    }
    outputEnded_ = true;  // end of the pipe, or EIO once the terminal's program is gone
    return false;
}

bool programSession::waitFor(const std::string& text, milliseconds timeout) {
    const auto deadline = clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
        if (outputEnded_ || clock::now() >= deadline) {
            return false;
        }
        readSome(milliseconds(remainingMs(deadline)));
    }
    return true;
}

bool programSession::waitForSize(std::size_t size, milliseconds timeout) {
    const auto deadline = clock::now() + timeout;
    while (output_.size() < size) {
        if (outputEnded_ || clock::now() >= deadline) {
            return false;
        }
        readSome(milliseconds(remainingMs(deadline)));
    }
    return true;
}

bool programSession::stillRunning() {
    if (exited_ || pid_ <= 0) {
        return false;
    }
    pid_t r = waitpid(pid_, &exitWaitStatus_, WNOHANG);
    if (r == pid_) {
        exited_ = true;
        return false;
    }
    return r == 0;
}

bool programSession::staysQuiet(milliseconds quiet) {
    const auto deadline = clock::now() + quiet;
    const std::size_t before = output_.size();
    while (clock::now() < deadline && !outputEnded_) {
        readSome(milliseconds(remainingMs(deadline)));
        if (output_.size() != before) {
            return false;
        }
    }
    return output_.size() == before && !outputEnded_ && stillRunning();
}

// Not const, though it changes no member: it changes what the program has been given.
// NOLINTNEXTLINE(readability-make-member-function-const)
void programSession::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (inFd_ >= 0 && sent < bytes.size()) {
        ssize_t n = write(inFd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the program is gone or stopped reading: nothing more to deliver
        }
    }
}

void programSession::endInput() {
    if (kind_ == console::terminal) {
        send("\x04");  // the end-of-file key at the start of a line
    } else if (inFd_ >= 0) {
        close(inFd_);
        inFd_ = -1;
    }
}

runResult programSession::finish(milliseconds timeout) {
    runResult result;
    const auto deadline = clock::now() + timeout;
    while (!outputEnded_ && clock::now() < deadline) {
        readSome(milliseconds(remainingMs(deadline)));
    }
    result.output = output_;
    if (exited_) {
        if (WIFEXITED(exitWaitStatus_)) {
            result.exitStatus = WEXITSTATUS(exitWaitStatus_);
        } else if (WIFSIGNALED(exitWaitStatus_)) {
            result.termSignal = WTERMSIG(exitWaitStatus_);
        }
    } else if (pid_ > 0) {
        reap(pid_, deadline, result);
        exited_ = true;
    }
    checkLauncherStatus(result);
    return result;
}

}  // namespace testingSupport
