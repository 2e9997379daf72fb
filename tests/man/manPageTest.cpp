// Manual page tests: every page renders without a single warning; every text a page
// quotes between \(lq and \(rq occurs in what the program writes when run on the inputs
// that page describes, and the program's prompts and fixed texts are among them; the
// statuses its EXIT STATUS section names are those the program ends with; every
// example number it gives is read by the program as the page says; and every session
// that a page, the README or the design notes show is, replayed in a shell on a terminal,
// the screen a person sees.

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cases.h"
#include "support/posix/failedAllocations.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

// What a reading of a page found, or the first thing it could not read.
template <class T>
struct reading {
    std::vector<T> items;
    std::string error;
};

// A row for a table of one of the readings: a page, and what is found in it or that its
// reading fails.
template <class T>
struct readingCase {
    const char* name;
    std::string page;
    std::vector<T> items;
    bool fails;
};

template <class T>
void PrintTo(const readingCase<T>& row, std::ostream* os) {
    *os << row.name;
}

template <class T>
void expectRead(const reading<T>& got, const readingCase<T>& row) {
    EXPECT_EQ(!got.error.empty(), row.fails) << got.error;
    if (!row.fails) {
        EXPECT_EQ(got.items, row.items);
    }
}

// The texts a page quotes, decoded from roff.
using quotes = reading<std::string>;

// The text a reader sees for roff that holds only the escapes a program text or a number
// may hold; nothing for any other escape, so that a text is never compared in a form the
// reader does not see.
std::optional<std::string> decoded(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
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
            return std::nullopt;
        }
        ++i;
    }
    return text;
}

// The page without its comment lines, which are for its writers, not its readers.
std::string withoutComments(const std::string& source) {
    std::string page;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".\\\"", 0) != 0) {
            page += line + '\n';
        }
    }
    return page;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Finds every quote and decodes its escapes; anything the decoding does not know is an
// error.
quotes quotedTexts(const std::string& source) {
    static const std::string open = "\\(lq";
    static const std::string close = "\\(rq";
    const std::string page = withoutComments(source);
    quotes found;
    std::size_t at = 0;
    while ((at = page.find(open, at)) != std::string::npos) {
        std::size_t end = page.find(close, at + open.size());
        if (end == std::string::npos) {
            found.error = "a quote is never closed: " + page.substr(at, 40);
            return found;
        }
        std::string raw = page.substr(at + open.size(), end - at - open.size());
        if (raw.find('\n') != std::string::npos) {
            found.error = "a quote runs over a line end: " + raw;
            return found;
        }
        std::optional<std::string> text = decoded(raw);
        if (!text) {
            found.error = "an escape the test does not decode in: " + raw;
            return found;
        }
        found.items.push_back(*text);
        at = end + close.size();
    }
    return found;
}

using decodeCase = readingCase<std::string>;

class QuoteDecoding : public ::testing::TestWithParam<decodeCase> {};

