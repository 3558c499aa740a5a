// The background export of a chart or dashboard of a workspace file: the
// program runs it in a process of its own, with no window.
#pragma once

#include "CommandJobs.h"

#include <string>

namespace korlib::commands {

// Opens the job's workspace file in a form service of its own, fetches the
// data of the chart (or of every chart the dashboard shows), has the charts
// library draw it and writes the job's output file. False with the reason in
// error; a file is written whole or not at all.
bool runExportJob(void *context, const Job &job, std::string &error);

} // namespace korlib::commands
