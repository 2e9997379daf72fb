// The main routine of the unit tests on Windows: GoogleTest's own, with standard output
// in binary mode, so that what the tests print (the case listing, each case's result)
// reaches ctest with plain LF line ends, as on Linux.

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
