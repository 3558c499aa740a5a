#include "ImportLog.h"
#include "files/AtomicFile.h"
#include "UserFolders.h"

#include "options/OptionsObject.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace korlib::importer {

std::string ImportLog::folderOf(const void *context)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return {};
    std::lock_guard locker(options->lock());
    PropertyBag *bag = options->propertiesOf(options.get());
    return bag ? bag->get<std::string>(OptionsProperty::LogPath).value_or(std::string()) : std::string();
}

ImportLog::ImportLog(std::string folder) : m_folder(std::move(folder)) {}

std::string ImportLog::path() const
{
    return m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / "LogImport.txt").string();
}

void ImportLog::line(const std::string &text) const
{
    if (m_folder.empty())
        return;
    std::error_code ignored;
    korlib::files::makeFolders(m_folder, ignored);
    std::ofstream out(path(), std::ios::app | std::ios::binary);
    if (!out)
        return;
    zabi::keepForOwnerOnly(path());
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    out << '[' << stamp << "] " << text << '\n';
}

} // namespace korlib::importer
