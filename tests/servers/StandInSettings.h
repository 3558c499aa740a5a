// The settings folder a stand-in program writes into when it is given one.
#pragma once

#include <QString>

// Points the program's settings and its key file at folder, made if missing.
// A blank folder is refused with a message on the error output: the settings
// would otherwise fall back to the real user's configuration and the key file
// land at the file system's root.
bool UseStandInSettingsFolder(const QString &folder);
