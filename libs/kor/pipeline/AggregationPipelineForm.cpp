/*
 * Keeps an aggregation pipeline as a list of stages, each held as script text and, for match,
 * project and sort, also as a list builder, and converts whole pipelines from and to shell
 * scripts. A preview is planned under m_lock as a series of steps; a detached thread works through
 * them in a shared Run while the caller waits and takes each result over as a dataset. m_lock
 * guards the form's state and Run::lock the state of one run, and the two are not held together.
 * Notifications are posted after m_lock is released. m_run marks the single preview or explain in
 * progress; once the form is closed, no new one starts.
 */
#include "AggregationPipelineForm.h"

#include "BuilderLists.h"
#include "KorInterface.h"
#include "MongoFilter.h"
#include "PipelineObjects.h"
#include "PipelineOptionsPanel.h"
#include "ShellSyntax.h"
#include "filters/FilterKinds.h"
#include "forms/FormMessages.h"
#include "filters/FilterScript.h"
#include "filters/FilterSql.h"
#include "store/ObjectStore.h"
#include "drivers/BsonText.h"
#include "drivers/MongoDriver.h"
#include "resultset/Datasets.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <shared_mutex>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace korlib::pipeline {

namespace {

// The user info differs by notification: an index packed into the pointer, the address of a record
// on the sender's stack (StageOrderChanged, PreviewStageCompleted), or nothing. Such a record is
// gone once the poster returns, so a receiver that works later has to copy it.
constexpr const char *StageInserted = "CMAggregationPipelineFormStageInserted";
constexpr const char *PreviewStarted = "CMAggregationPipelineFormPreviewStarted";
constexpr const char *PreviewCompleted = "CMAggregationPipelineFormPreviewCompleted";
constexpr const char *PreviewStageCompleted = "CMAggregationPipelineFormPreviewStageCompleted";
constexpr const char *StageControlUpdated = "CMAggregationPipelineFormStageControlUpdated";
constexpr const char *StagePreviewClicked = "CMAggregationPipelineFormStagePreviewClicked";
constexpr const char *StageSelectionChanged = "CMAggregationPipelineFormStageSelectionChanged";
constexpr const char *StageMQLUpdated = "CMAggregationPipelineFormStageMQLUpdated";
constexpr const char *StageOrderChanged = "CMAggregationPipelineFormStageOrderChanged";
constexpr const char *DeleteKeyPressed = "CMAggregationPipelineFormDeleteKeyPressed";
constexpr const char *Modified = "CMAggregationPipelineFormModified";

// Nodes that are not stages are negative, so they share one number with the stage indexes from 0
// up. OutputNode also serves as the upToStage of preview and then means the whole pipeline.
constexpr std::int32_t OutputNode = -2;
constexpr std::int32_t SourceNode = -1;

// The number is the pointer's value, not an address: a receiver converts it back and must not
// follow it. Stage 0 arrives as a null pointer.
void *number(std::int32_t value) { return reinterpret_cast<void *>(std::intptr_t(value)); }

using drivers::Bson;

// A JSON value read as data; its relaxed JSON text, or nullopt with the
// parser's message.
std::optional<std::string> normalisedValue(const std::string &text, std::string &error)
{
    const std::optional<std::string> json = shellToExtendedJson(text, error);
    if (!json)
        return std::nullopt;
    // BSON holds a value only as a member of a document, so the value is wrapped under the key "v"
    // and looked up there again. This is what lets an array or a text pass through the same reader
    // as a document.
    const Bson holder = drivers::wrappedJsonValue(*json, error);
    bson_iter_t it;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v"))
        return std::nullopt;
    return drivers::valueJson(it);
}

std::string jsonString(const std::string &text) { return jsonQuoted(text); }

// "$match" passes; "match", a lone "$" and "$a.b" do not. Code that builds a stage relies on this
// check having been made first.
bool validOperator(const std::string &op)
{
    return op.size() > 1 && op[0] == '$' &&
           std::all_of(op.begin() + 1, op.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string trimmedCopy(std::string text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front()))
        text.erase(text.begin());
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    return text;
}

// The quoted text (double or single quotes, with the shell's escapes) that
// starts at or after at, past blanks; at is moved past it. nullopt when there
// is none.
std::optional<std::string> quotedName(const std::string &text, std::size_t &at)
{
    std::size_t start = at;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start >= text.size() || (text[start] != '"' && text[start] != '\''))
        return std::nullopt;
    std::size_t end = start + 1;
    // A backslash skips the character after it, so an escaped quote does not end the text: in
    // "a\"b" the scan goes 1, 2, 4, 5 and stops at the last quote. A backslash at the very end
    // moves end past the size, which the test below catches with >=.
    while (end < text.size() && text[end] != text[start])
        end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size())
        return std::nullopt;
    std::string error;
    const std::optional<std::string> json = shellToExtendedJson(text.substr(start, end + 1 - start), error);
    const Bson holder = json ? drivers::wrappedJsonValue(*json, error) : nullptr;
    bson_iter_t it;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v") || !BSON_ITER_HOLDS_UTF8(&it))
        return std::nullopt;
    std::uint32_t length = 0;
    const char *value = bson_iter_utf8(&it, &length);
    // Moved only on success, so a caller that gets nullopt still has its old position.
    at = end + 1;
    return std::string(value, length);
}

// The parts of a pipeline script.
struct ParsedScript {
    // Starts as Fail, so an early return of parseScript needs to set the message alone.
    AssignStatus status = AssignStatus::Fail;
    std::string message;
    std::optional<std::string> collection;
    std::vector<std::pair<std::string, std::string>> stages; // operator, body
    RunOptions options;
};

// The run options of a script: a document of the known options only, each
// of its own type; false with the reason otherwise.
bool readOptions(bson_iter_t &document, RunOptions &options, std::string &message)
{
    bson_iter_t member;
    if (!BSON_ITER_HOLDS_DOCUMENT(&document) || !bson_iter_recurse(&document, &member)) {
        message = "The options of the pipeline must be a document.";
        return false;
    }
    // Members are stored as they are read, so a refused document may leave options half filled;
    // both callers drop it on false. A known key with a value of the wrong type or range ends in
    // the same refusal as an unknown key. The upper limit on maxTimeMS keeps the cast to 32 bits
    // exact.
    while (bson_iter_next(&member)) {
        const std::string key = bson_iter_key(&member);
        if (key == "allowDiskUse" && BSON_ITER_HOLDS_BOOL(&member)) {
            options.allowDiskUse = bson_iter_bool(&member);
        } else if (key == "maxTimeMS" && BSON_ITER_HOLDS_NUMBER(&member) && bson_iter_as_int64(&member) >= 0 &&
                   bson_iter_as_int64(&member) <= std::numeric_limits<std::int32_t>::max()) {
            options.maxTimeMS = std::int32_t(bson_iter_as_int64(&member));
        } else {
            message = "The pipeline option \"" + key +
                      "\" is not one the designer keeps (allowDiskUse: true or false, maxTimeMS: milliseconds).";
            return false;
        }
    }
    return true;
}

