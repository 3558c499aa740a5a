// Runs a database's own command-line tool for a benchmark to compare with,
// and compares the two sides' times.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <vector>

// Runs command (found on the path) with its output to /dev/null and
// environment added to its own; answers seconds, or -1 when it cannot be
// run or fails.
inline double runQuietly(const std::vector<std::string> &command, const std::vector<std::string> &environment = {})
{
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout); // or the child writes our buffered lines a second time
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        for (const std::string &entry : environment)
            putenv(const_cast<char *>(entry.c_str()));
        std::vector<char *> arguments;
        for (const std::string &argument : command)
            arguments.push_back(const_cast<char *>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ours / theirs for two sides measured in turns, each turn running both one
// after the other: the median of the turns' ratios. On a machine whose speed
// changes over minutes (a virtual one) the best time of each side may come
// from different speeds; a turn's two runs are seconds apart.
inline double medianRatio(const std::vector<double> &ours, const std::vector<double> &theirs)
{
    std::vector<double> ratios;
    for (std::size_t turn = 0; turn < ours.size() && turn < theirs.size(); ++turn)
        if (theirs[turn] > 0)
            ratios.push_back(ours[turn] / theirs[turn]);
    if (ratios.empty())
        return -1;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t middle = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
}
