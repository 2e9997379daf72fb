// Runs the dialogue tables: each step checked in order against a live program, the
// step's place named in every failure.

#include "support/posix/dialogue.h"

#include <gtest/gtest.h>

#include "support/cases.h"
#include "support/posix/lineEnds.h"

namespace testingSupport {

namespace {

using namespace std::chrono_literals;

// How long a waiting program must stay silent. Only a wrong program can fail this
// check, and only by writing; a slow machine makes it pass more easily, never fail.
constexpr milliseconds quietTime = 200ms;

const char* consoleName(programSession::console c) {
    return c == programSession::console::pipe ? "pipe" : "terminal";
}

std::string stepText(const dialogueStep& s) {
    switch (s.what) {
    case dialogueStep::kind::send:
        return "send " + shown(s.bytes);
    case dialogueStep::kind::expect:
        return "expect " + shown(s.bytes);
    case dialogueStep::kind::expectWaiting:
        return "expect waiting";
    case dialogueStep::kind::endInput:
        return "end input";
    }
    // Reached only if the kind holds a value outside the enumeration; the switch handles each
    // named one.
    return "?";
}

}  // namespace

std::vector<dialogueRun> on(consoles where, const std::vector<dialogue>& dialogues) {
    std::vector<dialogueRun> rows;
    for (const dialogue& d : dialogues) {
        // Each test excludes the other console, so `both` passes the two of them: a dialogue named
        // Sum gives SumOnPipe, then SumOnTerminal.
        if (where != consoles::terminal) {
            rows.push_back({d.name + "OnPipe", d, programSession::console::pipe});
        }
        if (where != consoles::pipe) {
            rows.push_back({d.name + "OnTerminal", d, programSession::console::terminal});
        }
    }
    return rows;
}

void PrintTo(const dialogueRun& row, std::ostream* os) {
    *os << row.name << ": " << row.steps.program << " on a " << consoleName(row.console)
        << (row.steps.echo ? " with echo" : "") << ", steps:";
    for (const dialogueStep& s : row.steps.steps) {
        *os << " [" << stepText(s) << "]";
    }
    *os << ", then status " << row.steps.status;
}

void runDialogue(const dialogueRun& row) {
    if (row.console == programSession::console::terminal && !programsAreNative()) {
        GTEST_SKIP() << "terminal sessions run only with native programs (an emulator's console "
                        "host rewrites what a terminal shows)";
    }
    programSession session(row.steps.program, row.console, row.steps.echo);
    // A failed ASSERT leaves the function at once; the session's destructor then kills the program
    // if it still runs.
    ASSERT_TRUE(session.started()) << "could not start " << row.steps.program;
    std::string expected;  // everything the output must hold so far
    int number = 0;
    for (const dialogueStep& s : row.steps.steps) {
        ++number;
        SCOPED_TRACE("step " + std::to_string(number) + ": " + stepText(s));
        switch (s.what) {
        case dialogueStep::kind::send:
            // On a terminal with echo, what is sent here also comes back in the output, so later
            // expect steps must include it.
            session.send(s.bytes);
            break;
        case dialogueStep::kind::expect:
            // Both sides count from the start of the run: after expecting "ab" and then "c", the
            // wait below is for 3 bytes in total, not 1.
            expected += expectedText(s.bytes);
            ASSERT_TRUE(session.waitForSize(expected.size()))
                << "output ended or stopped short; seen " << shown(session.output());
            // Only the prefix is compared, because the program may already have written what a
            // later step expects. Bytes past it are left to the next check or to the final
            // comparison.
            ASSERT_TRUE(sameBytes(session.output().substr(0, expected.size()), expected));
            break;
        case dialogueStep::kind::expectWaiting:
            // The whole output is compared here, so surplus bytes already read fail now;
            // staysQuiet only notices growth after its own call.
            ASSERT_TRUE(sameBytes(session.output(), expected)) << "before waiting";
            ASSERT_TRUE(session.staysQuiet(quietTime))
                << "the program wrote or ended instead of waiting; seen "
                << shown(session.output());
            break;
        case dialogueStep::kind::endInput:
            // On a terminal this types the end-of-file key, which ends the input only at the start
            // of a line, so a preceding send should finish its line.
            session.endInput();
            break;
        }
    }
    runResult r = session.finish();
    // EXPECT rather than ASSERT, so a wrong output still lets the exit status be reported.
    EXPECT_TRUE(sameBytes(r.output, expected));
    EXPECT_TRUE(r.exitedWith(row.steps.status))
        << describeEnd(r) << ", expected status " << row.steps.status;
}

}  // namespace testingSupport
