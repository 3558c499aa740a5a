// TCMTable_ODBC: a table reached through an ODBC data source, known only by
// its names, comment and its field, primary-key and foreign-key lists. It
// cannot be renamed and shows no lines or columns of its own.
#pragma once

#include "CMTable.h"

class TCMTable_ODBC : public TCMTable {
public:
    TCMTable_ODBC();

    bool GetCanRename() override { return false; }
    // Names, folder (unbound for ODBC) and comment; the cloud flags keep
    // their first values.
    void fetchProperties() override;
};
