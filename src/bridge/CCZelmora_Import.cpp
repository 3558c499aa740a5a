// Import and export form calls and the flow controller of a form service.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace libkorInterface;
using namespace ccmarshal;

void TCCZelmora::startFlow(void *hFlowController) { call(kor::startFlow, FCCHandle, hFlowController); }

void TCCZelmora::stopFlow(void *hFlowController) { call(kor::stopFlow, FCCHandle, hFlowController); }

void TCCZelmora::pauseFlow(void *hFlowController) { call(kor::pauseFlow, FCCHandle, hFlowController); }

void TCCZelmora::resumeFlow(void *hFlowController) { call(kor::resumeFlow, FCCHandle, hFlowController); }

// ---- Export -------------------------------------------------------------------------------

void *TCCZelmora::exportFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::exportFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::exportFormObtainExportCMRef(void *hCMFormService)
{
    return call(kor::exportFormObtainExportCMRef, FCCHandle, hCMFormService);
}

void TCCZelmora::prepareExportForm(void *hCMFormService, TCMObjectType profileType)
{
    call(kor::prepareExportForm, FCCHandle, hCMFormService, std::uint32_t(profileType));
}

void TCCZelmora::exportFormSetParamCallback(void *hCMFormService, void *uiForm, qint64 formID, void *paramCallbackFunc)
{
    call(kor::exportFormSetParamCallback, FCCHandle, hCMFormService, uiForm, std::int64_t(formID), paramCallbackFunc);
}

void TCCZelmora::verifyExportFileFormatSupportProperties(void *hCMFormService)
{
    call(kor::verifyExportFileFormatSupportProperties, FCCHandle, hCMFormService);
}

bool TCCZelmora::validateExportProperty(void *hCMFormService, TCMExportProperty ExportProperty)
{
    return callBool(kor::validateExportProperty, FCCHandle, hCMFormService, std::uint32_t(ExportProperty));
}

bool TCCZelmora::validateExportFilesProperty(void *hCMFormService, TCMExportFileProperty ExportFileProperty)
{
    return callBool(kor::validateExportFilesProperty, FCCHandle, hCMFormService, std::uint32_t(ExportFileProperty));
}

// ---- Import: sources and queries --------------------------------------------------------------

void *TCCZelmora::importFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::importFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::importFormSetImportType(void *hCMFormService, qint32 importTypeEnum)
{
    call(kor::importFormSetImportType, FCCHandle, hCMFormService, std::int32_t(importTypeEnum));
}

void TCCZelmora::importFormAddQuery(void *hCMFormService, const QString &sourceFile, const QString &queryName,
                                    const QString &query)
{
    call(kor::importFormAddQuery, FCCHandle, hCMFormService, TextIn(sourceFile), TextIn(queryName), TextIn(query));
}

void TCCZelmora::importFormModifyQuery(void *hCMFormService, void *hCMTableMapping, const QString &newQueryName,
                                       const QString &newQuery)
{
    call(kor::importFormModifyQuery, FCCHandle, hCMFormService, hCMTableMapping, TextIn(newQueryName),
         TextIn(newQuery));
}

void TCCZelmora::importFormDeleteQuery(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormDeleteQuery, FCCHandle, hCMFormService, hCMTableMapping);
}

bool TCCZelmora::importFormInsertSourceWithTableMapping(void *hCMFormService, void *hCMImportSourceInsertAfter,
                                                        const QString &newSourcePath, void *&hNewCMImportSource)
{
    return callBool(kor::importFormInsertSourceWithTableMapping, FCCHandle, hCMFormService,
                    hCMImportSourceInsertAfter, TextIn(newSourcePath), &hNewCMImportSource);
}

bool TCCZelmora::importFormInsertODBCSourceWithTableMapping(void *hCMFormService, void *hCMImportSourceInsertAfter,
                                                            const QString &newConnStr, void *&hNewCMImportSource)
{
    return callBool(kor::importFormInsertODBCSourceWithTableMapping, FCCHandle, hCMFormService,
                    hCMImportSourceInsertAfter, TextIn(newConnStr), &hNewCMImportSource);
}

bool TCCZelmora::importFormUpdateSourceWithTableMapping(void *hCMFormService, void *hCMImportSource,
                                                        const QString &newSourcePath)
{
    return callBool(kor::importFormUpdateSourceWithTableMapping, FCCHandle, hCMFormService, hCMImportSource,
                    TextIn(newSourcePath));
}

void TCCZelmora::importFormRemoveImportSource(void *hCMFormService, void *hCMImportSource)
{
    call(kor::importFormRemoveImportSource, FCCHandle, hCMFormService, hCMImportSource);
}

bool TCCZelmora::importFormRefreshFilePreview(void *hCMFormService, void *hCMImportSource)
{
    return callBool(kor::importFormRefreshFilePreview, FCCHandle, hCMFormService, hCMImportSource);
}

// ---- Import: pages -----------------------------------------------------------------------------

bool TCCZelmora::importFormPreparePossibleRecordDelimiter(void *hCMFormService)
{
    return callBool(kor::importFormPreparePossibleRecordDelimiter, FCCHandle, hCMFormService);
}

bool TCCZelmora::importFormPrepareFixedWidth(void *hCMFormService)
{
    return callBool(kor::importFormPrepareFixedWidth, FCCHandle, hCMFormService);
}

bool TCCZelmora::importFormPreparePossibleTagIdentifiers(void *hCMFormService)
{
    return callBool(kor::importFormPreparePossibleTagIdentifiers, FCCHandle, hCMFormService);
}

bool TCCZelmora::importFormPrepareTableMappings(void *hCMFormService)
{
    return callBool(kor::importFormPrepareTableMappings, FCCHandle, hCMFormService);
}

bool TCCZelmora::importFormPrepareFieldMappings(void *hCMFormService)
{
    return callBool(kor::importFormPrepareFieldMappings, FCCHandle, hCMFormService);
}

void TCCZelmora::importFormPreparePreviews(void *hCMFormService)
{
    call(kor::importFormPreparePreviews, FCCHandle, hCMFormService);
}

void TCCZelmora::importFormPrepareFieldMappingsResultPreview(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormPrepareFieldMappingsResultPreview, FCCHandle, hCMFormService, hCMTableMapping);
}

void TCCZelmora::importFormPrepareStart(void *hCMFormService)
{
    call(kor::importFormPrepareStart, FCCHandle, hCMFormService);
}

// ---- Import: mappings ------------------------------------------------------------------------------

void TCCZelmora::importFormSmartMatchFieldMappings(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormSmartMatchFieldMappings, FCCHandle, hCMFormService, hCMTableMapping);
}

void TCCZelmora::importFormDirectMatchFieldMappings(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormDirectMatchFieldMappings, FCCHandle, hCMFormService, hCMTableMapping);
}

void TCCZelmora::importFormUnmatchFieldMappings(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormUnmatchFieldMappings, FCCHandle, hCMFormService, hCMTableMapping);
}

void *TCCZelmora::importFormDuplicateFieldMapping(void *hCMFormService, void *hCMTableMapping, void *hCMFieldMapping)
{
    return call(kor::importFormDuplicateFieldMapping, FCCHandle, hCMFormService, hCMTableMapping, hCMFieldMapping);
}

bool TCCZelmora::importFormReassignFieldTypes(void *hCMFormService, bool guessType, void *hCMTableMapping,
                                              void *hCMFieldMapping)
{
    return callBool(kor::importFormReassignFieldTypes, FCCHandle, hCMFormService, flag(guessType), hCMTableMapping,
                    hCMFieldMapping);
}

void TCCZelmora::importFormRemoveTableMapping(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormRemoveTableMapping, FCCHandle, hCMFormService, hCMTableMapping);
}

void TCCZelmora::importFormMoveTableMapping(void *hCMFormService, void *hCMSourceTableMapping,
                                            void *hCMTargetTableMapping, bool afterTarget)
{
    call(kor::importFormMoveTableMapping, FCCHandle, hCMFormService, hCMSourceTableMapping, hCMTargetTableMapping,
         flag(afterTarget));
}

void TCCZelmora::importFormMoveTableMappingGroup(void *hCMFormService, void *hCMSourceTableMapping,
                                                 void *hCMTargetTableMapping, bool afterTarget)
{
    call(kor::importFormMoveTableMappingGroup, FCCHandle, hCMFormService, hCMSourceTableMapping,
         hCMTargetTableMapping, flag(afterTarget));
}

void TCCZelmora::importFormMergeTableMapping(void *hCMFormService, void *hCMSourceTableMapping,
                                             void *hCMTargetTableMapping)
{
    call(kor::importFormMergeTableMapping, FCCHandle, hCMFormService, hCMSourceTableMapping, hCMTargetTableMapping);
}

void TCCZelmora::importFormExtractTableMapping(void *hCMFormService, void *hCMSourceTableMapping)
{
    call(kor::importFormExtractTableMapping, FCCHandle, hCMFormService, hCMSourceTableMapping);
}

void TCCZelmora::importFormGroupTableMappings(void *hCMFormService)
{
    call(kor::importFormGroupTableMappings, FCCHandle, hCMFormService);
}

void TCCZelmora::importFormRefreshTableMappingProperties(void *hCMFormService, void *hCMTableMapping)
{
    call(kor::importFormRefreshTableMappingProperties, FCCHandle, hCMFormService, hCMTableMapping);
}

void TCCZelmora::importFormRefreshCustomFieldFormatPropertiesForFieldMapping(void *hCMFormService,
                                                                             void *hCMTableMapping,
                                                                             void *hCMFieldMapping)
{
    call(kor::importFormRefreshCustomFieldFormatPropertiesForFieldMapping, FCCHandle, hCMFormService,
         hCMTableMapping, hCMFieldMapping);
}

