#pragma once

// CPU seconds of a process from /proc: utime + stime of its stat, which
// count every thread of it, those ended too; with its descendants for a
// program of several processes (a browser's renderer and GPU process).

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace drag {

struct ProcessTimes {
    pid_t parent = 0;
    double cpuSeconds = 0;
};

inline bool readStat(pid_t pid, ProcessTimes& times) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');  // the name may hold spaces and parentheses
    if (close == std::string::npos) return false;
    char state = 0;
    int parent = 0;
    unsigned long long user = 0, system = 0;
    // Fields 3 on: state ppid pgrp session tty_nr tpgid flags minflt
    // cminflt majflt cmajflt utime stime.
    if (std::sscanf(line.c_str() + close + 1, " %c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state, &parent,
                    &user, &system) != 4)
        return false;
    times.parent = parent;
    times.cpuSeconds = static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return true;
}

// The process's CPU seconds so far, with those of every process below it
// when asked. A descendant that ends between two readings takes its time
// with it: the browser's processes live as long as the page.
inline double cpuSeconds(pid_t pid, bool withDescendants) {
    ProcessTimes own;
    if (!readStat(pid, own)) return 0;
    if (!withDescendants) return own.cpuSeconds;
    std::map<pid_t, ProcessTimes> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessTimes times;
        if (readStat(static_cast<pid_t>(std::stol(name)), times)) all[static_cast<pid_t>(std::stol(name))] = times;
    }
    double total = 0;
    for (const auto& [candidate, times] : all) {
        for (pid_t up = candidate; up > 1;) {
            if (up == pid) {
                total += times.cpuSeconds;
                break;
            }
            const auto above = all.find(up);
            up = above == all.end() ? 0 : above->second.parent;
        }
    }
    return total;
}

}  // namespace drag
