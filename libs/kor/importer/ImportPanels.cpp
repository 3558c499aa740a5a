/*
 * Builds panels of controls whose values are tied to properties of one object in the store. A
 * describe method sets the target, adds sections and bound controls, fills them with read() and
 * posts a refresh. An edit comes back through changed(), which finds the binding, asks refusal()
 * whether the value may stand, writes it under the exclusive lock and then calls applied(), where
 * the format panel moves a dependent row, renews its example and tells the session. The target is
 * looked up again under a lock at each use, so an edit made after the object has gone writes
 * nothing.
 */
#include "ImportPanels.h"

#include "ImportOptionLists.h"
#include "ImportSession.h"
#include "ImportSessionState.h"
#include "callbacks/Callbacks.h"
#include "controls/ControlKinds.h"
#include "notify/NotificationHub.h"

#include <algorithm>
#include <limits>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;
namespace c = controls;

namespace {

// The highest row number a panel offers; rows beyond it are no file's.
constexpr std::int32_t MaxRowNumber = 1'000'000'000;

bool isDigitOrSign(char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+'; }

// Returns the reason for refusing the symbol, or an empty string to accept it. The text must be
// exactly one byte long, so an empty text is refused as well as a longer one. A comma or a point
// passes; a minus is refused because it could not be told from the sign of a number.
std::string decimalSymbolRefusal(const std::string &text)
{
    if (text.size() != 1 || isDigitOrSign(text.front()))
        return uiText("The decimal symbol must be one character other than a digit or a sign.");
    return {};
}

} // namespace

// ---- The panel of a model object's properties ------------------------------------------

SettingsPanel::SettingsPanel(const void *context) : ControlTree(context, ControlKindScrollBox) {}

// Gives the handle only while the object still exists, and nullptr afterwards. It takes the shared
// lock itself, so fetch the handle before taking the exclusive one.
void *SettingsPanel::target() const
{
    auto locker = reading();
    return objectAt(m_target) ? m_target : nullptr;
}

std::string SettingsPanel::message() const { return m_message ? c::getText(m_message, c::prop::Description) : ""; }

// The bindings point at the controls being removed, so they go together with them. The remembered
// message text is emptied too; otherwise showMessage() would take the same refusal on a new label
// for one already shown. The target is kept.
void SettingsPanel::clear()
{
    removeAll(root(), c::prop::Children);
    m_bindings.clear();
    m_message = nullptr;
    m_messageText.clear();
}

// Only stores the handle; the controls keep their old values until read() runs.
void SettingsPanel::setTarget(void *object) { m_target = object; }

KorObject *SettingsPanel::section(const char *caption)
{
    KorObject *made = add(root(), c::prop::Children, ControlKindSection);
    c::setText(made, c::prop::Description, uiText(caption));
    c::set<bool>(made, 12, true); // expandable
    c::set<bool>(made, 13, true); // expanded
    c::set<std::int32_t>(made, c::prop::SizeType, ControlSizeTypeMax);
    return made;
}

// The binding keeps the option values beside the control so that refusal() can check a choice
// against them later. For a list number that importOptionList does not know, the combo box stays
// empty and every choice is refused.
void SettingsPanel::bindChoice(KorObject *parent, const char *caption, std::int32_t property, std::uint32_t optionList)
{
    KorObject *combo = add(parent, c::prop::Children, ControlKindComboBox);
    c::setText(combo, c::prop::Description, uiText(caption));
    c::set<std::int32_t>(combo, 14, ControlComboBoxSelectionsTypeFixed);
    c::set<std::int32_t>(combo, 15, ControlComboBoxValueTypeInt);
    Binding binding{combo, property, Editor::Choice, {}};
    std::vector<c::FetchItem> items;
    if (const auto options = importOptionList(optionList))
        for (const OptionItem &option : *options) {
            // The list item carries the number itself in its pointer field; it points at nothing
            // and must not be dereferenced.
            items.push_back({uiText(option.text), reinterpret_cast<void *>(option.value)});
            binding.choices.push_back(option.value);
        }
    // Without a size the list would take the narrowest width, which cuts
    // even a three-letter choice; a list of longer names gets the room of
    // its longest one.
    std::size_t longest = 0;
    for (const c::FetchItem &item : items)
        longest = std::max(longest, item.text.size());
    // The length measured is that of the text as shown, after uiText. MDY with 3 characters or
    // Base64 with 6 gets the small size; a list with a text of more than 8 gets the normal one.
    c::set<std::int32_t>(combo, c::prop::SizeType, longest <= 8 ? ControlSizeTypeSmall : ControlSizeTypeNormal);
    setFetchItems(combo, std::move(items));
    m_bindings.push_back(std::move(binding));
}

// The limits given here guide the control only. The base refusal() checks 0 to MaxRowNumber
// whatever the minimum, so a stricter rule, such as a first data row of at least 1, must also
// stand in the derived panel's refusal().
void SettingsPanel::bindRow(KorObject *parent, const char *caption, std::int32_t property, std::int32_t minimum)
{
    KorObject *spin = add(parent, c::prop::Children, ControlKindSpinEdit);
    c::setText(spin, c::prop::Description, uiText(caption));
    c::set<std::int32_t>(spin, 16, 1);
    c::set<std::int32_t>(spin, 17, minimum);
    c::set<std::int32_t>(spin, 18, MaxRowNumber);
    m_bindings.push_back({spin, property, Editor::Row, {}});
}

// enabledBy is the property of a flag on the same object: the field can be used only while that
// flag is set. read() takes a negative number to mean that no flag governs the field.
void SettingsPanel::bindText(KorObject *parent, const char *caption, std::int32_t property, std::int32_t enabledBy)
{
    KorObject *edit = add(parent, c::prop::Children, ControlKindEdit);
    c::setText(edit, c::prop::Description, uiText(caption));
    m_bindings.push_back({edit, property, Editor::Text, {}, enabledBy});
}

void SettingsPanel::bindFlag(KorObject *parent, const char *caption, std::int32_t property)
{
    KorObject *check = add(parent, c::prop::Children, ControlKindCheckBox);
    c::setText(check, c::prop::Description, uiText(caption));
    m_bindings.push_back({check, property, Editor::Flag, {}});
}

// Until this has run, m_message is null, showMessage() does nothing and message() returns an empty
// text.
void SettingsPanel::addMessageLine()
{
    m_message = add(root(), c::prop::Children, ControlKindLabel);
    c::set<std::int32_t>(m_message, 8, ControlColorStyleError);
    c::set<std::int32_t>(m_message, c::prop::SizeType, ControlSizeTypeMax);
}

// Works in two steps: the values are copied out under the shared lock, then put into the controls
// once it is released. Nothing is posted, so a caller that wants the change shown must post a
// refresh itself. When the target is gone, the controls keep what they had.
void SettingsPanel::read()
{
    struct Value {
        std::int64_t number = 0;
        std::string text;
        bool flag = false;
        bool enabled = true;
    };
    // Runs parallel to m_bindings: values[i] belongs to m_bindings[i] in both loops.
    std::vector<Value> values(m_bindings.size());
    {
        auto locker = reading();
        const KorObject *object = objectAt(m_target);
        if (!object)
            return;
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            const std::int32_t property = m_bindings[i].property;
            switch (m_bindings[i].editor) {
            case Editor::Choice: values[i].number = valueOf<std::int32_t>(*object, property); break;
            case Editor::Row: values[i].number = valueOf<std::uint32_t>(*object, property); break;
            case Editor::Text: values[i].text = textOf(*object, property); break;
            case Editor::Flag: values[i].flag = valueOf<bool>(*object, property); break;
            }
            if (m_bindings[i].enabledBy >= 0)
                values[i].enabled = valueOf<bool>(*object, m_bindings[i].enabledBy);
        }
    }
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        KorObject *description = m_bindings[i].description;
        if (m_bindings[i].enabledBy >= 0)
            c::set<bool>(description, c::prop::Enabled, values[i].enabled);
        switch (m_bindings[i].editor) {
        case Editor::Choice: c::set<std::int64_t>(description, c::prop::ComboIntValue, values[i].number); break;
        case Editor::Row:
            // The stored row is an unsigned 32-bit number and the control takes a signed one.
            // Without the limit a stored 4000000000 would turn negative; with it the control shows
            // 1000000000. The stored value itself is not altered.
            c::set<std::int32_t>(description, 15,
                                 std::int32_t(std::min<std::int64_t>(values[i].number, MaxRowNumber)));
            break;
        case Editor::Text: c::setText(description, c::prop::EditText, values[i].text); break;
        case Editor::Flag: c::set<bool>(description, c::prop::Checked, values[i].flag); break;
        }
    }
}

