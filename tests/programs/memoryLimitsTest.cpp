// Every program under a sweep of limits on its memory (the address space, and the data,
// heap and private mappings), from the lowest at which a stdio program built the same
// way runs, raised by what the program's file holds beyond the reference's (its code and
// initialised data, which no program can run without; its zero-filled storage is not
// allowed for): each program then either cannot be started at all (the system's loader,
// or exec, refuses it, and nothing of the program runs) or runs and writes what it
// promises with its status. None ends by a signal, none writes a text it does not promise.
// Beside the sweep: a line longer than a small address space, which every program reads as
// the end of its input.

#include <elf.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

#include "support/cases.h"
#include "support/posix/lineEnds.h"
#include "support/posix/memoryLimits.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

// What a program promises when memory runs out, beyond its normal result.
enum class outOfMemory {
    never,               // it needs no memory it could lack: always its normal result
    prefix,              // status 1, after what it had written of its normal output
    prefixThenErrorLine  // status 1, after what it had written and the error line
};

struct programRow {
    const char* name;
    const char* program;
    std::string input;
    outOfMemory promise;
};

void PrintTo(const programRow& row, std::ostream* os) {
    *os << row.name << ": " << row.program << " reading " << shown(row.input);
}

struct limitRow {
    const char* name;
    std::size_t runOptions::*limit;
    std::size_t lowest;  // bytes
    std::size_t highest;
    std::size_t step;
    bool writableOnly;  // the limit counts only the writable part of an image
};

constexpr std::size_t page = 4096;

// The pages an executable's loaded segments map from its file: all of them, or only the
// writable ones, in bytes. 0 when the file is not a 64-bit ELF file.
std::size_t fileBackedImage(const std::string& path, bool writableOnly) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        return 0;
    }
    std::size_t total = 0;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) {
            return 0;
        }
        if (segment.p_type == PT_LOAD && (!writableOnly || (segment.p_flags & PF_W) != 0)) {
            total += (segment.p_vaddr % page + segment.p_filesz + page - 1) / page * page;
        }
    }
    return total;
}

void PrintTo(const limitRow& row, std::ostream* os) { *os << row.name; }

// The status the runner's child ends with when exec itself fails.
constexpr int execFailed = 127;

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether a run under a limit kept the promise; `normal` is the run without one.
bool keptItsPromise(const runResult& r, const runResult& normal, outOfMemory promise) {
    if (!r.endedNormally()) {
        return false;
    }
    if (r.exitStatus == execFailed && r.output.empty()) {
        return true;  // not started: the loader, or exec, found no room for it
    }
    if (r.exitStatus == normal.exitStatus && r.output == normal.output) {
        return true;
    }
    if (r.exitStatus != 1) {
        return false;
    }
    switch (promise) {
    case outOfMemory::never:
        return false;
    case outOfMemory::prefix:
        return startsWith(normal.output, r.output);
    case outOfMemory::prefixThenErrorLine: {
        const std::string& error = textitemsErrorLine;
        return r.output.size() >= error.size() &&
               r.output.compare(r.output.size() - error.size(), error.size(), error) == 0 &&
               startsWith(normal.output, r.output.substr(0, r.output.size() - error.size()));
    }
    }
    return false;
}

class MemoryLimits : public ::testing::TestWithParam<std::tuple<programRow, limitRow>> {
protected:
    void SetUp() override {
        if (const char* why = whyNoAddressLimit()) {
            GTEST_SKIP() << why;
        }
    }
};

