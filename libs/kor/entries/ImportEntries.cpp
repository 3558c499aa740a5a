// Import and export form services and their flow controllers
// (importer/ImportSession.h, importer/ExportSession.h, importer/FlowController.h).
#include "KorEntryDecls.h"

#include "drivers/OdbcDriver.h"
#include "importer/ExportSession.h"
#include "importer/FlowController.h"
#include "importer/ImportSession.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "entries/EntryFlag.h"

#include <string>

namespace importer = korlib::importer;

using korlib::flag;

namespace {

// Null becomes an empty string, so the session methods can take references to std::string and
// never see a null pointer.
std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

// Looks up the import session behind a form service; empty when there is none. Export services
// have their own lookup, exportOf, further down.
std::shared_ptr<importer::ImportSession> sessionOf(void *context, void *formService)
{
    return importer::ImportSession::of(context, formService);
}

// The registry of flows is searched by the controller handle alone, so the context is checked
// first, and an unknown context gives no flow.
std::shared_ptr<importer::FlowController> flowOf(void *context, void *flowController)
{
    return korlib::Context::find(context) ? importer::flows::find(flowController) : nullptr;
}

// Runs a step of the import session: an exception from below (memory that
// runs out on a source too large, say) never leaves the entry, but becomes
// the step's error message and its failure answer.
template <typename Result, typename Step>
Result guarded(void *context, void *formService, Result failure, Step step)
{
    // The session is held here for the whole step. The handlers below still need it to report the
    // error, and it stays alive even if the step drops the last other reference.
    const std::shared_ptr<importer::ImportSession> session = sessionOf(context, formService);
    if (!session)
        return failure;
    // The step's own result is passed on as it is. A step that returns false without throwing
    // therefore reports nothing from here; only an exception is turned into a message by this
    // function.
    try {
        return step(*session);
    } catch (const std::bad_alloc &) {
        // std::bad_alloc derives from std::exception, so this handler must stay first. After the
        // general one it would never be reached, and the user would see the library's wording
        // instead of this text.
        session->reportError("The import needs more memory than there is for this source.");
    } catch (const std::exception &problem) {
        session->reportError(std::string("The import step failed: ") + problem.what());
    }
    // Only reached after a caught exception, so the caller gets the same value as for a missing
    // session. The difference is that here an error has been reported to the session.
    return failure;
}

// The overload for steps without an answer, chosen because it takes three arguments instead of
// four. It wraps the step in one that returns 0, so both forms share a single set of handlers. A
// value returned by the step is dropped.
template <typename Step>
void guarded(void *context, void *formService, Step step)
{
    guarded(context, formService, 0, [&](importer::ImportSession &session) {
        step(session);
        return 0;
    });
}

} // namespace

// ---- Flow control ------------------------------------------------------------------------

extern "C" void kor_startFlow(void *context, void *flowController)
{
    // The four flow entries take a flow controller handle, not a form service, and an unknown flow
    // is ignored silently.
    if (auto flow = flowOf(context, flowController))
        flow->start();
}

extern "C" void kor_stopFlow(void *context, void *flowController)
{
    if (auto flow = flowOf(context, flowController))
        flow->stop();
}

extern "C" void kor_pauseFlow(void *context, void *flowController)
{
    if (auto flow = flowOf(context, flowController))
        flow->pause();
}

extern "C" void kor_resumeFlow(void *context, void *flowController)
{
    if (auto flow = flowOf(context, flowController))
        flow->resume();
}

extern "C" void *kor_importFormObtainFlowControllerCSRef(void *context, void *formService)
{
    auto session = sessionOf(context, formService);
    // Null when the form service has no import session, so the result has to be checked before it
    // is used as a flow handle.
    return session ? session->flowHandle() : nullptr;
}

// ---- Sources and queries ---------------------------------------------------------------------

