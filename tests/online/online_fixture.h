#pragma once
// The game's online services on a fake clock in a temporary data folder, made
// and started as the app makes them, pointed at a server with server.txt.
// Credential storage outlives each set, as it outlives a restart of the app.

#include "online/account.h"
#include "online/cloud_save.h"
#include "online/iap.h"
#include "online/online.h"
#include "online/purchases.h"
#include "record/store.h"

#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct OnlineServices
{
    OnlineServices(FakeClock &clock, const QString &dir, Credentials *credentials, const IAP::Setup &billing)
        : store(clock, dir, nullptr, credentials)
        , online(&store)
        , account(&store, &online)
        , cloud(&store, &online, &account, clock)
        , purchases(&store, &online, &account)
        , iap(&store, billing)
    {
        account.set_purchases(&purchases);
    }

    void start()
    {
        store.load_data();
        account.start();
        cloud.start();
        online.start();
        purchases.start(&iap);
        iap.start();
    }

    Store store;
    Online online;
    Account account;
    CloudSave cloud;
    Purchases purchases;
    IAP iap;
};

struct OnlineFixture
{
    QTemporaryDir dir;
    FakeClock clock;
    FakeCredentials credentials;
    IAP::Setup billing;
    std::unique_ptr<OnlineServices> set;

    // Writes server.txt so that the next start talks to `url`.
    void point_at(const QString &url)
    {
        QFile file(dir.filePath(QLatin1String(Online::OVERRIDE_FILE)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(url.toUtf8());
    }

    // A fresh start of the services (the previous set, if any, is closed first).
    OnlineServices &start(const QString &url = {})
    {
        set.reset();
        if (!url.isEmpty())
            point_at(url);
        set = std::make_unique<OnlineServices>(clock, dir.path(), &credentials, billing);
        set->start();
        return *set;
    }

    // Waits for the start-up probe to settle the online state.
    bool settle()
    {
        return QTest::qWaitFor([this] { return set->online.state() != Online::Net::UNKNOWN; }, 10000);
    }

    QByteArray save_file() const
    {
        QFile file(dir.filePath(QStringLiteral("save.cfg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

inline QJsonObject json_of(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

// Waits until `condition` holds, for at most ten seconds.
template <typename F>
bool eventually(F condition, int ms = 10000)
{
    return QTest::qWaitFor(condition, ms);
}
