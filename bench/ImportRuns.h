// One import of a file into a new data source through libkor's import
// service, as the add-data-source window's embedded wizard runs it: the
// source added, its delimiters, tables and fields prepared, then every row
// inserted into the database made for the file. Measures its time, the peak
// memory growth, and the longest the progress went without advancing, as a
// window polling it would see it. Shared by the import benchmarks.
#pragma once

#include "CCZelmora.h"

#include <QString>

// A started context and an open workspace over the bench's local project,
// whose imported files go under documents; closed, with the context, when
// it goes.
class ImportBenchWorkspace {
public:
    ImportBenchWorkspace(TCCZelmora &facade, const QString &documents);
    ~ImportBenchWorkspace();
    ImportBenchWorkspace(const ImportBenchWorkspace &) = delete;
    ImportBenchWorkspace &operator=(const ImportBenchWorkspace &) = delete;
    // Nil when the context could not be started.
    void *service() const { return m_workspace; }
    // The databases of the turns before are not needed again.
    void removeImportedDatabases() const;

private:
    TCCZelmora &m_facade;
    QString m_imported;
    void *m_workspace = nullptr;
};

struct ImportRun {
    bool ok = false;
    double seconds = 0;
    long grownKb = 0;
    double longestStill = 0; // seconds the progress went without advancing while the rows went in
};

ImportRun importThroughService(TCCZelmora &facade, void *workspace, const QString &file, const QString &name);

// The time to add file to a new import and prepare its pages up to the
// field mappings with their preview rows, as the wizard does before its
// first page shows; the import is then dropped. Negative when it fails.
double previewThroughService(TCCZelmora &facade, void *workspace, const QString &file);
