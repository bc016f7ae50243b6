#pragma once
// Has every completed store purchase verified by the game server under the
// player's account. Purchases are granted on the phone at once; each receipt
// waits in the save file until the server has settled it (accepted or
// rejected), one at a time, whenever the player is signed in.

#include <QObject>
#include <QString>

class Account;
class IAP;
class Online;
class Store;

class Purchases : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_QUEUE = 50;

    Purchases(Store *store, Online *online, Account *account, QObject *parent = nullptr);

    // Listens to the purchases of `iap` (may be null) and, at the end of this
    // event-loop turn, sends the oldest queued receipt.
    void start(IAP *iap);

    // Queues the receipt of a purchase and flushes.
    void record(const QString &sku, const QString &purchase_token, const QString &store);
    Q_INVOKABLE int pending() const;
    // Sends the oldest receipt if it may.
    Q_INVOKABLE void flush();
    bool busy() const { return _busy; }

signals:
    void verified(const QString &sku, bool ok);

private:
    Store *_store;
    Online *_online;
    Account *_account;
    bool _busy = false;
};
