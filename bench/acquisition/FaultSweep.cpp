// SPDX-License-Identifier: GPL-3.0-or-later
// The fault sweep: korvix-cli capture against the instant emulator with every fault kind at
// many positions in every run mode, each run under a hard time limit. A run passes when it
// exits 0 with every capture equal to the counter scenario (each sample one more than the
// one before, the trigger where it was set), or exits with a failure status and says why;
// it fails when it exits 0 with a capture that differs, or runs past its limit.
//
//   fault_sweep KORVIX_CLI [--jobs N] [--positions N] [--folder DIR] [--verbose]
//
// Not a test: a full sweep takes minutes. It prints one line per failing run and the
// figures per fault kind and mode.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCount = 3;                // captures asked of every run
constexpr double kTimeoutSeconds = 3.0;  // the run's own --timeout
constexpr double kLimitSeconds = 8.0;    // past this the run is killed and counted as hanging
constexpr int kPreTrigger = 25;
constexpr int kExpectedTrigger = 512;  // 25 % pre-trigger
constexpr std::uint64_t kSignalMask = (std::uint64_t{1} << 34) - 1;

struct Fault {
    std::string kind;    // the figures' row
    std::string option;  // emulator option with %d for the position
    int positions;       // 1 … positions
};

struct Run {
    std::string fault;
    std::string mode;
    int position = 0;
    std::string emulate;
};

struct Outcome {
    int exitStatus = -1;  // -1: killed at the limit
    double seconds = 0;
    int captures = 0;
    std::string wrong;  // why a written capture differs from the scenario, or ""
    std::string stderrText;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks one sample table against the counter scenario; "" when it matches.
std::string CheckTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return "missing";
    std::string line, settings;
    std::getline(in, line);
    std::getline(in, settings);
    std::getline(in, line);
    const size_t comma = settings.find(',');
    if (comma == std::string::npos) return "no settings line";
    const int trigger = std::atoi(settings.c_str() + comma + 1);
    if (trigger != kExpectedTrigger) return "trigger sample " + std::to_string(trigger);
    std::uint64_t previous = 0;
    int rows = 0;
    while (std::getline(in, line)) {
        const size_t a = line.find(',');
        if (a == std::string::npos) return "short row";
        const std::uint64_t v = std::strtoull(line.c_str() + a + 1, nullptr, 16);
        if (rows > 0 && v != ((previous + 1) & kSignalMask))
            return "sample " + std::to_string(rows) + " breaks the count";
        previous = v;
        ++rows;
    }
    if (rows != 2048) return std::to_string(rows) + " rows";
    return "";
}

