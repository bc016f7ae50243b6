#pragma once
// The optional e-mail account: local checks of the e-mail and password,
// register and login through the game server, the account token, and
// sign-out. The token is kept by the save store in credential storage, never
// among the plain values of the save file; the password is never kept.

#include <QObject>
#include <QString>

class Online;
class Purchases;
class Store;

class Account : public QObject
{
    Q_OBJECT

public:
    static constexpr int MIN_PASSWORD = 8;
    static constexpr int MAX_PASSWORD = 128;
    static constexpr int MIN_EMAIL = 3;
    static constexpr int MAX_EMAIL = 254;

    Account(Store *store, Online *online, QObject *parent = nullptr);

    // The receipt queue flushed after each sign-in.
    void set_purchases(Purchases *purchases) { _purchases = purchases; }

    // After the save store has loaded: takes the saved e-mail and token.
    void start();

    Q_INVOKABLE QString email() const { return _email; }
    Q_INVOKABLE QString token() const { return _token; }
    Q_INVOKABLE bool signed_in() const { return !_token.isEmpty(); }
    Q_INVOKABLE bool busy() const { return _busy; }

    Q_INVOKABLE static bool email_is_valid(const QString &value);
    // "password_short", "password_long", or "" when the password will do.
    Q_INVOKABLE static QString password_problem(const QString &value);

    // Creates an account and signs in ("register" is a reserved word in C++).
    Q_INVOKABLE void register_account(const QString &email, const QString &password);
    Q_INVOKABLE void login(const QString &email, const QString &password);
    // Signs out at once; the server is told but not waited for.
    Q_INVOKABLE void sign_out();
    // The server no longer knows the token (it expired unused or was
    // revoked): the player is signed out, with session_ended raised so that
    // it is said; the progress on the device stays.
    void end_session();
    // The last sign-out was the server's, not the player's; cleared by the next sign-in.
    Q_INVOKABLE bool session_ended() const { return _session_ended; }

signals:
    void auth_changed();
    void auth_result(bool ok, const QString &reason);
    void session_ended_changed();

private:
    void submit(const QString &action, const QString &email, const QString &password);
    // Clears the token and e-mail in memory and in the save.
    void forget();

    Store *_store;
    Online *_online;
    Purchases *_purchases = nullptr;
    QString _email;
    QString _token;
    bool _busy = false;
    bool _session_ended = false;
};