// Announces values that read() has already put into the controls, so it must come after read().
void SettingsPanel::refreshValues()
{
    for (const Binding &binding : m_bindings)
        post(c::NotifyRefresh, binding.description);
}

void SettingsPanel::showMessage(const std::string &text)
{
    // Skipping an unchanged text avoids a needless refresh: changed() calls this with an empty
    // text after each accepted edit, when there is mostly nothing to take away.
    if (!m_message || text == m_messageText)
        return;
    m_messageText = text;
    c::setText(m_message, c::prop::Description, text);
    post(c::NotifyRefresh, m_message);
}

// An empty result accepts the value. The derived panels call this first and add their own rules
// only when it has found nothing, so they can count on a choice being in its list and a row number
// being in range.
std::string SettingsPanel::refusal(std::int32_t, const Binding &binding, std::int64_t number, const std::string &) const
{
    if (binding.editor == Editor::Choice &&
        std::find(binding.choices.begin(), binding.choices.end(), number) == binding.choices.end())
        return uiText("Choose one of the items of the list.");
    if (binding.editor == Editor::Row && (number < 0 || number > MaxRowNumber))
        return uiText("A row number must lie between 0 and %d.", {std::to_string(MaxRowNumber)});
    return {};
}

// Called after an accepted value has been written and the lock released, so an override may take
// either lock itself.
void SettingsPanel::applied(std::int32_t) {}

