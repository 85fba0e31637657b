// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The process's memory as the kernel counts it, in bytes: what is resident
// now (VmRSS) and the most that has been (VmHWM).

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

struct TProcessMemory {
    long Resident { 0 };
    long Peak { 0 };
};

inline TProcessMemory ProcessMemory()
{
    TProcessMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    // Each figure is a line such as "VmRSS:\t  123456 kB".
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            memory.Resident = std::stol(line.substr(6)) * 1024;
        else if (line.starts_with("VmHWM:"))
            memory.Peak = std::stol(line.substr(6)) * 1024;
    }
    return memory;
}

// Starts the peak afresh from what is resident now, so that the peak of one
// piece of work shows rather than that of everything before it; false where
// the kernel does not let the process do so.
inline bool ResetPeakMemory()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.close();
    return static_cast<bool>(clearRefs);
}

inline double Mebibytes(long bytes)
{
    return static_cast<double>(bytes) / (1 << 20);
}

// "+1.5 MiB" for a peak above where it started, "unknown" where it could not be started afresh.
inline std::string PeakText(std::optional<long> added)
{
    if (!added)
        return "unknown";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f MiB", Mebibytes(*added));
    return text;
}