// Reads "[...]", "db.<name>.aggregate([...])" or
// "db.getCollection("<name>").aggregate([...])", with an optional ";".
ParsedScript parseScript(const std::string &script)
{
    ParsedScript parsed;
    std::string text = trimmedCopy(script);
    // One semicolon is taken off and the rest trimmed again, so that blanks before it do not hide
    // the closing bracket tested further down.
    if (!text.empty() && text.back() == ';')
        text = trimmedCopy(text.substr(0, text.size() - 1));
    std::string array = text;
    bool withOptions = false;
    if (text.rfind("db.", 0) == 0) {
        std::size_t at = 3;
        if (text.compare(at, 14, "getCollection(") == 0) {
            at += 14;
            // The name is a quoted text, which may hold a ")" or an escaped
            // quote of its own.
            std::optional<std::string> name = quotedName(text, at);
            while (name && at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
            if (!name || at >= text.size() || text[at] != ')') {
                parsed.message = "The collection of the script cannot be read.";
                return parsed;
            }
            parsed.collection = std::move(*name);
            at += 1;
        } else {
            // db.<name>: the name is a script identifier.
            std::size_t dot = at;
            // Bytes from 0x80 up are let through so that a name may hold UTF-8 letters; whether
            // they form valid UTF-8 is checked once the end is known. The scan stops at the first
            // dot, so a collection called a.b can be named only through getCollection.
            while (dot < text.size() && (std::isalnum(static_cast<unsigned char>(text[dot])) || text[dot] == '_' ||
                                         text[dot] == '$' || static_cast<unsigned char>(text[dot]) >= 0x80))
                ++dot;
            if (dot == at || dot >= text.size() || text[dot] != '.') {
                parsed.message = "The script does not call aggregate.";
                return parsed;
            }
            if (!bson_utf8_validate(text.data() + at, dot - at, false)) {
                parsed.message = "The collection of the script cannot be read.";
                return parsed;
            }
            parsed.collection = text.substr(at, dot - at);
            at = dot;
        }
        // A find is told apart from other failures by its own status, so the caller can react to
        // it.
        if (text.compare(at, 6, ".find(") == 0) {
            parsed.status = AssignStatus::FindDetected;
            parsed.message = "The script is a find, not an aggregation pipeline.";
            return parsed;
        }
        // The test of the last character also keeps the length below from wrapping: ".aggregate("
        // is 11 characters and ends in "(", so a text that passes has at least 12 from at on. For
        // "db.users.aggregate([])" at is 8 and the size 22, which cuts out 22 - 8 - 12 = 2
        // characters, "[]", and gives the array "[[]]".
        if (text.compare(at, 11, ".aggregate(") != 0 || text.back() != ')') {
            parsed.message = "The script does not call aggregate.";
            return parsed;
        }
        // The arguments, read as one array: the stages, then the options.
        array = "[" + text.substr(at + 11, text.size() - at - 12) + "]";
        withOptions = true;
    }
    std::string error;
    const std::optional<std::string> json = shellToExtendedJson(array, error);
    const Bson holder = json ? drivers::wrappedJsonValue(*json, error) : nullptr;
    bson_iter_t it, element;
    bool read = holder && bson_iter_init_find(&it, holder.get(), "v") && BSON_ITER_HOLDS_ARRAY(&it);
    if (read && withOptions) {
        bson_iter_t argument;
        read = bson_iter_recurse(&it, &argument) && bson_iter_next(&argument) && BSON_ITER_HOLDS_ARRAY(&argument);
        // The iterator is copied while it stands on the stages, because argument moves on to the
        // options next.
        if (read)
            it = argument;
        // The second argument must be a readable options document and there may be no third.
        // readOptions sets its own message; an empty message here therefore means that a third
        // argument was found.
        if (read && bson_iter_next(&argument) &&
            (!readOptions(argument, parsed.options, parsed.message) || bson_iter_next(&argument))) {
            if (parsed.message.empty())
                parsed.message = "aggregate takes the stages and a document of options, nothing more.";
            return parsed;
        }
    }
    if (!read || !bson_iter_recurse(&it, &element)) {
        parsed.message = "The pipeline is not a JSON array of stages" + (error.empty() ? "." : ": " + error);
        return parsed;
    }
    while (bson_iter_next(&element)) {
        bson_iter_t op;
        uint32_t length = 0;
        const uint8_t *data = nullptr;
        // op is left on the first key of the stage, whose name is the operator and whose value is
        // the body. An empty document fails at bson_iter_next.
        if (!BSON_ITER_HOLDS_DOCUMENT(&element) || !bson_iter_recurse(&element, &op) || !bson_iter_next(&op) ||
            !validOperator(bson_iter_key(&op))) {
            parsed.message = "Each stage of the pipeline must be a document with one stage operator.";
            parsed.stages.clear();
            return parsed;
        }
        bson_iter_document(&element, &length, &data);
        bson_t stageDocument;
        // The static document borrows the bytes of holder: nothing is copied or to be destroyed,
        // and it is valid only as long as holder lives. It serves to count the keys without moving
        // op.
        bson_init_static(&stageDocument, data, length);
        if (bson_count_keys(&stageDocument) != 1) {
            parsed.message = "Each stage of the pipeline must be a document with one stage operator.";
            // The stages read so far are dropped, so a failed script does not come back as a
            // shorter pipeline.
            parsed.stages.clear();
            return parsed;
        }
        parsed.stages.emplace_back(bson_iter_key(&op), drivers::valueJson(op));
    }
    parsed.status = AssignStatus::Success;
    return parsed;
}

} // namespace

// One stage with its two forms: info.mql is the script, controlMql and list are the builder's
// side. The form holds each stage by unique_ptr, so its address, which stageHandle gives out,
// stays the same when stages are added or moved. The dataset belongs to the form and must be
// released before the stage is dropped.
struct AggregationPipelineForm::StageState {
    StageInfo info;
    std::string controlMql; // the builder's text
    void *dataset = nullptr;
    std::uint32_t kind = libkorInterface::AggregationPipelineStage_MONGODB;
    std::shared_ptr<KorObject> list; // the list builder of a match, project or sort stage
    std::string builderMessage;      // why the list cannot show the script
};

namespace {

constexpr const char *NotInBuilder = "The builder cannot show this stage; edit it as text.";

} // namespace

// An empty body becomes "{}". A body that does not parse still makes a stage: the text is kept
// with the parser's message, and a preview then fails at this stage with that message.
std::unique_ptr<AggregationPipelineForm::StageState>
AggregationPipelineForm::makeStage(const std::string &op, const std::string &mql, bool enabled)
{
    auto stage = std::make_unique<StageState>();
    stage->info.op = op;
    stage->info.mql = stage->controlMql = mql.empty() ? "{}" : mql;
    stage->info.enabled = enabled;
    std::string error;
    if (!normalisedValue(stage->info.mql, error))
        stage->info.parseError = error;
    renewBuilder(*stage);
    return stage;
}

