#include "services.h"

#include "i18n.h"
#include "store.h"

Services::Services(const Platform &platform, QObject *parent)
    : QObject(parent)
    , _platform(platform)
    , _i18n(std::make_unique<I18n>())
    , _store(std::make_unique<Store>(*platform.clock, platform.data_dir, _i18n.get(), platform.credentials))
{
}

Services::~Services() = default;

void Services::start()
{
    if (_started)
        return;
    _started = true;

    _store->load_data();

    // Events between services are connected here, after every service has
    // started: CloudSave follows Store::saved and Account's auth_changed,
    // Purchases follows IAP's purchase_finished.
}
