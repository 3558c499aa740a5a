// The road a user takes through the program, in two starts: "build" makes a
// workspace from nothing and saves it, "reopen" starts with the saved file
// and finds everything as it was left.
#pragma once

#include <QString>

namespace road {

// A small database of two related tables, regions and sales, whose relation
// is not declared, so that the user has to fill in the join.
bool MakeSalesDatabase(const QString &path, QString &error);

// Runs the real program with the script of the phase in its message loop;
// the process exit code. The steps and failures go to the phase's report
// in ZELMORA_ROAD_DIR.
int RunProgramWithScript(int argc, char **argv, const QString &phase);

} // namespace road