extern "C" void kor_importFormSetImportType(void *context, void *formService, std::int32_t importType)
{
    // Like the other entries without a return value, this gives the caller no sign of failure. A
    // missing session does nothing, and an exception shows up only as the session's reported
    // error.
    guarded(context, formService, [&](importer::ImportSession &session) { session.setImportType(importType); });
}

extern "C" ZBool kor_importFormInsertSourceWithTableMapping(void *context, void *formService, void *insertAfter,
                                                            const char *newSourcePath, void **newSource)
{
    // The false tells insertSource that the text is a file path. If there is no session, newSource
    // isn't touched at all, so the caller has to look at the returned flag before reading it.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.insertSource(insertAfter, textOf(newSourcePath), false, newSource);
    }));
}

extern "C" ZBool kor_importFormInsertODBCSourceWithTableMapping(void *context, void *formService, void *insertAfter,
                                                                const char *newConnStr, void **newSource)
{
    // Same method as for files, but true marks the text as an ODBC connection string. Swapping the
    // two flags would compile without complaint, since both texts are plain strings.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.insertSource(insertAfter, textOf(newConnStr), true, newSource);
    }));
}

extern "C" ZBool kor_importFormUpdateSourceWithTableMapping(void *context, void *formService, void *source,
                                                            const char *newSourcePath)
{
    // Unlike insertion, no flag separates files from ODBC here; the session gets only the existing
    // source and the new text.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.updateSource(source, textOf(newSourcePath));
    }));
}

extern "C" void kor_importFormRemoveImportSource(void *context, void *formService, void *source)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.removeSource(source); });
}

extern "C" ZBool kor_importFormRefreshFilePreview(void *context, void *formService, void *source)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.refreshFilePreview(source);
    }));
}

extern "C" void kor_importFormAddQuery(void *context, void *formService, const char *sourceFile, const char *queryName,
                                       const char *query)
{
    // All three texts are copied into strings first, so a null file, name or query reaches the
    // session as empty text.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.addQuery(textOf(sourceFile), textOf(queryName), textOf(query));
    });
}

extern "C" void kor_importFormModifyQuery(void *context, void *formService, void *tableMapping,
                                          const char *newQueryName, const char *newQuery)
{
    // The query is found through its table mapping, whereas adding one names the source file
    // instead.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.modifyQuery(tableMapping, textOf(newQueryName), textOf(newQuery));
    });
}

extern "C" void kor_importFormDeleteQuery(void *context, void *formService, void *tableMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.deleteQuery(tableMapping); });
}

// ---- Preparing pages ------------------------------------------------------------------------------

extern "C" ZBool kor_importFormPreparePossibleRecordDelimiter(void *context, void *formService)
{
    // The preparing entries that return a flag answer 0 for a missing session, for a step that
    // returns false and for one that throws. Only the last of these is reported by guarded itself.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.preparePossibleRecordDelimiter();
    }));
}

extern "C" ZBool kor_importFormPrepareFixedWidth(void *context, void *formService)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.prepareFixedWidth();
    }));
}

extern "C" ZBool kor_importFormPreparePossibleTagIdentifiers(void *context, void *formService)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.preparePossibleTagIdentifiers();
    }));
}

extern "C" ZBool kor_importFormPrepareTableMappings(void *context, void *formService)
{
    // An exception while the mappings are prepared, such as memory running out on a large source,
    // ends here as a reported error and a 0, so the caller must not go on as if the mappings were
    // ready.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.prepareTableMappings();
    }));
}

extern "C" ZBool kor_importFormPrepareFieldMappings(void *context, void *formService)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.prepareFieldMappings();
    }));
}

extern "C" void kor_importFormPreparePreviews(void *context, void *formService)
{
    // Prepares the previews for the session as a whole; the entry below does it for the result of
    // one table mapping.
    guarded(context, formService, [&](importer::ImportSession &session) { session.preparePreviews(); });
}

extern "C" void kor_importFormPrepareFieldMappingsResultPreview(void *context, void *formService, void *tableMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.prepareResultPreview(tableMapping);
    });
}