TEST_P(QuoteDecoding, FindsEachQuoteInTheFormTheReaderSees) {
    expectRead(quotedTexts(GetParam().page), GetParam());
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

// The statuses a page's EXIT STATUS section names, in its order: either a section of one
// line "N." or a list of items, each tagged ".B N" after its ".TP". Empty when the page
// has no such section or names no status in a form the test reads.
std::vector<int> exitStatuses(const std::string& source) {
    std::vector<int> statuses;
    bool inSection = false;
    bool tagNext = false;
    bool first = true;
    for (const std::string& line : linesOf(withoutComments(source))) {
        if (line.rfind(".SH", 0) == 0) {
            if (inSection) {
                break;
            }
            inSection = line == ".SH EXIT STATUS";
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (first && line.size() > 1 && line.back() == '.' &&
            std::all_of(line.begin(), line.end() - 1,
                        [](char c) { return c >= '0' && c <= '9'; })) {
            statuses.push_back(std::stoi(line));
            break;
        }
        first = false;
        if (line == ".TP") {
            tagNext = true;
        } else if (tagNext) {
            tagNext = false;
            if (line.size() > 3 && line.rfind(".B ", 0) == 0 &&
                std::all_of(line.begin() + 3, line.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                statuses.push_back(std::stoi(line.substr(3)));
            }
        }
    }
    return statuses;
}

struct statusCase {
    const char* name;
    std::string page;
    std::vector<int> statuses;
};

void PrintTo(const statusCase& row, std::ostream* os) { *os << row.name; }

class StatusFinding : public ::testing::TestWithParam<statusCase> {};

TEST_P(StatusFinding, ReadsTheStatusesOfTheSection) {
    EXPECT_EQ(exitStatuses(GetParam().page), GetParam().statuses);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusFinding,
    ::testing::Values(statusCase{"OneLine", ".SH EXIT STATUS\n0.\n.SH EXAMPLES\n", {0}},
                      statusCase{"TaggedItems",
                                 ".SH EXIT STATUS\n.TP\n.B 1\nYes.\n.TP\n.B 0\nNo.\n.SH SEE ALSO\n",
                                 {1, 0}},
                      statusCase{"LastSection", ".SH EXIT STATUS\n.TP\n.B 0\nDone.\n", {0}},
                      statusCase{"TextAfterTheItems",
                                 ".SH EXIT STATUS\n.TP\n.B 0\nDone.\n.PP\nNo other status 2.\n",
                                 {0}},
                      statusCase{"OtherSectionsIgnored",
                                 ".SH DESCRIPTION\n0.\n.TP\n.B 3\n.SH EXIT STATUS\n1.\n",
                                 {1}},
                      statusCase{"ATagThatIsNoNumber", ".SH EXIT STATUS\n.TP\n.B Y\nyes\n", {}},
                      statusCase{"NoSection", ".SH NAME\nx \\- y\n", {}}),
    caseName());

// What a page says its program makes of an example number: a line ".B <number>" followed
// by a line that opens with one of the phrases below and the result (on the same line or
// the next), or "is no number" when the page says the read fails.
struct exampleClaim {
    std::string number;
    std::string result;  // noNumber when the page says the read fails

    bool operator==(const exampleClaim&) const = default;
};

void PrintTo(const exampleClaim& claim, std::ostream* os) {
    *os << shown(claim.number) << " -> " << shown(claim.result);
}

const std::string noNumber = "no number";

using claims = reading<exampleClaim>;

claims exampleClaims(const std::string& source) {
    static const std::vector<std::string> phrases = {
        "reads as", "is echoed as", "converts to", "gives", "is", "as", "to"};
    const std::vector<std::string> lines = linesOf(withoutComments(source));
    claims out;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".B ", 0) != 0) {
            continue;
        }
        const std::string& next = lines[i + 1];
        auto phrase = std::find_if(phrases.begin(), phrases.end(), [&](const std::string& p) {
            return next == p || next.rfind(p + " ", 0) == 0;
        });
        if (phrase == phrases.end()) {
            continue;
        }
        std::string rest = next.substr(std::min(next.size(), phrase->size() + 1));
        if (rest.empty() && i + 2 < lines.size()) {
            rest = lines[i + 2];
        }
        std::string result;
        if (rest.rfind(noNumber, 0) == 0) {
            result = noNumber;
        } else {
            result = rest.substr(0, rest.find(' '));
            if (result.rfind("\\(lq", 0) == 0) {
                result = result.substr(4, result.find("\\(rq") - 4);
            }
            while (!result.empty() &&
                   std::string(",.;)").find(result.back()) != std::string::npos) {
                result.pop_back();
            }
        }
        std::optional<std::string> number = decoded(lines[i].substr(3));
        std::optional<std::string> value = decoded(result);
        if (!number || !value || value->empty()) {
            out.error = "an example the test does not read: " + lines[i] + " / " + next;
            return out;
        }
        out.items.push_back({*number, *value});
    }
    return out;
}

using claimCase = readingCase<exampleClaim>;

class ExampleFinding : public ::testing::TestWithParam<claimCase> {};

