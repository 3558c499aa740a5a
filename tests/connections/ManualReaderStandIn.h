// A program folder holding the manual and a reader that records how it was
// started, with F1 listened to: the tests of the pages that F1 opens.
#pragma once

#include "PDFHelp.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

class TManualReaderStandIn {
public:
    TManualReaderStandIn()
    {
        EXPECT_TRUE(FProgramFolder.isValid());
        QFile manual(FProgramFolder.filePath(QStringLiteral("bi.pdf")));
        EXPECT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.write("%PDF-1.4\n");
        manual.close();
        SetPDFHelpDesktop({[this] { return FProgramFolder.path(); }, [] { return QStringLiteral("okular.desktop"); },
                           [](const QString &program) { return QStringLiteral("/opt/readers/") + program; },
                           [this](const TPDFReaderCommand &command) {
                               Started << command.Arguments.join(QLatin1Char('|'));
                               return true;
                           },
                           [](const QUrl &) { return true; }});
        InstallPDFHelp();
    }
    ~TManualReaderStandIn() { SetPDFHelpDesktop({}); }
    TManualReaderStandIn(const TManualReaderStandIn &) = delete;
    TManualReaderStandIn &operator=(const TManualReaderStandIn &) = delete;

    // The reader's arguments, one entry per start, joined by "|".
    QStringList Started;

private:
    QTemporaryDir FProgramFolder;
};
