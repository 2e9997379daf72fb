#ifndef CONSOLE_TEXTMODE_H
#define CONSOLE_TEXTMODE_H

// Text-mode rules of the console streams, all in this one place.
//
// On a platform whose line end is CR LF, standard input and output are text streams:
//   - every line end the program writes goes out as the pair CR LF;
//   - CR bytes are dropped from input lines;
//   - a byte 26 in the input ends the input.
// On this platform the line end is LF alone and no byte is translated. A Windows build
// switches the rules on by setting crlfText to true; the streams take the value as their
// default and apply all three rules when it is set.
namespace textMode {

#if defined(_WIN32)
inline constexpr bool crlfText = true;
#else
inline constexpr bool crlfText = false;
#endif

inline constexpr char carriageReturn = '\r';
inline constexpr char lineEnd = '\n';
inline constexpr char endOfFileMark = 26;

}  // namespace textMode

#endif