TEST_P(ExampleFinding, ReadsEachExampleAndWhatThePageSaysOfIt) {
    expectRead(exampleClaims(GetParam().page), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ExampleFinding,
    ::testing::Values(
        claimCase{"SameLine", "so\n.B 70000\nis 4464,\n.B \\-1\nis 65535.\n", {{"70000", "4464"}, {"-1", "65535"}}, false},
        claimCase{"ResultOnTheNextLine", ".B 0.000001\nconverts to\n\\(lq1e\\-006\\(rq,\n", {{"0.000001", "1e-006"}}, false},
        claimCase{"FirstWordOfTheResult", ".B 3.9\nreads as 3 and leaves\n.B .9\nfor the next read.\n", {{"3.9", "3"}}, false},
        claimCase{"ClosingParenthesis", "(so\n.B 12e\ngives 12).\n", {{"12e", "12"}}, false},
        claimCase{"NoNumber", ".B .e5\nis no number at all.\n", {{".e5", noNumber}}, false},
        claimCase{"OtherBoldWordsIgnored", ".B numecho\nwrites\n.B e\nor\n.BR E ,\n", {}, false},
        claimCase{"CommentsIgnored", ".\\\" .B 1\n.\\\" is 2\n", {}, false},
        claimCase{"UnknownEscape", ".B \\fI7\nis 7\n", {}, true}),
    caseName());
// clang-format on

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
    // When not 0: this allocation of the process and every later one fail, through the
    // preloaded failing allocator.
    unsigned long failingFrom = 0;
    leakCheck leaks = leakCheck::on;
};

// What a run made, and how many allocations were made to fail in it.
struct runOutcome {
    runResult result;
    unsigned long failed = 0;
};

// Runs the page's program; nothing for a run with failing allocations where the preloaded
// allocator cannot reach the program.
std::optional<runOutcome> runOf(const std::string& program, const programRun& run) {
    runOptions options;
    options.environment = run.environment;
    if (run.failingFrom == 0) {
        return runOutcome{runProgram(program, run.input, options), 0};
    }
    if (!programsRunDirectly()) {
        return std::nullopt;
    }
    preloadedAllocator failing(failingFrom{run.failingFrom}, run.leaks);
    failing.addTo(options);
    runResult r = runProgram(program, run.input, options);
    return runOutcome{r, failing.report().failed};
}

// One way a program ends: its status and a run that ends so.
struct programEnd {
    int status;
    programRun run;
};

// Which read of its program an example number of a page is meant for.
enum class readBy { value, floating, integer };

struct pageCase {
    const char* name;
    const char* program;                // the name the runner starts it by
    std::vector<std::string> ownTexts;  // the prompts and fixed texts the page must quote
    std::vector<programRun> runs;       // together they show every text the page quotes
    std::vector<programEnd> ends;       // one run for each status the program ends with
    std::vector<std::pair<std::string, readBy>> examples;  // every example number the page gives
};

void PrintTo(const pageCase& row, std::ostream* os) { *os << row.name; }

std::string pagePath(const pageCase& row) { return std::string(PAGE_DIR) + "/" + row.name + ".1"; }

// textitems leaks its three items by design: no leak detection for its runs under the
// sanitizer. Its error line needs memory to run out, and so does itemlife's status 1.
const programRun textitemsNormally{"", {{"ASAN_OPTIONS", "detect_leaks=0"}}};
const programRun textitemsOutOfMemory{"", {}, 1, leakCheck::off};
const programRun itemlifeOutOfMemory{"", {}, 1};

