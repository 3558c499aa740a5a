// Form profiles: saved settings of a form, one JSON file each, in a folder per
// form type below the profile path of the context's options.
//
// A profile file holds the profile's name, its form type and the copy of the
// working copy it was saved from (FormJson.h):
//   {"format": "Zelmora BI form profile", "version": 1, "formType": "Import",
//    "name": "...", "object": {"type": <TCMObjectType>, "properties": [...]}}
// Each property is {"number": n, "kind": k, "value": v}; the kinds are those
// of Properties.h. Handles of other objects, variant references and
// interface pointers are not saved. Encrypted texts stay encrypted: the file
// holds the cipher's text, never the secret.
//
// Files are written to a temporary file in the same folder and renamed over
// the old one, so a failed save never leaves a truncated profile.
#pragma once

#include "ObjectCopy.h"
#include "files/AtomicFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::forms::profiles {

struct ProfileFile {
    std::string name;
    std::string path;
};

// The profiles folder of a context's options; empty when they name none.
std::string profilesFolder(const void *context);

// The folder of formType's profiles for a context; empty when the options
// name no profile path.
std::string folderOf(const void *context, std::uint32_t formType);

// The profiles of formType found in folder, by name (files of another form
// type, and files that are no profile, are left out).
std::vector<ProfileFile> list(const std::string &folder, std::uint32_t formType);

// The file for a profile named name in folder: the file of the listed
// profile of that name, else a new file named after it.
std::string pathFor(const std::string &folder, std::uint32_t formType, const std::string &name);

// Writes the profile for its owner's eyes only, as every file the program
// keeps for the user; false with the reason in error.
bool write(const std::string &path, std::uint32_t formType, const std::string &name, const ObjectCopy &object,
           std::string &error, files::Privacy privacy = files::Privacy::Private);

struct Profile {
    std::string name;
    ObjectCopy object;
};
// A profile's document as the text a file of it holds, and the profile of
// formType that such a text holds (nullopt for anything else): for a
// profile that travels rather than lies in a file.
std::string textOf(std::uint32_t formType, const std::string &name, const ObjectCopy &object);
std::optional<Profile> fromText(const std::string &text, std::uint32_t formType);

// Reads a profile of formType; nullopt with the reason in error.
std::optional<Profile> read(const std::string &path, std::uint32_t formType, std::string &error);
// The object of a file the library keeps for itself in the profile format;
// nullopt when it is missing or unreadable, which its reader takes as
// nothing kept yet.
std::optional<ObjectCopy> readKept(const std::string &path, std::uint32_t formType);

// Deletes the profile's file; false with the reason in error.
bool remove(const std::string &path, std::string &error);

} // namespace korlib::forms::profiles
