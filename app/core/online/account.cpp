/*
 * Holds the signed-in e-mail and token in memory and keeps the store's copy in step with them.
 * Register and login share submit(), which checks the input locally, posts it and reports through
 * auth_result. Both ways of signing out go through forget() and differ in the session_ended flag
 * they leave and in whether the server is told.
 */
#include "online/account.h"

#include "online/online.h"
#include "online/purchases.h"
#include "record/store.h"

#include <QJsonObject>

Account::Account(Store *store, Online *online, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _online(online)
{
}

// Emits no auth_changed, so whoever acts on a restored sign-in must look for itself afterwards, as
// CloudSave::start() does.
void Account::start()
{
    _email = _store->account_email;
    _token = _store->account_token;
}

bool Account::email_is_valid(const QString &value)
{
    const QString address = value.trimmed();
    // Counted in code points: a character outside the basic plane takes two QChars but counts
    // once.
    const qsizetype n = address.toUcs4().size();
    if (n < MIN_EMAIL || n > MAX_EMAIL)
        return false;
    for (const QChar c : address) {
        if (c.isSpace())
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) != -1)
        return false;
    const QString domain = address.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot > 0 && dot < domain.size() - 1;
}

QString Account::password_problem(const QString &value)
{
    const qsizetype n = value.toUcs4().size();
    // The length includes outer spaces, which are part of the password, but one made of spaces
    // alone is refused however long.
    if (n < MIN_PASSWORD || value.trimmed().isEmpty())
        return QStringLiteral("password_short");
    if (n > MAX_PASSWORD)
        return QStringLiteral("password_long");
    return {};
}

void Account::register_account(const QString &email, const QString &password)
{
    submit(QStringLiteral("register"), email, password);
}

void Account::login(const QString &email, const QString &password)
{
    submit(QStringLiteral("login"), email, password);
}

void Account::submit(const QString &action, const QString &email, const QString &password)
{
    if (_busy)
        return;
    const QString address = email.trimmed();
    if (!email_is_valid(address)) {
        emit auth_result(false, QStringLiteral("invalid_email"));
        return;
    }
    const QString problem = password_problem(password);
    if (!problem.isEmpty()) {
        emit auth_result(false, problem);
        return;
    }
    const QJsonObject body{{QStringLiteral("email"), address},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("device_id"), _online->device_id()}};
    _busy = true;
    _online->post_json(Online::api_path(action), body, [this, address](const Reply &reply) {
        _busy = false;
        const QString token = reply.text(QStringLiteral("token"));
        if (reply.ok && !token.isEmpty()) {
            // The server's spelling of the address wins; the typed one stands in when the reply
            // has none.
            const QString kept = reply.text(QStringLiteral("email"));
            _token = token;
            _email = kept.isEmpty() ? address : kept;
            _store->account_token = _token;
            _store->account_email = _email;
            _store->save();
            _session_ended = false;
            emit auth_changed();
            emit auth_result(true, QString());
            if (_purchases)
                _purchases->flush();
            return;
        }
        // A reason named by the server comes before the status code, and any code not listed below
        // reads as "offline".
        QString reason = reply.text(QStringLiteral("error"));
        if (reason.isEmpty()) {
            switch (reply.code) {
            case 401:
                reason = QStringLiteral("bad_credentials");
                break;
            case 409:
                reason = QStringLiteral("email_taken");
                break;
            case 429:
                reason = QStringLiteral("too_many_attempts");
                break;
            default:
                reason = QStringLiteral("offline");
            }
        }
        emit auth_result(false, reason);
    });
}

void Account::forget()
{
    // Memory is cleared before the save, so a listener to that save already finds the player
    // signed out.
    _token.clear();
    _email.clear();
    _store->account_token.clear();
    _store->account_email.clear();
    _store->save();
}

void Account::end_session()
{
    if (!signed_in())
        return;
    forget();
    // Raised before the signals, because Notices reads the flag while handling
    // session_ended_changed.
    _session_ended = true;
    emit auth_changed();
    emit session_ended_changed();
}

void Account::sign_out()
{
    // Copied first: forget() wipes the token the logout request still needs.
    const QString old_token = _token;
    forget();
    _session_ended = false;
    emit auth_changed();
    if (!old_token.isEmpty())
        _online->post_json(Online::api_path(QStringLiteral("logout")), {{QStringLiteral("token"), old_token}},
                           [](const Reply &) {});
}
