// Manual page tests: every page renders without a single warning, and every text a page
// quotes between \(lq and \(rq occurs in what the program writes when run on the inputs
// that page describes.

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/errorReport.h"
#include "support/posix/runner.h"

namespace {

using testing_support::runOptions;
using testing_support::runProgram;
using testing_support::runResult;

// The texts a page quotes, decoded from roff, or the first thing that could not be decoded.
struct quotes {
    std::vector<std::string> texts;
    std::string error;
};

// Decodes the escapes a quoted program text may hold; anything else is an error, so that a
// quote is never compared in a form the reader does not see.
quotes quotedTexts(const std::string& source) {
    static const std::string open = "\\(lq";
    static const std::string close = "\\(rq";
    // Comment lines are for the page's writers, not its readers.
    std::string page;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".\\\"", 0) != 0) {
            page += line + '\n';
        }
    }
    quotes found;
    std::size_t at = 0;
    while ((at = page.find(open, at)) != std::string::npos) {
        std::size_t end = page.find(close, at + open.size());
        if (end == std::string::npos) {
            found.error = "a quote is never closed: " + page.substr(at, 40);
            return found;
        }
        std::string raw = page.substr(at + open.size(), end - at - open.size());
        std::string text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\n') {
                found.error = "a quote runs over a line end: " + raw;
                return found;
            }
            if (raw[i] != '\\') {
                text += raw[i];
                continue;
            }
            char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == '-') {
                text += '-';
            } else if (next == ' ') {
                text += ' ';
            } else if (next == 'e') {
                text += '\\';
            } else if (next == '&') {
                // a zero-width mark, nothing to see
            } else if (raw.compare(i + 1, 3, "(aq") == 0) {
                text += '\'';
                i += 2;
            } else {
                found.error = "an escape the test does not decode in: " + raw;
                return found;
            }
            ++i;
        }
        found.texts.push_back(text);
        at = end + close.size();
    }
    return found;
}

struct decodeCase {
    const char* name;
    std::string page;
    std::vector<std::string> texts;
    bool fails;
};

void PrintTo(const decodeCase& row, std::ostream* os) { *os << row.name; }

class QuoteDecoding : public ::testing::TestWithParam<decodeCase> {};

TEST_P(QuoteDecoding, FindsEachQuoteInTheFormTheReaderSees) {
    quotes found = quotedTexts(GetParam().page);
    EXPECT_EQ(!found.error.empty(), GetParam().fails) << found.error;
    if (!GetParam().fails) {
        EXPECT_EQ(found.texts, GetParam().texts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuoteDecoding,
    ::testing::Values(
        decodeCase{"TwoOnALine", "a \\(lqone\\(rq b \\(lqtwo\\(rq.", {"one", "two"}, false},
        decodeCase{"TrailingBlankKept", "\\(lqType:\\ \\(rq", {"Type: "}, false},
        decodeCase{"MinusAndApostrophe", "\\(lq\\-1 it\\(aqs\\(rq", {"-1 it's"}, false},
        decodeCase{"Backslash", "\\(lqa\\eb\\&\\(rq", {"a\\b"}, false},
        decodeCase{
            "CommentSkipped", ".\\\" \\(lqnot shown\\(rq\n\\(lqshown\\(rq", {"shown"}, false},
        decodeCase{"NoQuote", ".SH NAME\nyesno \\- ask", {}, false},
        decodeCase{"NeverClosed", "\\(lqType", {}, true},
        decodeCase{"OverALineEnd", "\\(lqType\nY\\(rq", {}, true},
        decodeCase{"FontChangeInside", "\\(lq\\fBbold\\fR\\(rq", {}, true}),
    [](const auto& row) { return std::string(row.param.name); });

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct programRun {
    std::string input;
    std::vector<std::pair<std::string, std::string>> environment;
};

struct pageCase {
    const char* name;
    const char* program;           // the name the runner starts it by
    std::vector<programRun> runs;  // with its reports, they show every text the page quotes
};

// The codes of the error reports a program can write. textitems's needs memory to run out:
// its line is the one the program's reporter formats (the out-of-memory tests show the
// program writing it).
std::vector<std::int16_t> reportsOf(const pageCase& row) {
    if (std::string(row.program) == "textitems") {
        return {ERR_NO_MEMORY};
    }
    return {};
}

void PrintTo(const pageCase& row, std::ostream* os) { *os << row.name; }

std::string pagePath(const pageCase& row) { return std::string(PAGE_DIR) + "/" + row.name + ".1"; }

const std::vector<pageCase>& pages() {
    static const std::vector<pageCase> rows = {
        {"textitems", "textitems", {{"", {{"ASAN_OPTIONS", "detect_leaks=0"}}}}},
        {"itemlife", "itemlife", {{"", {}}}},
        {"xortable", "xortable", {{"1234 15\n", {}}, {"-1 0\n", {}}, {"0 0\n", {}}}},
        {"numecho",
         "numecho",
         {{"3.14159\n42\n", {}},
          {"123456789\n2147483648\n", {}},
          {"0.00001234 1\n", {}},
          {"-2.5e3 1\n", {}},
          {"1234567.891 1\n", {}},
          {"0.0001 1\n", {}},
          {"0.00001 1\n", {}},
          {"abc\n", {}}}},
        {"numconv",
         "numconv",
         {{"-1.5e3x 12abc\n", {}}, {"0.000001 -2147483649\n", {}}, {"6.02e23 0\n", {}}}},
        {"yesno", "yesno", {{"y\n", {}}}},
    };
    return rows;
}

class ManPage : public ::testing::TestWithParam<pageCase> {};

TEST_P(ManPage, RendersWithoutWarnings) {
    std::string command =
        std::string(GROFF_COMMAND) + " -man -ww -z '" + pagePath(GetParam()) + "' 2>&1";
    // The command holds only the configured groff and page paths; the shell is there to
    // join groff's messages (on its error output) to what the test reads.
    FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
    ASSERT_NE(pipe, nullptr);
    std::string messages;
    char chunk[512];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        messages.append(chunk, n);
    }
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(messages, "");
}

TEST_P(ManPage, QuotesOnlyTheProgramsOwnTexts) {
    std::optional<std::string> page = readFile(pagePath(GetParam()));
    ASSERT_TRUE(page.has_value()) << "cannot read " << pagePath(GetParam());
    quotes found = quotedTexts(*page);
    ASSERT_EQ(found.error, "");
    // A page describes its program's dialogue in the program's words.
    ASSERT_FALSE(found.texts.empty()) << "the page quotes nothing of its program";

    std::string output;
    for (const programRun& run : GetParam().runs) {
        runOptions options;
        options.environment = run.environment;
        runResult r = runProgram(GetParam().program, run.input, options);
        ASSERT_EQ(r.termSignal, 0);
        ASSERT_FALSE(r.timedOut);
        output += r.output;
        output += '\n';
    }
    for (std::int16_t code : reportsOf(GetParam())) {
        char line[maxErrorLineLength + 1];
        output.append(line, formatErrorLine(line, code, builtInMessage(code)));
        output += '\n';
    }
    for (const std::string& text : found.texts) {
        EXPECT_NE(output.find(text), std::string::npos)
            << "the page quotes \"" << text << "\", which the program never wrote";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPage, ::testing::ValuesIn(pages()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
