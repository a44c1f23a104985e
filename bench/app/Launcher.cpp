// Runs one command and reports how long it ran and its peak resident size.
//
//     startup_launcher TIMEOUT_SECONDS LOG_FILE COMMAND [ARGS...]
//     prints: EXIT_CODE WALL_US PEAK_RSS_KIB SPAWNED_AT_US TIMED_OUT
//
// It exists because Linux starts a child's peak RSS from the size of the process that execs it:
// measured straight from the harness, every figure would be at least the harness's own peak.
// This process stays a few hundred KiB. SPAWNED_AT_US is CLOCK_MONOTONIC, the clock Qt's
// "%{time boot}" log stamps use, so the command's log lines can be placed on its own timeline.
// The command's stdout and stderr go to LOG_FILE; a command still running at the time-out is killed.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

long long monotonicMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000LL + ts.tv_nsec / 1000;
}

// True when the command ended by itself within the time; false when it had to be killed.
bool awaitEnd(pid_t pid, int timeoutMs)
{
    // Through syscall(): Debian 12's <sys/pidfd.h> lacks C linkage for C++.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return true; // no pidfd here: wait4 below waits without a limit
    pollfd watch{pidfd, POLLIN, 0};
    int ready;
    do
        ready = poll(&watch, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    close(pidfd);
    if (ready == 0) {
        kill(pid, SIGKILL);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TIMEOUT_SECONDS LOG_FILE COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const int timeoutMs = std::atoi(argv[1]) * 1000;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    // Sockets and files the harness holds (its service's listener) stay out of the command.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    pid_t pid = 0;
    const long long spawnedAt = monotonicMicros();
    const int failed = posix_spawn(&pid, argv[3], &files, nullptr, argv + 3, environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[3], std::strerror(failed));
        return 2;
    }
    const bool inTime = awaitEnd(pid, timeoutMs);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const long long endedAt = monotonicMicros();

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%d %lld %ld %lld %d\n", code, endedAt - spawnedAt, usage.ru_maxrss, spawnedAt, inTime ? 0 : 1);
    return 0;
}
