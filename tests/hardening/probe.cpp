// A small program for the hardening check's own test: linked once with every protection the
// build gives and once each without one of them, so that the check is seen to name each
// missing protection. Its local array gives it a stack canary.
#include <unistd.h>

int main() {
    char line[64];
    const ssize_t length = read(0, line, sizeof line);
    return length > 0 && line[0] == 'y' ? 1 : 0;
}
