#include "services.h"

#include "online/account.h"
#include "services/character.h"
#include "online/cloud_save.h"
#include "services/economy.h"
#include "base/i18n.h"
#include "online/iap.h"
#include "services/missions.h"
#include "sound/music.h"
#include "notices.h"
#include "services/notify.h"
#include "online/online.h"
#include "online/purchases.h"
#include "sound/sfx.h"
#include "services/share.h"
#include "record/store.h"
#include "look/ui_kit.h"

Services::Services(const Platform &platform, QObject *parent) : Services(platform, Assets::packaged(), parent)
{
}

Services::Services(const Platform &platform, Assets assets, QObject *parent)
    : QObject(parent)
    , _platform(platform)
    , _i18n(std::make_unique<I18n>())
    , _store(std::make_unique<Store>(*platform.clock, platform.data_dir, _i18n.get(), platform.credentials))
{
    _masal = std::make_unique<Masal>(_store.get(), assets);
    _economy = std::make_unique<Economy>(_store.get(), _masal.get());
    _missions = std::make_unique<Missions>(_store.get(), _economy.get(), _i18n.get());
    _char = std::make_unique<Char>(_store.get(), _i18n.get(), assets);
    _char->set_rank_source([this] { return _online ? _online->last_rank() : 0; });
    _ui = std::make_unique<UI>(_store.get(), assets, platform.text_metrics);
    _sfx = std::make_unique<Sfx>(_store.get(), assets, platform.audio, platform.vibration);
    _music = std::make_unique<Music>(_store.get(), assets, platform.audio);
    // Reminders exist only on Android.
    _notify = std::make_unique<Notify>(_store.get(), _i18n.get(), platform.android ? platform.notifications : nullptr);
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
    _share = std::make_unique<Share>(_i18n.get(), platform.clock, platform.share);
    _notices = std::make_unique<Notices>(_store.get(), _i18n.get(), _account.get(), _cloud_save.get());
}

Services::~Services() = default;

void Services::start(std::future<Masal::Content> content, Sound sound)
{
    if (_started)
        return;
    _started = true;

    _store->load_data();
    _notices->start();
    _masal->load(std::move(content));

    // The online services: the account first, then the server client (its
    // probe and score upload wait for the end of this event-loop turn), the
    // receipt queue (flushed then too), and billing last. CloudSave follows
    // the save store and the account from its creation, and starts from the
    // account as loaded.
    _account->start();
    _cloud_save->start();
    _online->start();
    _purchases->start(_iap.get());
    _notify->start();
    _iap->start();

    if (sound == Sound::NOW)
        start_sound();

    // Events between services are connected here, after every service has
    // started: CloudSave follows Store::saved and Account's auth_changed,
    // Purchases follows IAP's purchase_finished.
}

void Services::start_sound()
{
    if (!_started)
        return;
    // The effects' clips and players; the music's layers, playing at once
    // when music is on. Each starts once.
    _sfx->start();
    _music->start();
}
