// One fuzz target per reader of outside input. A target is written once and
// built two ways:
//
// - for the fuzzer (clang, -fsanitize=fuzzer), where it is the program's
//   LLVMFuzzerTestOneInput and a failed check aborts, so that the fuzzer
//   keeps the input that caused it;
// - for the ordinary test build, where it registers itself under its name
//   and the replay program feeds it every file of tests/fuzz/corpus/<name>/.
//
//     ZELMORA_FUZZ_TARGET(sql_parser, 65536)
//     {
//         ... read data[0..size) the way the program reads it ...
//         ZELMORA_FUZZ_CHECK(again == first, "formatting twice differs");
//         return 0;
//     }
//
// The second argument is the largest input the target takes, in bytes, as a
// plain number: scripts/fuzz passes it to the fuzzer as -max_len, and an
// input over it is returned at once. A reader is expected to refuse any
// input with a message, never crash, hang or take unbounded memory; a
// target checks a property of its own (a round trip) with
// ZELMORA_FUZZ_CHECK.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelmora::fuzz {

using TargetFunction = int (*)(const std::uint8_t *data, std::size_t size);

// Registers a target for the replay program; answers true.
bool registerTarget(const char *name, std::size_t maxBytes, TargetFunction function);

// A failed property: aborts under the fuzzer; in the replay the input is
// named and the replay fails at its end.
void fail(const char *target, const char *message);

// A folder of this process's own, made on first use and removed at exit,
// for readers that take a file path.
QString scratchFolder();

// Writes the input to a file in the scratch folder whose name ends with
// suffix (".xlsx") and answers its path; the same path is reused by every
// input of a run.
QString writeScratchFile(const char *suffix, const std::uint8_t *data, std::size_t size);

// The ways a target reads its input (one per SQL dialect, say). Under the
// fuzzer one way per input, chosen from its bytes, so that an input costs
// one reading and the sanitizers' slowness stays within the time limit; the
// fuzzer's mutations reach every way. The replay reads each kept input every
// way, so a fault found in one dialect is looked for in all.
template <typename T>
std::span<const T> waysFor(std::span<const T> ways, const std::uint8_t *data, std::size_t size)
{
#if defined(ZELMORA_FUZZ_LIBFUZZER)
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return ways.empty() ? ways : ways.subspan(hash % ways.size(), 1);
#else
    (void)data;
    (void)size;
    return ways;
#endif
}

} // namespace zelmora::fuzz

#define ZELMORA_FUZZ_CHECK(condition, message)                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::zelmora::fuzz::fail(zelmoraFuzzTargetName, message);                                                     \
    } while (false)

#if defined(ZELMORA_FUZZ_LIBFUZZER)

#define ZELMORA_FUZZ_TARGET(name, maxBytes)                                                                            \
    static constexpr const char *zelmoraFuzzTargetName = #name;                                                        \
    static int zelmoraFuzzBody(const std::uint8_t *data, std::size_t size);                                            \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                                  \
    {                                                                                                                  \
        if (size > std::size_t(maxBytes))                                                                              \
            return -1;                                                                                                 \
        return zelmoraFuzzBody(data, size);                                                                            \
    }                                                                                                                  \
    static int zelmoraFuzzBody(const std::uint8_t *data, std::size_t size)

#else

#define ZELMORA_FUZZ_TARGET(name, maxBytes)                                                                            \
    namespace {                                                                                                        \
    namespace zelmora_fuzz_##name {                                                                                    \
    constexpr const char *zelmoraFuzzTargetName = #name;                                                               \
    int body(const std::uint8_t *data, std::size_t size);                                                              \
    const bool registered = ::zelmora::fuzz::registerTarget(#name, std::size_t(maxBytes), body);                      \
    }                                                                                                                  \
    }                                                                                                                  \
    int zelmora_fuzz_##name::body(const std::uint8_t *data, std::size_t size)

#endif
