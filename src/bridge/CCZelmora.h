// TCCZelmora: the one road from the program into the core library.
//
// Each member turns the program's values into the core library's and makes
// one entry call (a few combine other members); the conversions are the
// helpers of CCMarshal.h, so a member is one line over its entry variable.
// The facade keeps no state besides the context handle, takes no lock and
// reports nothing of its own: failures come back as results, or as messages
// that the core library shows through the callback table. It never checks a
// handle; nil or stale handles go to the core library unchanged. Members are
// called from the main thread and from worker threads alike.
//
// The members are grouped by family below, one source file per family.
#pragma once

#include <QStringList>

class TCCZelmora {
public:
    // FCCHandle stays nil until start-up sets it. No core-library call.
    TCCZelmora();
    // No core-library call; the context outlives the facade.
    virtual ~TCCZelmora();

    TCCZelmora(const TCCZelmora &) = delete;
    TCCZelmora &operator=(const TCCZelmora &) = delete;

    // The core library's context handle, passed first to almost every entry.
    // Set by start-up right after construction and never changed afterwards.
    void *FCCHandle = nullptr;

    // ---- The frame: context set-up (CCZelmora.cpp)

    // Hands the command-line parameters (the program path left out) to the
    // core library and lets it set up the context. The program goes on with
    // its start only when this answers true.
    bool setupContext(bool isBackgroundCommand, bool isFirstInstance);
    // Loads the context's content for a normal start (false) or for a
    // background command job (true).
    void fetchContext(bool isBackgroundCommand);

    // ---- Context objects and paths, object information, DDL and dependency lists, option lists (CCZelmora_Context.cpp)

    // ---- Control services behind the property panels (CCZelmora_Controls.cpp)

    // ---- Text services: JSON beautifying, escaping, identifier formatting, encryption (CCZelmora_Text.cpp)

    // ---- Access scopes and core-library variants (CCZelmora_Variants.cpp)

    // ---- Connections, catalogs and schemas; object operations (CCZelmora_Connections.cpp)

    // ---- Form services and design forms (CCZelmora_Forms.cpp)

    // ---- Connection form; function and package run statements (CCZelmora_ConnForm.cpp)

    // ---- Table viewer (CCZelmora_TableView.cpp)

    // ---- Data profiling and tree viewer (CCZelmora_Profiling.cpp)

    // ---- Data tool forms (CCZelmora_DataTools.cpp)

    // ---- Cloud account and sign-in (CCZelmora_CloudAccount.cpp)

    // ---- Cloud projects, synchronisation and activity (CCZelmora_CloudProjects.cpp)

    // ---- Import and export forms; flow control (CCZelmora_ImportExport.cpp)

    // ---- Database tool forms (CCZelmora_DatabaseTools.cpp)

    // ---- Dataset cells and raw data (CCZelmora_DatasetCells.cpp)

    // ---- Dataset tree and document nodes (CCZelmora_DatasetTree.cpp)

    // ---- SQL running and sessions (CCZelmora_SQL.cpp)

    // ---- Virtual groups, favorites, recents and jumps (CCZelmora_Groups.cpp)

    // ---- Operations, SQL splitter, parser cache and identifier cache (CCZelmora_Operations.cpp)
    // The identifier cache of code completion lives from start to stop.
    void startCollectingIdentifiers();
    void stopCollectingIdentifiers();

    // ---- Charts workspace form service: callbacks and workspace operations (CCZelmora_ChartsService.cpp)

    // ---- Charts workspace form service: data sources and their sources (CCZelmora_ChartsDataSources.cpp)

    // ---- Charts workspace form service: join trees, custom fields and previews (CCZelmora_ChartsJoinTrees.cpp)

    // ---- Command manager and recovery of unsaved work (CCZelmora_Commands.cpp)
    // The parameters (nil: this process's own, program path left out) go to
    // the command manager as one text, joined by CommandManagerText.
    bool commandManagerIsValidCommand(const QStringList *argsList);
    bool commandManagerShouldRunJobInBackground(const QStringList *argsList);
    bool commandManagerShouldRunJobWithNewInstance(const QStringList *argsList);
    bool commandManagerShouldRunJobInSetupContext(const QStringList *argsList);
    // Runs the job to its end.
    bool commandManagerExecuteCommand(const QStringList *argsList);
    QString commandManagerGenerateCommand(qint32 kind, void *handle);
    // Whether automatically saved work waits to be recovered.
    bool requireRecover();
    void RecoverFormPrepare(void *hCMFormService);
    void RecoverFormCancel(void *hCMFormService);
    void RecoverFormRecover(void *hCMFormService);

    // ---- Debugger, query window and maintenance (CCZelmora_Debugger.cpp)

    // ---- Automation, console and connection files (CCZelmora_Automation.cpp)

    // ---- Server file browser, server monitor and firewall (CCZelmora_ServerTools.cpp)

    // ---- Data pump, database files and field guessing (CCZelmora_DataPump.cpp)

    // ---- GridFS (CCZelmora_GridFS.cpp)

    // ---- MongoDB, Redis, schema analysis and script parsing (CCZelmora_NoSQL.cpp)

    // ---- Charts workspace form: charts (CCZelmora_Charts.cpp)

    // ---- Charts workspace form: chart fields, ranges and time values (CCZelmora_ChartFields.cpp)

    // ---- Charts workspace form: dashboards and presentation (CCZelmora_Dashboards.cpp)

    // ---- Charts workspace form: validity, relations, undo and source connections (CCZelmora_ChartsValidity.cpp)

    // ---- Charts workspace form: parameters (CCZelmora_ChartsParameters.cpp)

    // ---- AI assistant (CCZelmora_AI.cpp)

    // ---- Aggregation pipeline form (CCZelmora_Pipeline.cpp)

    // ---- Data modelling (CCZelmora_Modelling.cpp)

    // ---- Links, display names and shared conversions (CCZelmora_Links.cpp)
    // Whether the link given after "-uri" is to be opened by the desktop
    // rather than by this process; URI then holds the link to open, as the
    // core library left it.
    bool needToRedirectURI(QString &URI);

    // ---- Statement parser (CCZelmora_Parser.cpp)

    // ---- Shared by the families
    // The command text of a parameter list: items joined by one blank, an
    // item quoted (inner quotes doubled) when it holds a quote, a blank, a
    // control character or a zero; one empty item alone gives two quotes.
    static QString CommandManagerText(const QStringList &parameters);
    // The program's command-line parameters, without the program path.
    static QStringList commandLineParameters();

protected:
    // setupContext with the given parameters in place of the command line.
    bool setupContextWithParameters(bool isBackgroundCommand, bool isFirstInstance, const QStringList &parameters);
};

// The facade; nil before start-up makes it and after shut-down frees it.
extern TCCZelmora *CoreFacade;

// The routine a list-filling entry calls once per item, during the call, on
// the calling thread: nothing for a nil list; otherwise the UTF-8 text (nil
// counting as empty), decoded, goes to the list's AddObject with object.
void CCStringListAddCallback(void *list, const char *text, void *object);
