/*
 * Plays many seeds by starting this same executable again as child processes, then merges what
 * each child left behind into one report. Add registers the options and Run, called after parsing,
 * passes control to Simulate when the subcommand was given. Simulate builds a queue of jobs, keeps
 * up to the wanted number of children alive through Launch, and polls them for exits and progress.
 * Children report back through their exit code and the files in their run's folder. Once the queue
 * is empty those results go to SimulationSummary, whose output becomes summary.json and the
 * printed table.
 */
#include "app/simulate/SimulateCommand.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <thread>

#include "app/simulate/SimulationSummary.h"
#include "engine/services/AtomicFile.h"

namespace stackfort {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives a JSON null both for a file that cannot be opened and for one that does not parse, so
// callers test is_object(). Simulate also polls with it while a child is running, when there may
// be nothing readable yet.
nlohmann::ordered_json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        return nullptr;
    }
    try {
        return nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

// Error lines of a run's log, except the autopilot's own reports (already among its problems).
std::vector<std::string> LogErrors(const fs::path& log) {
    std::vector<std::string> errors;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Either marker counts wherever it stands in the line, and the match is case-sensitive.
        const bool error =
            line.find("[error]") != std::string::npos || line.find("exception") != std::string::npos;
        if (error && line.find("autopilot:") == std::string::npos) {
            errors.push_back("log: " + line);
        }
    }
    return errors;
}

// Minutes are not folded into hours: 3725 seconds give 62:05. A negative estimate is shown as
// 0:00.
std::string Duration(double seconds) {
    std::ostringstream out;
    const long whole = std::lround(std::max(0.0, seconds));
    out << whole / 60 << ":" << std::setw(2) << std::setfill('0') << whole % 60;
    return out.str();
}

}  // namespace

SimulateCommand::SimulateCommand(std::ostream& outStream, std::ostream& errStream)
    : out_(outStream), err_(errStream) {}

// Counts the cores in the process's affinity mask, not those of the machine, so a limit set from
// outside is respected. The result is at least 1, because Simulate could not start a run with no
// slots.
int SimulateCommand::AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return 1;
    }
    return std::max(1, CPU_COUNT(&set));
}

// The parser writes straight into the members, so this object has to outlive the parsing. The
// range check on --jobs starts at 1, which leaves 0 to mean that the option was not given.
void SimulateCommand::Add(CLI::App& app) {
    command_ = app.add_subcommand(
        "simulate", "Let the autopilot play many runs headless and report how a player progresses");
    command_->add_option("--hours", hours_, "Game hours each run plays")->check(CLI::PositiveNumber);
    command_->add_option("--runs", runs_, "Runs, one seed each (seeds --seed, --seed + 1, ...)")
        ->check(CLI::Range(1, 100000));
    command_->add_option("--jobs", jobs_, "Runs at once (default: the cores this process may use)")
        ->check(CLI::Range(1, 4096));
    command_->add_option("--seed", firstSeed_, "Seed of the first run");
    command_
        ->add_option("--remote-config", remoteConfigs_,
                     "Remote settings for the runs; give several to run the same seeds under each")
        ->check(CLI::ExistingFile);
    command_->add_option("--out", outDir_, "Folder for the runs and the summary")->required();
}

std::optional<int> SimulateCommand::Run(const engine::RunOptions& options) {
    if (command_ == nullptr || !command_->parsed()) {
        return std::nullopt;
    }
    return Simulate(options);
}

// Seventeen significant digits carry a double through text unchanged. With the stream's default of
// six, --hours 0.3333333 (1199.99988 seconds) would reach the child as 1200.
std::vector<std::string> SimulateCommand::ChildArguments(const Job& job,
                                                         const engine::RunOptions& options) const {
    std::ostringstream seconds;
    seconds.precision(17);
    seconds << hours_ * 3600.0;
    std::ostringstream frameTime;
    frameTime.precision(17);
    frameTime << options.frameTime;
    // The first entry is the program name, argv[0]. The run's folder is both the record and the
    // data folder, and Simulate later looks there for run.json and stackfort.log.
    std::vector<std::string> arguments{
        "stackfort",   "--headless",   "--autopilot",  "--autopilot-record",     job.dir,
        "--data-dir",  job.dir,        "--seed",       std::to_string(job.seed), "--seconds",
        seconds.str(), "--frame-time", frameTime.str()};
    if (!job.remoteConfig.empty()) {
        arguments.insert(arguments.end(), {"--remote-config", job.remoteConfig});
    }
    if (!options.assetsDir.empty()) {
        arguments.insert(arguments.end(), {"--assets", options.assetsDir});
    }
    return arguments;
}

// Returns what fork gave the parent: the child's pid, or a negative value when no process could be
// made. The argv pointers refer to the strings in `arguments`, which live until the call returns,
// and execv needs the null entry at the end.
int SimulateCommand::Launch(const std::vector<std::string>& arguments, const std::string& console) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // If the console file cannot be opened, the child keeps the parent's output and runs all
        // the same.
        const int output = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            close(output);
        }
        // This link leads to the running binary itself, whatever the working directory or PATH.
        execv("/proc/self/exe", argv.data());
        // Reached when execv failed. _exit skips the exit handlers and stream buffers copied from
        // the parent, which could otherwise print the parent's pending output a second time.
        _exit(127);
    }
    return child;
}

int SimulateCommand::Simulate(const engine::RunOptions& options) {
    const int jobs = jobs_ > 0 ? jobs_ : AvailableCores();
    std::error_code made;
    fs::create_directories(outDir_, made);
    if (made) {
        err_ << "simulate: cannot make " << outDir_ << ": " << made.message() << "\n";
        return 2;
    }
    std::vector<std::string> configs = remoteConfigs_;
    // One empty name stands for no remote config, so the loops below still make a job for each
    // seed.
    if (configs.empty()) {
        configs.emplace_back();
    }
    std::vector<Job> queue;
    for (std::size_t c = 0; c < configs.size(); ++c) {
        for (int r = 0; r < runs_; ++r) {
            Job job;
            job.remoteConfig = configs[c].empty() ? "" : fs::absolute(configs[c]).string();
            // Each config gets the same seeds. With --seed 5, --runs 2 and two configs the folders
            // are config0-seed5, config0-seed6, config1-seed5 and config1-seed6; with a single
            // config the prefix is dropped.
            job.seed = firstSeed_ + static_cast<std::uint64_t>(r);
            const std::string name =
                (configs.size() > 1 ? "config" + std::to_string(c) + "-" : std::string()) + "seed" +
                std::to_string(job.seed);
            job.dir = (fs::absolute(outDir_) / name).string();
            // Every run starts as a fresh install.
            fs::remove_all(job.dir, made);
            fs::create_directories(job.dir, made);
            queue.push_back(job);
        }
    }
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    const auto start = Clock::now();
    const double total = static_cast<double>(queue.size()) * hours_ * 3600.0;
    std::map<pid_t, std::size_t> running;
    std::vector<int> exitCodes(queue.size(), 0);
    std::size_t next = 0;
    std::size_t done = 0;
    // Set ten seconds back so that the first progress line is due at once, even at the slower pace
    // used without a terminal.
    auto lastLine = Clock::now() - std::chrono::seconds(10);
    // Each pass fills the free slots, then collects at most one ended child; it sleeps and reports
    // when none had ended.
    while (done < queue.size()) {
        while (next < queue.size() && running.size() < static_cast<std::size_t>(jobs)) {
            const pid_t child =
                Launch(ChildArguments(queue[next], options), queue[next].dir + "/console.txt");
            if (child < 0) {
                err_ << "simulate: cannot start a run: " << std::strerror(errno) << "\n";
                return 2;
            }
            // Keeps the place in the queue, so exit codes match their jobs in whatever order the
            // children end.
            running[child] = next++;
        }
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0 && running.count(ended) != 0) {
            const std::size_t index = running[ended];
            running.erase(ended);
            // A child killed by a signal gets 128 plus the signal's number, as in a shell: signal
            // 11 gives 139.
            exitCodes[index] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            done += 1;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Clock::now() - lastLine < std::chrono::milliseconds(terminal ? 500 : 10000)) {
            continue;
        }
        lastLine = Clock::now();
        // A finished run counts with its full hours, a running one with the seconds its run.json
        // shows so far. If 7200 of 28800 game seconds are done after 60 real ones, the speed is
        // 120 and the line says 3:00 left.
        double simulated = static_cast<double>(done) * hours_ * 3600.0;
        for (const auto& [pid, index] : running) {
            const nlohmann::ordered_json record = ReadJson(fs::path(queue[index].dir) / "run.json");
            simulated += record.is_object() ? record.value("seconds", 0.0) : 0.0;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double speed = wall > 0.0 ? simulated / wall : 0.0;
        out_ << (terminal ? "\r" : "") << "runs " << done << "/" << queue.size() << " done, " << std::fixed
             << std::setprecision(1) << simulated / 3600.0 << " of " << total / 3600.0 << " game hours, "
             << std::setprecision(0) << speed << "x real time, "
             << Duration(speed > 0 ? (total - simulated) / speed : 0) << " left" << (terminal ? "   " : "\n")
             << std::flush;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (terminal) {
        out_ << "\n";
    }

    std::vector<SimulationSummary::Run> runs;
    int islands = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        SimulationSummary::Run run;
        run.remoteConfig = queue[i].remoteConfig;
        run.seed = queue[i].seed;
        run.dir = queue[i].dir;
        run.record = ReadJson(fs::path(run.dir) / "run.json");
        if (!run.record.is_object()) {
            // An empty object lets the lookups below fall back to their defaults, where value() on
            // a null would throw; the added problem marks the run as failed.
            run.record = nlohmann::ordered_json::object();
            run.problems.push_back("no readable run.json (see " + run.dir + "/console.txt)");
        }
        // The largest count any run recorded, so a run without a record does not lower it.
        islands = std::max(islands, run.record.value("islands", 0));
        for (const auto& problem : run.record.value("problems", nlohmann::ordered_json::array())) {
            run.problems.push_back(problem.get<std::string>());
        }
        if (exitCodes[i] != 0) {
            run.problems.push_back("the run ended with exit code " + std::to_string(exitCodes[i]));
        }
        for (std::string& error : LogErrors(fs::path(run.dir) / "stackfort.log")) {
            run.problems.push_back(std::move(error));
        }
        runs.push_back(std::move(run));
    }
    nlohmann::ordered_json summary;
    summary["hours"] = hours_;
    summary["runs"] = runs_;
    summary["jobs"] = jobs;
    summary["wallSeconds"] = std::round(wall * 100.0) / 100.0;
    summary["speedUp"] = std::round(total / std::max(wall, 1e-9));
    summary["islands"] = islands;
    nlohmann::ordered_json seeds = nlohmann::ordered_json::array();
    for (const SimulationSummary::Run& run : runs) {
        seeds.push_back({{"remoteConfig", run.remoteConfig}, {"seed", run.seed}, {"dir", run.dir}});
    }
    summary["configs"] = SimulationSummary::Summarize(runs, islands);
    summary["runDirs"] = seeds;
    const fs::path file = fs::path(outDir_) / "summary.json";
    if (const engine::Status written = engine::AtomicFile::Write(file, summary.dump(2) + "\n"); !written) {
        err_ << "simulate: " << written.GetError() << "\n";
        return 2;
    }
    out_ << SimulationSummary::Table(summary);
    out_ << std::fixed << std::setprecision(2) << queue.size() << " runs of " << hours_ << " game hours in "
         << wall << " s (" << std::setprecision(0) << total / std::max(wall, 1e-9) << "x real time on "
         << jobs << " jobs); summary in " << file.string() << "\n";
    // Problems from the record, a nonzero exit code and error lines in the log all weigh the same
    // here: one is enough for exit code 1.
    bool failed = false;
    for (const SimulationSummary::Run& run : runs) {
        failed = failed || !run.problems.empty();
    }
    return failed ? 1 : 0;
}

}  // namespace stackfort
