#include "services.h"

#include "account.h"
#include "cloud_save.h"
#include "i18n.h"
#include "iap.h"
#include "online.h"
#include "purchases.h"
#include "store.h"

Services::Services(const Platform &platform, QObject *parent)
    : QObject(parent)
    , _platform(platform)
    , _i18n(std::make_unique<I18n>())
    , _store(std::make_unique<Store>(*platform.clock, platform.data_dir, _i18n.get(), platform.credentials))
{
    _online = std::make_unique<Online>(_store.get());
    _account = std::make_unique<Account>(_store.get(), _online.get());
    _cloud_save = std::make_unique<CloudSave>(_store.get(), _online.get(), _account.get(), *platform.clock);
    _purchases = std::make_unique<Purchases>(_store.get(), _online.get(), _account.get());
    _account->set_purchases(_purchases.get());
    IAP::Setup billing;
    billing.android = platform.android;
    billing.myket = platform.billing_myket;
    billing.bazaar = platform.billing_bazaar;
    billing.key_bazaar = IAP::BUILT_IN_KEY_BAZAAR;
    billing.key_myket = IAP::BUILT_IN_KEY_MYKET;
    _iap = std::make_unique<IAP>(_store.get(), billing);
}

Services::~Services() = default;

void Services::start()
{
    if (_started)
        return;
    _started = true;

    _store->load_data();

    // The online services: the account first, then the server client (its
    // probe and score upload wait for the end of this event-loop turn), the
    // receipt queue (flushed then too), and billing last. CloudSave follows
    // the save store and the account from its creation.
    _account->start();
    _online->start();
    _purchases->start(_iap.get());
    _iap->start();

    // Events between services are connected here, after every service has
    // started: CloudSave follows Store::saved and Account's auth_changed,
    // Purchases follows IAP's purchase_finished.
}
