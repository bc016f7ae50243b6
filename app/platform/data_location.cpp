/*
 * Picks the data folder from the command line, the environment or the platform, in that order, and
 * can create it. Resolving leaves the disk untouched, so ensure() must come before the first
 * write.
 */
#include "platform/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString absolute(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

QString DataLocation::resolve(const QStringList &arguments, const QProcessEnvironment &environment)
{
    const QString option = QLatin1String(OPTION);
    const QString with_value = option + QLatin1Char('=');
    QString chosen;
    // The first argument is the program; the last option given wins.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // The value is skipped once taken. A bare option at the very end is ignored, and an empty
        // value after "=" clears an earlier choice.
        if (arguments[i] == option && i + 1 < arguments.size())
            chosen = arguments[++i];
        else if (arguments[i].startsWith(with_value))
            chosen = arguments[i].mid(with_value.size());
    }
    if (!chosen.isEmpty())
        return absolute(chosen);

    const QString from_environment = environment.value(QLatin1String(ENVIRONMENT));
    if (!from_environment.isEmpty())
        return absolute(from_environment);

    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty path stays empty, since absolute() would turn it into the working directory.
    return own.isEmpty() ? QString() : absolute(own);
}

QString DataLocation::resolve()
{
    return resolve(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
}

bool DataLocation::ensure(const QString &folder)
{
    // mkpath also succeeds when the folder already exists.
    return !folder.isEmpty() && QDir().mkpath(folder);
}
