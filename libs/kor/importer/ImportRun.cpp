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

void ImportSession::runJob(FlowController &flow)
{
    const std::shared_ptr<RunPlan> plan = m_plan;
    void *import = importObject();
    void *progressObject = this->progressObject();
    Progress progress;
    std::vector<std::string> messages;
    const auto publish = [&](bool withMessages) {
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
    };
    const ImportLog log(plan ? plan->logFolder : std::string());
    const auto fail = [&](const std::string &message) {
        log.line(message);
        ++progress.errors;
        messages.push_back(message);
        publish(true);
        reportError(message);
    };
    const auto finish = [&](bool succeeded) {
        publish(true);
        {
            auto locker = writing();
            if (KorObject *object = objectAt(progressObject))
                setValueOf<bool>(*object, ProgressProp::Succeeded, succeeded);
        }
        log.line(std::string("Import ended ") + (succeeded ? "successfully" : "unsuccessfully") + ": " +
                 std::to_string(progress.processed) + " record(s) processed, " + std::to_string(progress.added) +
                 " added, " + std::to_string(progress.errors) + " error(s).");
        NotificationHub::post(m_context, ImportCompletedNotification, import, nullptr);
    };

    // A reason the run cannot go on ends it as a failure.
    const auto failRun = [&](const std::string &message) {
        fail(message);
        finish(false);
    };

    // Nothing thrown below (memory that runs out, say) leaves the run: it
    // ends the run as a failure, with its reason among the messages.
    try {
        NotificationHub::post(m_context, ImportStartedNotification, import, nullptr);
        log.line("Import started: " + std::to_string(plan ? plan->mappings.size() : 0) + " table(s).");
        if (!plan || plan->mappings.empty()) {
            failRun("There is no table to import.");
            return;
        }
        const RunPlan &run = *plan;
        drivers::Status status;
        // The target connection is the run's own, on this thread alone.
        std::unique_ptr<drivers::DriverConnection> target =
            run.holder ? dbtree::openOwnConnection(run.holder, status, true) : nullptr;
        if (!target) {
            failRun(run.holder ? status.message : "Choose the connection to import into.");
            return;
        }
        const std::uint32_t connType = target->connType();
        const auto quote = [&](const std::string &name) { return formatIdentifier(name, connType, 0); };
        const auto quotedTable = [&](const MappingPlan &mapping) {
            return (run.settings.schemaName.empty() ? std::string() : quote(run.settings.schemaName) + ".") +
                   quote(mapping.table);
        };
        const auto keyedFields = [](const MappingPlan &mapping) {
            std::vector<KeyedField> fields;
            for (const FieldPlan &field : mapping.fields)
                fields.push_back({field.target, field.key});
            return fields;
        };

        // A keyed mode needs a key in every table before any row is written.
        if (keyedMode(run.settings.mode)) {
            for (const MappingPlan &mapping : run.mappings) {
                const std::string problem = keyedModeProblem(run.settings.mode, mapping.table, keyedFields(mapping),
                                                             tableColumns(*target, quotedTable(mapping)), connType);
                if (!problem.empty()) {
                    failRun(problem);
                    return;
                }
            }
        }

        // The work: every row of every table, in the bytes of a file read
        // as its rows go in, else in rows counted before.
        std::vector<std::uint64_t> work;
        for (const MappingPlan &mapping : run.mappings) {
            std::string error;
            std::unique_ptr<RowSource> rows = openMappingRows(mapping.mapping, run.settings, error);
            if (!rows) {
                failRun(error);
                return;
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
                    failRun(rows->failure());
                    return;
                }
            }
            progress.total += work.back();
        }
        publish(false);

        bool succeeded = true;
        for (std::size_t m = 0; m < run.mappings.size(); ++m) {
            const MappingPlan &mapping = run.mappings[m];
            const std::uint64_t doneBefore = progress.done;
            // A table's work is done when its rows end, however far the
            // measure went.
            const auto workDone = [&] { progress.done = doneBefore + work[m]; };
            if (mapping.fields.empty()) {
                workDone();
                continue;
            }
            const std::string table = quotedTable(mapping);
            for (const FieldPlan &field : mapping.fields) {
                if (!plainTypeName(field.type)) {
                    failRun("\"" + field.type + "\" is not a field type.");
                    return;
                }
            }
            if (mapping.newTable && !keyedMode(run.settings.mode)) {
                std::string columns;
                for (const FieldPlan &field : mapping.fields)
                    columns += (columns.empty() ? "" : ", ") + quote(field.target) + " " + typeClause(field);
                const drivers::QueryResult made =
                    target->run("CREATE TABLE IF NOT EXISTS " + table + " (" + columns + ")");
                if (!made.status) {
                    failRun("The table \"" + mapping.table + "\" could not be made: " + made.status.message);
                    return;
                }
            }
            if (run.settings.mode == ModeCopy) {
                const drivers::QueryResult emptied = target->run("DELETE FROM " + table);
                if (!emptied.status) {
                    failRun("The table \"" + mapping.table + "\" could not be emptied: " + emptied.status.message);
                    return;
                }
            }
            RowWriter writer(*target, run.settings.mode, table, keyedFields(mapping));

            std::string error;
            std::unique_ptr<RowSource> rows = openMappingRows(mapping.mapping, run.settings, error);
            if (!rows) {
                failRun(error);
                return;
            }
            ++progress.tables;
            // The rows of the open batch with what became of them, kept to put
            // back the ones before a row that fails and counted when it commits.
            struct Written {
                std::vector<drivers::BoundValue> values;
                RowWrite write;
            };
            // The first batched of them are the batch's; the ones after
            // wait to be written over, keeping their memory.
            std::vector<Written> batch;
            std::size_t batched = 0;
            const auto keepInBatch = [&](std::vector<drivers::BoundValue> &values, RowWrite &&write) {
                if (batched == batch.size())
                    batch.emplace_back();
                // The row's values change places with the ones written over,
                // which the next row's values are written into.
                batch[batched].values.swap(values);
                values.resize(mapping.fields.size());
                batch[batched].write = std::move(write);
                ++batched;
            };
            TableCounts counts;
            // The rows go in one transaction, committed when the table is
            // done or the run waits or ends: a commit waits for the disk,
            // thousands of them would take longer than the rows. Each batch
            // is a savepoint in it, rolled back to when a row fails. A
            // target without savepoints commits each batch instead.
            bool inTransaction = false, inBatch = false;
            std::optional<bool> savepoints;
            const auto begin = [&] {
                if (!inTransaction)
                    inTransaction = bool(target->run("BEGIN").status);
                if (inTransaction && !inBatch && savepoints.value_or(true)) {
                    inBatch = bool(target->run("SAVEPOINT zelmora_batch").status);
                    savepoints = inBatch;
                }
            };
            // The batch's rows are in: counted, and shown.
            const auto endBatch = [&] {
                if (inBatch)
                    target->run("RELEASE SAVEPOINT zelmora_batch");
                inBatch = false;
                if (!savepoints.value_or(false) && inTransaction) {
                    target->run("COMMIT");
                    inTransaction = false;
                }
                for (std::size_t b = 0; b < batched; ++b) {
                    const Written &written = batch[b];
                    counts.add(written.write);
                    switch (written.write.outcome) {
                    case RowOutcome::Inserted: progress.added += written.write.rows; break;
                    case RowOutcome::Updated: progress.updated += written.write.rows; break;
                    case RowOutcome::Deleted: progress.deleted += written.write.rows; break;
                    case RowOutcome::Skipped: ++progress.skipped; break;
                    }
                }
                batched = 0;
                publish(true);
            };
            // Every row counted is in the target.
            const auto commit = [&] {
                endBatch();
                if (inTransaction)
                    target->run("COMMIT");
                inTransaction = false;
            };
            // What the loop needs from row to row is made once: the row, its
            // values and the batch keep their memory.
            const std::function<void()> beforeWaiting = commit;
            Row row;
            std::vector<drivers::BoundValue> values(mapping.fields.size());
            std::uint64_t rowNumber = run.settings.firstDataRow ? run.settings.firstDataRow - 1 : 0;
            std::uint64_t rowsRead = 0;
            bool stopped = false;
            while (rows->next(row)) {
                ++rowNumber;
                ++rowsRead;
                if (!flow.proceed(beforeWaiting)) {
                    stopped = true;
                    break;
                }
                begin();
                for (std::size_t f = 0; f < mapping.fields.size(); ++f) {
                    const FieldPlan &field = mapping.fields[f];
                    const std::size_t at = std::size_t(field.source);
                    setTargetValue(values[f], at < row.size() && row[at] ? &*row[at] : nullptr, field.kind,
                                   field.custom ? *field.custom : run.settings, field.soleReader);
                }
                ++progress.processed;
                const std::optional<RowSource::Reach> reach = rows->reach();
                progress.done = doneBefore + std::min(reach ? reach->done : rowsRead, work[m]);
                RowWrite written = writer.write(values);
                if (written.status) {
                    keepInBatch(values, std::move(written));
                    if (batched >= run.settings.batchSize)
                        endBatch();
                    else if (progress.processed % 100 == 0)
                        publish(false);
                    continue;
                }
                // The failing row undid its batch: the rows before it go in again.
                const std::string reason = written.status.message;
                if (inBatch) {
                    target->run("ROLLBACK TO SAVEPOINT zelmora_batch");
                } else {
                    target->run("ROLLBACK");
                    inTransaction = false;
                }
                const std::size_t before = batched;
                batched = 0;
                begin();
                for (std::size_t b = 0; b < before; ++b) {
                    RowWrite again = writer.write(batch[b].values);
                    if (!again.status)
                        continue;
                    std::swap(batch[batched].values, batch[b].values);
                    batch[batched++].write = std::move(again);
                }
                endBatch();
                ++counts.errors;
                fail("Row " + std::to_string(rowNumber) + " of \"" + mapping.table + "\" was not imported: " + reason);
                if (!run.settings.continueOnError) {
                    stopped = true;
                    break;
                }
                succeeded = false;
            }
            if (!stopped && rows->failure().empty())
                workDone();
            commit();
            messages.push_back(counts.line(mapping.table));
            log.line(messages.back());
            publish(true);
            // A source that cannot be read on ends the run; the rows added
            // before stay, as when the user stops.
            if (!stopped && !rows->failure().empty()) {
                failRun(rows->failure());
                return;
            }
            if (stopped && flow.stopRequested())
                log.line("Import stopped by the user in \"" + mapping.table + "\" after " +
                         std::to_string(progress.processed) + " record(s); the rows added before stay.");
            if (stopped) {
                finish(false);
                return;
            }
        }
        finish(succeeded && progress.errors == 0);
    } catch (const std::bad_alloc &) {
        failRun("The import stopped: it needs more memory than there is.");
    } catch (const std::exception &problem) {
        failRun(std::string("The import stopped: ") + problem.what());
    }
}

} // namespace korlib::importer