extern "C" void kor_importFormPrepareStart(void *context, void *formService)
{
    // There is no answer to test before starting the flow: a step that throws leaves only the
    // error reported to the session.
    guarded(context, formService, [&](importer::ImportSession &session) { session.prepareStart(); });
}

// ---- Field and table mappings ----------------------------------------------------------------------

extern "C" void kor_importFormSmartMatchFieldMappings(void *context, void *formService, void *tableMapping)
{
    // Smart, direct and unmatch work on one table mapping each and differ only in the session
    // method they call.
    guarded(context, formService, [&](importer::ImportSession &session) { session.smartMatch(tableMapping); });
}

extern "C" void kor_importFormDirectMatchFieldMappings(void *context, void *formService, void *tableMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.directMatch(tableMapping); });
}

extern "C" void kor_importFormUnmatchFieldMappings(void *context, void *formService, void *tableMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.unmatch(tableMapping); });
}

extern "C" void *kor_importFormDuplicateFieldMapping(void *context, void *formService, void *tableMapping,
                                                     void *fieldMapping)
{
    // The cast is needed because guarded takes its return type from the failure value. A bare
    // nullptr would make that type std::nullptr_t, and the mapping pointer returned by the step
    // could not be converted to it. Null means that no duplicate was made or that there is no
    // session.
    return guarded(context, formService, static_cast<void *>(nullptr), [&](importer::ImportSession &session) {
        return session.duplicateFieldMapping(tableMapping, fieldMapping);
    });
}

extern "C" ZBool kor_importFormReassignFieldTypes(void *context, void *formService, ZBool guessType,
                                                  void *tableMapping, void *fieldMapping)
{
    // The flag comes first in the session's method, ahead of the two mappings, while the entry
    // keeps it in the same place after the service. Any nonzero guessType counts as true.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.reassignFieldTypes(guessType != 0, tableMapping, fieldMapping);
    }));
}

extern "C" void kor_importFormRemoveTableMapping(void *context, void *formService, void *tableMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.removeTableMapping(tableMapping); });
}

extern "C" void kor_importFormMoveTableMapping(void *context, void *formService, void *sourceMapping,
                                               void *targetMapping, ZBool afterTarget)
{
    // The order of the two mappings matters: the first is the one moved, the second the place it
    // is moved to. afterTarget arrives as a bool, so 0 and nonzero are its only two meanings.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.moveTableMapping(sourceMapping, targetMapping, afterTarget != 0);
    });
}

extern "C" void kor_importFormMoveTableMappingGroup(void *context, void *formService, void *sourceMapping,
                                                    void *targetMapping, ZBool afterTarget)
{
    // Takes the same arguments as moving a single mapping but calls the group method, so the two
    // entries must not be exchanged.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.moveTableMappingGroup(sourceMapping, targetMapping, afterTarget != 0);
    });
}

extern "C" void kor_importFormMergeTableMapping(void *context, void *formService, void *sourceMapping,
                                                void *targetMapping)
{
    // Source and target aren't interchangeable here either; they are passed on in the order in
    // which the caller gives them.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.mergeTableMapping(sourceMapping, targetMapping);
    });
}

extern "C" void kor_importFormExtractTableMapping(void *context, void *formService, void *sourceMapping)
{
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.extractTableMapping(sourceMapping);
    });
}

extern "C" void kor_importFormGroupTableMappings(void *context, void *formService)
{
    // Takes no mapping, so the grouping applies to the session's mappings rather than to one
    // chosen by the caller.
    guarded(context, formService, [&](importer::ImportSession &session) { session.groupTableMappings(); });
}

extern "C" void kor_importFormRefreshTableMappingProperties(void *context, void *formService, void *tableMapping)
{
    // The same refresh also serves kor_importFormNotifyTableMappingPropertyChanged, so a change to
    // it affects both entries.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.refreshTableMappingProperties(tableMapping);
    });
}

extern "C" void kor_importFormRefreshCustomFieldFormatPropertiesForFieldMapping(void *context, void *formService,
                                                                                void *tableMapping, void *formatting)
{
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.refreshCustomFieldFormat(tableMapping, formatting);
    });
}

