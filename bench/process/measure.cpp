// quenlar_bench_measure: runs a program several times and reports the medians of its wall time (start of the
// process to its exit), of the time from the start of the process to its first paint (the program prints the
// moment as "painted_at_ns=", on the steady clock that this program reads too), of the "painted_ms=" it prints
// (from its main()) and of its peak resident memory (the child's maxrss).
//
//     quenlar_bench_measure [--runs N] -- PROGRAM [ARGUMENTS...]
//
// Prints one line: "wall_ms=<ms> start_to_paint_ms=<ms> painted_ms=<ms> peak_rss_mb=<MiB> runs=<N>", or "failed=<exit
// status>" (and exits 1) when a run did not exit with status 0; the program's own error output is shown only then.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Run {
    int status = -1;
    double wallMs = 0;
    double paintedMs = -1;
    double startToPaintMs = -1;
    double peakRssMb = 0;
};

// The program's error output goes to `errors` (shown only when a run fails).
Run runOnce(char **command, int errors)
{
    Run run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execvp(command[0], command);
        std::fprintf(stderr, "quenlar_bench_measure: cannot start %s: %s\n", command[0], std::strerror(errno));
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakRssMb = usage.ru_maxrss / 1024.0;
    const std::size_t at = output.find("painted_ms=");
    if (at != std::string::npos)
        run.paintedMs = std::atof(output.c_str() + at + std::strlen("painted_ms="));
    const std::size_t moment = output.find("painted_at_ns=");
    if (moment != std::string::npos) {
        const long long paintedAt = std::atoll(output.c_str() + moment + std::strlen("painted_at_ns="));
        const long long startedAt =
            std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
        run.startToPaintMs = double(paintedAt - startedAt) / 1e6;
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        if (std::strcmp(argv[first], "--runs") == 0 && first + 1 < argc)
            runs = std::max(1, std::atoi(argv[++first]));
    }
    if (first + 1 >= argc) {
        std::fprintf(stderr, "usage: quenlar_bench_measure [--runs N] -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::vector<double> wall;
    std::vector<double> painted;
    std::vector<double> toPaint;
    std::vector<double> rss;
    std::FILE *errors = std::tmpfile();
    if (!errors)
        return 1;
    for (int i = 0; i < runs; ++i) {
        std::rewind(errors);
        if (::ftruncate(::fileno(errors), 0) != 0)
            return 1;
        const Run run = runOnce(argv + first + 1, ::fileno(errors));
        if (run.status != 0) {
            std::rewind(errors);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
                std::fwrite(buffer, 1, n, stderr);
            std::printf("failed=%d\n", run.status);
            return 1;
        }
        wall.push_back(run.wallMs);
        painted.push_back(run.paintedMs);
        toPaint.push_back(run.startToPaintMs);
        rss.push_back(run.peakRssMb);
    }
    std::printf("wall_ms=%.1f start_to_paint_ms=%.1f painted_ms=%.1f peak_rss_mb=%.1f runs=%d\n", median(wall),
                median(toPaint), median(painted), median(rss), runs);
    return 0;
}