// Takes an edit from the control into the store. Controls without a binding, such as sections and
// labels, end at the search. A refused value never reaches the store, and applied() runs only
// after a write to an object that still exists.
void SettingsPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const auto found = std::find_if(m_bindings.begin(), m_bindings.end(),
                                    [&](const Binding &binding) { return binding.description == description; });
    if (found == m_bindings.end())
        return;
    const Binding &binding = *found;
    std::int64_t number = 0;
    std::string text;
    switch (binding.editor) {
    case Editor::Choice: number = c::get<std::int64_t>(description, c::prop::ComboIntValue); break;
    case Editor::Row: number = c::get<std::int32_t>(description, 15); break;
    case Editor::Text: text = c::getText(description, c::prop::EditText); break;
    case Editor::Flag: number = c::get<bool>(description, c::prop::Checked) ? 1 : 0; break;
    }
    // Asked before the exclusive lock is taken, because the format panel's refusal() takes the
    // shared lock to read the other rows.
    const std::string refused = refusal(binding.property, binding, number, text);
    if (!refused.empty()) {
        // The control shows the stored value again.
        read();
        post(c::NotifyRefresh, description);
        showMessage(refused);
        return;
    }
    {
        auto locker = writing();
        KorObject *object = objectAt(m_target);
        if (!object)
            return;
        // The types must be those of the stored properties, int32 for a choice and uint32 for a
        // row, because setValueOf leaves a property of another type unwritten without a word.
        switch (binding.editor) {
        case Editor::Choice: setValueOf<std::int32_t>(*object, binding.property, std::int32_t(number)); break;
        case Editor::Row: setValueOf<std::uint32_t>(*object, binding.property, std::uint32_t(number)); break;
        case Editor::Text: setText(*object, binding.property, text); break;
        case Editor::Flag: setValueOf<bool>(*object, binding.property, number != 0); break;
        }
    }
    // An accepted value takes away the message left by an earlier refusal.
    showMessage({});
    // The inputs of use only under this flag follow it.
    if (binding.editor == Editor::Flag)
        for (const Binding &dependent : m_bindings)
            if (dependent.enabledBy == binding.property) {
                // The controls are set directly instead of through read(), since only the enabled
                // state has changed. Clearing Year Delimiter, for instance, greys out Year
                // Delimiter Symbol, whose stored text is kept.
                c::set<bool>(dependent.description, c::prop::Enabled, number != 0);
                post(c::NotifyRefresh, dependent.description);
            }
    applied(binding.property);
}