// The lines of a text, blank ones left out.
std::vector<std::string> linesIn(const std::string& text) {
    std::vector<std::string> all = linesOf(text);
    std::vector<std::string> lines;
    std::copy_if(all.begin(), all.end(), std::back_inserter(lines),
                 [](const std::string& line) { return !line.empty(); });
    return lines;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<pageCase>& pages() {
    // Tables of cases stay one row a line, as written: the formatter would pack several
    // rows on a line or spread one row over many.
    // clang-format off
    static const std::vector<pageCase> rows = {
        {"textitems",
         "textitems",
         joined(linesIn(textitemsLines), linesIn(textitemsErrorLine)),
         {textitemsNormally, textitemsOutOfMemory},
         {{0, textitemsNormally}, {1, textitemsOutOfMemory}},
         {}},
        {"itemlife", "itemlife", itemlifeMessages, {{"", {}}}, {{0, {"", {}}}, {1, itemlifeOutOfMemory}}, {}},
        {"xortable",
         "xortable",
         {xortablePrompt},
         {{"1234 15\n", {}}, {"-1 0\n", {}}, {"0 0\n", {}}},
         {{0, {"1234 15\n", {}}}},
         {{"70000", readBy::value}, {"-1", readBy::value}, {"1.5", readBy::value}, {"0x1F", readBy::value}, {"5-3", readBy::value}}},
        {"numecho",
         "numecho",
         {firstNumberPrompt, secondNumberPrompt, numechoValueLabel},
         {{"3.14159\n42\n", {}},
          {"123456789\n2147483648\n", {}},
          {"0.00001234 1\n", {}},
          {"-2.5e3 1\n", {}},
          {"1234567.891 1\n", {}},
          {"0.0001 1\n", {}},
          {"0.00001 1\n", {}},
          {"abc\n", {}}},
         {{0, {"3.14159\n42\n", {}}}},
         {{"-.", readBy::floating}, {".e5", readBy::floating}, {"2147483648", readBy::integer}, {"3.9", readBy::integer}, {"0.00001234", readBy::floating},
          {"-2.5e3", readBy::floating}}},
        {"numconv",
         "numconv",
         {firstNumberPrompt, secondNumberPrompt, numconvEntryLabel, numconvDoubleLabel, numconvLongLabel},
         {{"-1.5e3x 12abc\n", {}}, {"0.000001 -2147483649\n", {}}, {"6.02e23 0\n", {}}, {"123456.75 0\n", {}}},
         // No allocation succeeds, so a word of 100,000 bytes cannot be held.
         {{0, {"1 2\n", {}}}, {1, {std::string(100000, '7') + "\n5\n", {}, 1}}},
         {{"12e", readBy::floating}, {"0x1A", readBy::floating}, {"1,5", readBy::floating}, {"99999999999", readBy::integer},
          {"1.5e3", readBy::integer}, {"0.000001", readBy::floating}, {"-2147483649", readBy::integer}, {"123456.75", readBy::floating}}},
        {"yesno", "yesno", {yesnoPrompt}, {{"y\n", {}}}, {{1, {"y\n", {}}}, {0, {"n\n", {}}}}, {}},
    };
    // clang-format on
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
    // A page describes its program's dialogue in the program's words: every prompt and
    // fixed text is quoted.
    for (const std::string& text : GetParam().ownTexts) {
        EXPECT_TRUE(std::find(found.items.begin(), found.items.end(), text) != found.items.end())
            << "the page does not quote " << shown(text);
    }

    std::string output;
    for (const programRun& run : GetParam().runs) {
        std::optional<runOutcome> ran = runOf(GetParam().program, run);
        if (!ran) {
            GTEST_SKIP() << notRunDirectly;
        }
        ASSERT_EQ(ran->result.termSignal, 0);
        ASSERT_FALSE(ran->result.timedOut);
        output += ran->result.output;
        output += '\n';
    }
    for (const std::string& text : found.items) {
        EXPECT_NE(output.find(text), std::string::npos)
            << "the page quotes \"" << text << "\", which the program never wrote";
    }
}

TEST_P(ManPage, NamesExactlyTheStatusesTheProgramEndsWith) {
    std::optional<std::string> page = readFile(pagePath(GetParam()));
    ASSERT_TRUE(page.has_value()) << "cannot read " << pagePath(GetParam());
    std::vector<int> named = exitStatuses(*page);
    std::vector<int> ends;
    std::transform(GetParam().ends.begin(), GetParam().ends.end(), std::back_inserter(ends),
                   [](const programEnd& end) { return end.status; });
    std::sort(named.begin(), named.end());
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(named, ends) << "the statuses the page names, against those its program ends with";

    for (const programEnd& end : GetParam().ends) {
        std::optional<runOutcome> ran = runOf(GetParam().program, end.run);
        if (!ran) {
            continue;  // the statuses named are checked all the same
        }
        EXPECT_TRUE(ran->result.exitedWith(end.status))
            << describeEnd(ran->result) << " on input " << shown(end.run.input);
        if (end.run.failingFrom != 0) {
            EXPECT_GT(ran->failed, 0u) << "no allocation was made to fail";
        }
    }
}

// The value on the line that follows `label` in a program's output, the `nth` such line
// counting from 0; nothing when there is none.
std::optional<std::string> valueAfter(const std::string& output, const std::string& label,
                                      int nth = 0) {
    std::size_t at = 0;
    for (int seen = 0;; ++seen) {
        at = output.find(label, at);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        at += label.size();
        if (seen == nth) {
            std::string value = output.substr(at, output.find('\n', at) - at);
            if (!value.empty() && value.back() == '\r') {
                value.pop_back();
            }
            return value;
        }
    }
}

// What the program makes of `number` in the read it is meant for: the value it shows,
// or noNumber when that read fails (numecho: a failed read echoes 0 and fails the read
// after it, which a plain 1 would otherwise answer).
std::string readByProgram(const std::string& program, readBy how, const std::string& number) {
    if (program == "xortable") {
        std::string output = runProgram(program, number + " 1\n").output;
        std::optional<std::string> row = valueAfter(output, xortablePrompt);
        if (!row || row->size() < 11) {
            return "no table in " + shown(output);
        }
        std::string decimal = row->substr(6, 5);
        return decimal.substr(decimal.find_first_not_of(' '));
    }
    if (program == "numecho") {
        std::string output =
            runProgram(program, how == readBy::integer ? "1 " + number + "\n" : number + " 1\n")
                .output;
        std::optional<std::string> first = valueAfter(output, numechoValueLabel, 0);
        std::optional<std::string> second = valueAfter(output, numechoValueLabel, 1);
        if (!first || !second) {
            return "no echo in " + shown(output);
        }
        if (how == readBy::integer) {
            return *second;
        }
        return *first == "0" && *second == "0" ? noNumber : *first;
    }
    std::string output =
        runProgram(program, how == readBy::integer ? "x " + number + "\n" : number + " 0\n").output;
    std::optional<std::string> value =
        valueAfter(output, how == readBy::integer ? numconvLongLabel : numconvDoubleLabel);
    return value ? *value : "no conversion in " + shown(output);
}

TEST_P(ManPage, ReadsEachExampleNumberAsThePageSays) {
    std::optional<std::string> page = readFile(pagePath(GetParam()));
    ASSERT_TRUE(page.has_value()) << "cannot read " << pagePath(GetParam());
    claims got = exampleClaims(*page);
    ASSERT_EQ(got.error, "");
    const auto& examples = GetParam().examples;
    for (const exampleClaim& claim : got.items) {
        auto row = std::find_if(examples.begin(), examples.end(),
                                [&](const auto& e) { return e.first == claim.number; });
        if (row == examples.end()) {
            ADD_FAILURE() << "the page gives the example " << shown(claim.number)
                          << ", which has no row saying which read it is for";
            continue;
        }
        EXPECT_EQ(readByProgram(GetParam().program, row->second, claim.number), claim.result)
            << "the page says " << shown(claim.number) << " gives " << shown(claim.result);
    }
    for (const auto& example : examples) {
        EXPECT_TRUE(std::any_of(got.items.begin(), got.items.end(),
                                [&](const exampleClaim& c) { return c.number == example.first; }))
            << "the page no longer gives the example " << shown(example.first);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPage, ::testing::ValuesIn(pages()),
                         [](const auto& row) { return std::string(row.param.name); });

// A session a document shows: the screen of a shell on a terminal as a person sees it,
// from the first command on. Each line that begins with the shell's prompt "$ " holds a
// command; the other lines are what the commands wrote, with what the person typed at a
// program's prompt on the prompt's line (the terminal's echo).
struct session {
    std::vector<std::string> lines;

    bool operator==(const session&) const = default;
};

void PrintTo(const session& s, std::ostream* os) {
    for (const std::string& line : s.lines) {
        *os << "\n  " << shown(line);
    }
}

const std::string shellPrompt = "$ ";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), std::string::npos, end) == 0;
}

