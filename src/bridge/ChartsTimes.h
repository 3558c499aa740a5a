// How the windows show the core library's times of a workspace.
#pragma once

#include <QString>

// A data source's last update (Unix seconds, UTC) in local time as
// "yyyy-MM-dd HH:mm:ss"; "--" for 0, which means never loaded.
QString FormatLastUpdateTime(qint64 seconds);