// ---- Import: data formattings ------------------------------------------------------------------------

void *TCCZelmora::importFormCreateDataFormatting(void *hCMFormService, void *hFromExistingFormatting)
{
    return call(kor::importFormCreateDataFormatting, FCCHandle, hCMFormService, hFromExistingFormatting);
}

void TCCZelmora::importFormDeleteDataFormatting(void *hCMFormService, void *hCMDataFormatting)
{
    call(kor::importFormDeleteDataFormatting, FCCHandle, hCMFormService, hCMDataFormatting);
}

void TCCZelmora::importFormPasteDataFormatting(void *hCMFormService, void *hCMSourceTableMapping,
                                               void *hCMTargetTableMapping)
{
    call(kor::importFormPasteDataFormatting, FCCHandle, hCMFormService, hCMSourceTableMapping, hCMTargetTableMapping);
}

// ---- Import: changes, support flags, validation ------------------------------------------------------

void TCCZelmora::importFormNotifyPropertyChanged(void *hCMFormService, TCMImportProperty importProperty)
{
    call(kor::importFormNotifyPropertyChanged, FCCHandle, hCMFormService, std::uint32_t(importProperty));
}

void TCCZelmora::importFormNotifyTableMappingPropertyChanged(void *hCMFormService, void *hCMTableMapping,
                                                             TCMImportProperty importProperty)
{
    call(kor::importFormNotifyTableMappingPropertyChanged, FCCHandle, hCMFormService, hCMTableMapping,
         std::uint32_t(importProperty));
}

void TCCZelmora::importFormNotifyFieldPropertyChanged(
    void *hCMFormService, TCMImportFieldDataFormattingProperty importFieldDataFormattingProperty)
{
    call(kor::importFormNotifyFieldPropertyChanged, FCCHandle, hCMFormService,
         std::uint32_t(importFieldDataFormattingProperty));
}

void TCCZelmora::importFormVerifyIsSupportProperty(void *hCMFormService, TCMImportWizardFormProperty formProperty)
{
    call(kor::importFormVerifyIsSupportProperty, FCCHandle, hCMFormService, std::uint32_t(formProperty));
}

bool TCCZelmora::importFormVerifyIsSupportProperty(void *hCMFormService, void *hCMImportSource,
                                                   TCMImportWizardFormProperty formProperty)
{
    return callBool(kor::importFormVerifyIsSupportPropertyOfSource, FCCHandle, hCMFormService, hCMImportSource,
                    std::uint32_t(formProperty));
}

bool TCCZelmora::importFormValidateImportConfigurations(void *hCMFormService, TCMImportProperty importProperty)
{
    return callBool(kor::importFormValidateImportConfigurations, FCCHandle, hCMFormService,
                    std::uint32_t(importProperty));
}

bool TCCZelmora::importFormValidateTableMapping(void *hCMFormService,
                                                TCMImportTableMappingProperty tableMappingProperty)
{
    return callBool(kor::importFormValidateTableMapping, FCCHandle, hCMFormService,
                    std::uint32_t(tableMappingProperty));
}

bool TCCZelmora::importFormValidateFieldMapping(void *hCMFormService,
                                                TCMImportFieldMappingProperty fieldMappingProperty)
{
    return callBool(kor::importFormValidateFieldMapping, FCCHandle, hCMFormService,
                    std::uint32_t(fieldMappingProperty));
}

QString TCCZelmora::importFormObtainFormattedDateTimeExample(void *hCMFormService, TCMDateTimeOrder dateTimeOrder,
                                                             TCMDateOrder dateOrder, const QString &dateDelimiter,
                                                             bool useYearDelimiter, const QString &yearDelimiter,
                                                             const QString &timeDelimiter)
{
    return text(kor::importFormObtainFormattedDateTimeExample, FCCHandle, hCMFormService,
                std::uint32_t(dateTimeOrder), std::uint32_t(dateOrder), TextIn(dateDelimiter),
                flag(useYearDelimiter), TextIn(yearDelimiter), TextIn(timeDelimiter), result);
}

bool TCCZelmora::importFormObtainFieldTypeDefaultLengthAndScale(void *hCMFormService, TCCConnType connType,
                                                                const QString &fieldType, qint32 &length,
                                                                qint32 &scale)
{
    return callBool(kor::importFormObtainFieldTypeDefaultLengthAndScale, FCCHandle, hCMFormService,
                    std::uint32_t(connType), TextIn(fieldType), &length, &scale);
}

QList<QPair<QString, QString>> TCCZelmora::importListOdbcSources(bool drivers)
{
    QList<QPair<QString, QString>> entries;
    const QString lines = adoptText(call(kor::importListOdbcSources, FCCHandle, ZBool(drivers ? 1 : 0)));
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entries.append({line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)});
    return entries;
}
