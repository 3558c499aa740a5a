// The jobs the program can be started for, written on its command line.
// The command text is the parameters joined by blanks; a parameter with a
// blank, a quote or a control character in it stands in double quotes with
// every inner quote written twice.
//
//   <file> [<file> ...]        opens workspace files (".zbi", ".zcharts"),
//                              each one existing; in the running program
//                              when there is one
//   -uri <link>                opens what a zelmora:// link describes, in
//                              the running program when there is one, after
//                              the user agreed
//   -export <file> -chart <name> | -dashboard <name>
//           -format pdf|png|jpg|svg -out <file>
//                              writes a chart or dashboard of a workspace
//                              file to a file, without windows, in a
//                              process of its own (the options may come in
//                              any order after the workspace file)
//
// Anything else is no job. No job runs while the context is being set up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korlib::commands {

enum class JobKind { None, OpenFiles, OpenLink, Export };

struct Job {
    JobKind kind = JobKind::None;
    std::vector<std::string> files; // OpenFiles: absolute paths; Export: the workspace
    std::string link;               // OpenLink
    bool dashboard = false;         // Export: a dashboard rather than a chart
    std::string objectName;         // Export
    std::int32_t printKind = 0;     // Export: TCMChartsPrintType (1 PDF ... 4 SVG)
    std::string outputPath;         // Export
    std::string problem;            // why a text that looks like a job is none
};

// The parameters of a command text, in order.
std::vector<std::string> splitCommandText(std::string_view text);
// The parameters written as one command text (the inverse of the split).
std::string joinCommandText(const std::vector<std::string> &parameters);

Job parseJob(std::string_view commandText);

inline bool runsInBackground(const Job &job) { return job.kind == JobKind::Export; }
inline bool needsNewInstance(const Job &job) { return job.kind == JobKind::Export; }
inline bool runsInSetupContext(const Job &) { return false; }

} // namespace korlib::commands
