// The run of an import: the selected table mappings written into the target
// through a connection of the run's own, each row as the import mode says
// (RowWriter). Every statement quotes its identifiers by the target system's
// rule and binds every value. A mode that finds rows by key fields is
// refused before anything is written when a table has no usable key. The
// rows of a table go in one transaction, in batches; a row the target
// refuses is reported (with the rows of its batch before it kept) and,
// unless the import goes on after errors, ends the run. Pausing commits,
// so the target holds every row counted while the run waits. Each table
// ends with a line of its counts in the messages and the log.
#include "ImportSession.h"

#include "ImportLog.h"
#include "ImportSessionState.h"
#include "RowWriter.h"
#include "notify/NotificationHub.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "text/Identifiers.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;

struct FieldPlan {
    std::int32_t source = 0;
    std::string target;
    std::string type;
    std::int32_t length = 0;
    std::int32_t scale = 0;
    ImportValueKind kind = ValueText;
    bool key = false;
    // The only field read from its source column, which can then take the
    // column's text instead of a copy.
    bool soleReader = false;
    // The field's own date and number format, when it has one.
    std::optional<ImportSession::Settings> custom;
};

struct MappingPlan {
    void *mapping = nullptr;
    std::string table;
    bool newTable = true;
    std::vector<FieldPlan> fields;
};

struct RunPlan {
    ImportSession::Settings settings;
    void *holder = nullptr;
    std::vector<MappingPlan> mappings;
    // Where the run's log goes; empty for no log.
    std::string logFolder;
};

namespace {

// The progress counters, written into the progress object.
struct Progress {
    std::uint64_t tables = 0, processed = 0, errors = 0, added = 0, updated = 0, deleted = 0, skipped = 0, total = 0,
                  done = 0;
};

// What became of the rows of one table.
struct TableCounts {
    std::uint64_t inserted = 0, updated = 0, deleted = 0, skipped = 0, errors = 0;

    void add(const RowWrite &write)
    {
        switch (write.outcome) {
        case RowOutcome::Inserted: inserted += write.rows; break;
        case RowOutcome::Updated: updated += write.rows; break;
        case RowOutcome::Deleted: deleted += write.rows; break;
        case RowOutcome::Skipped: ++skipped; break;
        }
    }
    std::string line(const std::string &table) const
    {
        return "Table \"" + table + "\": " + std::to_string(inserted) + " inserted, " + std::to_string(updated) +
               " updated, " + std::to_string(deleted) + " deleted, " + std::to_string(skipped) + " skipped, " +
               std::to_string(errors) + " error(s).";
    }
};

std::string typeClause(const FieldPlan &field)
{
    std::string clause = field.type;
    if (field.length > 0) {
        clause += "(" + std::to_string(field.length);
        if (field.scale > 0)
            clause += "," + std::to_string(field.scale);
        clause += ")";
    }
    return clause;
}

} // namespace

