// A moment as the local wall-clock text "yyyy-mm-dd hh:mm:ss", the form the
// program reads its time stamps in.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace korlib {

inline std::string localTimeText(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace korlib