using sessions = reading<session>;

// A block of lines is a session when its first line is a command.
void addSession(sessions& found, const std::vector<std::string>& block) {
    if (!block.empty() && block.front().rfind(shellPrompt, 0) == 0) {
        found.items.push_back({block});
    }
}

// The sessions of a manual page: its no-fill blocks (.nf to .fi), each line decoded.
sessions pageSessions(const std::string& source) {
    sessions found;
    std::optional<std::vector<std::string>> block;
    for (const std::string& line : linesOf(withoutComments(source))) {
        if (line == ".nf") {
            block.emplace();
        } else if (line == ".fi" && block) {
            addSession(found, *block);
            block.reset();
        } else if (block) {
            std::optional<std::string> text = decoded(line);
            if (!text) {
                found.error = "a session line the test does not decode: " + line;
                return found;
            }
            block->push_back(*text);
        }
    }
    if (block) {
        found.error = "a no-fill block is never ended";
    }
    return found;
}

// The sessions of a Markdown document: its fenced blocks that name no language (those
// naming one hold commands to copy, not what a screen shows).
sessions markdownSessions(const std::string& text) {
    sessions found;
    std::optional<std::vector<std::string>> block;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("```", 0) != 0) {
            if (block) {
                block->push_back(line);
            }
        } else if (block) {
            addSession(found, *block);
            block.reset();
        } else if (line == "```") {
            block.emplace();
        } else {
            block.emplace();
            block->push_back("");  // a block with a language: never a session
        }
    }
    if (block) {
        found.error = "a fenced block is never closed";
    }
    return found;
}

