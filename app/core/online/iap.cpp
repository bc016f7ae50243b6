/*
 * Sells the items of a fixed product table through one Android store-billing plugin. start() picks
 * the plugin, finds its public key and opens the connection; once connected, prices are asked for
 * and ready_changed tells listeners to look again. purchase() needs that connection, and its
 * outcome comes back through callbacks that grant the product into the save store, ask for it to
 * be consumed and emit purchase_finished. The callbacks hold a guarded pointer, so one that
 * arrives after this object is gone does nothing.
 */
#include "online/iap.h"

#include "record/store.h"

#include "platform/billing_plugin.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <memory>


const QString IAP::BUILT_IN_KEY_BAZAAR = QStringLiteral(ZARNIVAN_IAP_KEY_BAZAAR);
const QString IAP::BUILT_IN_KEY_MYKET = QStringLiteral(ZARNIVAN_IAP_KEY_MYKET);

const QHash<QString, Product> IAP::PRODUCTS = {
    {QStringLiteral("coins_small"), {QStringLiteral("coins_small"), 5000, 0, 0, QString()}},
    {QStringLiteral("coins_medium"), {QStringLiteral("coins_medium"), 15000, 0, 10, QString()}},
    {QStringLiteral("coins_large"), {QStringLiteral("coins_large"), 40000, 0, 25, QStringLiteral("popular")}},
    {QStringLiteral("coins_mega"), {QStringLiteral("coins_mega"), 100000, 0, 40, QStringLiteral("best")}},
    {QStringLiteral("supporter_tip"), {QStringLiteral("supporter_tip"), 3000, 1, 0, QStringLiteral("support")}},
};

// QHash keeps no order of its own, so the order lives here. This list is also what fetch_prices()
// asks the plugin about: a new product has to be in both tables, since purchase() refuses a SKU
// missing from PRODUCTS.
const QStringList IAP::PRODUCT_ORDER = {QStringLiteral("coins_small"), QStringLiteral("coins_medium"),
                                        QStringLiteral("coins_large"), QStringLiteral("coins_mega"),
                                        QStringLiteral("supporter_tip")};

IAP::IAP(Store *store, const Setup &setup, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _setup(setup)
{
}

QString IAP::key_file(const QString &backend)
{
    return QStringLiteral("iap_key_") + backend + QStringLiteral(".txt");
}

QString IAP::public_key(const QString &backend) const
{
    const QString built_in = backend == QLatin1String("bazaar") ? _setup.key_bazaar : _setup.key_myket;
    // A built-in key wins over the key file, which is read only when the built-in one is empty or
    // just white space.
    if (!built_in.trimmed().isEmpty())
        return built_in.trimmed();
    QFile file(QDir(_store->data_dir()).filePath(key_file(backend)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

void IAP::start()
{
    if (!_setup.android)
        return;
    BillingPlugin *chosen = nullptr;
    // With both plugins usable, Myket is taken.
    if (_setup.myket && _setup.myket->usable())
        chosen = _setup.myket;
    else if (_setup.bazaar && _setup.bazaar->usable())
        chosen = _setup.bazaar;
    if (!chosen)
        return;
    const QString backend = chosen->store();
    const QString key = public_key(backend);
    if (key.isEmpty())
        return;
    // Set only once a key is found, because unavailable_reason() reads an empty backend as setup
    // that never got this far.
    _backend = backend;
    _plugin = chosen;

    QPointer<IAP> self(this);
    BillingPlugin::ConnectCallbacks callbacks;
    callbacks.connected = [self] {
        if (!self)
            return;
        // Set before the signal, so that a slot calling available() already gets true.
        self->_connected = true;
        self->fetch_prices();
        emit self->ready_changed();
    };
    callbacks.failed = [self](const QString &) {
        if (self)
            self->_connected = false;
    };
    callbacks.disconnected = [self] {
        if (self)
            self->_connected = false;
    };
    _plugin->open_connection(key, std::move(callbacks));
}

void IAP::fetch_prices()
{
    QPointer<IAP> self(this);
    BillingPlugin::ProductCallbacks callbacks;
    callbacks.received = [self](const QList<BillingProduct> &products) {
        if (!self)
            return;
        for (const BillingProduct &p : products) {
            if (PRODUCTS.contains(p.sku))
                self->_prices.insert(p.sku, p.price);
        }
        // Signalled a second time because prices arrive after the connection does; until then
        // price() gives an empty string.
        emit self->ready_changed();
    };
    callbacks.failed = [](const QString &) {};
    _plugin->get_products(PRODUCT_ORDER, std::move(callbacks));
}

QString IAP::unavailable_reason() const
{
    if (!_setup.android)
        return QStringLiteral("not_android");
    if (_backend.isEmpty() && !_setup.myket && !_setup.bazaar)
        return QStringLiteral("no_plugin");
    if (_backend.isEmpty())
        return QStringLiteral("no_key");
    // Covers a connection still being opened as well as one that failed or was lost.
    if (!_connected)
        return QStringLiteral("no_store_app");
    return {};
}

void IAP::purchase(const QString &sku)
{
    if (!PRODUCTS.contains(sku)) {
        emit purchase_finished(sku, false, QStringLiteral("unknown sku"));
        return;
    }
    if (!available()) {
        emit purchase_finished(sku, false, QStringLiteral("unavailable"));
        return;
    }

    // One outcome per purchase flow, whatever the plugin reports after it.
    auto done = std::make_shared<bool>(false);
    QPointer<IAP> self(this);
    auto fail = [self, sku, done](const QString &message) {
        if (!self || *done)
            return;
        *done = true;
        emit self->purchase_finished(sku, false, message);
    };
    BillingPlugin::PurchaseCallbacks callbacks;
    callbacks.started = [] {};
    callbacks.start_failed = fail;
    callbacks.failed = fail;
    callbacks.canceled = [fail] { fail(QStringLiteral("canceled")); };
    callbacks.purchased = [self, sku, done](const BillingPurchase &bought) {
        if (!self || *done)
            return;
        *done = true;
        // Granting comes first and writes the save before the consume is asked for. The consume's
        // result is ignored, so the purchase counts as successful either way.
        self->grant(PRODUCTS.value(sku));
        BillingPlugin::ConsumeCallbacks ignored{[] {}, [](const QString &) {}};
        self->_plugin->consume(bought, std::move(ignored));
        // On success the message carries the purchase token; on failure it carries the reason.
        emit self->purchase_finished(sku, true, bought.purchase_token);
    };
    _plugin->purchase(sku, QString(), QString(), std::move(callbacks));
}

void IAP::grant(const Product &product)
{
    // The supporter tip passes both checks and gives 3000 coins and one level, while a coin pack
    // has supporter 0 and leaves the level alone. Levels add up: two tips from level 0 make 2.
    if (product.coins > 0)
        _store->add_coins(product.coins);
    if (product.supporter > 0)
        _store->supporter_level += product.supporter;
    // Paid for: on disk now, not at the end of the turn.
    _store->save();
}
