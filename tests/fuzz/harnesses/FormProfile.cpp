// A profile file of a window's settings, and the files the library keeps
// for itself in the same form (the local connections, recent objects, kept
// passwords): any bytes are read or refused with a message, and a profile
// that reads is written as a file that reads again the same.
#include "FuzzTarget.h"

#include "KorInterface.h"
#include "forms/FormProfiles.h"

#include <QDir>

#include <array>
#include <fstream>
#include <sstream>

namespace {

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ZELMORA_FUZZ_TARGET(form_profile, 262144)
{
    namespace profiles = korlib::forms::profiles;
    static constexpr std::array<std::uint32_t, 3> FormTypes = {
        libkorInterface::FormTypeUnknown, libkorInterface::FormTypeImport, libkorInterface::FormTypeTableView};
    const std::string path = zelmora::fuzz::writeScratchFile(".json", data, size).toStdString();
    const std::string copy = QDir(zelmora::fuzz::scratchFolder()).filePath(QStringLiteral("written.json")).toStdString();
    for (const std::uint32_t formType : zelmora::fuzz::waysFor(std::span<const std::uint32_t>(FormTypes), data, size)) {
        std::string error;
        const std::optional<profiles::Profile> profile = profiles::read(path, formType, error);
        ZELMORA_FUZZ_CHECK(profile.has_value() == error.empty(), "a profile was refused without a message");
        profiles::readKept(path, formType);
        if (!profile)
            continue;
        ZELMORA_FUZZ_CHECK(profiles::write(copy, formType, profile->name, profile->object, error), "a profile that reads is not written");
        const std::string written = contentOf(copy);
        const std::optional<profiles::Profile> again = profiles::read(copy, formType, error);
        ZELMORA_FUZZ_CHECK(again.has_value(), "a written profile does not read again");
        if (!again)
            continue;
        ZELMORA_FUZZ_CHECK(again->name == profile->name, "a written profile reads with another name");
        ZELMORA_FUZZ_CHECK(profiles::write(copy, formType, again->name, again->object, error) && contentOf(copy) == written,
                           "a profile read back is written differently");
    }
    return 0;
}