void ImportSession::prepareStart()
{
    std::lock_guard guard(m_lock);
    auto plan = std::make_shared<RunPlan>();
    plan->settings = settings();
    plan->holder = targetHolder();
    // The schema the run writes to: the one the service works under, else
    // the one the import names.
    if (std::string schema = targetSchemaName(); !schema.empty())
        plan->settings.schemaName = std::move(schema);
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return;
        if (valueOf<bool>(*import, ImportProp::WriteLogToFile))
            plan->logFolder = ImportLog::folderOf(m_context);
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings)) {
            if (!valueOf<bool>(*mapping, TableMappingProp::IsSelected))
                continue;
            MappingPlan one;
            one.mapping = mapping.get();
            one.table = textOf(*mapping, TableMappingProp::TargetTableName);
            one.newTable = valueOf<bool>(*mapping, TableMappingProp::IsNewTable);
            for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings)) {
                if (!valueOf<bool>(*field, FieldMappingProp::IsSelected))
                    continue;
                one.fields.push_back({valueOf<std::int32_t>(*field, FieldMappingProp::SourceField),
                                      textOf(*field, FieldMappingProp::TargetFieldName),
                                      textOf(*field, FieldMappingProp::FieldType),
                                      valueOf<std::int32_t>(*field, FieldMappingProp::FieldLength),
                                      valueOf<std::int32_t>(*field, FieldMappingProp::FieldScale),
                                      ImportValueKind(valueOf<std::int32_t>(*field, FieldMappingProp::ImportDataType)),
                                      valueOf<bool>(*field, FieldMappingProp::IsKey),
                                      false,
                                      customFieldSettings(plan->settings, *field)});
            }
            for (FieldPlan &field : one.fields)
                field.soleReader = std::count_if(one.fields.begin(), one.fields.end(), [&](const FieldPlan &other) {
                                       return other.source == field.source;
                                   }) == 1;
            plan->mappings.push_back(std::move(one));
        }
    }
    {
        auto locker = writing();
        if (KorObject *progress = objectAt(handleOf(*m_form, FormProp::ProgressInfo))) {
            for (std::int32_t number = ProgressProp::Tables; number <= ProgressProp::WorkDone; ++number)
                setValueOf<std::uint64_t>(*progress, number, 0);
            setValueOf<std::uint64_t>(*progress, ProgressProp::Skipped, 0);
            setTexts(*progress, ProgressProp::Messages, {});
            setValueOf<bool>(*progress, ProgressProp::Succeeded, false);
        }
    }
    m_plan = plan;
    const std::weak_ptr<ImportSession> self = weak_from_this();
    m_flow->setJob([self](FlowController &flow) {
        if (const std::shared_ptr<ImportSession> session = self.lock())
            session->runJob(flow);
    });
}

namespace {

// What the phases of a run share: the counters and messages shown in the
// progress object, the log, and how a run ends.
struct RunReport {
    RunReport(const ImportSession &session, const std::string &logFolder)
        : session(session), import(session.importObject()), progressObject(session.progressObject()), log(logFolder)
    {
    }

    void publish(bool withMessages)
    {
        auto locker = writing();
        KorObject *object = objectAt(progressObject);
        if (!object)
            return;
        setValueOf(*object, ProgressProp::Tables, progress.tables);
        setValueOf(*object, ProgressProp::ProcessedRecords, progress.processed);
        setValueOf(*object, ProgressProp::Errors, progress.errors);
        setValueOf(*object, ProgressProp::Added, progress.added);
        setValueOf(*object, ProgressProp::Updated, progress.updated);
        setValueOf(*object, ProgressProp::Deleted, progress.deleted);
        setValueOf(*object, ProgressProp::Skipped, progress.skipped);
        setValueOf(*object, ProgressProp::TotalWork, progress.total);
        setValueOf(*object, ProgressProp::WorkDone, progress.done);
        if (withMessages && !messages.empty()) {
            std::vector<std::string> pending = textsOf(*object, ProgressProp::Messages);
            pending.insert(pending.end(), messages.begin(), messages.end());
            setTexts(*object, ProgressProp::Messages, pending);
            messages.clear();
        }
    }
    void fail(const std::string &message)
    {
        log.line(message);
        ++progress.errors;
        messages.push_back(message);
        publish(true);
        session.reportError(message);
    }
    void finish(bool succeeded)
    {
        publish(true);
        {
            auto locker = writing();
            if (KorObject *object = objectAt(progressObject))
                setValueOf<bool>(*object, ProgressProp::Succeeded, succeeded);
        }
        log.line(std::string("Import ended ") + (succeeded ? "successfully" : "unsuccessfully") + ": " +
                 std::to_string(progress.processed) + " record(s) processed, " + std::to_string(progress.added) +
                 " added, " + std::to_string(progress.errors) + " error(s).");
        NotificationHub::post(session.context(), ImportCompletedNotification, import, nullptr);
    }
    // A reason the run cannot go on ends it as a failure.
    void failRun(const std::string &message)
    {
        fail(message);
        finish(false);
    }

    const ImportSession &session;
    void *const import;
    void *const progressObject;
    const ImportLog log;
    Progress progress;
    std::vector<std::string> messages;
};

// The target of a run and how its statements name a mapping's table.
struct RunTarget {
    const RunPlan &run;
    drivers::DriverConnection &connection;
    std::uint32_t connType = 0;

