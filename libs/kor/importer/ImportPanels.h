// The two property panels of an import form service: the format panel of
// the data-mapping page, which edits how the sources are read (field-name
// and data rows, date, time and number formats), and the custom
// field format panel, which edits the working copy of one field's own
// format. The wizard shows them through its property-panel frames; their
// roots are the form record's two property-scroll-box handles.
//
// Each panel describes only what the source type (or the field's kind of
// value) uses, and is described anew when that changes. A change the user
// makes is checked first: a refused value (the last data row before the
// first, a decimal symbol of two letters) is not written, the control shows
// the stored value again and the panel's message line says why. An accepted
// change is written into the model at once; the format panel then lets the
// session make the previews again.
#pragma once

#include "controls/ControlTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korlib::importer {

class ImportSession;

// A panel whose inputs stand for properties of one model object.
class SettingsPanel : public controls::ControlTree {
public:
    explicit SettingsPanel(const void *context);

    // How a property is edited.
    enum class Editor { Choice, Row, Text, Flag };
    struct Binding {
        KorObject *description = nullptr;
        std::int32_t property = 0;
        Editor editor = Editor::Text;
        // The values a choice offers.
        std::vector<std::int64_t> choices;
        // The flag property the input is of use under: it is enabled
        // exactly while that flag is set; -1 for always.
        std::int32_t enabledBy = -1;
    };

    void changed(KorObject *description) override;

    // The object the inputs edit (read under the store's lock); nil while
    // there is none.
    void *target() const;
    // The text of the message line; empty while nothing was refused.
    std::string message() const;

protected:
    // Drops every description below the root and starts afresh.
    void clear();
    KorObject *section(const char *caption);
    void bindChoice(KorObject *parent, const char *caption, std::int32_t property, std::uint32_t optionList);
    void bindRow(KorObject *parent, const char *caption, std::int32_t property, std::int32_t minimum);
    void bindText(KorObject *parent, const char *caption, std::int32_t property, std::int32_t enabledBy = -1);
    void bindFlag(KorObject *parent, const char *caption, std::int32_t property);
    // The message line, added where the panel shows it.
    void addMessageLine();
    void setTarget(void *object);
    // Puts the target's values into the inputs.
    void read();
    // Tells the panel that every input's value may have changed.
    void refreshValues();

    // Why value may not be written into property; empty when it may.
    virtual std::string refusal(std::int32_t property, const Binding &binding, std::int64_t number,
                                const std::string &text) const;
    // After an accepted change was written.
    virtual void applied(std::int32_t property);

private:
    void showMessage(const std::string &text);

    void *m_target = nullptr;
    std::vector<Binding> m_bindings;
    KorObject *m_message = nullptr;
    std::string m_messageText;
};

// The format panel; it edits the import object's settings.
class ImportFormatPanel : public SettingsPanel {
public:
    ImportFormatPanel(const void *context, std::weak_ptr<ImportSession> session);
    // Describes the panel for sources of importType over import, unless it
    // describes that already; the values are read again either way.
    void describe(void *import, std::int32_t importType);
    std::int32_t describedType() const { return m_type; }

protected:
    std::string refusal(std::int32_t property, const Binding &binding, std::int64_t number,
                        const std::string &text) const override;
    void applied(std::int32_t property) override;

private:
    // The first data row follows the field-name row (one below it) until
    // the user sets a first data row of his own: one that differs from the
    // one last set for him.
    bool firstDataRowFollows() const { return !m_firstDataRowSetApart; }
    // The date and time settings show a sample of what they read.
    void showDateTimeExample();

    std::weak_ptr<ImportSession> m_session;
    std::int32_t m_type = -1;
    KorObject *m_example = nullptr;
    bool m_firstDataRowSetApart = false;
    std::int64_t m_followedFirstDataRow = -1;
};

// The custom field format panel; it edits a data-formatting object.
class CustomFieldFormatPanel : public SettingsPanel {
public:
    explicit CustomFieldFormatPanel(const void *context);
    // Describes the panel over formatting for a field whose values are of
    // valueKind (an ImportValueKind; -1 when not known: every format).
    void describe(void *formatting, std::int32_t valueKind);

protected:
    std::string refusal(std::int32_t property, const Binding &binding, std::int64_t number,
                        const std::string &text) const override;
};

} // namespace korlib::importer
