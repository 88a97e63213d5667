/* Times short commands side by side: one run of each in turn, round after round, so that a
 * machine whose speed drifts (a shared virtual machine) slows every command alike. Prints the
 * quartiles of each command's wall time in microseconds. Standard output and standard error of
 * the commands go to /dev/null; the commands are started directly, not through a shell.
 *
 *   round_robin ROUNDS COMMAND [ARGS...] [-- COMMAND [ARGS...]]...
 *
 * Five rounds run first as a warm-up and are not counted.
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

enum { kMaxCommands = 16, kWarmupRounds = 5 };

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int by_value(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

/* Runs command once; its wall time, or a negative value when it could not be started. */
static double run_once(char **command, const posix_spawn_file_actions_t *quiet) {
    const double start = now_us();
    pid_t child;
    if (posix_spawn(&child, command[0], quiet, NULL, command, environ) != 0) {
        return -1;
    }
    int status;
    waitpid(child, &status, 0);
    return now_us() - start;
}

int main(int argc, char **argv) {
    if (argc < 3 || atoi(argv[1]) <= 0) {
        fprintf(stderr, "usage: round_robin ROUNDS COMMAND [ARGS...] [-- COMMAND [ARGS...]]...\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    char **commands[kMaxCommands];
    int count = 0;
    commands[count++] = &argv[2];
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0 && i + 1 < argc && count < kMaxCommands) {
            argv[i] = NULL; /* ends the command before it */
            commands[count++] = &argv[i + 1];
        }
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double *times = malloc(sizeof(double) * (size_t)rounds * (size_t)count);
    if (times == NULL) {
        return 1;
    }
    for (int round = -kWarmupRounds; round < rounds; ++round) {
        for (int c = 0; c < count; ++c) {
            const double taken = run_once(commands[c], &quiet);
            if (taken < 0) {
                fprintf(stderr, "round_robin: cannot start %s\n", commands[c][0]);
                return 1;
            }
            if (round >= 0) {
                times[c * rounds + round] = taken;
            }
        }
    }
    printf("%10s %10s %10s  command (wall time in microseconds)\n", "25%", "median", "75%");
    for (int c = 0; c < count; ++c) {
        double *own = times + c * rounds;
        qsort(own, (size_t)rounds, sizeof(double), by_value);
        printf("%10.0f %10.0f %10.0f ", own[rounds / 4], own[rounds / 2], own[3 * rounds / 4]);
        for (char **word = commands[c]; *word != NULL; ++word) {
            printf(" %s", *word);
        }
        printf("\n");
    }
    free(times);
    return 0;
}
