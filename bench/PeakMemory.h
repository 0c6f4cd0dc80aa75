// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

// Prints this process's highest resident set so far ("VmHWM:  12345 kB"), for the
// peak-memory benchmark that launched it.
inline void printPeakMemory()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (line[0] == 'V' && line[1] == 'm' && line[2] == 'H' && line[3] == 'W' && line[4] == 'M')
                std::fputs(line, stdout);
        std::fclose(status);
    }
    std::fflush(stdout);
}
