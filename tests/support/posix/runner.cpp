#include "support/posix/runner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

namespace {

using clock = std::chrono::steady_clock;

int remainingMs(clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// In the child: a clean signal state (the test process may ignore SIGPIPE, and an
// ignored signal would stay ignored across exec), the environment, then the program.
[[noreturn]] void execProgram(const std::string& path, const std::vector<std::string>& arguments,
                              const std::vector<std::pair<std::string, std::string>>& environment) {
    for (int s = 1; s < NSIG; ++s) {
        std::signal(s, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& [name, value] : environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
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

runResult runProgram(const std::string& path, const std::string& input, const runOptions& options) {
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
        execProgram(path, options.arguments, options.environment);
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

programSession::programSession(const std::string& path, console kind, bool echo,
                               std::vector<std::pair<std::string, std::string>> environment)
    : kind_(kind) {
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
            execProgram(path, {}, environment);
        }
        inFd_ = outFd_ = master;
    } else {
        int inPipe[2];
        int outPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0) {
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
            execProgram(path, {}, environment);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        inFd_ = inPipe[1];
        outFd_ = outPipe[0];
    }
}

programSession::~programSession() {
    if (pid_ > 0) {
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
    if (outputEnded_) {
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

bool programSession::staysQuiet(milliseconds quiet) {
    const auto deadline = clock::now() + quiet;
    std::size_t before = output_.size();
    while (clock::now() < deadline && !outputEnded_) {
        readSome(milliseconds(remainingMs(deadline)));
        if (output_.size() != before) {
            return false;
        }
    }
    return output_.size() == before;
}

void programSession::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = write(inFd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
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
    if (pid_ > 0) {
        reap(pid_, deadline, result);
        pid_ = -1;
    }
    return result;
}

}  // namespace testing_support
