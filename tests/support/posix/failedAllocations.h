#ifndef TESTS_SUPPORT_POSIX_FAILEDALLOCATIONS_H
#define TESTS_SUPPORT_POSIX_FAILEDALLOCATIONS_H

// Runs a program with the failing allocator (tests/support/preload) preloaded, and tells
// afterwards which allocations the run made and how many were made to fail. The one
// place that builds the environment for it: every test that preloads the allocator
// goes through preloadedAllocator. A test binary that uses it is declared with the
// PRELOAD option, which gives it the allocator's path and the `preload` label.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/posix/runner.h"

namespace testingSupport {

// Whether the sanitizer's leak check stays on for the run; off for a program that keeps
// its blocks to the end by design.
enum class leakCheck { on, off };

// What a run with the allocator preloaded made.
struct allocationReport {
    bool written = false;            // false: the run ended before it could report
    unsigned long calls = 0;         // allocations asked for, from the process's first
    unsigned long failed = 0;        // of them made to fail
    std::vector<std::size_t> sizes;  // the size each asked for, in order
};

// The allocations that fail, counted from the first of the process (1 is the first).
struct failingFrom {
    unsigned long first;  // this one and every later one
};

class preloadedAllocator {
public:
    // Nothing fails; the run only reports what it allocated.
    explicit preloadedAllocator(leakCheck leaks = leakCheck::on) : preloadedAllocator("", leaks) {}
    // The `first`-th allocation of the process and every later one fail.
    explicit preloadedAllocator(failingFrom from, leakCheck leaks = leakCheck::on)
        : preloadedAllocator(std::to_string(from.first) + "-", leaks) {}
    // Exactly the allocations at these positions fail.
    explicit preloadedAllocator(const std::vector<unsigned long>& positions,
                                leakCheck leaks = leakCheck::on)
        : preloadedAllocator(joined(positions), leaks) {}

    virtual ~preloadedAllocator() {
        if (!report_.empty()) {
            ::unlink(report_.c_str());
        }
    }
    preloadedAllocator(const preloadedAllocator&) = delete;
    preloadedAllocator& operator=(const preloadedAllocator&) = delete;

    // Adds the allocator, the choice, the report file and the sanitizer's options.
    void addTo(runOptions& options) const {
        options.environment.push_back({"LD_PRELOAD", FAILALLOC_PATH});
        if (!choice_.empty()) {
            options.environment.push_back({"FAIL_ALLOC", choice_});
        }
        options.environment.push_back({"FAIL_ALLOC_REPORT", report_});
        // Under the sanitizer the preloaded allocator comes before its runtime, which it
        // forwards to; the runtime would otherwise refuse to start.
        options.environment.push_back(
            {"ASAN_OPTIONS",
             std::string(leaks_ == leakCheck::on ? "detect_leaks=1" : "detect_leaks=0") +
                 ":abort_on_error=1:verify_asan_link_order=0"});
    }

    // What the last run reported.
    allocationReport report() const {
        allocationReport r;
        std::ifstream in(report_);
        if (!(in >> r.calls >> r.failed)) {
            return {};
        }
        r.written = true;
        std::size_t size = 0;
        while (in >> size) {
            r.sizes.push_back(size);
        }
        return r;
    }

private:
    preloadedAllocator(std::string choice, leakCheck leaks)
        : choice_(std::move(choice)), leaks_(leaks) {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern =
            std::string(folder != nullptr ? folder : "/tmp") + "/failedAllocationsXXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            report_ = pattern;
        }
    }

    static std::string joined(const std::vector<unsigned long>& positions) {
        std::string text;
        for (unsigned long p : positions) {
            if (!text.empty()) {
                text += ',';
            }
            text += std::to_string(p);
        }
        return text;
    }

    std::string choice_;
    leakCheck leaks_;
    std::string report_;
};

// Runs `program` on `input` with the allocator preloaded and nothing failing, and returns
// what it allocated: the run that a table of failing allocations is laid over.
inline allocationReport allocationsOf(const std::string& program, const std::string& input,
                                      leakCheck leaks = leakCheck::on) {
    preloadedAllocator counting(leaks);
    runOptions options;
    counting.addTo(options);
    runResult r = runProgram(program, input, options);
    return r.endedNormally() ? counting.report() : allocationReport{};
}

}  // namespace testingSupport

#endif
