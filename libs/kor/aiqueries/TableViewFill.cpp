/*
 * Fills table fields with AI values in batches and later writes the accepted rows back to the
 * table. run reads the page's dataset, asks once per batch and builds two new datasets: the rows
 * as sent, and the same rows with the answers and an "AI" flag in front. The page row behind each
 * AI row is remembered in origins under the result dataset's handle. apply uses that entry to
 * carry the ticked rows into the open table view, so it has to be called before release, which
 * drops the entry and both datasets.
 */
#include "TableViewFill.h"

#include "aicenter/ChatCenter.h"
#include "forms/FormJson.h"
#include "notify/NotificationHub.h"
#include "resultset/Datasets.h"
#include "tableview/TableView.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <limits>
#include <map>
#include <mutex>
#include <regex>
#include <set>

namespace korlib::aiqueries::fill {

namespace json = korlib::forms::json;
using resultset::CellView;
using resultset::ResultColumn;
using resultset::ResultStore;

namespace {

// A 32-bit number of digits only; nullopt past the range.
std::optional<std::int32_t> number32(std::string_view digits)
{
    std::int32_t value = 0;
    // Digits left over count as failure, just like a value out of range: "2147483647" is accepted,
    // "2147483648" is not. An empty text fails too.
    const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (code != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Strips control characters as well as white space from both ends. The casts are needed because
// isspace and iscntrl are undefined for negative char values, which bytes of UTF-8 text can be. A
// text of blanks alone becomes empty, which parseRecords takes as all rows when filling.
std::string trimmedCopy(const std::string &text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && (std::isspace(static_cast<unsigned char>(text[from])) ||
                         std::iscntrl(static_cast<unsigned char>(text[from]))))
        ++from;
    while (to > from && (std::isspace(static_cast<unsigned char>(text[to - 1])) ||
                         std::iscntrl(static_cast<unsigned char>(text[to - 1]))))
        --to;
    return text.substr(from, to - from);
}

// Leaves out entries that are empty or no text, so a list of nothing but blank names counts as no
// fields at all in run.
std::vector<std::string> textsOf(void *list)
{
    std::vector<std::string> texts;
    for (std::int64_t i = 0; i < variants::listSize(list); ++i)
        if (std::optional<std::string> text = variants::asString(variants::listGet(list, i)); text && !text->empty())
            texts.push_back(*text);
    return texts;
}

// The column of the field; the row id a table is read with (which carries
// its key's name on SQLite) is no field.
int columnNamed(const ResultStore &store, const std::string &name)
{
    // Gives the first match, or -1 if there is none. The display name is what tells the row id
    // from a real field of the same name.
    for (int i = 0; i < store.columnCount(); ++i)
        if (store.column(i).name == name && store.column(i).displayName != tableview::RowidColumn)
            return i;
    return -1;
}

// What apply needs of an AI dataset: the page row behind each AI row (-1
// for a new one) and the fields the AI filled.
struct Origin {
    // Indexed by the row of the AI dataset, so each row appended there needs exactly one entry
    // here.
    std::vector<std::int32_t> pageRows;
    std::vector<std::string> targets;
};
std::mutex originLock;
// Entries are added by run, copied by apply and erased by release, each time under originLock.
std::map<const void *, Origin> origins;

void postProgress(const void *context, void *query, std::int64_t progressed, std::int64_t total)
{
    void *info = variants::mapCreate();
    variants::mapSet(info, "progressed_count", variants::createInt64(progressed));
    variants::mapSet(info, "total_count", variants::createInt64(total));
    NotificationHub::post(context, "TableViewAIFillProgressed", query, info);
    // The map is gone as soon as post has returned, so a receiver must not keep the pointer.
    variants::mapDelete(info);
}

// The JSON array of the answer: the first "[" to the last "]", so that a
// code fence or a sentence around it does no harm.
std::optional<json::Value> answerArray(const std::string &answer)
{
    // For an answer such as "Here you are: [{"#":1}] Done." the span is [{"#":1}]. A single object
    // without brackets around it gives nullopt, as does text in the span that is not valid JSON.
    const std::size_t from = answer.find('[');
    const std::size_t to = answer.rfind(']');
    if (from == std::string::npos || to == std::string::npos || to < from)
        return std::nullopt;
    std::optional<json::Value> value = json::parse(std::string_view(answer).substr(from, to - from + 1));
    if (!value || value->type != json::Value::Type::Array)
        return std::nullopt;
    return value;
}

// The AI's value of a field as the text stored in the cell; nullopt when
// it gave none (an explicit null becomes a NULL cell).
std::optional<std::optional<std::string>> valueOf(const json::Value &record, const std::string &field)
{
    // The two levels of optional mean different things: an empty outer one leaves the cell as it
    // is, an empty inner one overwrites it with NULL.
    const json::Value *value = record.member(field);
    if (!value)
        return std::nullopt;
    switch (value->type) {
    case json::Value::Type::Null: return std::optional<std::string>();
    // Booleans are stored as 1 and 0, and a nested array or object as its compact JSON text, since
    // a cell takes one text.
    case json::Value::Type::Bool: return std::optional<std::string>(value->boolean ? "1" : "0");
    case json::Value::Type::Number:
    case json::Value::Type::String: return std::optional<std::string>(value->text);
    default: return std::optional<std::string>(json::writeCompact(*value));
    }
}

// A flag the grid wrote may come back as a number or as a text.
bool isTicked(const CellView &flag)
{
    switch (flag.kind) {
    case resultset::CellKind::Integer: return flag.integer != 0;
    case resultset::CellKind::Float: return flag.real != 0;
    case resultset::CellKind::Text: {
        std::string text(flag.bytes);
        // Lower-cased first, so "True" and "TRUE" count as well. A NULL flag falls to the default
        // below and is not ticked.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text == "1" || text == "-1" || text == "true";
    }
    default: return false;
    }
}

} // namespace

// Reads the "records" text in one of two ways. With insert it is a count of new rows and rows
// stays empty; otherwise it is a selection of page rows, counted from 1 in the text and from 0 in
// the result. On failure error holds the message.
std::optional<RecordChoice> parseRecords(const std::string &text, bool insert, std::int32_t rowCount,
                                         std::string &error)
{
    RecordChoice choice;
    choice.insert = insert;
    const std::string records = trimmedCopy(text);
    if (insert) {
        static const std::regex digits(R"(^\d+$)");
        // The pattern keeps out signs, which from_chars would take: "5" asks for five rows, while
        // "0", "-2", "3-4" and an empty text are refused.
        const std::optional<std::int32_t> count =
            std::regex_match(records, digits) ? number32(records) : std::nullopt;
        if (!count || *count < 1) {
            error = "The number of records to insert is not valid: \"" + text + "\".";
            return std::nullopt;
        }
        choice.insertCount = *count;
        return choice;
    }
    // No selection means the whole page: a page of 3 records gives rows 0, 1 and 2. An empty page
    // is an error, because there would be nothing to ask about.
    if (records.empty()) {
        for (std::int32_t row = 0; row < rowCount; ++row)
            choice.rows.push_back(row);
        if (choice.rows.empty())
            error = "The page has no records to fill.";
        return choice.rows.empty() ? std::nullopt : std::optional(choice);
    }
    // The first pattern checks the shape of the whole text. This has to happen before the second
    // one searches for items, since a search would silently skip anything between them.
    static const std::regex list(R"(^\d+(-\d+)?(\s*,\s*\d+(-\d+)?)*$)");
    static const std::regex item(R"((\d+)(?:-(\d+))?)");
    const auto invalid = [&] {
        error = "The records \"" + text + "\" are not valid for a page of " + std::to_string(rowCount) + " records.";
        return std::nullopt;
    };
    if (!std::regex_match(records, list))
        return invalid();
    // A set sorts the rows and drops repeats, so no row is sent twice: "5, 1-3, 2" on a page of 10
    // gives 0, 1, 2 and 4.
    std::set<std::int32_t> rows;
    for (auto at = std::sregex_iterator(records.begin(), records.end(), item); at != std::sregex_iterator(); ++at) {
        const std::optional<std::int32_t> first = number32((*at)[1].str());
        const std::optional<std::int32_t> last = (*at)[2].matched ? number32((*at)[2].str()) : first;
        // A range has to rise, so "5-2" and "4-4" are both refused, and so is 0 or a number past
        // the page. One bad item rejects the whole text; no partial choice is returned.
        if (!first || !last || *first < 1 || *last > rowCount || ((*at)[2].matched && *first >= *last))
            return invalid();
        for (std::int32_t row = *first; row <= *last; ++row)
            rows.insert(row - 1);
    }
    choice.rows.assign(rows.begin(), rows.end());
    return choice;
}

std::string batchPrompt(const std::string &request, const std::vector<std::string> &targets,
                        const std::vector<std::string> &sources, const std::string &recordsJson)
{
    // Field names go into the prompt as JSON arrays, so that a name with a comma or a quotation
    // mark stays one name and matches the keys expected in the answer.
    json::Value fillList = json::Value::array();
    for (const std::string &target : targets)
        fillList.push(json::Value::string(target));
    json::Value referenceList = json::Value::array();
    for (const std::string &source : sources)
        referenceList.push(json::Value::string(source));
    std::string prompt = request;
    prompt += "\n\nFill the fields " + json::writeCompact(fillList) + " of each record below";
    if (!sources.empty())
        prompt += ", using the fields " + json::writeCompact(referenceList) + " as reference";
    // recordsJson is inserted as it stands and must already be valid JSON. Asking for the same
    // order matters, because takeBatchAnswer pairs records with rows by position.
    prompt += ". Answer with one JSON array only: one object per record, in the same order, with the key \"#\" of "
              "the record and one key per field to fill.\n\n```json\n{\"fill\":" +
              json::writeCompact(fillList) + ",\"records\":" + recordsJson + "}\n```";
    return prompt;
}

bool isFill(void *extraInfo)
{
    // Tests only that a "dataset" entry is present. Whether that dataset is still open is found
    // out in run, which can report it.
    void *map = variants::asMap(extraInfo);
    return map && variants::mapGet(map, "dataset");
}

namespace {

// What the steps of a run share: the page's rows and fields it reads, the
// rows it works on, the two datasets it fills and where their rows came from.
struct FillRun {
    // A reference into the dataset that run holds by shared pointer, so a FillRun must not outlive
    // that pointer.
    const ResultStore &page;
    std::vector<std::string> targets;
    std::vector<std::string> sources;
    // Column numbers of the page. Position c in this list is column c of source but column c + 1
    // of filled, because of the flag in front.
    std::vector<int> shown;
    RecordChoice choice;
    std::shared_ptr<ResultStore> source;
    std::shared_ptr<ResultStore> filled;
    Origin origin;
};

// The fields shown: references and destinations, in the table's order.
std::vector<int> shownColumns(const ResultStore &page, const std::vector<std::string> &targets,
                              const std::vector<std::string> &sources)
{
    // Walking the page's columns keeps the table's order, and a field that is both destination and
    // reference appears once.
    std::vector<int> shown;
    for (int i = 0; i < page.columnCount(); ++i) {
        const std::string &name = page.column(i).name;
        if (page.column(i).displayName == tableview::RowidColumn)
            continue;
        if (std::find(targets.begin(), targets.end(), name) != targets.end() ||
            std::find(sources.begin(), sources.end(), name) != sources.end())
            shown.push_back(i);
    }
    return shown;
}

bool fieldsPresent(const ResultStore &page, const std::vector<std::string> &fields, std::string &error)
{
    // Has to succeed for the sources before batchRecords runs, which uses the column number it
    // looks up without testing for -1.
    for (const std::string &field : fields)
        if (columnNamed(page, field) < 0) {
            error = "The table has no field \"" + field + "\".";
            return false;
        }
    return true;
}

// The dataset of the rows as sent (the shown fields, editable and of no
// table) and the one the AI fills, which has the "AI" flag in front.
void makeStores(FillRun &fill)
{
    std::vector<ResultColumn> columns;
    for (int i : fill.shown) {
        ResultColumn column = fill.page.column(i);
        column.editable = true;
        column.originSchema.clear();
        column.originTable.clear();
        column.originColumn.clear();
        columns.push_back(std::move(column));
    }
    // Made before the flag is inserted into columns, so this dataset has the shown fields alone.
    fill.source = std::make_shared<ResultStore>(columns, fill.page.connType(), fill.page.codePage());
    ResultColumn flag;
    flag.name = flag.displayName = "AI";
    flag.fieldType = resultset::FieldType::Bool;
    flag.editable = true;
    columns.insert(columns.begin(), flag);
    // The program shows a Boolean field as one only in a result of no
    // particular system; the flag must be one.
    fill.filled = std::make_shared<ResultStore>(columns, libkorInterface::ccUnknown, fill.page.codePage());
}

// The records of one batch as sent: their number in the run and, for page
// rows, the reference fields.
json::Value batchRecords(const FillRun &fill, std::int64_t progressed, std::int64_t count)
{
    json::Value records = json::Value::array();
    for (std::int64_t n = 0; n < count; ++n) {
        json::Value record = json::Value::object();
        // The number counts through the whole run, not the batch: after 20 finished rows the next
        // batch starts with 21. For new rows it is all the record holds, since there are no field
        // values to send.
        record.add("#", json::Value::number(std::to_string(progressed + n + 1)));
        if (!fill.choice.insert) {
            const std::int32_t row = fill.choice.rows[std::size_t(progressed + n)];
            for (const std::string &field : fill.sources) {
                const int column = columnNamed(fill.page, field);
                // NULL is sent as a JSON null, which keeps it apart from an empty text. Other
                // values go as their full text, whatever the column's type.
                record.add(field, fill.page.isNull(row, column)
                                      ? json::Value::null()
                                      : json::Value::string(fill.page.text(row, column, resultset::TextForm::Full)));
            }
        }
        records.push(std::move(record));
    }
    return records;
}

// Adds a batch's rows to both datasets, with the destination values the
// answer gives; a row the AI gave a value is flagged.
void takeBatchAnswer(FillRun &fill, const json::Value &answered, std::int64_t progressed, std::int64_t count)
{
    const ResultStore &page = fill.page;
    for (std::int64_t n = 0; n < count; ++n) {
        // Records are matched by position; the "#" in the answer is not read. If the answer has
        // fewer records than the batch, the remaining rows are still added without AI values,
        // which keeps the numbering of later batches right. Surplus records are ignored.
        const json::Value *record = std::size_t(n) < answered.items.size() ? &answered.items[std::size_t(n)]
                                                                            : nullptr;
        std::vector<CellView> cells;
        std::int32_t aiRow = -1;
        const std::int32_t pageRow = fill.choice.insert ? -1 : fill.choice.rows[std::size_t(progressed + n)];
        // Page rows start out as copies in both datasets, with an extra NULL in front for the
        // flag. New rows go into the filled dataset only, so the source dataset stays empty for an
        // insert.
        if (pageRow >= 0) {
            for (int i : fill.shown)
                cells.push_back(page.cell(pageRow, i));
            fill.source->appendRow(cells);
            cells.insert(cells.begin(), CellView::null());
            fill.filled->appendRow(cells);
            aiRow = fill.filled->rowCount() - 1;
        } else {
            aiRow = fill.filled->appendEmptyRow();
        }
        // Pushed for each row, new ones included with -1, so that this list and the filled dataset
        // stay in step.
        fill.origin.pageRows.push_back(pageRow);
        bool gave = false;
        for (std::size_t c = 0; record && c < fill.shown.size(); ++c) {
            const std::string &field = page.column(fill.shown[c]).name;
            // The answer may also repeat reference fields; only destinations are taken from it.
            if (std::find(fill.targets.begin(), fill.targets.end(), field) == fill.targets.end())
                continue;
            const std::optional<std::optional<std::string>> value = valueOf(*record, field);
            if (!value)
                continue;
            // With shown holding page columns 2 and 5, a value for column 5 has c = 1 and goes
            // into column 2 of the filled dataset. A field the answer leaves out is skipped above
            // and keeps its copied value.
            fill.filled->updateCell(aiRow, int(c) + 1, *value ? CellView::ofText(**value) : CellView::null());
            gave = true;
        }
        if (gave)
            fill.filled->updateCell(aiRow, 0, CellView::ofInteger(0));
    }
}

} // namespace

// Blocks until each batch is answered or one of them ends the run. nullopt with a message in error
// is a failure; nullopt with an empty error is a cancel, and executeFill relies on that
// difference.
std::optional<FillResult> run(const void *context, void *query, void *config, const std::string &request,
                              void *extraInfo, const std::atomic<bool> &cancel, std::string &error)
{
    void *map = variants::asMap(extraInfo);
    // This shared pointer is held until the function returns, which keeps page and the reference
    // inside FillRun valid through all the questions.
    const std::shared_ptr<resultset::DatasetObject> dataset =
        resultset::findDataset(variants::asWeakPointer(variants::mapGet(map, "dataset")));
    if (!dataset) {
        error = "The table's rows are no longer open.";
        return std::nullopt;
    }
    const ResultStore &page = dataset->store();
    const std::vector<std::string> targets = textsOf(variants::asList(variants::mapGet(map, "targetfields")));
    const std::vector<std::string> sources = textsOf(variants::asList(variants::mapGet(map, "sourcefields")));
    if (targets.empty()) {
        error = "Choose at least one destination field.";
        return std::nullopt;
    }
    const std::vector<int> shown = shownColumns(page, targets, sources);
    if (!fieldsPresent(page, targets, error) || !fieldsPresent(page, sources, error))
        return std::nullopt;
    // A missing "records" entry reads as an empty text: all rows of the page when filling, an
    // error when inserting.
    const std::optional<RecordChoice> choice =
        parseRecords(variants::asString(variants::mapGet(map, "records")).value_or(std::string()),
                     variants::asBool(variants::mapGet(map, "insert")), page.rowCount(), error);
    if (!choice)
        return std::nullopt;

    FillRun fill{page, targets, sources, shown, *choice, nullptr, nullptr, {}};
    makeStores(fill);
    const std::int64_t total = choice->insert ? choice->insertCount : std::int64_t(choice->rows.size());
    fill.origin.targets = targets;
    std::int64_t progressed = 0;
    // Posted before the first question, so a listener knows the total while the first answer is
    // still awaited.
    postProgress(context, query, 0, total);
    while (progressed < total) {
        // The last batch takes what is left. If BatchSize were 20, then 45 rows would go out as
        // 20, 20 and 5.
        const std::int64_t count = std::min<std::int64_t>(BatchSize, total - progressed);
        const json::Value records = batchRecords(fill, progressed, count);
        const aicenter::SingleAnswer answer =
            aicenter::ChatCenter::ask(context, config, batchPrompt(request, targets, sources, json::writeCompact(records)),
                                      cancel);
        // The flag is tested as well as the answer, since a cancel can arrive after the answer was
        // already complete.
        if (answer.cancelled || cancel) {
            error.clear();
            return std::nullopt;
        }
        if (!answer.error.empty()) {
            error = answer.error;
            return std::nullopt;
        }
        // An unreadable batch ends the whole run and drops the earlier batches. Nothing has been
        // registered at this point, so there is nothing to release.
        const std::optional<json::Value> answered = answerArray(answer.text);
        if (!answered) {
            error = "The AI's answer holds no list of records.";
            return std::nullopt;
        }
        takeBatchAnswer(fill, *answered, progressed, count);
        progressed += count;
        postProgress(context, query, progressed, total);
    }

    FillResult result;
    // Registered only once all batches are in, so the handles that leave this function always
    // belong to complete datasets. From here on they last until release.
    result.sourceDataset = resultset::registerDataset(fill.source);
    result.resultDataset = resultset::registerDataset(fill.filled);
    std::lock_guard locker(originLock);
    origins.emplace(result.resultDataset, std::move(fill.origin));
    return result;
}

void release(const FillResult &result)
{
    {
        // The entry goes before the datasets do, so an apply that starts in between finds no
        // origin and stops with a message. The lock ends with this block and is not held while the
        // datasets are released.
        std::lock_guard locker(originLock);
        origins.erase(result.resultDataset);
    }
    resultset::releaseDataset(result.sourceDataset);
    resultset::releaseDataset(result.resultDataset);
}

bool apply(const void *context, void *resultDataset, void *formService, std::string &error)
{
    // A copy, so that originLock is not held while the view is edited and posted, and a release
    // meanwhile cannot take the rows away from under the loop.
    Origin origin;
    {
        std::lock_guard locker(originLock);
        const auto found = origins.find(resultDataset);
        if (found == origins.end()) {
            error = "The AI's rows are no longer there.";
            return false;
        }
        origin = found->second;
    }
    const std::shared_ptr<resultset::DatasetObject> filled = resultset::findDataset(resultDataset);
    const std::shared_ptr<tableview::TableView> view = tableview::of(context, formService);
    // The dataset the view shows now, which need not be the one the run read; the row numbers are
    // therefore checked again below.
    const std::shared_ptr<resultset::DatasetObject> page = view ? resultset::findDataset(view->dataset()) : nullptr;
    if (!filled || !page) {
        error = "The table's rows are no longer open.";
        return false;
    }
    const ResultStore &ai = filled->store();
    // Bounded by both sizes, because a row without an entry in pageRows has no known place in the
    // table.
    for (std::int32_t row = 0; row < ai.rowCount() && std::size_t(row) < origin.pageRows.size(); ++row) {
        if (!isTicked(ai.cell(row, 0)))
            continue;
        std::int32_t pageRow = origin.pageRows[std::size_t(row)];
        if (pageRow < 0) {
            view->addRow();
            // The number is read after addRow, taking the new row to be the last of the page.
            pageRow = page->store().rowCount() - 1;
        } else if (pageRow >= page->store().rowCount()) {
            // Earlier turns of the loop may already have put edits into the view, so they are
            // cancelled before the failure is reported.
            view->cancelAll();
            error = "The table's page changed since the AI was asked.";
            return false;
        }
        for (const std::string &field : origin.targets) {
            const int from = columnNamed(ai, field);
            const int to = columnNamed(page->store(), field);
            // Cells the AI gave no value for are unchanged and are left out, so what the table
            // holds there is not overwritten. A field that either side no longer has is passed
            // over as well.
            if (from < 0 || to < 0 || !ai.cellChanged(row, from))
                continue;
            const CellView value = ai.cell(row, from);
            if (value.kind == resultset::CellKind::Null) {
                // A null pointer stands for NULL. An empty text takes the other branch, where
                // data() is not null and the size is 0, so the two stay distinct.
                view->updateCell(to, pageRow, nullptr, 0);
            } else {
                const std::string text = ai.text(row, from, resultset::TextForm::Full);
                view->updateCell(to, pageRow, text.data(), std::int64_t(text.size()));
            }
        }
    }
    // The kept rows go in together or not at all: a row the database
    // refuses leaves every row as it was, and the message names it.
    std::size_t written = 0;
    if (!view->postAllOrNone(written)) {
        error = view->lastError();
        return false;
    }
    return true;
}

} // namespace korlib::aiqueries::fill
