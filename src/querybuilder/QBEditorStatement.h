// The statement of a code editor that the query builder works on: the
// selection, or else the statement around the caret as the core library's
// splitter finds it (without its leading blanks and line ends). It follows
// the builder's narrowing of the statement after the parse and puts the
// built SQL back in exactly that place. Positions count bytes of the
// editor's UTF-8 text.
#pragma once

#include <QString>

#include <functional>

class TEEMemo;
class TQueryBuilderForm;

class TQBEditorStatement {
public:
    // The statement at a position of a text: its start (negative for none)
    // and its length.
    using TSplitter = std::function<void(quint32 ConnType, const char *Text, qint64 Length, qint64 Position,
                                         qint64 &Start, qint64 &StatementLength)>;

    TQBEditorStatement(TEEMemo *Memo, quint32 ConnType);

    // Takes the selection, or the statement at the caret, and selects it.
    void TakeRange(const TSplitter &Splitter);
    QString Text() const;
    // After the parse: the statement starts Offset bytes further (never
    // before 0) and is Length bytes long.
    void UpdateQuerySelection(qint32 Offset, qint32 Length);
    void Replace(const QString &SQL);

    qint64 QueryStartPos() const { return FQueryStartPos; }
    qint64 QueryLength() const { return FQueryLength; }

    // The core library's splitter.
    static TSplitter CoreSplitter();

private:
    void SelectRange();

    TEEMemo *FMemo;
    quint32 FConnType;
    qint64 FCurrentPos = 0;
    qint64 FQueryStartPos = 0;
    qint64 FQueryLength = 0;
};

// Opens the builder on the editor's statement for the holder and, on Build or
// Build and Run, replaces the statement with the built SQL; OnRun follows
// Build and Run. The caller keeps and frees the window.
void ShowQueryBuilderWithEEMemo(TQueryBuilderForm *Form, void *Holder, TEEMemo *Memo,
                                const std::function<void(QObject *)> &OnRun);