    std::string quote(const std::string &name) const { return formatIdentifier(name, connType, 0); }
    std::string quotedTable(const MappingPlan &mapping) const
    {
        return (run.settings.schemaName.empty() ? std::string() : quote(run.settings.schemaName) + ".") +
               quote(mapping.table);
    }
};

std::vector<KeyedField> keyedFieldsOf(const MappingPlan &mapping)
{
    std::vector<KeyedField> fields;
    for (const FieldPlan &field : mapping.fields)
        fields.push_back({field.target, field.key});
    return fields;
}

// A keyed mode needs a key in every table before any row is written.
bool keysAreUsable(RunReport &report, const RunTarget &target)
{
    const RunPlan &run = target.run;
    if (!keyedMode(run.settings.mode))
        return true;
    for (const MappingPlan &mapping : run.mappings) {
        const std::string problem =
            keyedModeProblem(run.settings.mode, mapping.table, keyedFieldsOf(mapping),
                             tableColumns(target.connection, target.quotedTable(mapping)), target.connType);
        if (!problem.empty()) {
            report.failRun(problem);
            return false;
        }
    }
    return true;
}

// The work: every row of every table, in the bytes of a file read as its
// rows go in, else in rows counted before. Nothing when a source cannot be
// read, after ending the run.
std::optional<std::vector<std::uint64_t>> measureWork(RunReport &report, const RunPlan &run)
{
    std::vector<std::uint64_t> work;
    for (const MappingPlan &mapping : run.mappings) {
        std::string error;
        std::unique_ptr<RowSource> rows = openMappingRows(mapping.mapping, run.settings, error);
        if (!rows) {
            report.failRun(error);
            return std::nullopt;
        }
        if (const std::optional<RowSource::Reach> reach = rows->reach()) {
            work.push_back(reach->total);
        } else if (const std::optional<std::uint64_t> count = rows->rowCount()) {
            work.push_back(*count);
        } else {
            work.push_back(0);
            while (rows->skip())
                ++work.back();
            if (!rows->failure().empty()) {
                report.failRun(rows->failure());
                return std::nullopt;
            }
        }
        report.progress.total += work.back();
    }
    return work;
}

// The mapping's table as the mode needs it before its rows: made when new,
// emptied for a copy. false after ending the run.
bool prepareTable(RunReport &report, const RunTarget &target, const MappingPlan &mapping)
{
    const RunPlan &run = target.run;
    const std::string table = target.quotedTable(mapping);
    for (const FieldPlan &field : mapping.fields) {
        if (!plainTypeName(field.type)) {
            report.failRun("\"" + field.type + "\" is not a field type.");
            return false;
        }
    }
    if (mapping.newTable && !keyedMode(run.settings.mode)) {
        std::string columns;
        for (const FieldPlan &field : mapping.fields)
            columns += (columns.empty() ? "" : ", ") + target.quote(field.target) + " " + typeClause(field);
        const drivers::QueryResult made =
            target.connection.run("CREATE TABLE IF NOT EXISTS " + table + " (" + columns + ")");
        if (!made.status) {
            report.failRun("The table \"" + mapping.table + "\" could not be made: " + made.status.message);
            return false;
        }
    }
    if (run.settings.mode == ModeCopy) {
        const drivers::QueryResult emptied = target.connection.run("DELETE FROM " + table);
        if (!emptied.status) {
            report.failRun("The table \"" + mapping.table + "\" could not be emptied: " + emptied.status.message);
            return false;
        }
    }
    return true;
}

// The rows of a table go in one transaction, committed when the table is
// done or the run waits or ends: a commit waits for the disk, thousands of
// them would take longer than the rows. Each batch is a savepoint in it,
// rolled back to when a row fails. A target without savepoints commits each
// batch instead.
class TableBatch {
public:
    TableBatch(RunReport &report, drivers::DriverConnection &target, std::size_t fieldCount)
        : m_report(report), m_target(target), m_fieldCount(fieldCount)
    {
    }

    std::size_t size() const { return m_batched; }

