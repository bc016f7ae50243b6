#pragma once
// The real game server for client tests: one zarnivan-server process on a
// free loopback port with an SQLite database in a temporary folder, cheap
// password hashing, and any extra options a test wants.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class GameServer
{
public:
    ~GameServer() { stop(); }

    // Starts on `port` (0: a free one); false when it did not come up.
    bool start(const QStringList &extra = {}, int port = 0)
    {
        stop();
        _process = std::make_unique<QProcess>();
        _process->setProcessChannelMode(QProcess::SeparateChannels);
        _process->setStandardErrorFile(_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
        _extra = extra;
        QStringList args{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                         QStringLiteral("--db"), QStringLiteral("sqlite:") + _dir.filePath(QStringLiteral("game.db")),
                         QStringLiteral("--pwhash-ops"), QStringLiteral("1"),
                         QStringLiteral("--pwhash-mem"), QStringLiteral("8192"),
                         QStringLiteral("--threads"), QStringLiteral("4")};
        args += extra;
        _process->start(QStringLiteral(ZARNIVAN_SERVER_PATH), args);
        if (!_process->waitForStarted(5000))
            return false;
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            if (!_process->waitForReadyRead(100) && _process->state() != QProcess::Running)
                break;
            out += _process->readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"))
                           .match(QString::fromUtf8(out));
        if (!m.hasMatch())
            return false;
        _port = m.captured(1).toInt();
        return true;
    }

    // The same server again, on the same port and database.
    bool restart() { return start(_extra, _port); }

    void stop()
    {
        if (!_process)
            return;
        if (_process->state() != QProcess::NotRunning) {
            _process->terminate();
            if (!_process->waitForFinished(10000)) {
                _process->kill();
                _process->waitForFinished(5000);
            }
        }
        _process.reset();
    }

    int port() const { return _port; }
    // The server's database, for its other subcommands (`reports`).
    QString db_url() const { return QStringLiteral("sqlite:") + _dir.filePath(QStringLiteral("game.db")); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }

private:
    QTemporaryDir _dir;
    std::unique_ptr<QProcess> _process;
    QStringList _extra;
    int _port = 0;
};
