/* Reference reader for the reading measurements: reads standard input in 64 KiB chunks and
   scans every byte with the whitespace test, the least work any of the programs must do on
   its input. Prints the count of other bytes, so that the scan cannot be left out. */
#include <stdio.h>
#include <unistd.h>

int main(void) {
    static unsigned char chunk[65536];
    unsigned long long others = 0;
    ssize_t got;
    while ((got = read(0, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            const unsigned char c = chunk[i];
            others += !(c == ' ' || (c >= 9 && c <= 13));
        }
    }
    printf("%llu\n", others);
    return 0;
}