Outcome Execute(const std::string& cli, const Run& run, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string out = (folder / "c.csv").string();
    const std::string err = (folder / "err").string();
    std::vector<std::string> args = {cli,
                                     "capture",
                                     "--emulate=" + run.emulate,
                                     "--mode",
                                     run.mode,
                                     "--count",
                                     std::to_string(kCount),
                                     "--pretrigger",
                                     std::to_string(kPreTrigger),
                                     "--rate",
                                     "3",
                                     "--timeout",
                                     std::to_string(kTimeoutSeconds),
                                     "--output",
                                     out};
    if (run.mode == "normal" || run.mode == "single") {
        args.push_back("--trigger");
        args.push_back("rising:ACLK");
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome o;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        o.wrong = "could not start";
        return o;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::duration<double>(Clock::now() - start).count() > kLimitSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    o.exitStatus = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.stderrText = ReadAll(err);
    for (int n = 1; n <= kCount; ++n) {
        const fs::path file = folder / ("c-" + std::to_string(n) + ".csv");
        if (!fs::exists(file)) continue;
        ++o.captures;
        const std::string why = CheckTable(file);
        if (!why.empty() && o.wrong.empty()) o.wrong = file.filename().string() + ": " + why;
    }
    return o;
}

struct Figures {
    int runs = 0, ok = 0, failed = 0, wrongOk = 0, wrongBeforeFailure = 0, hung = 0, silentFailure = 0;
    std::map<int, int> byStatus;
    double slowest = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: fault_sweep KORVIX_CLI [--jobs N] [--positions N] [--folder DIR] [--verbose]\n");
        return 2;
    }
    const std::string cli = argv[1];
    int jobs = 4, positions = 0;
    bool verbose = false;
    fs::path root = fs::temp_directory_path() / ("fault_sweep." + std::to_string(getpid()));
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--positions" && i + 1 < argc)
            positions = std::atoi(argv[++i]);
        else if (a == "--folder" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--verbose")
            verbose = true;
    }
    // Positions count commands (dropack, delay, unplug), status requests (cutstatus) or
    // bracket commands (stale); the ranges cover start-up configuration, arming, polling,
    // the memory read and the recovery of the first captures.
    const std::vector<Fault> faults = {
        {"dropack", "dropack=%d", 200},
        {"delay", "delay=%d", 200},
        {"cutstatus", "cutstatus=%d", 20},
        {"stale", "stale=%d", 40},
        {"unplug", "unplug=%d", 200},
        {"unplug+replug=1", "unplug=%d,replug=1", 200},
        {"unplug+replug=3", "unplug=%d,replug=3", 200},
    };
    const std::vector<std::string> modes = {"auto", "normal", "single", "force"};
    std::vector<Run> runs;
    for (const Fault& f : faults) {
        const int n = positions > 0 ? std::min(positions, f.positions) : f.positions;
        for (int k = 1; k <= n; ++k)
            for (const std::string& m : modes) {
                char option[64];
                std::snprintf(option, sizeof option, f.option.c_str(), k);
                runs.push_back(Run{f.kind, m, k, std::string("counter,instant,") + option});
            }
    }
    std::mutex mutex;
    std::map<std::string, Figures> figures;  // "kind mode"
    Figures total;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&, j] {
            const fs::path folder = root / std::to_string(j);
            for (size_t i = next++; i < runs.size(); i = next++) {
                const Run& r = runs[i];
                const Outcome o = Execute(cli, r, folder);
                std::lock_guard lock(mutex);
                for (Figures* f : {&figures[r.fault + " " + r.mode], &total}) {
                    ++f->runs;
                    ++f->byStatus[o.exitStatus];
                    f->slowest = std::max(f->slowest, o.seconds);
                    if (o.exitStatus < 0)
                        ++f->hung;
                    else if (o.exitStatus == 0 && (!o.wrong.empty() || o.captures != kCount))
                        ++f->wrongOk;
                    else if (o.exitStatus == 0)
                        ++f->ok;
                    else {
                        ++f->failed;
                        if (!o.wrong.empty()) ++f->wrongBeforeFailure;
                        if (o.stderrText.empty()) ++f->silentFailure;
                    }
                }
                const bool bad =
                    o.exitStatus < 0 || (o.exitStatus == 0 && (!o.wrong.empty() || o.captures != kCount));
                if (bad || verbose) {
                    std::string firstLine = o.stderrText.substr(0, o.stderrText.find('\n'));
                    std::printf("%s %-6s %-22s exit %2d %5.2f s captures %d %s | %s\n", bad ? "FAIL" : "    ",
                                r.mode.c_str(), r.emulate.c_str() + 16, o.exitStatus, o.seconds, o.captures,
                                o.wrong.c_str(), firstLine.c_str());
                    std::fflush(stdout);
                }
            }
        });
    }
    for (auto& w : workers) w.join();
    fs::remove_all(root);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("\n%-24s %5s %5s %6s %8s %10s %5s %7s  exit statuses\n", "fault mode", "runs", "ok", "failed",
                "wrong-0", "wrong-fail", "hung", "slowest");
    auto row = [](const std::string& name, const Figures& f) {
        std::string statuses;
        for (auto [s, n] : f.byStatus) statuses += " " + std::to_string(s) + ":" + std::to_string(n);
        std::printf("%-24s %5d %5d %6d %8d %10d %5d %6.2fs %s\n", name.c_str(), f.runs, f.ok, f.failed,
                    f.wrongOk, f.wrongBeforeFailure, f.hung, f.slowest, statuses.c_str());
    };
    for (const auto& [name, f] : figures) row(name, f);
    row("total", total);
    std::printf("\n%d runs in %.0f s; %d silent failures (non-zero exit without a message)\n", total.runs,
                elapsed, total.silentFailure);
    return total.wrongOk == 0 && total.hung == 0 ? 0 : 1;
}