// Gives the stage an empty list of the sort its operator needs, or none, and then tries to fill it
// from the script. The old list is let go, so after a change of operator an editor must fetch the
// new one through stageBuilder. When the script does not parse, the list stays empty and
// builderMessage says why.
void AggregationPipelineForm::renewBuilder(StageState &stage)
{
    using namespace libkorInterface;
    stage.kind = stageKindOf(stage.info.op);
    filters::ensureKinds();
    switch (stage.kind) {
    case AggregationPipelineMatchStage_MONGODB: stage.list = ObjectStore::create(Filters, nullptr); break;
    case AggregationPipelineProjectStage_MONGODB: stage.list = ObjectStore::create(Projections, nullptr); break;
    case AggregationPipelineSortStage_MONGODB: stage.list = ObjectStore::create(Sorts, nullptr); break;
    default: stage.list.reset();
    }
    std::string error;
    const std::optional<std::string> body = normalisedValue(stage.info.mql, error);
    if (body)
        fillBuilder(stage, *body);
    else
        stage.builderMessage = error;
}

// Expects the normalised body, not the text as typed. An empty builderMessage afterwards means
// that the list shows the script or that the stage has no list; otherwise the list may differ from
// the script and must not be taken for it.
void AggregationPipelineForm::fillBuilder(StageState &stage, const std::string &body)
{
    using namespace libkorInterface;
    stage.builderMessage.clear();
    if (!stage.list)
        return;
    // A list that cannot hold the whole script is left as it was: the
    // script stays text until it can.
    const auto refuse = [&] { stage.builderMessage = NotInBuilder; };
    if (stage.kind == AggregationPipelineMatchStage_MONGODB) {
        const std::optional<std::vector<filters::FilterCondition>> conditions = filterConditionsOfDocument(body);
        if (!conditions)
            return refuse();
        filters::replaceFilterList(stage.list.get(), *conditions);
        return;
    }
    // The same document into a spare list first, so that a refused one
    // leaves the builder's list untouched.
    const bool sort = stage.kind == AggregationPipelineSortStage_MONGODB;
    // Sorts and projections are read from a document, so a body such as an array or a number is
    // refused before the lists see it.
    const std::string trimmedBody = trimmedCopy(body);
    if (!trimmedBody.empty() && trimmedBody.front() != '{')
        return refuse();
    // The list keeps its handle, which the editor holds.
    const std::shared_ptr<KorObject> spare = ObjectStore::create(sort ? Sorts : Projections, nullptr);
    const std::string rest = sort ? lists::fillSorts(*spare, body) : lists::fillProjections(*spare, body);
    // A text that comes back from the spare list means it could not take the whole body.
    if (!rest.empty())
        return refuse();
    // The spare list has just taken this same body in full, so the builder's own list is now
    // filled with it.
    if (sort)
        lists::fillSorts(*stage.list, body);
    else
        lists::fillProjections(*stage.list, body);
}

// One preview run: the steps the run's thread works through and what they
// gave, shared with that thread so that a stopped run can be left behind.
struct AggregationPipelineForm::Run {
    // The steps are worked through in order. A step with an empty pipeline is one known to fail
    // already; its message becomes the result and the server is not asked.
    struct Step {
        std::int32_t node = 0; // -1 the source, a stage, or -2 the output
        std::string pipeline;  // empty: no server call, fails with message
        std::string message;
    };
    std::vector<Step> steps;
    std::function<std::unique_ptr<drivers::DriverConnection>(drivers::Status &)> open;
    std::string database, collection;
    std::string options; // the run options as JSON; empty for none

    // Guards what the run's thread and the waiting caller share. The steps, the source and the
    // explain flag are set before the thread starts and not changed afterwards.
    std::mutex lock;
    std::condition_variable changed;
    // A result has the same index as its step. The waiting caller moves results out but does not
    // remove them, since the size tells how far the run has come.
    std::vector<drivers::QueryResult> results; // one per step done
    bool explain = false;  // the steps ask how the server runs them
    std::string explained; // the reply of the last step explained
    bool finished = false;
    bool stopped = false;
    // Not owned. stop cancels through it with lock held, so it must be null again before the
    // connection is destroyed.
    drivers::DriverConnection *connection = nullptr; // while the thread uses it

    // Runs on the run's own thread. It touches the members of Run alone and not the form, which
    // may be destroyed while a server call is still going on.
    void work()
    {
        drivers::Status status;
        std::unique_ptr<drivers::DriverConnection> opened =
            open && !collection.empty() ? open(status) : nullptr;
        if (!open || collection.empty())
            status = drivers::Status::failure("Choose the collection the pipeline reads.");
        auto *mongo = dynamic_cast<drivers::MongoConnection *>(opened.get());
        if (opened && !mongo)
            status = drivers::Status::failure("The source of a pipeline must be a MongoDB collection.");
        {
            // A stop that came earlier found no connection to cancel. It has set stopped by then,
            // so the loop below makes no server call and ends.
            std::lock_guard guard(lock);
            connection = mongo;
        }
        for (const Step &step : steps) {
            drivers::QueryResult result;
            // A failure to connect is reported as the result of the first step, after which the
            // loop ends. The caller thus handles it like a failed stage.
            if (!mongo)
                result.status = status;
            else if (step.pipeline.empty())
                result.status = drivers::Status::failure(step.message);
            std::string reply;
            if (mongo && !step.pipeline.empty() && !stopped) {
                if (explain)
                    result.status = mongo->explainAggregate(database, collection, step.pipeline, reply, options);
                else
                    result = mongo->aggregate(database, collection, step.pipeline, PreviewLimit, options);
            }
            // The server is asked with the lock free, so stop can get in and cancel. The reply is
            // handed over under the lock, and the result of a stopped run is dropped.
            std::lock_guard guard(lock);
            explained = std::move(reply);
            if (stopped)
                break;
            const bool failed = !result.status;
            results.push_back(std::move(result));
            changed.notify_all();
            // A later step holds the same stages and more, so it would fail for the same reason.
            if (failed)
                break;
        }
        // The guard is made after opened and so is released before opened is destroyed. By then
        // connection is null, and a late stop cannot reach a connection that is being closed.
        std::lock_guard guard(lock);
        connection = nullptr;
        finished = true;
        changed.notify_all();
    }
};

AggregationPipelineForm::AggregationPipelineForm(Poster poster) : m_poster(std::move(poster)) {}

// Wakes a waiting caller, then gives up the datasets the form owns. The run's thread is not
// joined: it holds its own share of the Run and may finish later.
AggregationPipelineForm::~AggregationPipelineForm()
{
    stop();
    resultset::releaseDataset(m_sourceDataset);
    resultset::releaseDataset(m_outputDataset);
    for (const auto &stage : m_stages)
        resultset::releaseDataset(stage->dataset);
}

