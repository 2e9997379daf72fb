// A program of the C library's stdio alone, compiled and linked as the programs are: what
// a memory limit leaves to a program of that kind. A limit at which it cannot run says
// nothing about the programs; from the lowest at which it runs, every program must run
// and keep its promises.

#include <cstdio>

int main() {
    char line[256];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        line[0] = '\0';
    }
    std::printf("Read: %s", line);
    return 0;
}
