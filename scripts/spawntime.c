/* Whole-run timer: runs two programs alternately, each with the same input from a pipe and
   its output going to /dev/null, and prints the median wall time of each and the median of
   the per-round ratios. Used by wholerun.sh; built there with the default C compiler.

   usage: spawntime ROUNDS INPUT-FILE PROGRAM REFERENCE
   prints: <median program ns> <median reference ns> <median program/reference ratio>       */
/* The C library's switch under which unistd.h declares environ; the name is the library's. */
/* NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static char input[65536];
static size_t inputLength;

static double nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

/* One run from spawn to reaped exit; the input is in the pipe before the program starts.
   Returns the time in ns, or a negative number when the run could not be made. */
static double runOnce(const char* path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    if (inputLength > 0 && write(fds[1], input, inputLength) != (ssize_t)inputLength) return -1;
    close(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {(char*)path, NULL};
    const double start = nowNs();
    pid_t pid;
    int failed = posix_spawn(&pid, path, &actions, NULL, argv, environ);
    int status = 0;
    if (!failed && waitpid(pid, &status, 0) != pid) failed = 1;
    const double end = nowNs();
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (failed || !WIFEXITED(status)) return -1;
    return end - start;
}

static int compareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, size_t count) {
    qsort(values, count, sizeof *values, compareDoubles);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s ROUNDS INPUT-FILE PROGRAM REFERENCE\n", argv[0]);
        return 2;
    }
    const size_t rounds = (size_t)strtoul(argv[1], NULL, 10);
    FILE* file = fopen(argv[2], "rb");
    if (rounds == 0 || file == NULL) {
        fprintf(stderr, "%s: bad round count or input file\n", argv[0]);
        return 2;
    }
    inputLength = fread(input, 1, sizeof input, file);
    fclose(file);

    double* programTimes = malloc(rounds * sizeof(double));
    double* referenceTimes = malloc(rounds * sizeof(double));
    double* ratios = malloc(rounds * sizeof(double));
    if (!programTimes || !referenceTimes || !ratios) return 2;

    /* Warm the page cache and the dynamic loader's caches before anything is counted. */
    for (int i = 0; i < 20; ++i) {
        if (runOnce(argv[3]) < 0 || runOnce(argv[4]) < 0) {
            fprintf(stderr, "%s: a run failed\n", argv[0]);
            return 2;
        }
    }
    /* Alternate the order each round, so that neither program always runs second. */
    for (size_t i = 0; i < rounds; ++i) {
        const int programFirst = i % 2 == 0;
        double p;
        double r;
        if (programFirst) {
            p = runOnce(argv[3]);
            r = runOnce(argv[4]);
        } else {
            r = runOnce(argv[4]);
            p = runOnce(argv[3]);
        }
        if (p < 0 || r < 0) {
            fprintf(stderr, "%s: a run failed\n", argv[0]);
            return 2;
        }
        programTimes[i] = p;
        referenceTimes[i] = r;
        ratios[i] = p / r;
    }
    printf("%.0f %.0f %.3f\n", median(programTimes, rounds), median(referenceTimes, rounds),
           median(ratios, rounds));
    return 0;
}