// Callers release m_lock first, so a receiver can call the form's methods from within the
// notification. Without a poster nothing happens.
void AggregationPipelineForm::post(const char *notification, void *userInfo) const
{
    if (m_poster)
        m_poster(notification, userInfo);
}

void AggregationPipelineForm::modified() { post(Modified); }

// A run in progress keeps the source it copied when it was planned; the new one counts from the
// next run on.
void AggregationPipelineForm::setSource(Source source)
{
    std::lock_guard guard(m_lock);
    m_source = std::move(source);
}

std::string AggregationPipelineForm::database() const
{
    std::lock_guard guard(m_lock);
    return m_source.database;
}

void AggregationPipelineForm::setDatabase(const std::string &database)
{
    std::lock_guard guard(m_lock);
    m_source.database = database;
}

std::string AggregationPipelineForm::collection() const
{
    std::lock_guard guard(m_lock);
    return m_source.collection;
}

// Setting the name already held returns without a notification, so a receiver that writes the name
// back does not set off another round.
void AggregationPipelineForm::setCollection(const std::string &collection)
{
    {
        std::lock_guard guard(m_lock);
        if (m_source.collection == collection)
            return;
        m_source.collection = collection;
    }
    modified();
}

void AggregationPipelineForm::setSample(SampleMode mode, std::int32_t size)
{
    std::lock_guard guard(m_lock);
    m_sampleMode = mode;
    // A size of 0 or less gives the default, so the sample stage built from it has a positive
    // count.
    m_sampleSize = size > 0 ? size : DefaultSampleSize;
}

SampleMode AggregationPipelineForm::sampleMode() const
{
    std::lock_guard guard(m_lock);
    return m_sampleMode;
}

std::int32_t AggregationPipelineForm::sampleSize() const
{
    std::lock_guard guard(m_lock);
    return m_sampleSize;
}

RunOptions AggregationPipelineForm::options() const
{
    std::lock_guard guard(m_lock);
    return m_options;
}

void AggregationPipelineForm::setOptions(const RunOptions &options)
{
    RunOptions kept = options;
    // A negative time becomes 0, which json leaves out. This comes before the comparison, so
    // setting -5 over a stored 0 counts as no change.
    kept.maxTimeMS = std::max(options.maxTimeMS, 0);
    {
        std::lock_guard guard(m_lock);
        if (m_options == kept)
            return;
        m_options = kept;
    }
    refreshOptionsPanel();
    modified();
}

// The panel is made on the first call and kept, so the context of later calls has no effect. It
// needs a weak reference to the form; a form not held by a shared_ptr has none and gets a null
// root.
void *AggregationPipelineForm::optionsPanelRoot(const void *context)
{
    std::shared_ptr<PipelineOptionsPanel> panel;
    RunOptions shown;
    {
        std::lock_guard guard(m_lock);
        panel = m_optionsPanel;
        shown = m_options;
    }
    if (!panel && !weak_from_this().expired()) {
        // Made outside the lock: making it takes the store's lock.
        auto made = std::make_shared<PipelineOptionsPanel>(context, weak_from_this(), shown);
        std::lock_guard guard(m_lock);
        // The lock was free while the panel was made, so another thread may have stored one in the
        // meantime. The first one stays and this one is dropped, which keeps a single root for all
        // callers.
        if (!m_optionsPanel)
            m_optionsPanel = std::move(made);
        panel = m_optionsPanel;
    }
    return panel ? panel->root() : nullptr;
}

void AggregationPipelineForm::refreshOptionsPanel() const
{
    std::shared_ptr<PipelineOptionsPanel> panel;
    {
        std::lock_guard guard(m_lock);
        panel = m_optionsPanel;
    }
    // The local share keeps the panel alive, and m_lock is free here, so the panel can ask the
    // form for its options.
    if (panel)
        panel->refresh();
}

// Options at their defaults are left out: disk use with 5000 ms gives {"allowDiskUse": true,
// "maxTimeMS": 5000}, the time alone {"maxTimeMS": 5000}, and neither an empty text, which the
// callers take as no options at all.
std::string RunOptions::json() const
{
    std::string members;
    if (allowDiskUse)
        members = "\"allowDiskUse\": true";
    if (maxTimeMS > 0)
        members += std::string(members.empty() ? "" : ", ") + "\"maxTimeMS\": " + std::to_string(maxTimeMS);
    return members.empty() ? std::string() : "{" + members + "}";
}

// Reads the text as JSON directly, without the step for the shell's syntax that scripts go
// through. An unknown member or a wrong type gives nullopt with the reason in message.
std::optional<RunOptions> RunOptions::fromJson(const std::string &text, std::string &message)
{
    const Bson holder = drivers::wrappedJsonValue(text, message);
    bson_iter_t it;
    RunOptions options;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v")) {
        message = "The options of the pipeline are not valid JSON: " + message;
        return std::nullopt;
    }
    if (!readOptions(it, options, message))
        return std::nullopt;
    return options;
}

// The body is put in as it is, so the result is only as valid as the body: "$match" with {"a": 1}
// gives {"$match": {"a": 1}}.
std::string AggregationPipelineForm::stageDocument(const std::string &op, const std::string &body)
{
    return "{" + jsonString(op) + ": " + body + "}";
}

// Appends the stage and gives its index, or -1 for an operator that is not valid. A body that does
// not parse is accepted and noted in the stage.
std::int32_t AggregationPipelineForm::addStage(const std::string &op, const std::string &mql, bool enabled)
{
    if (!validOperator(op))
        return -1;
    std::int32_t index = 0;
    {
        std::lock_guard guard(m_lock);
        m_stages.push_back(makeStage(op, mql, enabled));
        index = std::int32_t(m_stages.size() - 1);
        // The stages before do not read the new one, so their previews still hold; only the output
        // is out of date.
        m_outputStatus = PreviewStatus::Unknown;
    }
    post(StageInserted, number(index));
    modified();
    return index;
}

void AggregationPipelineForm::deleteStage(std::int32_t index)
{
    std::int32_t selected = 0;
    {
        std::lock_guard guard(m_lock);
        if (index < 0 || index >= std::int32_t(m_stages.size()))
            return;
        // The dataset is released first, because erasing the stage would lose its only handle.
        resultset::releaseDataset(m_stages[std::size_t(index)]->dataset);
        m_stages.erase(m_stages.begin() + index);
        for (std::size_t i = std::size_t(index); i < m_stages.size(); ++i)
            m_stages[i]->info.status = PreviewStatus::Unknown;
        m_outputStatus = PreviewStatus::Unknown;
        // The stage before takes the selection; the source when it was the first.
        selected = m_diagram.selected = std::min<std::int32_t>(index, std::int32_t(m_stages.size())) - 1;
        // Deleting stage 2 of three gives min(2, 2) - 1 = 1. Deleting stage 0 gives -1, which
        // becomes 0, the new first stage, as long as one is left; an emptied pipeline selects the
        // source.
        if (selected < 0)
            selected = m_diagram.selected = m_stages.empty() ? SourceNode : 0;
    }
    // The deletion has no notification of its own: receivers learn of it through the selection and
    // Modified.
    post(StageSelectionChanged, number(selected));
    modified();
}