// ---- Data formattings ---------------------------------------------------------------------------------

extern "C" void *kor_importFormCreateDataFormatting(void *context, void *formService, void *fromExisting)
{
    // The cast fixes the result type as void *, as for duplicating a field mapping. Null tells the
    // caller that no formatting was created.
    return guarded(context, formService, static_cast<void *>(nullptr), [&](importer::ImportSession &session) {
        return session.createDataFormatting(fromExisting);
    });
}

extern "C" void kor_importFormDeleteDataFormatting(void *context, void *formService, void *formatting)
{
    guarded(context, formService, [&](importer::ImportSession &session) { session.deleteDataFormatting(formatting); });
}

extern "C" void kor_importFormPasteDataFormatting(void *context, void *formService, void *sourceMapping,
                                                  void *targetMapping)
{
    // Both arguments are table mappings, not formattings: the formatting is taken from the first
    // and given to the second.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.pasteDataFormatting(sourceMapping, targetMapping);
    });
}

// ---- Changes, support flags and validation ------------------------------------------------------------

extern "C" void kor_importFormNotifyPropertyChanged(void *context, void *formService, std::uint32_t importProperty)
{
    // The caller's number is unsigned and the session's is signed. Small numbers pass unchanged,
    // so 7 stays 7, but values above 2147483647 turn negative: 4294967295 becomes -1. The other
    // property entries below that cast this way behave alike.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.propertyChanged(std::int32_t(importProperty));
    });
}

extern "C" void kor_importFormNotifyTableMappingPropertyChanged(void *context, void *formService, void *tableMapping,
                                                                std::uint32_t)
{
    // The number of the changed property is ignored; whichever one changed, the properties of the
    // whole table mapping are refreshed.
    guarded(context, formService, [&](importer::ImportSession &session) {
        session.refreshTableMappingProperties(tableMapping);
    });
}

extern "C" void kor_importFormNotifyFieldPropertyChanged(void *, void *, std::uint32_t)
{
    // A field's format is read when the rows are; nothing is kept from it.
}

extern "C" void kor_importFormVerifyIsSupportProperty(void *context, void *formService, std::uint32_t)
{
    // The property number isn't passed on, so the session runs the same check whichever property
    // the caller asks about, and nothing is returned. The entry below answers for one source and
    // one property.
    guarded(context, formService, [&](importer::ImportSession &session) { session.verifySupport(); });
}

extern "C" ZBool kor_importFormVerifyIsSupportPropertyOfSource(void *context, void *formService, void *source,
                                                               std::uint32_t formProperty)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.sourceSupports(source, std::int32_t(formProperty));
    }));
}

extern "C" ZBool kor_importFormValidateImportConfigurations(void *context, void *formService,
                                                            std::uint32_t importProperty)
{
    // 0 means not valid, but also no session or a step that threw. A caller that blocks the next
    // page on 0 therefore stays blocked in all three cases.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.validateImport(std::int32_t(importProperty));
    }));
}

extern "C" ZBool kor_importFormValidateTableMapping(void *context, void *formService, std::uint32_t property)
{
    // Checks a property of the table mappings without naming a mapping, so which mappings are
    // looked at is up to the session.
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.validateTableMapping(std::int32_t(property));
    }));
}

extern "C" ZBool kor_importFormValidateFieldMapping(void *context, void *formService, std::uint32_t property)
{
    return flag(guarded(context, formService, false, [&](importer::ImportSession &session) {
        return session.validateFieldMapping(std::int32_t(property));
    }));
}

