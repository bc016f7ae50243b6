#pragma once
// The whole app for view tests: started in a temporary data folder whose
// server.txt points at a closed loopback port (never the network), with every
// warning the run prints collected so a test can fail on any of them.

#include "app.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace offline_app {

inline QStringList &warnings()
{
    static QStringList list;
    return list;
}

inline QtMessageHandler &previous_handler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(message);
    previous_handler()(type, context, message);
}

// Starts collecting; stop_collecting() hands back what was said.
inline void start_collecting()
{
    warnings().clear();
    previous_handler() = qInstallMessageHandler(collect);
}

inline QStringList stop_collecting()
{
    qInstallMessageHandler(previous_handler());
    return warnings();
}

// The app on its window, or null when it could not start.
inline std::unique_ptr<App> start(const QString &data_dir)
{
    QFile server(data_dir + QStringLiteral("/server.txt"));
    if (!server.open(QIODevice::WriteOnly) || server.write("http://127.0.0.1:9") < 0)
        return {};
    server.close();
    auto app = std::make_unique<App>(QStringList{QStringLiteral("zarnivan"), QStringLiteral("--data-dir"), data_dir});
    if (!app->start(true))
        return {};
    return app;
}

} // namespace offline_app
