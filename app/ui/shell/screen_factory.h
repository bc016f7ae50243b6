#pragma once
// Makes the object of one screen of the shell's table. The app's factory
// builds the screen's Qt Quick view; tests hand in plain objects.

#include <QObject>
#include <QString>
#include <QVariantMap>

class Shell;

class ScreenFactory
{
public:
    virtual ~ScreenFactory() = default;

    // Whether this build has a view for the screen `name`.
    virtual bool has_view(const QString &name) const = 0;
    // The new screen, shown filling the window, with its `shell` and its data
    // record set; null when it could not be made. The caller frees it.
    virtual QObject *make(Shell *shell, const QString &name, const QVariantMap &data) = 0;
    // Takes a screen out of sight and out of input before it is freed.
    virtual void hide(QObject *screen) = 0;
};