extern "C" void kor_importFormObtainFormattedDateTimeExample(void *context, void *formService,
                                                             std::uint32_t dateTimeOrder, std::uint32_t dateOrder,
                                                             const char *dateDelimiter, ZBool useYearDelimiter,
                                                             const char *yearDelimiter, const char *timeDelimiter,
                                                             char **example)
{
    // With nowhere to put the text there is nothing to do, and the return comes before any session
    // lookup. Past this point *example is always set, to nullptr if there is no session.
    if (!example)
        return;
    *example = sessionOf(context, formService)
                   ? korlib::handOutText(importer::ImportSession::formattedDateTimeExample(
                         std::int32_t(dateTimeOrder), std::int32_t(dateOrder), textOf(dateDelimiter),
                         useYearDelimiter != 0, textOf(yearDelimiter), textOf(timeDelimiter)))
                   : nullptr;
}

extern "C" ZBool kor_importFormObtainFieldTypeDefaultLengthAndScale(void *context, void *formService,
                                                                    std::uint32_t connType, const char *fieldType,
                                                                    std::int32_t *length, std::int32_t *scale)
{
    // The pointers are checked before they are dereferenced into references below. If any of the
    // three checks fails, length and scale keep whatever the caller had in them. The session
    // itself isn't used: the defaults depend only on the connection type and the field type.
    if (!sessionOf(context, formService) || !length || !scale)
        return 0;
    return flag(importer::ImportSession::fieldTypeDefaults(connType, textOf(fieldType), *length, *scale));
}

// ---- Export --------------------------------------------------------------------------------------

namespace {
// The export counterpart of sessionOf. The guarded helpers work only with import sessions, so the
// export entries test the session themselves.
std::shared_ptr<importer::ExportSession> exportOf(void *context, void *formService)
{
    return importer::ExportSession::of(context, formService);
}
} // namespace

extern "C" void *kor_exportFormObtainFlowControllerCSRef(void *context, void *formService)
{
    auto session = exportOf(context, formService);
    // The export session has its own flow handle, obtained in the same way as the import one and
    // null without a session.
    return session ? session->flowHandle() : nullptr;
}

extern "C" void *kor_exportFormObtainExportCMRef(void *context, void *formService)
{
    auto session = exportOf(context, formService);
    return session ? session->exportObject() : nullptr;
}

extern "C" void kor_prepareExportForm(void *context, void *formService, std::uint32_t profileType)
{
    // The profile type goes to the session unchanged, and nothing tells the caller that the
    // session was missing.
    if (auto session = exportOf(context, formService))
        session->prepare(profileType);
}

extern "C" void kor_exportFormSetParamCallback(void *, void *, void *, std::int64_t, void *)
{
    // Exports here take no parameters of the window.
}

extern "C" void kor_verifyExportFileFormatSupportProperties(void *, void *)
{
    // CSV and JSON files support every property the export has.
}

extern "C" ZBool kor_validateExportProperty(void *context, void *formService, std::uint32_t exportProperty)
{
    auto session = exportOf(context, formService);
    // The session is tested first, so a missing one answers 0 without calling the validation.
    // Export properties stay unsigned here, with no cast as on the import side.
    return flag(session && session->validateExport(exportProperty));
}

extern "C" ZBool kor_validateExportFilesProperty(void *context, void *formService, std::uint32_t exportFileProperty)
{
    auto session = exportOf(context, formService);
    return flag(session && session->validateFiles(exportFileProperty));
}

extern "C" char *kor_importListOdbcSources(void *, ZBool drivers)
{
    std::string error;
    // One function serves both lists: true asks for the installed drivers, false for the data
    // sources. No context is needed, so the list can be read before any form service exists.
    const auto entries = korlib::drivers::odbcDataSourcesOrDrivers(drivers != 0, error);
    // Null means the list could not be read. A list that was read but has no entries gives an
    // empty text instead, so the caller can tell the two apart.
    if (!entries)
        return nullptr;
    std::string lines;
    // Each entry becomes one line of name, tab and description, closed by a newline, the last one
    // too. Entries A with x and B with y give "A\tx\nB\ty\n", so splitting at newlines leaves an
    // empty piece at the end that the reader has to skip.
    for (const auto &entry : *entries)
        lines += entry.name + "\t" + entry.description + "\n";
    return korlib::handOutText(lines);
}
