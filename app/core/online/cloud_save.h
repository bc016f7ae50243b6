#pragma once
// The cloud copy of the player's progress under the signed-in account. Every
// write of the save file asks for a push, at most one per PUSH_INTERVAL; right
// after each sign-in the account's copy is pulled and merged in field by
// field, and pushes wait until that pull has answered.

#include <QJsonObject>
#include <QObject>

class Account;
class Clock;
class Online;
class Store;

class CloudSave : public QObject
{
    Q_OBJECT

public:
    static constexpr double PUSH_INTERVAL = 90.0; // seconds between push starts
    static constexpr int SAVE_VERSION = 1;

    CloudSave(Store *store, Online *online, Account *account, const Clock &clock, QObject *parent = nullptr);

    // After the account has started: an account still signed in from an
    // earlier run only pushes; one signed in later pulls first.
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
    bool pulling() const { return _pulling; }

private:
    void push();
    void on_auth_changed();

    Store *_store;
    Online *_online;
    Account *_account;
    const Clock &_clock;
    double _last_push;
    bool _in_flight = false;
    bool _pending = false;
    bool _pulling = false;
    int _pull_serial = 0;
    // The account token whose copy has been pulled (or that was signed in at
    // start); pushes for any other token wait for its pull.
    QString _synced_token;
};