void AggregationPipelineForm::moveStage(std::int32_t from, std::int32_t to)
{
    {
        std::lock_guard guard(m_lock);
        const std::int32_t count = std::int32_t(m_stages.size());
        if (from < 0 || to < 0 || from >= count || to >= count || from == to)
            return;
        // Taken out at from and put back at to: the stages in between keep
        // their order.
        auto moved = std::move(m_stages[std::size_t(from)]);
        // to is the index the stage has after the move: with A, B, C, moving 0 to 2 leaves B, C
        // and gives B, C, A; moving 2 to 0 gives C, A, B.
        m_stages.erase(m_stages.begin() + from);
        m_stages.insert(m_stages.begin() + to, std::move(moved));
        // Stages before the lower of the two positions read the same input as before and keep
        // their status.
        for (std::size_t i = std::size_t(std::min(from, to)); i < m_stages.size(); ++i)
            m_stages[i]->info.status = PreviewStatus::Unknown;
        m_outputStatus = PreviewStatus::Unknown;
        m_diagram.selected = to;
    }
    StageMoveRecord record{from, to};
    post(StageOrderChanged, &record);
    modified();
}

void AggregationPipelineForm::updateStageOp(std::int32_t index, const std::string &op)
{
    if (!validOperator(op))
        return;
    {
        std::lock_guard guard(m_lock);
        if (index < 0 || index >= std::int32_t(m_stages.size()) || m_stages[std::size_t(index)]->info.op == op)
            return;
        // Another operator is another stage: its builder starts anew.
        StageState &stage = *m_stages[std::size_t(index)];
        stage.info.op = op;
        // The body stays as it was; the new builder is filled from it if it can hold it.
        renewBuilder(stage);
    }
    // Called after the block because it takes m_lock itself.
    resetPreviewStatusFrom(index);
    post(StageMQLUpdated);
    modified();
}

// A disabled stage keeps its place and text but is left out of scripts, previews and explains, so
// the stages from here on get a different input.
void AggregationPipelineForm::setStageEnabled(std::int32_t index, bool enabled)
{
    {
        std::lock_guard guard(m_lock);
        if (index < 0 || index >= std::int32_t(m_stages.size()))
            return;
        m_stages[std::size_t(index)]->info.enabled = enabled;
    }
    resetPreviewStatusFrom(index);
    modified();
}

// Stores the builder's text and nothing more. It reaches the script only with
// updateStageMQLFromControl, which overwrites it first when the stage has a list.
void AggregationPipelineForm::setStageControlMQL(std::int32_t index, const std::string &mql)
{
    std::lock_guard guard(m_lock);
    if (index >= 0 && index < std::int32_t(m_stages.size()))
        m_stages[std::size_t(index)]->controlMql = mql;
}

// Carries the builder's side into the script. A stage with a list has its text made from the list;
// another uses the text last set through setStageControlMQL.
void AggregationPipelineForm::updateStageMQLFromControl(std::int32_t index)
{
    std::string refused;
    {
        std::lock_guard guard(m_lock);
        if (index < 0 || index >= std::int32_t(m_stages.size()))
            return;
        StageState &stage = *m_stages[std::size_t(index)];
        std::string error;
        if (stage.list) {
            // The list's document, in the pipeline's form; a condition a
            // document cannot say keeps the script as it was.
            std::optional<std::string> document;
            if (stage.kind == libkorInterface::AggregationPipelineMatchStage_MONGODB)
            {
                std::vector<filters::FilterCondition> conditions;
                {
                    // The store's lock is taken here while m_lock is held. A thread that holds the
                    // store's lock and then waits for m_lock could deadlock with this one.
                    std::shared_lock locker(ObjectStore::instance().lock());
                    conditions = filters::readFilterList(*stage.list);
                }
                document = filterDocumentOf(conditions, error);
            }
            else if (stage.kind == libkorInterface::AggregationPipelineSortStage_MONGODB)
                document = lists::sortDocument(*stage.list, std::string());
            else
                document = lists::projectionDocument(*stage.list, std::string());
            if (!document) {
                refused = error;
            } else {
                stage.controlMql = document->empty() ? "{}" : *document;
                stage.builderMessage.clear();
            }
        }
        // A text that parses is stored in its normalised form; one that does not is stored as
        // written with the parser's message, so the user's input is not lost.
        if (refused.empty()) {
            const std::optional<std::string> body = normalisedValue(stage.controlMql, error);
            stage.info.parseError = body ? std::string() : error;
            stage.info.mql = body ? *body : stage.controlMql;
        }
    }
    // The message is shown only after m_lock is released, so that the form can be used while it is
    // open.
    if (!refused.empty()) {
        // The script stays as it was; the list keeps the user's edit.
        forms::showError(refused);
        return;
    }
    resetPreviewStatusFrom(index);
    post(StageMQLUpdated);
    modified();
}

// Changes the script text alone: the parse error, the builder and the preview status stay as they
// are until updateStageControlFromMQL is called for this stage.
void AggregationPipelineForm::setStageMQL(std::int32_t index, const std::string &mql)
{
    std::lock_guard guard(m_lock);
    if (index >= 0 && index < std::int32_t(m_stages.size()))
        m_stages[std::size_t(index)]->info.mql = mql;
}

// Carries the script into the builder. With typed, the text is stored and parsed under one lock,
// so no other thread can change it in between. The script keeps the form it was typed in; only the
// builder gets the normalised one.
void AggregationPipelineForm::updateStageControlFromMQL(std::int32_t index, std::optional<std::string> typed)
{
    {
        std::lock_guard guard(m_lock);
        if (index < 0 || index >= std::int32_t(m_stages.size()))
            return;
        StageState &stage = *m_stages[std::size_t(index)];
        if (typed)
            stage.info.mql = *typed;
        std::string error;
        const std::optional<std::string> body = normalisedValue(stage.info.mql, error);
        // A text that does not parse leaves the builder as it was.
        stage.info.parseError = body ? std::string() : error;
        if (body) {
            stage.controlMql = *body;
            fillBuilder(stage, *body);
        } else {
            stage.builderMessage = error;
        }
    }
    resetPreviewStatusFrom(index);
    post(StageControlUpdated);
    modified();
}

// Marks the stages from index on and the output as out of date. Their datasets stay until a new
// result replaces them. It takes m_lock itself, so a caller must have released it.
void AggregationPipelineForm::resetPreviewStatusFrom(std::int32_t index)
{
    std::lock_guard guard(m_lock);
    for (std::size_t i = std::size_t(std::max(0, index)); i < m_stages.size(); ++i)
        m_stages[i]->info.status = PreviewStatus::Unknown;
    m_outputStatus = PreviewStatus::Unknown;
}

