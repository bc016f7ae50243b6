#pragma once
// A whole set of the game's services on fake devices, started from a fixture
// save in a temporary folder, with a small catalogue, silent sound clips and
// a record of where the screen under test sent the player.

#include "screen_nav.h"
#include "service_fixture.h"

#include "services/masal.h"
#include "online/online.h"
#include "services.h"
#include "sound/sfx.h"
#include "record/store.h"

#include "platform/fake_audio.h"
#include "platform/fake_billing.h"
#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"
#include "platform/fake_notifications.h"
#include "platform/fake_share_bridge.h"
#include "platform/fake_vibration.h"

#include <QFile>
#include <QPair>
#include <QTemporaryDir>

#include <memory>

struct SideFixture
{
    QTemporaryDir data_dir;
    QTemporaryDir assets_dir;
    FakeClock clock;
    FakeCredentials credentials;
    FakeNotifications notifications;
    FakeShareBridge share;
    FakeAudio audio;
    FakeVibration vibration;
    FakeBilling myket{QStringLiteral("myket")};
    // Android: reminders through `notifications`, billing through `myket`.
    bool android = false;
    // The player record the services load.
    SaveRecord record;
    std::unique_ptr<Services> services;

    QList<QPair<QString, QVariantMap>> shown;
    int repaints = 0;

    explicit SideFixture(int levels = 5)
    {
        QStringList ids;
        for (int i = 0; i < levels; ++i)
            ids.append(level_id(i));
        write(assets_dir, Masal::CATALOGUE_ASSET, catalogue_json(ids));
        write(assets_dir, Masal::WORDS_ASSET, "{\"words\":[\"باد\"]}");
        for (const QString &name : Sfx::NAMES)
            write(assets_dir, QStringLiteral("sfx/%1.wav").arg(name), "4410 44100");
        for (const char *layer : {"music_calm", "music_energy"})
            write(assets_dir, QStringLiteral("sfx/%1.wav").arg(QLatin1String(layer)), "441000 44100");
        // The server client talks to a closed loopback port unless a test says otherwise.
        point_at(QStringLiteral("http://127.0.0.1:9"));
        set_local(2026, 3, 10);
        record.locale = QStringLiteral("en");
    }

    static QString level_id(int i) { return QStringLiteral("m%1").arg(i + 1, 4, 10, QLatin1Char('0')); }

    static void write(const QTemporaryDir &dir, const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    void point_at(const QString &url) { write(data_dir, QLatin1String(Online::OVERRIDE_FILE), url.toUtf8()); }

    void set_local(int y, int m, int d, int hour = 12)
    {
        clock.set_local(QDateTime(QDate(y, m, d), QTime(hour, 0)));
    }

    QString today_key() const { return clock.local_now().date().toString(QStringLiteral("yyyyMMdd")); }

    // A signed-in account in the record and in credential storage.
    void sign_in(const QString &email)
    {
        record.account_email = email;
        credentials.write(QLatin1String(Store::TOKEN_KEY), QStringLiteral("token-of-") + email);
    }

    Services &start()
    {
        write(data_dir, QLatin1String(Store::SAVE_NAME), record.to_cfg());
        Platform platform{&clock, data_dir.path(), &credentials, &notifications, &share, &audio, &vibration};
        platform.android = android;
        if (android) {
            platform.billing_myket = &myket;
            write(data_dir, QStringLiteral("iap_key_myket.txt"), "MYKETKEY");
        }
        services = std::make_unique<Services>(platform, Assets(assets_dir.path()));
        services->start();
        return *services;
    }

    Store &store() const { return *services->store(); }

    ScreenNav nav()
    {
        return {[this](const QString &name, const QVariantMap &data) { shown.append({name, data}); },
                [this] { ++repaints; }};
    }

    // How often the effect `name` has started so far.
    int plays(const QString &name) const
    {
        const AudioClip *clip = services->sfx()->clip(name);
        int n = 0;
        for (const FakeAudioPlayer *player : audio.players) {
            if (clip != nullptr && player->clip() == clip)
                n += player->starts;
        }
        return n;
    }

    QString last_screen() const { return shown.isEmpty() ? QString() : shown.last().first; }
};