    void begin()
    {
        if (!m_inTransaction)
            m_inTransaction = bool(m_target.run("BEGIN").status);
        if (m_inTransaction && !m_inBatch && m_savepoints.value_or(true)) {
            m_inBatch = bool(m_target.run("SAVEPOINT zelmora_batch").status);
            m_savepoints = m_inBatch;
        }
    }
    // The row's values change places with the ones written over, which the
    // next row's values are written into.
    void keep(std::vector<drivers::BoundValue> &values, RowWrite &&write)
    {
        if (m_batched == m_batch.size())
            m_batch.emplace_back();
        m_batch[m_batched].values.swap(values);
        values.resize(m_fieldCount);
        m_batch[m_batched].write = std::move(write);
        ++m_batched;
    }
    // The batch's rows are in: counted, and shown.
    void end()
    {
        if (m_inBatch)
            m_target.run("RELEASE SAVEPOINT zelmora_batch");
        m_inBatch = false;
        if (!m_savepoints.value_or(false) && m_inTransaction) {
            m_target.run("COMMIT");
            m_inTransaction = false;
        }
        Progress &progress = m_report.progress;
        for (std::size_t b = 0; b < m_batched; ++b) {
            const Written &written = m_batch[b];
            counts.add(written.write);
            switch (written.write.outcome) {
            case RowOutcome::Inserted: progress.added += written.write.rows; break;
            case RowOutcome::Updated: progress.updated += written.write.rows; break;
            case RowOutcome::Deleted: progress.deleted += written.write.rows; break;
            case RowOutcome::Skipped: ++progress.skipped; break;
            }
        }
        m_batched = 0;
        m_report.publish(true);
    }
    // Every row counted is in the target.
    void commit()
    {
        end();
        if (m_inTransaction)
            m_target.run("COMMIT");
        m_inTransaction = false;
    }
    // Rows that went in together, by statements of several rows each: the
    // batch's rows, counted and shown as end() counts the ones kept.
    void endInserted(std::size_t rows)
    {
        counts.inserted += rows;
        m_report.progress.added += rows;
        end();
    }
    // A statement of several rows was refused: the batch's rows go back.
    void undo()
    {
        if (m_inBatch) {
            m_target.run("ROLLBACK TO SAVEPOINT zelmora_batch");
        } else {
            m_target.run("ROLLBACK");
            m_inTransaction = false;
        }
        m_batched = 0;
        begin();
    }
    // The failing row undid its batch: the rows before it go in again.
    void writeAgain(RowWriter &writer)
    {
        if (m_inBatch) {
            m_target.run("ROLLBACK TO SAVEPOINT zelmora_batch");
        } else {
            m_target.run("ROLLBACK");
            m_inTransaction = false;
        }
        const std::size_t before = m_batched;
        m_batched = 0;
        begin();
        for (std::size_t b = 0; b < before; ++b) {
            RowWrite again = writer.write(m_batch[b].values);
            if (!again.status)
                continue;
            std::swap(m_batch[m_batched].values, m_batch[b].values);
            m_batch[m_batched++].write = std::move(again);
        }
        end();
    }

    TableCounts counts;

private:
    // The rows of the open batch with what became of them, kept to put back
    // the ones before a row that fails and counted when it commits.
    struct Written {
        std::vector<drivers::BoundValue> values;
        RowWrite write;
    };

