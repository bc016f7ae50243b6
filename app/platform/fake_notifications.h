#pragma once
// A notification plugin for tests: present and able to schedule unless told
// otherwise, it answers its queries as set and records every request, keeping
// the notifications still waiting by id.

#include "platform/notification_plugin.h"

#include <QList>
#include <QMap>
#include <QStringList>

class FakeNotifications final : public NotificationPlugin
{
public:
    struct Channel
    {
        QString id;
        QString name;
        Importance importance;
    };
    struct Scheduled
    {
        int id = 0;
        QString channel_id;
        QString title;
        QString content;
        qint64 delay_seconds = 0;
    };

    bool available() const override { return present; }
    bool set_up() override
    {
        ++set_up_calls;
        return present && can_schedule;
    }
    void create_channel(const QString &id, const QString &name, Importance importance) override
    {
        channels.append({id, name, importance});
    }
    void schedule(int id, const QString &channel_id, const QString &title, const QString &content,
                  qint64 delay_seconds) override
    {
        Scheduled entry{id, channel_id, title, content, delay_seconds};
        history.append(entry);
        waiting.insert(id, entry);
    }
    void cancel(int id) override
    {
        cancelled.append(id);
        waiting.remove(id);
    }
    std::optional<bool> notifications_permitted() const override { return permitted; }
    void request_notifications_permission() override { requests.append(QStringLiteral("notifications")); }
    std::optional<bool> exact_alarms_permitted() const override { return exact_alarms; }
    void request_exact_alarms() override { requests.append(QStringLiteral("exact_alarms")); }
    std::optional<bool> battery_optimisation_exempt() const override { return battery_exempt; }
    void request_battery_exemption() override { requests.append(QStringLiteral("battery")); }
    void open_app_info() override { requests.append(QStringLiteral("app_info")); }

    // What the fake answers.
    bool present = true;
    bool can_schedule = true;
    std::optional<bool> permitted = true;
    std::optional<bool> exact_alarms = true;
    std::optional<bool> battery_exempt = true;

    // What it was asked.
    int set_up_calls = 0;
    QList<Channel> channels;
    QList<Scheduled> history;     // every schedule call, in order
    QMap<int, Scheduled> waiting; // scheduled and not cancelled
    QList<int> cancelled;
    QStringList requests; // permission and settings requests, in order
};
