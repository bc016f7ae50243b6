/*
 * Each request stores its arguments and moves its callbacks into the public field for its kind,
 * without invoking any of them. A second request of the same kind replaces the first one's
 * callbacks, so a test that wants both answered must answer the first before the second arrives.
 * The usable flag is only reported; it does not hold requests back.
 */
#pragma once
// A store-billing plugin for tests: it records every call and keeps the
// callbacks, and the test answers them when and how it likes.

#include "platform/billing_plugin.h"

class FakeBilling final : public BillingPlugin
{
public:
    explicit FakeBilling(QString store_name, bool is_usable = true)
        : _store(std::move(store_name)), _usable(is_usable) {}

    QString store() const override { return _store; }
    bool usable() const override { return _usable; }
    void set_usable(bool value) { _usable = value; }

    void open_connection(const QString &public_key, ConnectCallbacks callbacks) override
    {
        ++connects;
        key = public_key;
        connection = std::move(callbacks);
    }
    void get_products(const QStringList &skus, ProductCallbacks callbacks) override
    {
        ++product_requests;
        asked_skus = skus;
        products = std::move(callbacks);
    }
    void purchase(const QString &sku, const QString &payload, const QString &dynamic_price_token,
                  PurchaseCallbacks callbacks) override
    {
        purchases.append(sku);
        // Replaced at each purchase, with the payload at index 0 and the price token at index 1,
        // while purchases keeps every sku in order.
        extras = {payload, dynamic_price_token};
        flow = std::move(callbacks);
    }
    void consume(const BillingPurchase &purchase, ConsumeCallbacks callbacks) override
    {
        consumed.append(purchase);
        consumption = std::move(callbacks);
    }

    int connects = 0;
    QString key;
    ConnectCallbacks connection;
    int product_requests = 0;
    QStringList asked_skus;
    ProductCallbacks products;
    QStringList purchases;
    QStringList extras;
    PurchaseCallbacks flow;
    QList<BillingPurchase> consumed;
    ConsumeCallbacks consumption;

private:
    QString _store;
    bool _usable;
};