    RunReport &m_report;
    drivers::DriverConnection &m_target;
    const std::size_t m_fieldCount;
    // The first m_batched of them are the batch's; the ones after wait to be
    // written over, keeping their memory.
    std::vector<Written> m_batch;
    std::size_t m_batched = 0;
    bool m_inTransaction = false, m_inBatch = false;
    std::optional<bool> m_savepoints;
};

// Writes the rows of the mapping's source until they end, the user stops or
// a failing row stops them; true when they were stopped. A failing row
// clears succeeded when the run goes on after errors.
bool writeRows(RunReport &report, const RunTarget &target, FlowController &flow, const MappingPlan &mapping,
               RowSource &rows, RowWriter &writer, TableBatch &batch, std::uint64_t doneBefore, std::uint64_t work,
               bool &succeeded)
{
    const ImportSession::Settings &settings = target.run.settings;
    Progress &progress = report.progress;
    // What the loop needs from row to row is made once: the row, its values
    // and the batch keep their memory.
    Row row;
    const std::size_t fieldCount = mapping.fields.size();
    std::vector<drivers::BoundValue> values(fieldCount);
    // Each field's format is the field's own or the run's, found once.
    std::vector<const ImportSession::Settings *> formats;
    for (const FieldPlan &field : mapping.fields)
        formats.push_back(field.custom ? &*field.custom : &settings);
    std::uint64_t rowNumber = settings.firstDataRow ? settings.firstDataRow - 1 : 0;
    std::uint64_t rowsRead = 0;

    // One row written as it stands; true when its failure stops the rows.
    const auto writeOne = [&](std::vector<drivers::BoundValue> &rowValues, std::uint64_t number) {
        batch.begin();
        RowWrite written = writer.write(rowValues);
        if (written.status) {
            batch.keep(rowValues, std::move(written));
            if (batch.size() >= settings.batchSize)
                batch.end();
            else if (progress.processed % 100 == 0)
                report.publish(false);
            return false;
        }
        const std::string reason = written.status.message;
        batch.writeAgain(writer);
        ++batch.counts.errors;
        report.fail("Row " + std::to_string(number) + " of \"" + mapping.table + "\" was not imported: " + reason);
        if (!settings.continueOnError)
            return true;
        succeeded = false;
        return false;
    };

    // Where SQLite takes many rows by one statement, the rows of a batch
    // wait for its end and go in together: a statement's own cost, beside
    // its rows', is most of a row's alone. They wait here:
    // their values one row after the other, a statement's rows to a block,
    // and what the progress showed when each was read.
    const std::size_t together = writer.rowsPerStatement(settings.batchSize);
    struct Waiting {
        std::uint64_t number = 0, processed = 0, done = 0;
    };
    std::vector<std::vector<drivers::BoundValue>> blocks;
    std::vector<Waiting> waiting;
    std::size_t waited = 0;
    // The waiting rows go in; true when a failing row among them stops the
    // rows.
    const auto flush = [&] {
        if (waited == 0)
            return false;
        batch.begin();
        const std::size_t count = waited;
        waited = 0;
        bool written = true;
        for (std::size_t b = 0; written && b < count / together; ++b)
            written = bool(writer.insertMany(blocks[b], together));
        // Rows short of a whole statement (at the end, or before a pause):
        // one at a time, their values back in their block after.
        const auto take = [&](std::size_t r) {
            std::vector<drivers::BoundValue> &block = blocks[r / together];
            for (std::size_t f = 0; f < fieldCount; ++f)
                std::swap(values[f], block[(r % together) * fieldCount + f]);
        };
        for (std::size_t r = count - count % together; written && r < count; ++r) {
            take(r);
            written = bool(writer.write(values).status);
            take(r);
        }
        if (written) {
            batch.endInserted(count);
            return false;
        }
        // A row was refused: the batch goes back, and its rows go in one at
        // a time, so that the row is told, with the progress as it stood at
        // it, and the rows before it kept.
        batch.undo();
        const std::uint64_t processed = progress.processed, done = progress.done;
        for (std::size_t r = 0; r < count; ++r) {
            take(r);
            progress.processed = waiting[r].processed;
            progress.done = waiting[r].done;
            if (writeOne(values, waiting[r].number))
                return true;
        }
        progress.processed = processed;
        progress.done = done;
        return false;
    };

    bool stoppedWhileWaiting = false;
    const std::function<void()> beforeWaiting = [&] {
        stoppedWhileWaiting = flush() || stoppedWhileWaiting;
        batch.commit();
    };
    while (rows.next(row)) {
        ++rowNumber;
        ++rowsRead;
        if (!flow.proceed(beforeWaiting) || stoppedWhileWaiting) {
            flush();
            return true;
        }
        ++progress.processed;
        const std::optional<RowSource::Reach> reach = rows.reach();
        progress.done = doneBefore + std::min(reach ? reach->done : rowsRead, work);
        const std::size_t width = row.size();
        if (together > 1) {
            if (waited / together == blocks.size())
                blocks.emplace_back(together * fieldCount);
            std::vector<drivers::BoundValue> &block = blocks[waited / together];
            const std::size_t offset = (waited % together) * fieldCount;
            for (std::size_t f = 0; f < fieldCount; ++f) {
                const FieldPlan &field = mapping.fields[f];
                const std::size_t at = std::size_t(field.source);
                setTargetValue(block[offset + f], at < width && row[at] ? &*row[at] : nullptr, field.kind,
                               *formats[f], field.soleReader);
            }
            if (waited == waiting.size())
                waiting.emplace_back();
            waiting[waited++] = {rowNumber, progress.processed, progress.done};
            if (waited >= settings.batchSize) {
                if (flush())
                    return true;
            } else if (progress.processed % 100 == 0) {
                report.publish(false);
            }
            continue;
        }
        for (std::size_t f = 0; f < fieldCount; ++f) {
            const FieldPlan &field = mapping.fields[f];
            const std::size_t at = std::size_t(field.source);
            setTargetValue(values[f], at < width && row[at] ? &*row[at] : nullptr, field.kind, *formats[f],
                           field.soleReader);
        }
        if (writeOne(values, rowNumber))
            return true;
    }
    return flush();
}

// One table of the run, its work measured before; false when the run ended
// with it.
bool importTable(RunReport &report, const RunTarget &target, FlowController &flow, const MappingPlan &mapping,
                 std::uint64_t work, bool &succeeded)
{
    Progress &progress = report.progress;
    const std::uint64_t doneBefore = progress.done;
    // A table's work is done when its rows end, however far the measure went.
    const auto workDone = [&] { progress.done = doneBefore + work; };
    if (mapping.fields.empty()) {
        workDone();
        return true;
    }
    if (!prepareTable(report, target, mapping))
        return false;
    RowWriter writer(target.connection, target.run.settings.mode, target.quotedTable(mapping), keyedFieldsOf(mapping));
    std::string error;
    std::unique_ptr<RowSource> rows = openMappingRows(mapping.mapping, target.run.settings, error);
    if (!rows) {
        report.failRun(error);
        return false;
    }
    ++progress.tables;
    TableBatch batch(report, target.connection, mapping.fields.size());
    const bool stopped = writeRows(report, target, flow, mapping, *rows, writer, batch, doneBefore, work, succeeded);
    if (!stopped && rows->failure().empty())
        workDone();
    batch.commit();
    report.messages.push_back(batch.counts.line(mapping.table));
    report.log.line(report.messages.back());
    report.publish(true);
    // A source that cannot be read on ends the run; the rows added before
    // stay, as when the user stops.
    if (!stopped && !rows->failure().empty()) {
        report.failRun(rows->failure());
        return false;
    }
    if (stopped && flow.stopRequested())
        report.log.line("Import stopped by the user in \"" + mapping.table + "\" after " +
                        std::to_string(progress.processed) + " record(s); the rows added before stay.");
    if (stopped) {
        report.finish(false);
        return false;
    }
    return true;
}

} // namespace

