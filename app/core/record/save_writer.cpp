/*
 * Puts one block of bytes on disk as the save file, asking the step hook before each stage and
 * turning the first failure into an outcome. The stages depend on their order: the temporary file
 * is complete and closed before the backup is touched, and the backup is finished before the
 * rename. Until that rename, an early return leaves the current file as it was.
 */
#include "record/save_writer.h"

#include "record/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Outside Unix nothing is synced and the answer is true, so the write goes on.
bool sync_handle(int handle)
{
#ifdef Q_OS_UNIX
    return ::fsync(handle) == 0;
#else
    Q_UNUSED(handle);
    return true;
#endif
}

// A rename is only durable once the folder that records it is on disk.
void sync_folder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

std::filesystem::path fs_path(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

SaveWriter::SaveWriter(const QString &path)
    : _path(path)
{
}

bool SaveWriter::write_file(const QString &path, const QByteArray &bytes, bool sync) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    if (sync && !sync_handle(file.handle()))
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

SaveWriter::Outcome SaveWriter::write(const QByteArray &bytes)
{
    if (!reached(Step::WRITE_TEMP))
        return Outcome::INTERRUPTED;
    {
        QFile temp(temp_path());
        if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Outcome::TEMP_FAILED;
        // The flush hands Qt's own buffer to the system; without it the sync below could miss the
        // last bytes.
        if (temp.write(bytes) != bytes.size() || !temp.flush())
            return Outcome::TEMP_FAILED;
        if (!reached(Step::SYNC_TEMP))
            return Outcome::INTERRUPTED;
        if (_sync && !sync_handle(temp.handle()))
            return Outcome::TEMP_FAILED;
        temp.close();
        if (temp.error() != QFileDevice::NoError)
            return Outcome::TEMP_FAILED;
    }

    if (!reached(Step::COPY_BACKUP))
        return Outcome::INTERRUPTED;
    // On a first save there is nothing to copy, and a backup that already exists stays as it is.
    if (QFileInfo::exists(_path)) {
        QFile current(_path);
        if (!current.open(QIODevice::ReadOnly))
            return Outcome::BACKUP_FAILED;
        QByteArray previous = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return Outcome::BACKUP_FAILED;
        if (!_excluded_key.isEmpty() && previous.contains(_excluded_key + '='))
            previous = SaveFile::without_key(previous, _excluded_key);
        if (!write_file(backup_path(), previous, _sync))
            return Outcome::BACKUP_FAILED;
    }

    if (!reached(Step::RENAME))
        return Outcome::INTERRUPTED;
    // QFile::rename refuses a target that exists, while this call replaces it.
    std::error_code error;
    std::filesystem::rename(fs_path(temp_path()), fs_path(_path), error);
    if (error)
        return Outcome::RENAME_FAILED;

    if (!reached(Step::SYNC_FOLDER))
        return Outcome::INTERRUPTED;
    // A failed folder sync does not change the outcome, since the new file is already in place.
    if (_sync)
        sync_folder(QFileInfo(_path).absolutePath());
    return Outcome::WRITTEN;
}