// ---- The format panel -------------------------------------------------------------------------

ImportFormatPanel::ImportFormatPanel(const void *context, std::weak_ptr<ImportSession> session)
    : SettingsPanel(context), m_session(std::move(session))
{
}

// Rebuilds the controls only when the import type changes; another import of the same type gets
// the existing ones with its own values. XML and JSON have no rows section, and a type such as
// dBase, which is neither text, tagged nor Excel, gets the message line alone. The target is set
// first because read() and the example both work from it.
void ImportFormatPanel::describe(void *import, std::int32_t importType)
{
    setTarget(import);
    if (importType != m_type) {
        m_type = importType;
        clear();
        const bool text = delimitedTextType(importType);
        const bool tagged = importType == ImportTypeXML || importType == ImportTypeJSON;
        const bool rows = text || importType == ImportTypeExcel;
        const bool formats = text || tagged || importType == ImportTypeExcel;
        // A source's encoding, delimiters and record tag are its own; the
        // wizard edits them beside the panel. The message line comes first,
        // where the page shows it without scrolling.
        addMessageLine();
        // clear() has just removed the old label, and a type without the date section makes no new
        // one, so the pointer must not survive.
        m_example = nullptr;
        if (rows) {
            KorObject *lines = section("Rows");
            // 0 is allowed and means that the source has no field name row; refusal() then skips
            // the comparison with the first data row.
            bindRow(lines, "Field Name Row", ImportProp::FieldNameRow, 0);
            bindRow(lines, "First Data Row", ImportProp::FirstDataRow, 1);
            bindRow(lines, "Last Data Row", ImportProp::LastDataRow, 0);
        }
        if (formats) {
            KorObject *dates = section("Date and Time");
            bindChoice(dates, "Date Order", ImportProp::DateOrder, MiscImportDateOrder);
            bindChoice(dates, "Date Time Order", ImportProp::DateTimeOrder, MiscImportDateTimeOrder);
            bindText(dates, "Date Delimiter", ImportProp::DateDelimiter);
            bindFlag(dates, "Year Delimiter", ImportProp::UseYearDelimiter);
            bindText(dates, "Year Delimiter Symbol", ImportProp::YearDelimiter, ImportProp::UseYearDelimiter);
            bindText(dates, "Time Delimiter", ImportProp::TimeDelimiter);
            m_example = add(dates, c::prop::Children, ControlKindLabel);
            c::set<std::int32_t>(m_example, c::prop::SizeType, ControlSizeTypeMax);
            KorObject *numbers = section("Numbers and Binary Data");
            bindText(numbers, "Decimal Symbol", ImportProp::DecimalSymbol);
            bindChoice(numbers, "Binary Data Encoding", ImportProp::BinaryDataEncoding, MiscImportBinaryDataEncoding);
        }
        // The values go in before the refresh of the root is posted, so the new controls are
        // announced already filled.
        read();
        showDateTimeExample();
        post(c::NotifyRefresh, root());
        return;
    }
    // The same controls: only their values are shown again.
    read();
    refreshValues();
    showDateTimeExample();
}

// Copies the settings under the shared lock and formats them after releasing it. Without the
// label, for a type that has no date section, there is nothing to do.
void ImportFormatPanel::showDateTimeExample()
{
    if (!m_example)
        return;
    std::int32_t dateTimeOrder = 0, dateOrder = 0;
    bool useYearDelimiter = false;
    std::string dateDelimiter, yearDelimiter, timeDelimiter;
    {
        auto locker = reading();
        const KorObject *import = objectAt(target());
        if (!import)
            return;
        dateTimeOrder = valueOf<std::int32_t>(*import, ImportProp::DateTimeOrder);
        dateOrder = valueOf<std::int32_t>(*import, ImportProp::DateOrder);
        useYearDelimiter = valueOf<bool>(*import, ImportProp::UseYearDelimiter);
        dateDelimiter = textOf(*import, ImportProp::DateDelimiter);
        yearDelimiter = textOf(*import, ImportProp::YearDelimiter);
        timeDelimiter = textOf(*import, ImportProp::TimeDelimiter);
    }
    c::setText(m_example, c::prop::Description,
               uiText("Date Time Example") + ": " +
                   ImportSession::formattedDateTimeExample(dateTimeOrder, dateOrder, dateDelimiter, useYearDelimiter,
                                                           yearDelimiter, timeDelimiter));
    post(c::NotifyRefresh, m_example);
}