using sessionReadCase = readingCase<session>;

class PageSessionFinding : public ::testing::TestWithParam<sessionReadCase> {};

TEST_P(PageSessionFinding, FindsTheBlocksThatShowAShell) {
    expectRead(pageSessions(GetParam().page), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, PageSessionFinding,
    ::testing::Values(
        sessionReadCase{"BlockDecoded", ".PP\n.nf\n$ printf \\(aq1\\en\\(aq | x\n\\-1\n.fi\n", {{{"$ printf '1\\n' | x", "-1"}}}, false},
        sessionReadCase{"ScriptIsNoSession", ".nf\n#!/bin/sh\nx\n.fi\n", {}, false},
        sessionReadCase{"UnknownEscape", ".nf\n$ \\fBx\\fR\n.fi\n", {}, true},
        sessionReadCase{"NeverEnded", ".nf\n$ x\n", {}, true}),
    caseName());
// clang-format on

class MarkdownSessionFinding : public ::testing::TestWithParam<sessionReadCase> {};

TEST_P(MarkdownSessionFinding, FindsTheBlocksThatShowAShell) {
    expectRead(markdownSessions(GetParam().page), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, MarkdownSessionFinding,
    ::testing::Values(
        sessionReadCase{"Block", "text\n```\n$ x\n\n1\n```\n", {{{"$ x", "", "1"}}}, false},
        sessionReadCase{"BlockWithALanguage", "```sh\n$ x\n```\n```\n$ y\n```\n", {{{"$ y"}}}, false},
        sessionReadCase{"NeverClosed", "```\n$ x\n", {}, true}),
    caseName());
// clang-format on

// A session to replay: the document, the command it starts with, and what the person
// types at the programs' prompts, in order (each typed text ends its line on the screen).
struct sessionCase {
    const char* name;
    const char* document;  // a Markdown file's path in the tree, or a page's name
    std::string firstCommand;
    std::vector<std::string> typed;
};

void PrintTo(const sessionCase& row, std::ostream* os) { *os << row.name; }

const char* const readme = "README.md";
const char* const designNotes = "docs/design.md";

bool isMarkdown(const std::string& document) { return endsWith(document, ".md"); }

std::optional<std::string> documentText(const std::string& document) {
    return readFile(isMarkdown(document) ? std::string(SOURCE_DIR) + "/" + document
                                         : std::string(PAGE_DIR) + "/" + document + ".1");
}

sessions sessionsOf(const std::string& document, const std::string& text) {
    return isMarkdown(document) ? markdownSessions(text) : pageSessions(text);
}

const std::vector<sessionCase>& sessionRows() {
    // clang-format off
    static const std::vector<sessionCase> rows = {
        {"ReadmeXortable", readme, "xortable", {"65537 -1"}},
        {"DesignTextitemsAndItemlife", designNotes, "textitems", {}},
        {"DesignNumecho", designNotes, "numecho", {"123456789", "2147483648"}},
        {"DesignNumconv", designNotes, "numconv", {"1e400", "12abc"}},
        {"DesignYesno", designNotes, "yesno", {"yes"}},
        {"TextitemsPage", "textitems", "textitems", {}},
        {"ItemlifePage", "itemlife", "itemlife; echo", {}},
        {"XortablePage", "xortable", "xortable", {"1234 15"}},
        {"NumechoPageTerminal", "numecho", "numecho", {"3.14159", "42"}},
        {"NumechoPagePipe", "numecho", "printf '123456789\\n2147483648\\n' | numecho", {}},
        {"NumconvPage", "numconv", "echo '-1.5e3x 12abc' | numconv", {}},
        {"YesnoPage", "yesno", "printf 'y\\n' | yesno; echo \" status $?\"", {}},
    };
    // clang-format on
    return rows;
}

// Every session a document shows has its row, so none goes unchecked.
class DocumentSessions : public ::testing::TestWithParam<std::string> {};

TEST_P(DocumentSessions, EachHasARow) {
    const std::string& document = GetParam();
    std::optional<std::string> text = documentText(document);
    ASSERT_TRUE(text.has_value()) << "cannot read " << document;
    sessions found = sessionsOf(document, *text);
    ASSERT_EQ(found.error, "");
    for (const session& s : found.items) {
        const std::string command = s.lines.front().substr(shellPrompt.size());
        EXPECT_TRUE(std::any_of(sessionRows().begin(), sessionRows().end(),
                                [&](const sessionCase& row) {
                                    return row.document == document && row.firstCommand == command;
                                }))
            << document << " shows a session of " << shown(command) << " that has no row";
    }
}

// A test's name for a document: its path with '_' for each character a name may not hold.
std::string documentTestName(std::string document) {
    std::replace_if(
        document.begin(), document.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return document;
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentSessions,
                         ::testing::Values(readme, designNotes, "textitems", "itemlife", "xortable",
                                           "numecho", "numconv", "yesno"),
                         [](const auto& row) { return documentTestName(row.param); });

// The session replayed: a shell on a terminal with the built programs first on its PATH.
// Each command is typed at the shell's prompt, and each typed text at the program's prompt,
// once the screen shows everything the page shows before it; then the input ends. The
// screen must then be the page's, line for line. The shell's last prompt is not compared: a
// page may show it (after itemlife, which ends without a line end) or leave it out.
class Session : public ::testing::TestWithParam<sessionCase> {};

TEST_P(Session, ShowsWhatARunShows) {
    const sessionCase& row = GetParam();
    if (!programsRunDirectly()) {
        GTEST_SKIP() << notRunDirectly;
    }
    std::optional<std::string> text = documentText(row.document);
    ASSERT_TRUE(text.has_value()) << "cannot read " << row.document;
    sessions found = sessionsOf(row.document, *text);
    ASSERT_EQ(found.error, "");
    auto shownSession = std::find_if(found.items.begin(), found.items.end(), [&](const session& s) {
        return s.lines.front() == shellPrompt + row.firstCommand;
    });
    ASSERT_NE(shownSession, found.items.end())
        << row.document << " no longer shows a session of " << shown(row.firstCommand);

    // The screen as the page shows it, and where each typed text begins in it.
    std::string screen;
    std::vector<std::pair<std::size_t, std::string>> typing;
    std::size_t nextTyped = 0;
    for (std::string line : shownSession->lines) {
        if (line.rfind(shellPrompt, 0) == 0) {
            // Where a program is installed under another name, the command is typed with it.
            line = shellPrompt + withInstalledNames(line.substr(shellPrompt.size()));
            typing.emplace_back(screen.size() + shellPrompt.size(),
                                line.substr(shellPrompt.size()));
        } else if (nextTyped < row.typed.size() && endsWith(line, row.typed[nextTyped])) {
            typing.emplace_back(screen.size() + line.size() - row.typed[nextTyped].size(),
                                row.typed[nextTyped]);
            ++nextTyped;
        }
        screen += line + '\n';
    }
    ASSERT_EQ(nextTyped, row.typed.size())
        << "the page does not show each typed text at a line end";
    // The shell's last prompt shown after the last line, its trailing blank unseen.
    const std::string promptShownLast = "$\n";
    if (endsWith(screen, promptShownLast)) {
        screen.resize(screen.size() - promptShownLast.size());
    }

    std::string programDir = programCommand("yesno").back();
    programDir.resize(programDir.rfind('/'));
    const char* path = std::getenv("PATH");
    const std::vector<std::string> shellCommand = {"/bin/sh"};
    programSession shell(shellCommand, programSession::console::terminal, true,
                         {{"PS1", shellPrompt},
                          {"ENV", ""},
                          {"PATH", programDir + ":" + (path != nullptr ? path : "/usr/bin:/bin")},
                          // textitems leaks its items by design
                          {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(shell.started());
    for (const auto& [at, typed] : typing) {
        ASSERT_TRUE(shell.waitForSize(at)) << "the screen stops at " << shown(shell.output())
                                           << " before " << shown(screen.substr(0, at));
        ASSERT_EQ(shell.output().substr(0, at), screen.substr(0, at))
            << "before typing " << shown(typed);
        shell.send(typed + "\n");
    }
    ASSERT_TRUE(shell.waitForSize(screen.size()));
    shell.endInput();
    runResult end = shell.finish();
    ASSERT_TRUE(end.endedNormally()) << describeEnd(end);
    // After the last command the shell shows its prompt, and a line end when the input ends.
    std::string output = end.output;
    const std::string lastPrompt = shellPrompt + "\n";
    ASSERT_TRUE(endsWith(output, lastPrompt)) << shown(output);
    output.resize(output.size() - lastPrompt.size());
    EXPECT_TRUE(sameBytes(output, screen));
}

INSTANTIATE_TEST_SUITE_P(Documents, Session, ::testing::ValuesIn(sessionRows()), caseName());

// A session's command as typed where numconv is installed as console-numconv: the program
// renamed wherever the line names it as a command, and nowhere else.
struct installedNameCase {
    const char* name;
    std::string typed;
    std::string expected;
};

void PrintTo(const installedNameCase& row, std::ostream* os) { *os << row.name; }

class InstalledNames : public ::testing::TestWithParam<installedNameCase> {};

TEST_P(InstalledNames, RenameTheProgramsTheCommandNames) {
    const std::vector<std::pair<std::string, std::string>> names = {{"numconv", "console-numconv"}};
    EXPECT_EQ(withInstalledNames(GetParam().typed, names), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, InstalledNames, ::testing::Values(
    installedNameCase{"Alone", "numconv", "console-numconv"},
    installedNameCase{"AfterAPipe", "echo '1 2' | numconv", "echo '1 2' | console-numconv"},
    installedNameCase{"Twice", "numconv; numconv", "console-numconv; console-numconv"},
    installedNameCase{"InsideLongerNames", "numconv2 xnumconv numconv-old numconv.sh",
                      "numconv2 xnumconv numconv-old numconv.sh"},
    installedNameCase{"OtherPrograms", "printf 'y\\n' | yesno", "printf 'y\\n' | yesno"},
    installedNameCase{"InAFolder", "./build/programs/programs/numconv",
                      "./build/programs/programs/numconv"}),
    caseName());
// clang-format on

}  // namespace