std::int32_t AggregationPipelineForm::stageCount() const
{
    std::lock_guard guard(m_lock);
    return std::int32_t(m_stages.size());
}

// The handle is the stage's address. It survives moves and added stages but ends when the stage is
// deleted or assignScript replaces the pipeline.
void *AggregationPipelineForm::stageHandle(std::int32_t index) const
{
    std::lock_guard guard(m_lock);
    return index >= 0 && index < std::int32_t(m_stages.size()) ? m_stages[std::size_t(index)].get() : nullptr;
}

// Gives a copy, so the caller can read it without the lock; it does not follow later changes.
std::optional<StageInfo> AggregationPipelineForm::stage(std::int32_t index) const
{
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= std::int32_t(m_stages.size()))
        return std::nullopt;
    return m_stages[std::size_t(index)]->info;
}

std::string AggregationPipelineForm::stageControlMQL(std::int32_t index) const
{
    std::lock_guard guard(m_lock);
    return index >= 0 && index < std::int32_t(m_stages.size()) ? m_stages[std::size_t(index)]->controlMql
                                                                : std::string();
}

std::optional<StageBuilder> AggregationPipelineForm::stageBuilder(std::int32_t index) const
{
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= std::int32_t(m_stages.size()))
        return std::nullopt;
    const StageState &stage = *m_stages[std::size_t(index)];
    // The list is handed out as a plain pointer that the stage owns, valid until the stage goes or
    // gets another operator.
    return StageBuilder{stage.kind, stage.list.get(), stage.builderMessage};
}

// --- Scripts -------------------------------------------------------------------------

std::string AggregationPipelineForm::obtainMQL() const
{
    std::lock_guard guard(m_lock);
    // The collection is always written through getCollection with a quoted name, so names with
    // dots or blanks can be read back by parseScript.
    std::string script = "db.getCollection(" + jsonString(m_source.collection) + ").aggregate([";
    bool first = true;
    for (const auto &stage : m_stages) {
        if (!stage->info.enabled)
            continue;
        // The bodies are taken as they stand, without normalising, so a stage that does not parse
        // still appears in the script.
        script += std::string(first ? "" : ",") + "\n    " + stageDocument(stage->info.op, stage->info.mql);
        first = false;
    }
    const std::string options = m_options.json();
    // first is still true when no stage was written, which gives "[])" on one line; otherwise the
    // closing bracket gets a line of its own. The options follow as a second argument only when
    // there are some.
    return script + (first ? "]" : "\n]") + (options.empty() ? "" : ", " + options) + ")";
}

// Unlike obtainMQL this normalises each enabled stage and gives up at the first one that does not
// parse, so a returned text is strict JSON for the server. Without enabled stages it is "[]".
std::optional<std::string> AggregationPipelineForm::pipelineJson(std::string &error) const
{
    std::lock_guard guard(m_lock);
    std::string pipeline;
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const StageInfo &stage = m_stages[i]->info;
        if (!stage.enabled)
            continue;
        std::string message;
        const std::optional<std::string> body = normalisedValue(stage.mql, message);
        if (!body) {
            // Counts from 1 and includes disabled stages: with the first stage disabled, an error
            // in the second is reported as stage 2.
            error = "Stage " + std::to_string(i + 1) + " (" + stage.op + ") is not valid: " + message;
            return std::nullopt;
        }
        pipeline += std::string(pipeline.empty() ? "" : ", ") + stageDocument(stage.op, *body);
    }
    return "[" + pipeline + "]";
}

// The whole script is read before anything is changed, so a script that fails leaves the pipeline
// untouched.
AssignStatus AggregationPipelineForm::assignScript(const std::string &script)
{
    const ParsedScript parsed = parseScript(script);
    if (parsed.status != AssignStatus::Success)
        return parsed.status;
    {
        std::lock_guard guard(m_lock);
        for (const auto &stage : m_stages)
            resultset::releaseDataset(stage->dataset);
        m_stages.clear();
        if (parsed.collection)
            m_source.collection = *parsed.collection;
        // The options are replaced even when the script has none, which sets them back to their
        // defaults; the collection changes only when the script names one.
        m_options = parsed.options;
        for (const auto &[op, body] : parsed.stages)
            m_stages.push_back(makeStage(op, body, true));
        m_outputStatus = PreviewStatus::Unknown;
        m_diagram.selected = SourceNode;
    }
    // Posted once all the stages are in place: a receiver told of stage 0 already sees the full
    // count.
    for (std::int32_t i = 0; i < std::int32_t(parsed.stages.size()); ++i)
        post(StageInserted, number(i));
    refreshOptionsPanel();
    modified();
    return AssignStatus::Success;
}

// False means that the script could not be read. An empty pipeline or a declined question changes
// nothing and still gives true.
bool AggregationPipelineForm::importScript(const std::string &script, AskFn ask, std::string &error)
{
    const ParsedScript parsed = parseScript(script);
    if (parsed.status != AssignStatus::Success) {
        error = parsed.message;
        return false;
    }
    if (parsed.stages.empty())
        return true;
    // 1: the script's stages go after the pipeline's; 0: they replace it;
    // anything else: nothing changes.
    const std::int32_t answer = ask ? ask(std::int32_t(parsed.stages.size())) : 0;
    if (answer == 1) {
        // Only the stages are taken over; the collection and options in the script are left aside,
        // and the form keeps its own.
        for (const auto &[op, body] : parsed.stages)
            addStage(op, body, true);
        return true;
    }
    if (answer != 0)
        return true;
    return assignScript(script) == AssignStatus::Success;
}

