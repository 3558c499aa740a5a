// The core library loaded once per test program with one context, and the
// facade over it for each test.
#pragma once

#include "CCZelmora.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>

class LibkorEnvironment {
public:
    static void *context()
    {
        static void *ctx = [] {
            LoadLibkor();
            return LibkorLoadStatus() == zplatform::LoadStatusLoaded ? kor::contextCreate(KorInterfaceVersion)
                                                                      : nullptr;
        }();
        return ctx;
    }
};

// Makes the facade for the test and frees it afterwards.
class FacadeScope {
public:
    FacadeScope()
    {
        if (LibkorEnvironment::context()) {
            CoreFacade = new TCCZelmora;
            CoreFacade->FCCHandle = LibkorEnvironment::context();
        }
    }
    ~FacadeScope()
    {
        delete CoreFacade;
        CoreFacade = nullptr;
    }
};

// A reversible stand-in for the program's cipher (each byte as two hex
// digits), registered with the core library for the life of the object, so
// that encrypted writes are stored without the user's key file.
class StandInCipherScope {
public:
    StandInCipherScope() { registerCipher(&encrypt, &decrypt); }
    ~StandInCipherScope() { registerCipher(nullptr, nullptr); }
    StandInCipherScope(const StandInCipherScope &) = delete;
    StandInCipherScope &operator=(const StandInCipherScope &) = delete;

private:
    static void registerCipher(KorTextToBufferFn encrypt, KorTextToBufferFn decrypt)
    {
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, encrypt,
                               decrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    }
    static void answer(const QByteArray &text, char *buffer, std::int32_t capacity)
    {
        if (!buffer || capacity < 1)
            return;
        const qsizetype size = qMin<qsizetype>(text.size(), capacity - 1);
        std::memcpy(buffer, text.constData(), size_t(size));
        buffer[size] = '\0';
    }
    static void encrypt(const char *plain, char *buffer, std::int32_t capacity)
    {
        answer(QByteArray(plain ? plain : "").toHex(), buffer, capacity);
    }
    static void decrypt(const char *hex, char *buffer, std::int32_t capacity)
    {
        answer(QByteArray::fromHex(hex ? hex : ""), buffer, capacity);
    }
};
