#pragma once
// What a side screen asks of the shell: to show another screen with a data
// record, and to repaint the background in the active theme. Held as plain
// calls so that the view-models run without the shell or a window.

#include <QString>
#include <QVariantMap>

#include <functional>

struct ScreenNav
{
    std::function<void(const QString &name, const QVariantMap &data)> show_screen;
    std::function<void()> refresh_theme;

    void show(const QString &name, const QVariantMap &data = {}) const
    {
        if (show_screen)
            show_screen(name, data);
    }
    void repaint() const
    {
        if (refresh_theme)
            refresh_theme();
    }
};
