#pragma once
// Coin packs and the supporter tip bought through an Android app store. One
// of the two store-billing plugins is chosen and connected with the store's
// public key; a purchase is granted at once and consumed so that it can be
// bought again, and its outcome is reported by purchase_finished.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class BillingPlugin;
class Store;

struct Product
{
    QString id;    // the store's SKU
    int coins;     // granted
    int supporter; // granted: supporter levels
    int bonus;     // shown only: a percentage
    QString tag;   // shown only: the ribbon "tag_" + tag
};

class IAP : public QObject
{
    Q_OBJECT

public:
    static const QHash<QString, Product> PRODUCTS;
    static const QStringList PRODUCT_ORDER;
    // The stores' public keys set at build time; empty when not set.
    static const QString BUILT_IN_KEY_BAZAAR;
    static const QString BUILT_IN_KEY_MYKET;

    struct Setup
    {
        bool android = false;
        BillingPlugin *myket = nullptr;  // null when the build has no such plugin
        BillingPlugin *bazaar = nullptr;
        QString key_bazaar; // built-in keys; when empty, read from the key files
        QString key_myket;
    };

    IAP(Store *store, const Setup &setup, QObject *parent = nullptr);

    // Chooses a backend, takes its key and connects (only on Android).
    void start();

    // The key file of a store in the data folder, e.g. "iap_key_bazaar.txt".
    static QString key_file(const QString &backend);

    Q_INVOKABLE QString backend() const { return _backend; }
    Q_INVOKABLE bool available() const { return _plugin && _connected; }
    // "not_android", "no_plugin", "no_key", "no_store_app", or "" when purchases can be made.
    Q_INVOKABLE QString unavailable_reason() const;
    // The store's price text, or "" while unknown.
    Q_INVOKABLE QString price(const QString &sku) const { return _prices.value(sku); }
    Q_INVOKABLE void purchase(const QString &sku);

signals:
    void purchase_finished(const QString &sku, bool ok, const QString &message);
    void ready_changed();

private:
    QString public_key(const QString &backend) const;
    void fetch_prices();
    void grant(const Product &product);

    Store *_store;
    Setup _setup;
    QString _backend;
    BillingPlugin *_plugin = nullptr;
    bool _connected = false;
    QHash<QString, QString> _prices;
};
