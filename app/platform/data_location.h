#pragma once
// The app's private data folder, where the save file and the override files
// live. "--data-dir DIR" (or "--data-dir=DIR") on the command line wins, then
// the environment variable ZARNIVAN_DATA_DIR, then the platform's own folder.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class DataLocation
{
public:
    static constexpr const char *OPTION = "--data-dir";
    static constexpr const char *ENVIRONMENT = "ZARNIVAN_DATA_DIR";

    // An absolute, cleaned path, not created yet; "" when the platform names
    // no folder for the app.
    static QString resolve(const QStringList &arguments, const QProcessEnvironment &environment);
    // The same for this process (needs the application object for its name).
    static QString resolve();

    // Creates the folder with its parents; false when it cannot exist.
    static bool ensure(const QString &folder);
};
