/*
 * Switches a SQLite connection's database file between plain and encrypted. Both entry points
 * resolve the given object to its connection, settings handle and a copy of the settings values,
 * refuse if the file is already in the wanted state, close the connection, rewrite the file and
 * then update the stored settings. The settings change only after a successful rewrite; a failed
 * one leaves them alone, though the connection has been closed by then.
 */
#include "DatabaseEncryption.h"

#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "access/AccessScopes.h"
#include "drivers/SqliteFiles.h"
#include "store/ObjectStore.h"
#include "store/PropertyAccess.h"

#include <shared_mutex>

namespace korlib::dbtree {

namespace {

using drivers::Status;

struct Target {
    void *server = nullptr;
    void *settings = nullptr;
    drivers::ConnectionSettings values;
};

// Fills target step by step, so after a failure it may be partly set and must not be used.
Status sqliteTargetOf(void *object, Target &target)
{
    target.server = serverOf(object);
    if (!target.server || connectionSettingsOf(target.server).connType != libkorInterface::ccSQLITE)
        return Status::failure("Only the database of a SQLite connection can be encrypted or decrypted.");
    {
        // The lock covers only the lookup and the handle read. If the server is gone, settings
        // stays null and the check below reports it.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *server = ObjectStore::instance().findLocked(target.server))
            target.settings = handleOf(*server, ServerProp::Settings);
    }
    if (!target.settings)
        return Status::failure("The connection no longer exists.");
    target.values = sqliteSettingsOf(target.settings);
    if (target.values.database.empty())
        return Status::failure("The connection has no database file.");
    return Status::success();
}

// The settings follow the rewritten file.
void markEncrypted(const void *context, void *settings, bool encrypted, const std::string &password)
{
    void *accessor = access::beginAccess(settings, access::ScopeKind::ReadWrite);
    if (!accessor)
        return;
    // Only the encrypted write of the password uses context, which is why decrypting can pass
    // nullptr.
    properties::write<bool>(accessor, SettingsProp::IsEncrypted, encrypted, -1);
    if (!encrypted)
        properties::writeText(accessor, SettingsProp::EncryptPassword, "", -1);
    else if (properties::read<bool>(accessor, SettingsProp::SaveEncryptPassword, -1))
        properties::writeEncryptedText(context, accessor, SettingsProp::EncryptPassword, password, -1);
    access::endAccess(accessor);
}

} // namespace

Status encryptConnectionDatabase(const void *context, void *object, const std::string &password)
{
    Target target;
    if (Status status = sqliteTargetOf(object, target); !status)
        return status;
    // Checked before closing, so a refused request leaves open sessions undisturbed.
    if (target.values.encrypted)
        return Status::failure("The database of this connection is encrypted already.");
    closeServer(target.server);
    Status status = drivers::sqlite::encryptDatabaseFile(target.values.database, password);
    if (status)
        markEncrypted(context, target.settings, true, password);
    return status;
}

Status decryptConnectionDatabase(void *object)
{
    Target target;
    if (Status status = sqliteTargetOf(object, target); !status)
        return status;
    if (!target.values.encrypted)
        return Status::failure("The database of this connection is not encrypted.");
    closeServer(target.server);
    // The key comes from the values copied earlier, before markEncrypted blanks the stored
    // password.
    Status status = drivers::sqlite::decryptDatabaseFile(target.values.database, target.values.encryptionKey);
    if (status)
        markEncrypted(nullptr, target.settings, false, std::string());
    return status;
}

} // namespace korlib::dbtree
