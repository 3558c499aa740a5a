// A throw-away settings store, home and Documents folder for each test, with
// the options read from it afresh.
#pragma once

#include "OracleClient.h"
#include "SettingsStore.h"
#include "ZelmoraCipher.h"
#include "ZelmoraOptions.h"

#include <QByteArray>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class OptionsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setEnv("ZELMORA_SETTINGS_DIR", m_dir.filePath(QStringLiteral("user")));
        setEnv("ZELMORA_MACHINE_SETTINGS_DIR", m_dir.filePath(QStringLiteral("machine")));
        setEnv("ZELMORA_DOCUMENTS_DIR", m_dir.filePath(QStringLiteral("Documents")));
        m_oracle = OracleClientPath;
        OracleClientPath = QStringLiteral("/opt/oracle/lib/libclntsh.so");
        LoadOptions();
    }
    void TearDown() override
    {
        for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
        OracleClientPath = m_oracle;
    }

    void setEnv(const char *name, const QString &value)
    {
        if (!m_savedEnv.contains(name))
            m_savedEnv.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value.toLocal8Bit());
    }

    static QString mainKey() { return QString::fromLatin1(OptionsKeyPath); }
    static QString aiKey() { return mainKey() + QStringLiteral("\\AIAssistant"); }

    static QStringList valueNames(const QString &path)
    {
        zplatform::SettingsKey key;
        return key.openReadOnly(zplatform::SettingsRoot::CurrentUser, path) ? key.valueNames() : QStringList();
    }

    QTemporaryDir m_dir;
    QMap<QByteArray, QByteArray> m_savedEnv;
    QString m_oracle;
};