void ImportSession::runJob(FlowController &flow)
{
    const std::shared_ptr<RunPlan> plan = m_plan;
    RunReport report(*this, plan ? plan->logFolder : std::string());

    // Nothing thrown below (memory that runs out, say) leaves the run: it
    // ends the run as a failure, with its reason among the messages.
    try {
        NotificationHub::post(m_context, ImportStartedNotification, report.import, nullptr);
        report.log.line("Import started: " + std::to_string(plan ? plan->mappings.size() : 0) + " table(s).");
        if (!plan || plan->mappings.empty()) {
            report.failRun("There is no table to import.");
            return;
        }
        const RunPlan &run = *plan;
        drivers::Status status;
        // The target connection is the run's own, on this thread alone.
        std::unique_ptr<drivers::DriverConnection> connection =
            run.holder ? dbtree::openOwnConnection(run.holder, status, true) : nullptr;
        if (!connection) {
            report.failRun(run.holder ? status.message : "Choose the connection to import into.");
            return;
        }
        const RunTarget target{run, *connection, connection->connType()};
        if (!keysAreUsable(report, target))
            return;
        const std::optional<std::vector<std::uint64_t>> work = measureWork(report, run);
        if (!work)
            return;
        report.publish(false);

        bool succeeded = true;
        for (std::size_t m = 0; m < run.mappings.size(); ++m) {
            if (!importTable(report, target, flow, run.mappings[m], (*work)[m], succeeded))
                return;
        }
        report.finish(succeeded && report.progress.errors == 0);
    } catch (const std::bad_alloc &) {
        report.failRun("The import stopped: it needs more memory than there is.");
    } catch (const std::exception &problem) {
        report.failRun(std::string("The import stopped: ") + problem.what());
    }
}

} // namespace korlib::importer
