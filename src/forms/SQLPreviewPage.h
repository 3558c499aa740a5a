// The page of a designer's page control that shows the statement that saving
// would run and the object's definition before and after the edit. The page
// itself needs the code editor, which lies above this folder: the editor
// layer registers the maker once at start-up, and the core-library-backed
// base form creates the page through it (CreateSQLPreviewTabSheet).
//
// Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class TLibkorBaseForm;

class TSQLPreviewPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Builds the controls; once, after the page is on its page control.
    virtual void SetupControls() = 0;
    // Shows the texts anew while the page is visible; nothing otherwise.
    virtual void RefreshControls() = 0;
};

// Makes a page owned by the form; empty until the editor layer registers.
using TSQLPreviewPageFactory = std::function<TSQLPreviewPage *(TLibkorBaseForm *AOwner)>;
void SetSQLPreviewPageFactory(TSQLPreviewPageFactory AFactory);
const TSQLPreviewPageFactory &SQLPreviewPageFactory();
