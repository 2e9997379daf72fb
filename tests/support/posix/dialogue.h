#ifndef TESTS_SUPPORT_POSIX_DIALOGUE_H
#define TESTS_SUPPORT_POSIX_DIALOGUE_H

// Interactive runs written as tables of steps: send bytes, expect the bytes that follow
// in the output, expect the program to be waiting, end the input; then the exit status.
// Each dialogue runs on a pipe, on a terminal, or on both.

#include <ostream>
#include <string>
#include <vector>

#include "support/posix/runner.h"

namespace testingSupport {

struct dialogueStep {
    enum class kind { send, expect, expectWaiting, endInput };
    kind what;
    std::string bytes;  // what is sent, or what comes next in the output
};

inline dialogueStep send(std::string bytes) { return {dialogueStep::kind::send, std::move(bytes)}; }
// The output continues with exactly these bytes (line ends as the programs write them).
inline dialogueStep expect(std::string bytes) {
    return {dialogueStep::kind::expect, std::move(bytes)};
}
// Everything expected so far has come, nothing more comes and the program still runs.
inline dialogueStep expectWaiting() { return {dialogueStep::kind::expectWaiting, {}}; }
inline dialogueStep endInput() { return {dialogueStep::kind::endInput, {}}; }

struct dialogue {
    std::string name;
    std::string program;
    std::vector<dialogueStep> steps;
    int status = 0;     // the exit status once the steps are done and the output ended
    bool echo = false;  // on a terminal: the terminal echoes what is typed
};

enum class consoles { pipe, terminal, both };

// One dialogue on one kind of console: a row of a table.
struct dialogueRun {
    std::string name;  // the dialogue's name and its console
    dialogue steps;
    programSession::console console;
};

// The rows for these dialogues on the consoles given.
std::vector<dialogueRun> on(consoles where, const std::vector<dialogue>& dialogues);

void PrintTo(const dialogueRun& row, std::ostream* os);

// Runs the row's steps and checks each; a terminal row is skipped, with the reason, when
// the programs are not native builds.
void runDialogue(const dialogueRun& row);

}  // namespace testingSupport

#endif
