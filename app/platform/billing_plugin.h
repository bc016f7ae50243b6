#pragma once
// One app store's billing on the device ("myket" or "bazaar"): connect with
// the store's public key, fetch product prices, purchase and consume. Only an
// Android build has them; a build without a store's plugin passes none.
// Outcomes arrive later through the callbacks of each call, on the main thread.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct BillingProduct
{
    QString sku;
    QString price; // the store's display text
};

// A completed purchase as the store reports it; `data` is the plugin's own
// record, handed back unchanged to consume().
struct BillingPurchase
{
    QString sku;
    QString purchase_token;
    QJsonObject data;
};

class BillingPlugin
{
public:
    struct ConnectCallbacks
    {
        std::function<void()> connected;
        std::function<void(const QString &message)> failed;
        std::function<void()> disconnected;
    };
    struct ProductCallbacks
    {
        std::function<void(const QList<BillingProduct> &products)> received;
        std::function<void(const QString &message)> failed;
    };
    struct PurchaseCallbacks
    {
        std::function<void()> started;
        std::function<void(const QString &message)> start_failed;
        std::function<void(const BillingPurchase &purchase)> purchased;
        std::function<void()> canceled;
        std::function<void(const QString &message)> failed;
    };
    struct ConsumeCallbacks
    {
        std::function<void()> consumed;
        std::function<void(const QString &message)> failed;
    };

    virtual ~BillingPlugin() = default;

    // The store this plugin sells through: "myket" or "bazaar".
    virtual QString store() const = 0;
    // Whether it can be used on this device: for "myket" the plugin's own
    // availability query, for "bazaar" that its platform component is installed.
    virtual bool usable() const = 0;

    virtual void open_connection(const QString &public_key, ConnectCallbacks callbacks) = 0;
    virtual void get_products(const QStringList &skus, ProductCallbacks callbacks) = 0;
    // The two optional texts are passed empty by the game.
    virtual void purchase(const QString &sku, const QString &payload, const QString &dynamic_price_token,
                          PurchaseCallbacks callbacks) = 0;
    virtual void consume(const BillingPurchase &purchase, ConsumeCallbacks callbacks) = 0;
};
