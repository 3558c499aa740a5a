// What the connection editor's form services do beyond the generic design
// form: keep the working copy a whole connection, test it and save it.
//
// A working copy of a connection is complete when its active and default
// settings handles point at settings objects it holds itself, each with its
// own SSL, SSH-tunnel and HTTP-tunnel objects. A copy of a connection made
// by the generic design form still points at the original's settings, and a
// new object has none; completing fixes both, so that editing the copy never
// touches the saved connection. Saving completes the saved connection the
// same way against the working copy.
//
// The SQLite file choice of the editor is property 0 (Int32) of the form
// object: 0 an existing file, 1 a new SQLite 2 file, 2 a new SQLite 3 file.
//
// Testing runs on the caller's thread, posts its progress and failure to
// the context's notification hub with the form service as subject, and
// returns as soon as the test is cancelled. Every routine may be called
// from any thread.
#pragma once

#include "KorCallbacks.h"

#include <cstdint>
#include <string>

namespace korlib::forms {
class FormService;
}

namespace korlib::connform {

using DirtyObjectUpdatedFn = void (*)(void *formService, void *dirtyObject);

namespace FormProp {
constexpr std::int32_t SQLiteFileChoice = 0;
}
enum SQLiteFileChoice : std::int32_t { ExistingFile = 0, NewSQLite2File = 1, NewSQLite3File = 2 };

// TCMTestConnectionStatus.
enum TestStatus : std::int32_t { TestUnknown = 0, DatabaseSuccess = 1, DatabaseError = 2, SSHError = 3, HTTPError = 4 };

// The record the test notifications carry: UTF-8 texts, url nil for none.
struct TestMessage {
    const char *message;
    const char *url;
};
inline constexpr const char *TestMessageChanged = "CCConnFormTestConnectionMessageChanged";
inline constexpr const char *TestFailed = "CCConnFormTestConnectionFailed";

// The connection type of a connection form type; 0 for any other form type.
std::uint32_t connTypeOfFormType(std::uint32_t formType);

// Makes the service's working copy (and its saved connection) complete; a
// service of another form type or without a working copy is left alone.
void completeWorkingCopy(forms::FormService &service);

// Registers the program's dirty-object callback so that it sees every new
// working copy only once that copy is complete. Nil stops it.
void setDirtyObjectUpdatedCallback(forms::FormService &service, DirtyObjectUpdatedFn callback);

// The settings object that profile names in the working copy (one of its
// settings objects), else the working copy's active settings; nil without a
// working copy.
void *settingsHandleOf(forms::FormService &service, void *profile);

// profile: the settings object to test (one of the working copy's), or nil
// for the active one.
std::int32_t testConnection(forms::FormService &service, void *profile, KorPopAskConnPasswordDialogFn ask);
void cancelTestConnection(forms::FormService &service);
// Fills the member list of the working copy's active settings with the
// members its replica set or cluster reports; false, after an error box,
// where that cannot be done.
bool discoverMembers(forms::FormService &service);

// A new working copy under parent, completed at once.
void updateParent(forms::FormService &service, void *parent);

// Saves the working copy (a TCMSaveInRemoteResult ordinal), after making the
// new SQLite 3 file the editor asked for; refuses, after telling the user,
// to write over an existing file or to make a SQLite 2 file.
std::int32_t save(forms::FormService &service, bool saveAs);

// A new saved profile of the working copy that copies profile (its default
// settings or one of its saved profiles), with SSL and tunnel objects of its
// own and a fresh name ("Profile 1", "Profile 2" ...); nullptr when profile
// is not the working copy's.
void *duplicateProfile(forms::FormService &service, void *profile);
// A new saved profile that copies the working copy's default settings, named
// as a duplicate is.
void *addProfile(forms::FormService &service);
// Gives a saved profile of the working copy a new name (blanks around it
// dropped). Refused for the default settings, an empty name and a name that
// another saved profile has (letters compared without case).
bool renameProfile(forms::FormService &service, void *profile, const std::string &newName);

// The forms' copy of a service dropped: forget what was kept for it.
void forget(const void *formService);

} // namespace korlib::connform
