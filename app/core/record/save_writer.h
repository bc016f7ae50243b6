#pragma once
// Writes the save file so that a crash at any moment leaves either the new
// record or the previous one on disk: the new text goes to "<path>.tmp" and is
// synced, the current file is copied to "<path>.bak", the temporary file is
// renamed over the current one, and the folder is synced.
//
// A step hook, given by tests, runs before each step and can stop the write
// there, which leaves the files exactly as a crash at that moment would.

#include <QByteArray>
#include <QString>

#include <functional>

class SaveWriter
{
public:
    enum class Step { WRITE_TEMP, SYNC_TEMP, COPY_BACKUP, RENAME, SYNC_FOLDER };
    enum class Outcome { WRITTEN, TEMP_FAILED, BACKUP_FAILED, RENAME_FAILED, INTERRUPTED };

    // Returns false to stop the write just before the step.
    using StepHook = std::function<bool(Step)>;

    explicit SaveWriter(const QString &path);

    const QString &path() const { return _path; }
    QString temp_path() const { return _path + QStringLiteral(".tmp"); }
    QString backup_path() const { return _path + QStringLiteral(".bak"); }

    // Syncing to the disk is on by default; benchmarks measure without it.
    void set_sync(bool on) { _sync = on; }
    bool sync() const { return _sync; }
    void set_step_hook(StepHook hook) { _hook = std::move(hook); }

    // Lines of this key are left out of the backup copy.
    void set_backup_excluded_key(const QByteArray &key) { _excluded_key = key; }

    Outcome write(const QByteArray &bytes);

private:
    bool reached(Step step) const { return !_hook || _hook(step); }
    bool write_file(const QString &path, const QByteArray &bytes, bool sync) const;

    QString _path;
    bool _sync = true;
    StepHook _hook;
    QByteArray _excluded_key;
};
