#pragma once
// Finds the game's packaged data files ("masal/masal.json", "art/mascot.png", …)
// wherever this build keeps them: compiled-in resources, a folder named at run
// time, the installed share folder or, in a development build, the source tree.
// Services take one of these so tests can point them at a folder of fixtures.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Assets
{
public:
    // Looks only in the given folder (tests, tools given an explicit folder).
    explicit Assets(const QString &folder);

    // The packaged assets: `folder` first when given, then the compiled-in
    // resources, the installed copy beside the program, and the source tree.
    static Assets packaged(const QString &folder = {});

    // The full path of an existing asset, or "" when no root holds it.
    QString path(const QString &relative) const;
    bool exists(const QString &relative) const { return !path(relative).isEmpty(); }

    // The whole file, or an empty array when it is missing or unreadable.
    QByteArray read(const QString &relative) const;

    // The names of the files in `folder` (relative, like an asset) of the
    // first root that holds that folder; empty when none does.
    QStringList names_in(const QString &folder) const;

    const QStringList &roots() const { return _roots; }

private:
    Assets() = default;

    QStringList _roots;
};
