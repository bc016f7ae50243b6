#pragma once
// A week of local reminders kept scheduled on the phone: the day's proverb,
// the streak at risk, and a gentler call back for players who stay away. The
// plan comes from the save alone and is rebuilt on every sync.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class I18n;
class NotificationPlugin;
class Store;

struct ReminderEntry
{
    int id = 0;
    qint64 at = 0; // Unix seconds
    QString kind;  // "daily", "streak" or "comeback"
    QString title;
    QString body;

    bool operator==(const ReminderEntry &) const = default;
};

// What the plan is made from: the reminder settings and the player's streak.
struct ReminderFacts
{
    bool notify_on = true;
    int notify_hour = 20;
    int notify_ignored = 0;
    QString streak_last; // day string of the last day played
    int streak_count = 0;
    int shields = 0;
};

// A local date and hour: the "now" a plan is made for.
struct LocalHour
{
    QDate date;
    int hour = 0;
};

class Notify : public QObject
{
    Q_OBJECT
public:
    static inline const QString CHANNEL_ID = QStringLiteral("daily_reminders");
    static constexpr int DAYS_AHEAD = 7;
    static constexpr int QUIET_END = 8;
    static constexpr int MAX_HOUR = 22;
    static constexpr int STREAK_HOUR_OFFSET = 1;
    static constexpr int FIRST_ID = 1000;

    // `plugin` may be null (no notifications on this platform).
    Notify(Store *store, const I18n *i18n, NotificationPlugin *plugin, QObject *parent = nullptr);

    // Sets up the plugin, creates the channel, asks for the permission and plans the week.
    void start();

    bool available() const { return _available; }
    void request_permission();
    void sync();
    void fix_delivery();
    void on_played();
    void on_app_open();

    // The plan for the system's local time now, or for `now`, with texts in the current language.
    QList<ReminderEntry> plan() const;
    QList<ReminderEntry> plan(const LocalHour &now) const;
    // The plan without texts, from the facts alone.
    static QList<ReminderEntry> plan_for(const ReminderFacts &facts, const LocalHour &now, int utc_offset_seconds);

    static int backoff_step(int ignored);
    // The Unix time of `hour` o'clock local time on a day string ("YYYY-MM-DD"); 0 for a malformed day.
    static qint64 local_time_to_unix(QStringView day, int hour, int utc_offset_seconds);
    qint64 local_time_to_unix(QStringView day, int hour) const;
    // The reminder hour actually used: `notify_hour` held to QUIET_END..MAX_HOUR.
    static int reminder_hour(int notify_hour);

private:
    ReminderFacts facts() const;

    Store *_store;
    const I18n *_i18n;
    NotificationPlugin *_plugin;
    bool _available = false;
};
