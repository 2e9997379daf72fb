#ifndef ITEMS_ERRORREPORT_H
#define ITEMS_ERRORREPORT_H

// The error reporter of the item classes. A report records its code, writes one
// numbered line to the console output and ends the program with the code as its exit
// status. With quietErrors non-zero a report only records the code and returns.

#include <cstddef>
#include <cstdint>

inline constexpr std::int16_t ERR_NO_MEMORY = 1;
inline constexpr std::int16_t ERR_WINDOW_CLASS = 2;

// The code of the most recent report; 0 at the start and after lastError clears it.
extern std::int16_t lastErrorCode;

// Non-zero: reports only record their code. Nothing here writes it; it is for callers
// that handle failures themselves.
extern std::int16_t quietErrors;

// Records `code`; unless quietErrors is set, writes "\n\nERROR <code>: <message>\n"
// (the built-in message for the code when `message` is null) to the console output
// and ends the program with `code` as the exit status, after flushing everything
// written. A line too long to format ends the program at once with status 1, writing
// nothing and flushing nothing.
void reportError(std::int16_t code, const char* message);

// The recorded code; cleared to 0 after it is read when `clear` is non-zero.
std::int16_t lastError(std::int16_t clear);

// The message used for `code` when a report gives none.
const char* builtInMessage(std::int16_t code);

// The longest report line, its three line ends included.
inline constexpr std::size_t maxErrorLineLength = 255;

// Formats the report line for `code` and `message` (not null) into `buffer`, which
// holds at least maxErrorLineLength + 1 characters, and returns its length. Returns 0,
// leaving the buffer's content unspecified, when the line would be longer than
// maxErrorLineLength.
std::size_t formatErrorLine(char* buffer, std::int16_t code, const char* message);

#endif
