/*
 * Queues what the player must be told and exposes the oldest notice as current(). Signals from the
 * store, the account and the cloud copy post notices, start() adds the one about a damaged save,
 * and dismiss() moves on to the next.
 */
#include "notices.h"

#include "base/i18n.h"
#include "online/account.h"
#include "online/cloud_save.h"
#include "record/store.h"

Notices::Notices(Store *store, const I18n *i18n, Account *account, CloudSave *cloud, QObject *parent)
    : QObject(parent), _store(store), _i18n(i18n)
{
    connect(_store, &Store::write_failed, this, [this] {
        if (_write_told)
            return;
        _write_told = true;
        post({QStringLiteral("save_unwritable"), {}});
    });
    connect(account, &Account::session_ended_changed, this, [this, account] {
        if (account->session_ended())
            post({QStringLiteral("session_ended"), {}});
    });
    connect(cloud, &CloudSave::push_failed, this, [this] {
        if (_cloud_told)
            return;
        _cloud_told = true;
        post({QStringLiteral("cloud_failed"), {}});
    });
}

void Notices::start()
{
    if (_store->load_failed)
        post({QStringLiteral("save_damaged"), _store->damaged_copy});
}

QString Notices::current() const
{
    if (_queue.isEmpty())
        return {};
    // The queue holds keys, not finished texts, so a waiting notice follows a change of language.
    const Notice &n = _queue.first();
    return n.text.isEmpty() ? _i18n->t(n.key) : _i18n->format(n.key, n.text);
}

void Notices::post(const Notice &notice)
{
    _queue.append(notice);
    // A notice joining behind another leaves current() as it was, so only the first into an empty
    // queue is announced.
    if (_queue.size() == 1)
        emit changed();
}

void Notices::dismiss()
{
    if (_queue.isEmpty())
        return;
    _queue.removeFirst();
    emit changed();
}
