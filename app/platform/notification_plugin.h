#pragma once
// The device's local notifications: channels, scheduling by id with a delay,
// cancelling, and the permission and settings requests. Only Android has one;
// elsewhere the plugin is absent. Queries a plugin cannot answer return
// nothing (std::nullopt), and the caller then skips the step.

#include <QString>

#include <optional>

class NotificationPlugin
{
public:
    enum class Importance { LOW, DEFAULT, HIGH };

    virtual ~NotificationPlugin() = default;

    // The plugin exists on this device.
    virtual bool available() const = 0;
    // Prepares the plugin; false when it cannot schedule (then treat it as absent).
    virtual bool set_up() = 0;

    virtual void create_channel(const QString &id, const QString &name, Importance importance) = 0;
    virtual void schedule(int id, const QString &channel_id, const QString &title, const QString &content,
                          qint64 delay_seconds) = 0;
    virtual void cancel(int id) = 0;

    virtual std::optional<bool> notifications_permitted() const = 0;
    virtual void request_notifications_permission() = 0;
    virtual std::optional<bool> exact_alarms_permitted() const = 0;
    virtual void request_exact_alarms() = 0;
    virtual std::optional<bool> battery_optimisation_exempt() const = 0;
    virtual void request_battery_exemption() = 0;
    virtual void open_app_info() = 0;
};