std::optional<std::string> AggregationPipelineForm::scriptOfFile(const std::string &path, std::string &error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = "The file \"" + path + "\" cannot be read: " + code.message() + ".";
        return std::nullopt;
    }
    // The size is tested before reading, so an oversized file is not loaded into memory.
    if (size > MaxScriptFileBytes) {
        error = "The file \"" + path + "\" is too large for a pipeline script.";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "The file \"" + path + "\" cannot be read.";
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool AggregationPipelineForm::loadFromFile(const std::string &path, std::string &error)
{
    const std::optional<std::string> script = scriptOfFile(path, error);
    if (!script)
        return false;
    // Parsed here for the sake of the message: assignScript gives a status alone and parses the
    // text again.
    const ParsedScript parsed = parseScript(*script);
    if (parsed.status != AssignStatus::Success) {
        error = parsed.message;
        return false;
    }
    return assignScript(*script) == AssignStatus::Success;
}

// --- Previews ---------------------------------------------------------------------------

void AggregationPipelineForm::preview(bool refreshSource, std::int32_t upToStage)
{
    // Blocks the calling thread until the run ends, fails or is stopped. The thread gets its own
    // share of the Run, so this method can return while a stopped server call is still pending.
    auto run = std::make_shared<Run>();
    std::vector<std::int32_t> stagesRun; // in step order; -1 the source, -2 the output
    if (!planPreview(run, stagesRun, refreshSource, upToStage))
        return;
    post(PreviewStarted);
    std::thread([run] { run->work(); }).detach();

    std::size_t reported = 0;
    bool failed = false;
    for (;;) {
        std::unique_lock wait(run->lock);
        run->changed.wait(wait, [&] { return run->stopped || run->finished || run->results.size() > reported; });
        if (run->stopped)
            break;
        // Awake with nothing new means that the thread has finished. Results that came in together
        // with the end are taken first, since their number is still above reported.
        if (run->results.size() == reported) // finished
            break;
        drivers::QueryResult result = std::move(run->results[reported]);
        // Released before the result is taken over, because that step takes m_lock and posts; the
        // thread can add further results meanwhile.
        wait.unlock();
        const std::int32_t node = stagesRun[reported++];
        if (!takePreviewResult(node, result)) {
            failed = true;
            break;
        }
    }
    // Clears m_run before PreviewCompleted is posted, so a receiver can start the next preview
    // straight away.
    finishPreview(stagesRun, reported, failed);
    post(PreviewCompleted);
}

// Copies all the run needs from the form under one lock, so later edits do not reach it. On true
// m_run is set, and the caller must end with finishPreview, or no further run can start.
bool AggregationPipelineForm::planPreview(const std::shared_ptr<Run> &run, std::vector<std::int32_t> &stagesRun,
                                          bool refreshSource, std::int32_t upToStage)
{
    std::lock_guard guard(m_lock);
    if (m_run || m_closed)
        return false; // one run at a time, and none once the window has gone
    const std::int32_t count = std::int32_t(m_stages.size());
    if (upToStage != OutputNode && (upToStage < 0 || upToStage >= count))
        return false;
    run->open = m_source.open;
    run->database = m_source.database;
    run->collection = m_source.collection;
    run->options = m_options.json();
    std::string sample;
    if (m_sampleMode == SampleMode::First)
        sample = "{\"$limit\": " + std::to_string(m_sampleSize) + "}";
    else if (m_sampleMode == SampleMode::Random)
        sample = "{\"$sample\": {\"size\": " + std::to_string(m_sampleSize) + "}}";
    // Each step runs the pipeline from its beginning. With a first sample of 100, a match and a
    // sort, the source runs [limit], stage 0 [limit, match] and stage 1 [limit, match, sort]; the
    // output repeats the last one.
    std::string pipeline = sample;
    const auto step = [&](std::int32_t node, const std::string &stages, const std::string &message) {
        // A message leaves the pipeline empty, which Run::work reads as a step that fails without
        // asking the server.
        run->steps.push_back({node, message.empty() ? "[" + stages + "]" : std::string(), message});
        stagesRun.push_back(node);
    };
    // The source is left out when it has a dataset and no refresh is asked for.
    if (refreshSource || !m_sourceDataset)
        step(SourceNode, sample, {});
    const std::int32_t last = upToStage == OutputNode ? count - 1 : upToStage;
    for (std::int32_t i = 0; i <= last; ++i) {
        const StageState &stage = *m_stages[std::size_t(i)];
        if (!stage.info.enabled)
            continue;
        // The stage as typed may be in the shell's relaxed syntax; the
        // server reads strict JSON.
        std::string ignored;
        const std::string body = normalisedValue(stage.info.mql, ignored).value_or(stage.info.mql);
        pipeline += std::string(pipeline.empty() ? "" : ", ") + stageDocument(stage.info.op, body);
        step(i, pipeline, stage.info.parseError);
    }
    if (upToStage == OutputNode)
        step(OutputNode, pipeline, {});
    // Marked as loading under the same lock that sets m_run. Disabled stages are not among the
    // nodes and keep their status.
    for (const std::int32_t node : stagesRun) {
        if (node == SourceNode)
            m_sourceStatus = PreviewStatus::Loading;
        else if (node == OutputNode)
            m_outputStatus = PreviewStatus::Loading;
        else
            m_stages[std::size_t(node)]->info.status = PreviewStatus::Loading;
    }
    m_run = run;
    return true;
}

// Stores one result at its node and tells the receivers. A failure replaces the earlier dataset by
// null, so no old rows stay beside a failed status.
bool AggregationPipelineForm::takePreviewResult(std::int32_t node, drivers::QueryResult &result)
{
    const bool ok = bool(result.status);
    std::string message = ok ? std::string("OK") : result.status.message;
    {
        std::lock_guard guard(m_lock);
        void *dataset = ok ? resultset::registerDataset(std::shared_ptr<resultset::ResultStore>(
                                 std::move(result.store)))
                           : nullptr;
        const PreviewStatus status = ok ? PreviewStatus::Success : PreviewStatus::Fail;
        if (node == SourceNode) {
            resultset::releaseDataset(m_sourceDataset);
            m_sourceDataset = dataset;
            m_sourceStatus = status;
            m_sourceMessage = ok ? std::string() : message;
        } else if (node == OutputNode) {
            resultset::releaseDataset(m_outputDataset);
            m_outputDataset = dataset;
            // The pipeline may have become shorter while the run was going on, so the index is
            // checked again; the source and the output are handled before, which leaves node at 0
            // or more here.
            m_outputStatus = status;
        } else if (std::size_t(node) < m_stages.size()) {
            StageState &stage = *m_stages[std::size_t(node)];
            resultset::releaseDataset(stage.dataset);
            stage.dataset = dataset;
            stage.info.status = status;
            stage.info.previewMessage = ok ? std::string() : message;
        } else {
            // No stage takes this dataset, so it has to be released here or its handle would be
            // lost.
            resultset::releaseDataset(dataset);
        }
    }
    // The output has no notification of its own; its end is told by PreviewCompleted.
    if (node != OutputNode) {
        StageResultRecord record{node, 0, message.c_str()};
        post(PreviewStageCompleted, &record);
    }
    return ok;
}

void AggregationPipelineForm::finishPreview(const std::vector<std::int32_t> &stagesRun, std::size_t reported,
                                            bool failed)
{
    std::lock_guard guard(m_lock);
    // Nodes the run did not reach show no preview.
    for (std::size_t i = reported; i < stagesRun.size(); ++i) {
        // The failed node counts as reported and keeps its own status. With the source, stages 0
        // to 2 and the output planned and stage 1 failing, reported is 3: stage 2 becomes Unknown
        // and the output Fail. After a stop the output becomes Unknown instead.
        const std::int32_t node = stagesRun[i];
        if (node == SourceNode)
            m_sourceStatus = PreviewStatus::Unknown;
        else if (node == OutputNode)
            m_outputStatus = failed ? PreviewStatus::Fail : PreviewStatus::Unknown;
        else if (std::size_t(node) < m_stages.size())
            m_stages[std::size_t(node)]->info.status = PreviewStatus::Unknown;
    }
    m_run.reset();
}

bool AggregationPipelineForm::explain(std::string &explained, std::string &error)
{
    explained.clear();
    // Made before the lock is taken, since pipelineJson takes it itself. The sample is not part of
    // it: the server explains the pipeline as the script has it.
    std::optional<std::string> pipeline = pipelineJson(error);
    if (!pipeline)
        return false;
    auto run = std::make_shared<Run>();
    {
        std::lock_guard guard(m_lock);
        if (m_closed) {
            error = "The pipeline window is closed.";
            return false;
        }
        // An explain uses the same m_run as a preview, so each refuses to start while the other is
        // running, and stop works for both.
        if (m_run) {
            error = "A preview of the pipeline is running.";
            return false;
        }
        run->open = m_source.open;
        run->database = m_source.database;
        run->collection = m_source.collection;
        run->options = m_options.json();
        run->explain = true;
        run->steps.push_back({OutputNode, std::move(*pipeline), {}});
        m_run = run;
    }
    std::thread([run] { run->work(); }).detach();
    bool ok = false;
    {
        std::unique_lock wait(run->lock);
        // Waits for the end of the run and not for its single result; the reply is then read with
        // the run's lock still held.
        run->changed.wait(wait, [&] { return run->stopped || run->finished; });
        if (run->stopped) {
            error = drivers::MongoConnection::CancelledMessage;
        } else if (run->results.empty() || !run->results.front().status) {
            error = run->results.empty() ? std::string(drivers::MongoConnection::CancelledMessage)
                                         : run->results.front().status.message;
        } else {
            explained = run->explained;
            ok = true;
        }
    }
    std::lock_guard guard(m_lock);
    m_run.reset();
    return ok;
}

// The flag is set before the stop: the other way round, a new preview could start between the two.
void AggregationPipelineForm::close()
{
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
    }
    stop();
}