// Judges the row numbers together: the stored rows are read, the edited one is put in its place,
// and the rules are applied to the result. With names in row 1, data from row 2 and a last row of
// 10, a first data row of 11 is refused because 10 comes before it; with a last row of 0 it would
// pass.
std::string ImportFormatPanel::refusal(std::int32_t property, const Binding &binding, std::int64_t number,
                                       const std::string &text) const
{
    if (std::string refused = SettingsPanel::refusal(property, binding, number, text); !refused.empty())
        return refused;
    std::uint32_t fieldNameRow = 0, firstDataRow = 0, lastDataRow = 0;
    {
        auto locker = reading();
        const KorObject *import = objectAt(target());
        if (!import)
            return {};
        fieldNameRow = valueOf<std::uint32_t>(*import, ImportProp::FieldNameRow);
        firstDataRow = valueOf<std::uint32_t>(*import, ImportProp::FirstDataRow);
        lastDataRow = valueOf<std::uint32_t>(*import, ImportProp::LastDataRow);
    }
    const auto row = std::uint32_t(std::max<std::int64_t>(number, 0));
    switch (property) {
    case ImportProp::FieldNameRow:
        fieldNameRow = row;
        // While the first data row follows, applied() will write the name row plus one, so that
        // future value is the one to check. A name row of 4 is judged with data from row 5 and is
        // refused if the last row is 3. The highest number is refused here because the row after
        // it would exceed MaxRowNumber.
        if (firstDataRowFollows()) {
            if (row >= std::uint32_t(MaxRowNumber))
                return uiText("A row number must lie between 0 and %d.", {std::to_string(MaxRowNumber - 1)});
            firstDataRow = row + 1;
        }
        break;
    case ImportProp::FirstDataRow: firstDataRow = row; break;
    case ImportProp::LastDataRow: lastDataRow = row; break;
    case ImportProp::DecimalSymbol: return decimalSymbolRefusal(text);
    // Leaves before the row rules, so that rows already in conflict in the store cannot block an
    // edit of, say, the date order.
    default: return {};
    }
    if (firstDataRow < 1)
        return uiText("The first data row must be 1 or more.");
    if (fieldNameRow != 0 && fieldNameRow >= firstDataRow)
        return uiText("The field name row must come before the first data row.");
    // 0 reads to the end of the source.
    if (lastDataRow != 0 && lastDataRow < firstDataRow)
        return uiText("The last data row cannot come before the first data row.");
    return {};
}

// Carries out what follows from a written setting and then tells the session. The session is held
// weakly: if it has ended, the settings are still kept and only the notice is dropped. The shared
// pointer taken here keeps it alive until the method returns.
void ImportFormatPanel::applied(std::int32_t property)
{
    const std::shared_ptr<ImportSession> session = m_session.lock();
    // Fetched before the exclusive lock below, because target() takes the shared lock itself.
    void *const importHandle = target();
    if (property == ImportProp::FirstDataRow) {
        auto locker = reading();
        // Tells a row chosen by the user from one the panel wrote. If a name row of 3 made the
        // first data row 4, entering 4 changes nothing, while entering 6 marks the row as set
        // apart. Going back to 4 does not remove the mark here.
        if (const KorObject *import = objectAt(importHandle);
            import && valueOf<std::uint32_t>(*import, ImportProp::FirstDataRow) != m_followedFirstDataRow)
            m_firstDataRowSetApart = true;
    }
    if (property == ImportProp::FieldNameRow && firstDataRowFollows()) {
        bool moved = false;
        {
            auto locker = writing();
            if (KorObject *import = objectAt(importHandle)) {
                // A name row of 0 gives a first data row of 1. The sum stays within MaxRowNumber
                // because refusal() has already turned away a name row that high.
                const std::uint32_t first = valueOf<std::uint32_t>(*import, ImportProp::FieldNameRow) + 1;
                m_followedFirstDataRow = first;
                // Must be compared before the next line overwrites the old value; it decides
                // whether the controls are shown again and whether the session hears of a second
                // change.
                moved = valueOf<std::uint32_t>(*import, ImportProp::FirstDataRow) != first;
                setValueOf<std::uint32_t>(*import, ImportProp::FirstDataRow, first);
            }
        }
        if (moved) {
            read();
            refreshValues();
        }
        // The session hears of the name row first and of the first data row only if it moved. Both
        // values are already stored and the lock is released by then.
        if (session)
            session->formatChanged(property);
        if (moved && session)
            session->formatChanged(ImportProp::FirstDataRow);
        return;
    }
    switch (property) {
    case ImportProp::DateTimeOrder:
    case ImportProp::DateOrder:
    case ImportProp::DateDelimiter:
    case ImportProp::UseYearDelimiter:
    case ImportProp::YearDelimiter:
    // Each setting that the example is formatted from is listed here; one left out would leave the
    // label showing the old form.
    case ImportProp::TimeDelimiter: showDateTimeExample(); break;
    default: break;
    }
    if (session)
        session->formatChanged(property);
}

