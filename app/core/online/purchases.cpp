/*
 * Carries purchase receipts from the shop to the game server. A successful purchase goes through
 * record(), which saves it in the queue before flush() posts the oldest one with the account
 * token. The reply handler takes a settled receipt off the queue and calls flush() again; after
 * any other failure the receipt stays and waits for a later flush().
 */
#include "online/purchases.h"

#include "online/account.h"
#include "online/iap.h"
#include "online/online.h"
#include "record/store.h"

#include <QJsonObject>
#include <QTimer>

Purchases::Purchases(Store *store, Online *online, Account *account, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _online(online)
    , _account(account)
{
}

void Purchases::start(IAP *iap)
{
    if (iap) {
        connect(iap, &IAP::purchase_finished, this, [this, iap](const QString &sku, bool ok, const QString &message) {
            // On success the message argument carries the purchase token.
            if (ok)
                record(sku, message, iap->backend());
        });
    }
    QTimer::singleShot(0, this, &Purchases::flush);
}

void Purchases::record(const QString &sku, const QString &purchase_token, const QString &store)
{
    if (purchase_token.trimmed().isEmpty())
        return;
    QList<Receipt> &queue = _store->pending_receipts;
    // A token already in the queue is ignored, so a purchase reported twice is queued once.
    for (const Receipt &r : queue) {
        if (r.t == purchase_token)
            return;
    }
    queue.append(Receipt{sku, purchase_token, store});
    // With 50 receipts waiting, a 51st pushes out the oldest.
    while (queue.size() > MAX_QUEUE)
        queue.removeFirst();
    _store->save();
    flush();
}

int Purchases::pending() const
{
    return int(_store->pending_receipts.size());
}

void Purchases::flush()
{
    // _busy keeps one request out at a time; the handler clears it whatever the outcome.
    if (_busy || !_account->signed_in() || _store->pending_receipts.isEmpty())
        return;
    const Receipt sent = _store->pending_receipts.first();
    const QJsonObject body{{QStringLiteral("token"), _account->token()},
                           {QStringLiteral("store"), sent.store},
                           {QStringLiteral("product_id"), sent.sku},
                           {QStringLiteral("purchase_token"), sent.t},
                           {QStringLiteral("device_id"), _online->device_id()}};
    _busy = true;
    _online->post_json(Online::api_path(QStringLiteral("verify_purchase")), body, [this, sent](const Reply &reply) {
        _busy = false;
        // 402 is a rejected purchase and 400 a receipt the server can never take: both settle it, so the
        // receipts behind it can go.
        if (!reply.ok && reply.code != 402 && reply.code != 400)
            return;
        QList<Receipt> &queue = _store->pending_receipts;
        // Matched by token, not by position: record() may have dropped the front receipt while the
        // request was out.
        queue.removeIf([&](const Receipt &r) { return r.t == sent.t; });
        _store->save();
        emit verified(sent.sku, reply.ok);
        if (!queue.isEmpty())
            flush();
    });
}
