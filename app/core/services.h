#pragma once
// Owns every global service of the game, creates them all before any starts,
// starts them in order and wires their events. The device facilities come in
// as a Platform, so a test builds a fresh set on a fake clock in a temporary
// data folder.

#include "base/assets.h"
#include "services/masal.h"

#include "platform/platform.h"

#include <QObject>

#include <memory>

class Account;
class Char;
class CloudSave;
class Economy;
class I18n;
class IAP;
class Missions;
class Music;
class Notices;
class Notify;
class Online;
class Purchases;
class Sfx;
class Share;
class Store;
class UI;

class Services : public QObject
{
    Q_OBJECT

public:
    explicit Services(const Platform &platform, QObject *parent = nullptr);
    // Packaged data from `assets` instead of the packaged copies (tests, development).
    Services(const Platform &platform, Assets assets, QObject *parent = nullptr);
    ~Services() override;

    // Start-up: the save store loads first and hands the saved language and
    // missions on; the other services then start from the loaded record.
    // `content` is the catalogue and word list when read ahead
    // (Masal::read_ahead); without it they are read here. The effects and
    // the music start with them, or at start_sound() when LATER.
    enum class Sound { NOW, LATER };
    void start(std::future<Masal::Content> content = {}, Sound sound = Sound::NOW);
    // After start(): the effects and the music, which wait for the sound
    // output to open.
    void start_sound();
    bool started() const { return _started; }

    const Platform &platform() const { return _platform; }
    Store *store() const { return _store.get(); }
    I18n *i18n() const { return _i18n.get(); }
    Masal *masal() const { return _masal.get(); }
    Economy *economy() const { return _economy.get(); }
    Missions *missions() const { return _missions.get(); }
    Char *character() const { return _char.get(); }
    UI *ui() const { return _ui.get(); }
    Sfx *sfx() const { return _sfx.get(); }
    Music *music() const { return _music.get(); }
    Notify *notify() const { return _notify.get(); }
    Share *share() const { return _share.get(); }
    Online *online() const { return _online.get(); }
    Account *account() const { return _account.get(); }
    CloudSave *cloud_save() const { return _cloud_save.get(); }
    Purchases *purchases() const { return _purchases.get(); }
    IAP *iap() const { return _iap.get(); }
    Notices *notices() const { return _notices.get(); }

private:
    Platform _platform;
    bool _started = false;

    // Declared in the order they are made; destroyed in reverse, so every
    // service outlives those built on it. I18n is made before Store, which
    // hands it the saved language; Store still starts first.
    std::unique_ptr<I18n> _i18n;
    std::unique_ptr<Store> _store;
    std::unique_ptr<Masal> _masal;
    std::unique_ptr<Economy> _economy;
    std::unique_ptr<Missions> _missions;
    std::unique_ptr<Char> _char;
    std::unique_ptr<UI> _ui;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Music> _music;
    std::unique_ptr<Notify> _notify;
    std::unique_ptr<Online> _online;
    std::unique_ptr<Account> _account;
    std::unique_ptr<CloudSave> _cloud_save;
    std::unique_ptr<Purchases> _purchases;
    std::unique_ptr<IAP> _iap;
    std::unique_ptr<Share> _share;
    std::unique_ptr<Notices> _notices;
};