TEST_P(MemoryLimits, FromWhereAStdioProgramRunsEachKeepsItsPromise) {
    const programRow& row = std::get<0>(GetParam());
    const limitRow& kind = std::get<1>(GetParam());
    const runResult normal = runProgram(row.program, row.input);
    ASSERT_TRUE(normal.endedNormally()) << describeEnd(normal);

    // The lowest limit of the sweep at which the reference runs.
    std::size_t from = kind.lowest;
    for (; from <= kind.highest; from += kind.step) {
        runOptions options;
        options.*kind.limit = from;
        runResult reference = runCommand({STDIOREFERENCE_PATH}, "ok\n", options);
        if (reference.exitedWith(0) && reference.output == "Read: ok\n") {
            break;
        }
    }
    ASSERT_LE(from, kind.highest) << "the stdio reference never ran in the sweep";
    const std::size_t image =
        fileBackedImage(programCommand(row.program).back(), kind.writableOnly);
    const std::size_t referenceImage = fileBackedImage(STDIOREFERENCE_PATH, kind.writableOnly);
    ASSERT_GT(image, 0u);
    ASSERT_GT(referenceImage, 0u);
    // The zero-filled storage after the file's part of a segment ends on a page boundary
    // of its own: one page is what that rounding can cost beyond the reference's.
    const std::size_t extra = (image > referenceImage ? image - referenceImage : 0) + page;
    from += (extra + kind.step - 1) / kind.step * kind.step;

    for (std::size_t limit = from; limit <= kind.highest; limit += kind.step) {
        runOptions options;
        options.*kind.limit = limit;
        runResult r = runProgram(row.program, row.input, options);
        EXPECT_TRUE(keptItsPromise(r, normal, row.promise))
            << describeEnd(r) << " under a limit of " << limit << " bytes, output "
            << shown(r.output);
    }
    // The sweep reaches the program's normal run, so that it went through every limit
    // where memory runs out for it.
    runOptions top;
    top.*kind.limit = kind.highest;
    runResult atTop = runProgram(row.program, row.input, top);
    EXPECT_TRUE(atTop.exitStatus == normal.exitStatus && atTop.output == normal.output)
        << describeEnd(atTop) << " at the top of the sweep, " << kind.highest << " bytes";
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
const programRow programs[] = {
    {"Textitems", "textitems", "", outOfMemory::prefixThenErrorLine},
    {"Itemlife", "itemlife", "", outOfMemory::prefix},
    {"Yesno", "yesno", "y\n", outOfMemory::never},
    {"Xortable", "xortable", "1234 15\n", outOfMemory::never},
    {"Numecho", "numecho", "2.5\n3\n", outOfMemory::never},
    {"Numconv", "numconv", "2.5 3\n", outOfMemory::prefix},
};

constexpr std::size_t kilobyte = 1024;
const limitRow limits[] = {
    {"AddressSpace", &runOptions::addressSpaceLimit, 512 * kilobyte, 6144 * kilobyte, 8 * kilobyte, false},
    {"Data", &runOptions::dataLimit, 4 * kilobyte, 1024 * kilobyte, 4 * kilobyte, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sweep, MemoryLimits,
                         ::testing::Combine(::testing::ValuesIn(programs),
                                            ::testing::ValuesIn(limits)),
                         [](const ::testing::TestParamInfo<std::tuple<programRow, limitRow>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// A line longer than the memory a program may have: the line is lost and each program
// reads it as the end of its input (numconv, which cannot echo a word it cannot hold,
// ends with status 1 after its prompt).
struct longLineRow {
    const char* name;
    const char* program;
    const char* before;  // the input before and after the long run of digits
    const char* after;
    std::string output;
    int status;
};

void PrintTo(const longLineRow& row, std::ostream* os) { *os << row.name; }

constexpr std::size_t beyondMemory = 20u << 20;  // far more than the small address space

class LineBeyondMemory : public ::testing::TestWithParam<longLineRow> {
protected:
    void SetUp() override {
        if (const char* why = whyNoAddressLimit()) {
            GTEST_SKIP() << why;
        }
    }
};

TEST_P(LineBeyondMemory, IsReadAsTheEndOfInput) {
    const longLineRow& row = GetParam();
    runOptions options;
    options.addressSpaceLimit = smallAddressSpace;
    // Built here, not in the table: every test process would otherwise hold the rows'
    // 80 MB, which each program started by the sweeps above would copy and drop again.
    const std::string input = row.before + std::string(beyondMemory, '7') + row.after;
    runResult r = runProgram(row.program, input, options);
    EXPECT_TRUE(r.exitedWith(row.status)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(row.output)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LineBeyondMemory,
    ::testing::Values(longLineRow{"Yesno", "yesno", "y", "\n", yesnoPrompt, 0},
                      longLineRow{"Xortable", "xortable", "1 ", "\n5 6\n", xortableOutput(0, 0, 0), 0},
                      longLineRow{"Numecho", "numecho", "", "\n5\n", numechoOutput("0", "0"), 0},
                      longLineRow{"NumconvWord", "numconv", "", "\n5\n", firstNumberPrompt, 1}),
    testingSupport::caseName());
// clang-format on

}  // namespace
