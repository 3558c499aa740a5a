// The connection settings of each database system. Each class binds the
// settings that its system has to the property numbers of that system's
// settings object in the core library; they add nothing else. Snowflake and
// Dameng settings build on the ODBC ones. Made by the wrapper factory from
// the settings object's core type, or by the connection editor from the
// connection type (SettingsClassOfConnType).
#pragma once

#include "CMServerSettings.h"

class TCMServerSettings_MARIADB : public TCMServerSettings {
public:
    TCMServerSettings_MARIADB();
};

class TCMServerSettings_MONGODB : public TCMServerSettings {
public:
    TCMServerSettings_MONGODB();
};

class TCMServerSettings_MYSQL : public TCMServerSettings {
public:
    TCMServerSettings_MYSQL();
};

class TCMServerSettings_ODBC : public TCMServerSettings {
public:
    TCMServerSettings_ODBC();
};

class TCMServerSettings_ORA : public TCMServerSettings {
public:
    TCMServerSettings_ORA();
};

class TCMServerSettings_PGSQL : public TCMServerSettings {
public:
    TCMServerSettings_PGSQL();
};

class TCMServerSettings_REDIS : public TCMServerSettings {
public:
    TCMServerSettings_REDIS();
};

class TCMServerSettings_ODBC_SNOWFLAKE : public TCMServerSettings_ODBC {
public:
    TCMServerSettings_ODBC_SNOWFLAKE();
};

class TCMServerSettings_ODBC_DAMENG : public TCMServerSettings_ODBC {
public:
    TCMServerSettings_ODBC_DAMENG();
};

// The SQLite password is a secret like every other system's: the inherited
// encrypting writer serves it.
class TCMServerSettings_SQLITE : public TCMServerSettings {
public:
    TCMServerSettings_SQLITE();
};

class TCMServerSettings_MSSQL : public TCMServerSettings {
public:
    TCMServerSettings_MSSQL();
};

// The settings class of a connection type; nil for the types without
// settings of their own (unknown, conceptual and logical models).
TCMBaseClass SettingsClassOfConnType(libkorInterface::TCCConnType connType);
