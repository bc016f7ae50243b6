#pragma once
// The app's one client of the game server: the base address, the request
// routine every online service uses, the online state, this install's
// anonymous device id, the leaderboard nickname, the upload queue of scores
// and "this is a word" reports with its one-at-a-time upload, and the board
// fetch. Nothing here blocks play: what is queued waits in the save file until
// the server takes it.

#include "online/reply.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class Store;

class Online : public QObject
{
    Q_OBJECT

public:
    enum class Net { UNKNOWN, ONLINE, OFFLINE };
    Q_ENUM(Net)

    static constexpr const char *GAME = "zarnivan";
    static constexpr const char *OVERRIDE_FILE = "server.txt";
    static constexpr double TIMEOUT = 8.0; // seconds, for every request
    static constexpr int DEVICE_ID_LENGTH = 24;
    static constexpr const char *DEVICE_ID_ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int NICKNAME_MIN = 2;
    static constexpr int NICKNAME_MAX = 18;
    static constexpr int BOARD_LIMIT = 50;
    // The build's server address; server.txt in the data folder replaces it.
    static const QString DEFAULT_BASE;

    explicit Online(Store *store, QObject *parent = nullptr);
    ~Online() override;

    // After the save store has loaded: reads the override file, makes the
    // device id on the first start, reads the nickname, and at the end of
    // this event-loop turn probes the server and uploads queued scores.
    void start();

    // The path of an API call of this game, e.g. api_path("score").
    static QString api_path(const QString &name);

    // POST of a JSON object to base address + path; the handler gets the
    // outcome on a later turn of the event loop (never inside this call).
    void post_json(const QString &path, const QJsonObject &body, ReplyHandler handler);

    Q_INVOKABLE void ping();
    Q_INVOKABLE bool has_nickname() const;
    // 2 to 18 characters once blanks are trimmed, no control character, no mark that reorders text, and
    // something visible besides combining marks and zero-width characters: exactly what the server takes.
    Q_INVOKABLE static bool nickname_is_valid(const QString &name);
    Q_INVOKABLE void claim_nickname(const QString &name);
    Q_INVOKABLE void submit(int score, const QString &mode = QStringLiteral("rush"));
    // Queues a refused word the player says is a word, once per word, and uploads it.
    // It needs no nickname; scores go first when there are both.
    Q_INVOKABLE void report_word(const QString &word, const QString &level_id);
    Q_INVOKABLE void flush();
    Q_INVOKABLE void fetch_board(const QString &mode = QStringLiteral("rush"), int limit = BOARD_LIMIT);

    Q_INVOKABLE QString base_url() const { return _base_url; }
    Q_INVOKABLE QString device_id() const { return _device_id; }
    Q_INVOKABLE QString nickname() const { return _nickname; }
    Q_INVOKABLE int last_rank() const { return _last_rank; }
    Net state() const { return _state; }
    Q_INVOKABLE bool online() const { return _state == Net::ONLINE; }
    bool busy() const { return _busy; }

    // Tests shorten the request limit with this.
    void set_timeout(double seconds) { _timeout = seconds; }

signals:
    void nickname_result(bool ok, const QString &message);
    void board_result(bool ok, const QJsonObject &data);
    void sync_state_changed();

private:
    void get(const QString &path, ReplyHandler handler);
    void send(bool post, const QString &path, const QJsonObject &body, ReplyHandler handler);
    void finish(QNetworkReply *reply, bool timed_out, const ReplyHandler &handler);
    void set_state(Net state, bool always_signal);
    void read_override();
    void upload_report();
    void make_device_id();
    void reclaim_nickname();

    Store *_store;
    QNetworkAccessManager *_network;
    QSet<QNetworkReply *> _in_flight;
    QString _base_url;
    QString _device_id;
    QString _nickname;
    int _last_rank = 0;
    Net _state = Net::UNKNOWN;
    bool _busy = false;
    bool _reclaiming = false;
    double _timeout = TIMEOUT;
};
