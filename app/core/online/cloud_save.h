#pragma once
// The cloud copy of the player's progress under the signed-in account. Every
// write of the save file asks for a push, at most one per PUSH_INTERVAL; after
// each sign-in, and at start while signed in, the account's copy is pulled and
// merged in field by field. The server replaces its copy whole on a push, so
// no push goes out under a token until a pull for that token has answered: a
// failed pull is tried again with a growing pause, and pushes wait for it.
// A push the server refuses for the token signs the player out (the session
// ended); one it cannot take now is tried again later and reported once.

#include <QJsonObject>
#include <QObject>
#include <QTimer>

class Account;
class Clock;
class Online;
class Store;
struct Reply;

class CloudSave : public QObject
{
    Q_OBJECT

public:
    static constexpr double PUSH_INTERVAL = 90.0; // seconds between push starts
    static constexpr int SAVE_VERSION = 1;
    // The pause before a failed pull or push is tried again: doubled each
    // time, up to the longest.
    static constexpr double RETRY_FIRST = 5.0;
    static constexpr double RETRY_LONGEST = 300.0;

    CloudSave(Store *store, Online *online, Account *account, const Clock &clock, QObject *parent = nullptr);

    // After the account has started: an account still signed in from an
    // earlier run pulls first, as one signed in later does.
    void start();

    // Pushes now, or marks a push pending inside the window.
    void push_soon();
    // Pushes now when signed in, window or not.
    void flush();

    // The cloud copy of the save store's progress.
    QJsonObject snapshot() const;
    // The merge of two snapshots: mostly the larger value or the union of
    // both sides, so a copy from elsewhere never lowers local progress.
    static QJsonObject merged(const QJsonObject &local, const QJsonObject &remote);
    // Merges a remote snapshot into the save store and writes the save file.
    void apply_merge(const QJsonObject &remote);

    bool push_in_flight() const { return _in_flight; }
    bool push_pending() const { return _pending; }
    // A pull is out or waiting to be tried again; pushes wait meanwhile.
    bool pulling() const { return _pulling; }
    // Tests shorten the pauses between tries with this.
    void set_retry_pauses(double first, double longest);

signals:
    // A push the server could not take (too large, a server fault): raised
    // once, until a push goes through again.
    void push_failed();

private:
    void push();
    void pull();
    void on_auth_changed();
    void on_push_reply(const QString &token, const Reply &reply);
    // Starts `timer` after the current pause, and doubles the pause.
    void retry_later(QTimer &timer, double &pause);

    Store *_store;
    Online *_online;
    Account *_account;
    const Clock &_clock;
    double _last_push;
    bool _in_flight = false;
    bool _pending = false;
    bool _pulling = false;
    bool _push_reported = false;
    int _pull_serial = 0;
    double _retry_first = RETRY_FIRST;
    double _retry_longest = RETRY_LONGEST;
    double _pull_pause = RETRY_FIRST;
    double _push_pause = RETRY_FIRST;
    QTimer _pull_retry;
    QTimer _push_retry;
    // The account token whose copy has been pulled; pushes for any other
    // token wait for its pull.
    QString _synced_token;
};
