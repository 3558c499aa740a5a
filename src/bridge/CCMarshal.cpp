#include "CCMarshal.h"

namespace ccmarshal {

QByteArray toUtf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

QString fromUtf8(const char *text) { return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString(); }

QString fromUtf8(const char *text, qint64 count)
{
    if (!text || count <= 0)
        return {};
    return DecodeFromCodePage(QByteArray(text, qsizetype(count)), CodePageUTF8);
}

QString adoptText(char *text)
{
    struct Release {
        char *text;
        ~Release() { kor::stringFree(text); }
    } release{text};
    return fromUtf8(text);
}

QString vectorText(void *vector, std::int32_t index) { return fromUtf8(kor::stringVectorItem(vector, index)); }

// ---------------------------------------------------------------------------

InOutText::InOutText(QString &text) : m_target(text), m_bytes(toUtf8(text))
{
    if (m_bytes.isNull())
        m_bytes = QByteArray("", 0);
    m_text = m_bytes.data();
}

void InOutText::after()
{
    m_target = fromUtf8(m_text);
    release();
}

void InOutText::release()
{
    if (m_released)
        return;
    m_released = true;
    // Our own bytes were never handed out; the core library always replaces
    // the pointer, but a pointer it left alone must not reach stringFree.
    if (m_text != m_bytes.constData())
        kor::stringFree(m_text);
}

// ---------------------------------------------------------------------------

namespace {

// The list-filling calls running on this thread, innermost first.
thread_local detail::ListFillScope *activeListFill = nullptr;

} // namespace

ListFill::ListFill(StringListTarget *list) : m_list(list)
{
    if (!m_list)
        return;
    m_list->Clear();
    m_scope.list = m_list;
    m_scope.outer = activeListFill;
    activeListFill = &m_scope;
    m_entered = true;
}

ListFill::~ListFill()
{
    if (m_entered)
        activeListFill = m_scope.outer;
}

void ListFill::after()
{
    if (m_scope.error)
        std::rethrow_exception(std::exchange(m_scope.error, nullptr));
}

void deliverListItem(const void *list, const std::function<void()> &add)
{
    detail::ListFillScope *scope = activeListFill;
    while (scope && static_cast<const void *>(scope->list) != list)
        scope = scope->outer;
    if (!scope) {
        add();
        return;
    }
    if (scope->error)
        return;
    try {
        add();
    } catch (...) {
        scope->error = std::current_exception();
    }
}

// ---------------------------------------------------------------------------

namespace {

bool isBlank(QChar c) { return c.unicode() <= 32; }

} // namespace

QStringList splitCommaText(const QString &text)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && isBlank(text.at(i)))
            ++i;
    };

    skipBlanks();
    while (i < size) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < size && !isBlank(text.at(i)) && text.at(i) != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;

        skipBlanks();
        if (i < size && text.at(i) == QLatin1Char(',')) {
            ++i;
            if (i == size)
                items << QString();
            skipBlanks();
        }
    }
    return items;
}

QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

OptionSet parseOptionSet(const QString &text)
{
    OptionSet set;
    for (const QString &raw : splitCommaText(text)) {
        const QString item = trimControls(raw);
        if (item.isEmpty())
            continue;
        bool ok = false;
        int value = item.toInt(&ok, 10);
        if (!ok)
            value = 0;
        if (value >= 0 && value < int(set.size()))
            set.set(std::size_t(value));
    }
    return set;
}

std::pair<qint64, qint64> parseHandlePair(const QString &text)
{
    const QStringList items = splitCommaText(text);
    auto number = [&](qsizetype index) -> qint64 {
        if (index >= items.size())
            return 0;
        bool ok = false;
        const qint64 value = trimControls(items.at(index)).toLongLong(&ok, 10);
        return ok ? value : 0;
    };
    return {number(0), number(1)};
}

// ---------------------------------------------------------------------------

SharedHandle::Holder::~Holder()
{
    if (deleter)
        deleter(handle);
}

SharedHandle SharedHandle::make(void *handle, Deleter deleter)
{
    SharedHandle shared;
    shared.m_holder = std::make_shared<Holder>(handle, std::move(deleter));
    return shared;
}

SharedHandle sharedResult(const SharedHandle &previous, void *handle, SharedHandle::Deleter deleter)
{
    if (!previous.isNull() && previous.rawWithCaution() == handle)
        return previous;
    return SharedHandle::make(handle, std::move(deleter));
}

} // namespace ccmarshal
