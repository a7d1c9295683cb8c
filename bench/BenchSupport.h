#pragma once

// What every benchmark here shares: the mean time of each run kept by name, the ratio lines
// that CI logs pick out, and the peak memory of one figure.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>

namespace hc::bench {

// Keeps each run's mean real time per iteration, in seconds, by its name; of a repeated
// benchmark the fastest repetition, as the other programs of a busy machine slow a run now
// and then, never speed one up.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                const double t = r.real_accumulated_time / double(r.iterations);
                const auto [it, added] = seconds.emplace(r.benchmark_name(), t);
                if (!added && t < it->second) it->second = t;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    double at(const std::string& name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> seconds;
};

// One figure on a line of its own: "ratio <what> <value> target <value>".
inline void printRatio(const std::string& what, double value, double target)
{
    std::printf("ratio %s %.3f target %.2f\n", what.c_str(), value, target);
}

// A kB figure of /proc/self/status ("VmRSS", "VmHWM").
inline double statusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key + ":") {
            double kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// The peak resident memory of one figure above what the process held when it started:
// the kernel's high-water mark is reset at the start (clear_refs 5) and read at the end.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);  // what earlier figures freed goes back, so it is not counted as held
        std::ofstream("/proc/self/clear_refs") << "5";
        startKb_ = statusKb("VmRSS");
    }
    double addedMb() const { return (statusKb("VmHWM") - startKb_) / 1024.0; }
    void report(benchmark::State& state) const { state.counters["peak_MB"] = addedMb(); }

private:
    double startKb_ = 0;
};

}  // namespace hc::bench