// ---- The custom field format panel ---------------------------------------------------------

CustomFieldFormatPanel::CustomFieldFormatPanel(const void *context) : SettingsPanel(context) {}

// Rebuilds the panel at every call and offers only the settings that matter for the kind of value.
// A date gets its order, delimiter and year settings; a time gets only the time delimiter; an
// integer or decimal gets only the decimal symbol.
void CustomFieldFormatPanel::describe(void *formatting, std::int32_t valueKind)
{
    clear();
    setTarget(formatting);
    // Text can hold a value in any form, so it gets every setting, and so does a number outside
    // the range from ValueText to ValueTime.
    const bool every = valueKind < ValueText || valueKind > ValueTime || valueKind == ValueText;
    const bool date = every || valueKind == ValueDate || valueKind == ValueDateTime;
    const bool time = every || valueKind == ValueDateTime || valueKind == ValueTime;
    const bool number = every || valueKind == ValueInteger || valueKind == ValueDecimal;
    if (date || time) {
        KorObject *dates = section("Date and Time");
        if (date) {
            bindChoice(dates, "Date Order", FieldFormattingProp::DateOrder, MiscImportDateOrder);
            bindText(dates, "Date Delimiter", FieldFormattingProp::DateDelimiter);
            bindFlag(dates, "Year Delimiter", FieldFormattingProp::UseYearDelimiter);
            bindText(dates, "Year Delimiter Symbol", FieldFormattingProp::YearDelimiter,
                     FieldFormattingProp::UseYearDelimiter);
        }
        // The order of date and time matters only where a value holds both, so a plain date or a
        // plain time does not get it.
        if (every || valueKind == ValueDateTime)
            bindChoice(dates, "Date Time Order", FieldFormattingProp::DateTimeOrder, MiscImportDateTimeOrder);
        if (time)
            bindText(dates, "Time Delimiter", FieldFormattingProp::TimeDelimiter);
    }
    if (number) {
        KorObject *numbers = section(every ? "Numbers and Binary Data" : "Numbers");
        bindText(numbers, "Decimal Symbol", FieldFormattingProp::DecimalSymbol);
        if (every)
            bindChoice(numbers, "Binary Data Encoding", FieldFormattingProp::BinaryDataEncoding,
                       MiscImportBinaryDataEncoding);
    }
    // Added after the sections, so here the message stands below the inputs; it must still come
    // after clear(), which drops the former line.
    addMessageLine();
    read();
    post(c::NotifyRefresh, root());
}

// A field's formatting has no row numbers, so beyond the general checks only the decimal symbol
// has a rule of its own.
std::string CustomFieldFormatPanel::refusal(std::int32_t property, const Binding &binding, std::int64_t number,
                                            const std::string &text) const
{
    if (std::string refused = SettingsPanel::refusal(property, binding, number, text); !refused.empty())
        return refused;
    return property == FieldFormattingProp::DecimalSymbol ? decimalSymbolRefusal(text) : std::string();
}

} // namespace korlib::importer
