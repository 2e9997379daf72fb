#ifndef TESTS_SUPPORT_POSIX_FAILEDALLOCATIONS_H
#define TESTS_SUPPORT_POSIX_FAILEDALLOCATIONS_H

// Runs a program with the failing allocator preloaded so that its large malloc and
// realloc calls fail, and tells afterwards how many did, so that a test can show that
// the failure it is about happened at all.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "support/posix/runner.h"

namespace testing_support {

class failedAllocations {
public:
    // Every malloc and realloc of at least `minSize` bytes fails, from the `from`-th
    // such call on. `library` is the preloaded allocator's path.
    failedAllocations(const char* library, std::size_t minSize, unsigned from = 1)
        : library_(library), minSize_(minSize), from_(from) {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern =
            std::string(folder != nullptr ? folder : "/tmp") + "/failedAllocationsXXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            report_ = pattern;
        }
    }
    virtual ~failedAllocations() {
        if (!report_.empty()) {
            ::unlink(report_.c_str());
        }
    }
    failedAllocations(const failedAllocations&) = delete;
    failedAllocations& operator=(const failedAllocations&) = delete;

    void addTo(runOptions& options) const {
        options.environment.push_back({"LD_PRELOAD", library_});
        options.environment.push_back({"FAIL_ALLOC_MIN_SIZE", std::to_string(minSize_)});
        options.environment.push_back({"FAIL_ALLOC_FROM", std::to_string(from_)});
        options.environment.push_back({"FAIL_ALLOC_REPORT", report_});
        // Under the sanitizer the preloaded allocator comes before its runtime, which
        // it forwards to.
        options.environment.push_back(
            {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:verify_asan_link_order=0"});
    }

    // How many calls the last run had fail; -1 when it wrote no report.
    long failures() const {
        int fd = ::open(report_.c_str(), O_RDONLY);
        if (fd < 0) {
            return -1;
        }
        char text[24];
        ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0) {
            return -1;
        }
        text[n] = '\0';
        return std::strtol(text, nullptr, 10);
    }

private:
    std::string library_;
    std::size_t minSize_;
    unsigned from_;
    std::string report_;
};

// Why a row with an address-space limit cannot run here, or nullptr when it can.
inline const char* whyNoAddressLimit() {
    if (!programsRunDirectly()) {
        return notRunDirectly;
    }
#ifdef CONSOLE_TEST_SANITIZED
    return "the sanitizer's runtime reserves far more address space than the limit leaves";
#else
    return nullptr;
#endif
}

// An address-space limit under which a program starts and has a few megabytes to spare.
inline constexpr std::size_t smallAddressSpace = std::size_t{12000} * 1024;

}  // namespace testing_support

#endif
