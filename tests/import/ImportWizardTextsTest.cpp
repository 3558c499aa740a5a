// The wizard's fixed texts are entries of the program's catalogue, so the
// catalogue's registration (and with it every other language) reaches them.
#include "ImportWizardTestSupport.h"

#include "Localization.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

using namespace importwizardtest;

// A control's text as the catalogue holds it: the accelerator marks, a
// label's final colon and a menu item's ellipsis are added by the window,
// not by the entry.
QString catalogueForm(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    if (text.endsWith(u':'))
        text.chop(1);
    else if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// Whether a text is a word that names nothing of the state of an import:
// the file and table names, counts and messages of the pages are set by the
// steps that own them, and glyph buttons ("<<", "▶") show no word.
bool isFixedText(const QString &text, const QString &sourceName)
{
    return text.contains(QRegularExpression(QStringLiteral("\\p{L}"))) && !text.contains(sourceName) &&
           !text.contains(QRegularExpression(QStringLiteral("\\d")));
}

// The texts of the registered entries of the rest of the catalogue, which the
// wizard's embedded controls (the preview grid, its search bar) show: a plain
// entry is registered under its text, a keyed one under its key.
QSet<QString> registeredTexts(const TTranslationTable &table)
{
    static const char16_t *const keys[] = {
#define UI_TEXT(id, english) u"" english,
#define UI_TEXT_KEYED(id, english, key) u"" key,
#define UI_TEXT_UNREGISTERED(id, english)
#include "UITexts.inc"
#include "UITextsMore.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
    };
    QSet<QString> texts;
    for (const char16_t *key : keys)
        if (const QString k = QString::fromUtf16(key); table.contains(k))
            texts.insert(table.translate(k));
    return texts;
}

// The fixed texts the wizard shows now: its visible buttons, labels and
// group boxes, and the items of its popup menus.
QStringList shownTexts(QWidget *frame, const QString &sourceName)
{
    QStringList texts;
    const auto add = [&](const QString &text) {
        const QString form = catalogueForm(text);
        if (isFixedText(form, sourceName))
            texts << form;
    };
    for (QAbstractButton *button : frame->findChildren<QAbstractButton *>())
        if (button->isVisible())
            add(button->text());
    for (QLabel *label : frame->findChildren<QLabel *>())
        if (label->isVisible() && label->textFormat() != Qt::RichText)
            add(label->text());
    for (QGroupBox *box : frame->findChildren<QGroupBox *>())
        if (box->isVisible())
            add(box->title());
    for (QMenu *menu : frame->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                add(action->text());
    return texts;
}

class ImportWizardTextsTest : public ImportWizardFrameTest {};

// Walked page by page with the Next button, every fixed text the wizard
// shows is a registered entry of the catalogue.
TEST_F(ImportWizardTextsTest, EveryFixedTextOfEveryPageIsARegisteredCatalogueEntry)
{
    TTranslationTable registered;
    RegisterUITexts(registered);
    const QString sourceName = QStringLiteral("texts");
    addSource(writeSource(sourceName + QStringLiteral(".csv"), "id,name\n1,one\n2,two\n"));
    const QSet<QString> catalogue = registeredTexts(registered);
    attach(false);
    ASSERT_TRUE(waitIdle());

    QSet<QString> seen;
    QStringList missing;
    const QList<TImportStep> steps = frame->ImportSteps();
    for (qsizetype at = 0; at < steps.size(); ++at) {
        ASSERT_EQ(frame->CurrentStep(), steps[at]) << boxes.join('\n').toStdString();
        for (const QString &text : shownTexts(frame, sourceName)) {
            if (seen.contains(text))
                continue;
            seen.insert(text);
            if (!registered.contains(text) && !catalogue.contains(text))
                missing << text;
        }
        if (at + 1 < steps.size() - 1) {
            ASSERT_TRUE(frame->btNext->isVisible() && frame->btNext->isEnabled());
            QTest::mouseClick(frame->btNext, Qt::LeftButton);
            ASSERT_TRUE(waitIdle());
        } else {
            break;
        }
    }
    EXPECT_GT(seen.size(), 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace
