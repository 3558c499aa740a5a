// The completion words that the charts designers' code editors offer for
// workspace parameters (the editor's keyword list 100004) and, in formula
// editors, for the fields of a data source: each word carries a word type by
// its data kind (22 numbers and intervals, 23 dates and times, 21 texts and
// everything else), the name shown and the text inserted.
//
// The builders read model objects through read accesses on whatever thread
// calls them; SetupAutoCompleteForParameterInThread touches the editor only
// on the main thread, and only while its window is alive.
#pragma once

#include "EEAutoCompleteMemo.h"
#include "KorInterface.h"

#include <QList>

// The editor's list id of the parameter vocabulary.
inline constexpr std::int32_t ParameterKeywordListID = TEEAutoCompleteMemo::VariableListID;

// The word type of a data kind; 21 (text) for the kinds of no group.
std::int32_t ChartsFieldTypeWordType(libkorInterface::TCMChartsFieldType fieldType);

// One word per parameter handle, in list order: its name, and its
// placeholder as the text inserted.
void AddParameterAutoCompleteKeywords(void *hCMFormService, const QList<void *> &parameters,
                                      QList<TEEAutoCompleteKeyword> &keywords);
// One word per chart-field handle, in list order: its name, its identifier
// as the text inserted and its table as the parent information.
void AddChartFieldAutoCompleteKeywords(void *hCMFormService, void *hChartsDataSource, const QList<void *> &fields,
                                       QList<TEEAutoCompleteKeyword> &keywords);
// Appends copies of the source's words, each with its own placeholder list.
void CopyAutoCompleteKeywords(const QList<TEEAutoCompleteKeyword> &source, QList<TEEAutoCompleteKeyword> &target);

// Fetches the parameters on the calling thread (a thread-centre thread) and
// gives them to the editor as list 100004, coloured as keywords when
// becomeLexer is set; waits for the main-thread step. Nothing happens when
// the core library gives no list or the window has gone.
void SetupAutoCompleteForParameterInThread(void *hCMFormService, TEEAutoCompleteMemo *eeMemo, quint32 FormID,
                                           bool includeDataSourceRetrievalParameter,
                                           bool includeClientAttributeParameter, bool becomeLexer);
