// What the tests of the real program, started as its own process, share: a
// private instance channel, an offscreen platform, and a start that waits
// until the program answers on its channel.
#pragma once

#include "InstanceChannel.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        channel = QStringLiteral("zelmora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZELMORA_INSTANCE_CHANNEL"), channel);
    }

    void TearDown() override { stopFirst(); }

    void stopFirst()
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
    }

    // Starts the first copy and waits until it answers on its channel; the
    // milliseconds that took, or -1 when it ended or never answered.
    qint64 startFirstTimed()
    {
        QElapsedTimer timer;
        timer.start();
        if (!launchFirst())
            return -1;
        while (timer.elapsed() < 30000) {
            if (zplatform::InstanceChannel::probe(channel, 500))
                return timer.elapsed();
            if (first.state() == QProcess::NotRunning)
                return -1;
            QThread::msleep(50);
        }
        return -1;
    }
    bool startFirst() { return startFirstTimed() >= 0; }
    // Starts the first copy without waiting for its answer.
    bool launchFirst()
    {
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(ZELMORA_PROGRAM_PATH), {});
        return first.waitForStarted(5000);
    }

    QTemporaryDir folder;
    QString channel;
    QProcessEnvironment environment;
    QProcess first;
};
