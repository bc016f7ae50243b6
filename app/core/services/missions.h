#pragma once
// The daily missions: three a day, the same three for every player, paid the
// moment they are finished and archived when a later day is drawn.

#include "services/mission.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class Economy;
class I18n;
class Store;

class Missions : public QObject
{
    Q_OBJECT
public:
    static constexpr int MISSIONS_PER_DAY = 3;
    static constexpr int HISTORY_MAX = 60;

    Missions(Store *store, Economy *economy, const I18n *i18n, QObject *parent = nullptr);

    // The three missions of a day key: a fixed function of the date.
    static QList<Mission> draw(QStringView day_key);

    void ensure_today();
    QList<Mission> list_today();
    // Archived days, newest first.
    QJsonArray history() const;

    void begin_run();
    void report(const QString &kind, int value);
    bool reroll(int index);

    static QString icon_for(QStringView id);
    QString desc(const Mission &mission) const;

    // The day key the current game screen's run belongs to ("" before a run).
    const QString &run_day() const { return _run_day; }

signals:
    void mission_done(const Mission &mission);

private:
    QList<Mission> stored_list() const;
    void store_state(const QString &date, const QList<Mission> &list);
    void archive(const QString &date, const QList<Mission> &list);

    Store *_store;
    Economy *_economy;
    const I18n *_i18n;
    QString _run_day;
};
