#pragma once
// Owns every global service of the game, creates them all before any starts,
// starts them in order and wires their events. The device facilities come in
// as a Platform, so a test builds a fresh set on a fake clock in a temporary
// data folder.

#include "platform/platform.h"

#include <QObject>

#include <memory>

class Account;
class CloudSave;
class I18n;
class IAP;
class Online;
class Purchases;
class Store;

class Services : public QObject
{
    Q_OBJECT

public:
    explicit Services(const Platform &platform, QObject *parent = nullptr);
    ~Services() override;

    // Start-up: the save store loads first and hands the saved language and
    // missions on; the other services then start from the loaded record.
    void start();
    bool started() const { return _started; }

    const Platform &platform() const { return _platform; }
    Store *store() const { return _store.get(); }
    I18n *i18n() const { return _i18n.get(); }
    Online *online() const { return _online.get(); }
    Account *account() const { return _account.get(); }
    CloudSave *cloud_save() const { return _cloud_save.get(); }
    Purchases *purchases() const { return _purchases.get(); }
    IAP *iap() const { return _iap.get(); }

private:
    Platform _platform;
    bool _started = false;

    // Declared in the order they are made; destroyed in reverse, so every
    // service outlives those built on it. I18n is made before Store, which
    // hands it the saved language; Store still starts first.
    std::unique_ptr<I18n> _i18n;
    std::unique_ptr<Store> _store;
    // Masal, Missions, Economy and Char follow here.
    // UI, Sfx and Music join here in their own issues.
    // Notify follows here.
    std::unique_ptr<Online> _online;
    std::unique_ptr<Account> _account;
    std::unique_ptr<CloudSave> _cloud_save;
    std::unique_ptr<Purchases> _purchases;
    std::unique_ptr<IAP> _iap;
    // Share follows here.
};
