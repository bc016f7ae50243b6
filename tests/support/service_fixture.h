#pragma once
// A fresh player record for service tests: a temporary data folder, a folder
// of packaged-data fixtures, a fake clock and the text table.

#include "base/assets.h"
#include "base/i18n.h"
#include "record/store.h"

#include "platform/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

struct ServiceFixture
{
    QTemporaryDir data_dir;
    QTemporaryDir assets_dir;
    FakeClock clock;
    I18n i18n;
    Store store{clock, data_dir.path(), &i18n, nullptr};

    ServiceFixture() { i18n.assign_locale(QStringLiteral("en")); }

    Assets assets() const { return Assets(assets_dir.path()); }

    void write_asset(const QString &relative, const QByteArray &bytes)
    {
        const QString path = assets_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // The local wall-clock time in the clock's current offset.
    void set_local(int y, int m, int d, int hour = 12, int minute = 0)
    {
        clock.set_local(QDateTime(QDate(y, m, d), QTime(hour, minute)));
    }

    // What a later start of the game would read back from the save file.
    SaveRecord reloaded()
    {
        store.flush();
        Store fresh(clock, data_dir.path(), nullptr, nullptr);
        fresh.load_data();
        return static_cast<const SaveRecord &>(fresh);
    }
};

// A catalogue of levels with these ids, in this order, each with one small round.
inline QByteArray catalogue_json(const QStringList &ids)
{
    QByteArray out = "{\"levels\":[";
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"id\":\"" + ids[i].toUtf8() + "\",\"text\":\"متن " + ids[i].toUtf8()
            + "\",\"meaning\":\"معنی\",\"rounds\":[{\"wheel\":[\"ب\",\"ا\",\"د\"],\"targets\":[\"باد\"]}]}";
    }
    return out + "]}";
}