// Wakes the waiting caller at once, even if the server call takes longer to end. m_run is cleared
// by that caller and not here, so a new run may still be refused for a moment.
void AggregationPipelineForm::stop()
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(m_lock);
        run = m_run;
    }
    if (!run)
        return;
    // m_lock is released by now. Under the run's lock the connection cannot be closed by the
    // thread while it is being cancelled.
    std::lock_guard guard(run->lock);
    run->stopped = true;
    if (run->connection)
        run->connection->cancel();
    run->changed.notify_all();
}

// Takes SourceNode as well as a stage index. The form keeps the dataset and releases it when a
// newer result arrives, so a caller should ask again after a preview.
void *AggregationPipelineForm::stagePreviewDataset(std::int32_t index) const
{
    std::lock_guard guard(m_lock);
    if (index == SourceNode)
        return m_sourceDataset;
    if (index < 0 || index >= std::int32_t(m_stages.size()))
        return nullptr;
    return m_stages[std::size_t(index)]->dataset;
}

void *AggregationPipelineForm::outputPreviewDataset() const
{
    std::lock_guard guard(m_lock);
    return m_outputDataset;
}

PreviewStatus AggregationPipelineForm::outputStatus() const
{
    std::lock_guard guard(m_lock);
    return m_outputStatus;
}

PreviewStatus AggregationPipelineForm::sourceStatus() const
{
    std::lock_guard guard(m_lock);
    return m_sourceStatus;
}

std::string AggregationPipelineForm::sourceMessage() const
{
    std::lock_guard guard(m_lock);
    return m_sourceMessage;
}

// --- Diagram ------------------------------------------------------------------------------

DiagramState AggregationPipelineForm::diagram() const
{
    std::lock_guard guard(m_lock);
    return m_diagram;
}

void AggregationPipelineForm::setDiagramDarkMode(bool dark)
{
    std::lock_guard guard(m_lock);
    m_diagram.darkMode = dark;
}

void AggregationPipelineForm::setDiagramHasPreviewControl(bool has)
{
    std::lock_guard guard(m_lock);
    m_diagram.hasPreviewControl = has;
}

void AggregationPipelineForm::setDiagramFont(const std::string &name, std::int32_t size)
{
    std::lock_guard guard(m_lock);
    m_diagram.fontName = name;
    m_diagram.fontSize = size;
}

void AggregationPipelineForm::setDiagramAnimating(bool animating)
{
    std::lock_guard guard(m_lock);
    m_diagram.animating = animating;
}

// The index is stored as given, so the source and the output can be selected too. The notification
// goes out even if the selection is the same.
void AggregationPipelineForm::selectStage(std::int32_t index)
{
    {
        std::lock_guard guard(m_lock);
        m_diagram.selected = index;
    }
    post(StageSelectionChanged, number(index));
}

void AggregationPipelineForm::stagePreviewClicked(std::int32_t index) { post(StagePreviewClicked, number(index)); }

// Only passes the key press on; the form deletes nothing until deleteStage is called.
void AggregationPipelineForm::deleteKeyPressed() { post(DeleteKeyPressed); }

// The routine and the two values passed to it are set under one lock and read the same way, so a
// call does not mix old and new ones.
void AggregationPipelineForm::setFormatScriptCallback(void *uiForm, std::int64_t formID, FormatScriptFn callback)
{
    std::lock_guard guard(m_lock);
    m_formatForm = uiForm;
    m_formatFormID = formID;
    m_format = callback;
}

// Gives the script back unchanged when there is no routine or the routine writes nothing. nullopt
// is kept for a result that does not fit the largest buffer.
std::optional<std::string> AggregationPipelineForm::formatScript(const std::string &script, std::string &error) const
{
    FormatScriptFn format = nullptr;
    void *form = nullptr;
    std::int64_t formID = 0;
    {
        std::lock_guard guard(m_lock);
        format = m_format;
        form = m_formatForm;
        formID = m_formatFormID;
    }
    if (!format || script.empty())
        return script;
    // Room for twice the script, but at least 4096 bytes: 100 bytes of script get 4096, 10000 get
    // 20001. The upper limit applies from the first try.
    std::size_t capacity = std::min(std::max<std::size_t>(script.size() * 2 + 1, 4096), MaxFormattedScriptBytes);
    for (;;) {
        // The routine is called with m_lock free. Zero filling makes a buffer it does not touch
        // read as an empty text.
        std::vector<char> buffer(capacity, '\0');
        format(form, formID, script.c_str(), buffer.data(), std::int64_t(capacity));
        // Whatever the routine did, nothing is read past the buffer.
        buffer.back() = '\0';
        const std::size_t length = std::strlen(buffer.data());
        if (length == 0)
            return script;
        // A routine that cuts a long text keeps whole UTF-8 characters, so a
        // cut text ends up to three bytes short of the last one: only a text
        // that ends further from it surely is whole.
        if (length + 4 < capacity)
            return std::string(buffer.data(), length);
        // With 4096 bytes, up to 4091 count as whole; 4092 to 4095 may be a cut text and lead to
        // another try with 8192. At the limit there is no larger buffer, so the loop ends here.
        if (capacity >= MaxFormattedScriptBytes) {
            error = "The formatted pipeline script is too long.";
            return std::nullopt;
        }
        capacity = std::min(capacity * 2, MaxFormattedScriptBytes);
    }
}

} // namespace korlib::pipeline
