// What a form service of each TCMFormType is, and what the design of each
// kind of object needs beyond copying and writing back its properties.
//
// Every TCMFormType but FormTypeUnknown has a definition from the start:
// the type of its form object and the folder of its profiles. The form
// types and kinds of object built later register their own definitions and
// design rules here; a form service made afterwards uses them. Any thread.
#pragma once

#include "ObjectCopy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::forms {

class FormService;

// The properties that every form object keeps, whatever else its kind has:
// the listed profiles of its form type (Profile objects) and the one in use.
namespace FormProperty {
constexpr std::int32_t Profiles = 900;
constexpr std::int32_t CurrentProfile = 901;
} // namespace FormProperty

// The properties of a listed profile (objects of type Profile).
namespace ProfileProperty {
constexpr std::int32_t Name = 0;
constexpr std::int32_t FilePath = 1;
} // namespace ProfileProperty

struct FormTypeDefinition {
    // The TCMObjectType of the service's form object.
    std::uint32_t formObjectType = 0;
    // The folder of the form type's profiles, below the profile path of the
    // options.
    std::string profileFolder;
    // Reads the file of an external file source into the content of a
    // working copy; nullopt when it cannot, after telling the user why. Nil:
    // the form type opens no files.
    std::function<std::optional<ObjectCopy>(FormService &, const std::string &path)> readExternalFile;
    // Writes a working copy back to the file of an external file source;
    // false when it cannot, after telling the user why. Nil: the form type
    // writes no files.
    std::function<bool(FormService &, const std::string &path, const ObjectCopy &)> writeExternalFile;
    // For a save of a new object and for a save-as: the file that the
    // working copy names as its own, which the save writes through
    // writeExternalFile in place of making an object of the tree; nullopt
    // when the working copy names none. Nil: the form type saves new
    // objects into the tree only.
    std::function<std::optional<std::string>(FormService &, const ObjectCopy &)> saveAsFileTarget;
    // The service's sheet of keyboard shortcuts as a new variant map (the
    // caller owns it), or nil. Nil: the form type has none.
    std::function<void *(FormService &)> shortcutSheet;
    // For a form type whose settings live under its form object rather than
    // in a working copy: the form object's property whose handle names the
    // settings object that profiles keep; -1 for the working copy.
    std::int32_t profileSubjectProperty = -1;
    // Called after a profile was loaded into the settings object. Nil: nothing
    // more to do.
    std::function<void(FormService &)> profileLoaded;
    // Called first by every save, so that a form type whose content lives
    // beside the working copy puts it into the copy. Nil: nothing to do.
    std::function<void(FormService &)> beforeSave;
    // Called once a new service is live, for a form type whose form object
    // names objects of its own from the start. Nil: nothing to do.
    std::function<void(const void *context, FormService &)> made;
};

// The definition of a form type; nullopt for FormTypeUnknown and anything
// outside TCMFormType.
std::optional<FormTypeDefinition> definitionOf(std::uint32_t formType);
// Replaces the definition of formType for the services made from now on.
void defineFormType(std::uint32_t formType, FormTypeDefinition definition);

// The name of a form type without its "FormType" prefix ("Import",
// "ConnForm_MYSQL"); empty outside TCMFormType.
std::string_view formTypeName(std::uint32_t formType);

// The properties every form object kind starts with (FormProperty); a form
// type that describes a richer kind for its form object includes them.
std::vector<PropertyDefinition> formObjectProperties();

// Gives the types of form objects and of profiles the generic kinds when
// nothing has described them; a kind described before is kept.
void ensureFormKinds(std::uint32_t formObjectType);

// What designing objects of one TCMObjectType needs beyond the generic rules.
// Without rules, a new object goes into the list of its parent that holds
// its siblings of the same type (for a copy: the list that holds the
// original), names are not checked, and there is no SQL.
struct DesignRules {
    // The text property that holds the object's name; -1 for none.
    std::int32_t nameProperty = -1;
    // The object list of a parent of parentType that keeps objects of this
    // type; -1 where that parent keeps none.
    std::function<std::int32_t(std::uint32_t parentType)> listInParent;
    // The object's definition as SQL (or script); nullopt when there is none.
    std::function<std::optional<std::string>(const ObjectCopy &object)> definition;
    // The statement that saving the working copy would run: original is nil
    // for an object never saved; saveAs saves a new object, under newName
    // when that is not empty. nullopt when saving runs none.
    std::function<std::optional<std::string>(const ObjectCopy *original, const ObjectCopy &working, bool saveAs,
                                              const std::string &newName)>
        saveStatement;
    // The working copy that an SQL text edited by the user describes (the
    // service makes a name that exists already unique when asked). nullopt
    // when the text cannot be read, after telling the user why.
    std::function<std::optional<ObjectCopy>(const std::string &sql, bool uniquifyConflictingName,
                                            const ObjectCopy &working)>
        fromSql;
    // Run after every successful save with the object saved, for kinds that
    // keep their objects somewhere beyond the store (a file); false, after
    // telling the user why, turns the save into a failure. Nil: nothing to
    // keep.
    std::function<bool(const void *context, void *saved)> afterSave;
    // Runs the statement that saving makes (saveStatement) on the database
    // before the store takes the working copy: place is the designed object
    // or, for a new one, the parent it goes under. False, after telling the
    // user why, fails the save and leaves the store as it was. Nil: saving
    // runs nothing.
    std::function<bool(void *place, const std::string &statement)> execute;
    // Whether a name is taken under parent beyond the objects listed there
    // (by a file not listed yet). Nil: the list alone decides.
    std::function<bool(const void *context, const void *parent, const std::string &name)> nameTakenOutside;
};

void defineDesignRules(std::uint32_t objectType, DesignRules rules);
// nullptr for a type without rules.
std::shared_ptr<const DesignRules> designRulesOf(std::uint32_t objectType);

} // namespace korlib::forms
