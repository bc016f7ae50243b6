/*
 * Fills the notification interface with fixed answers and empty bodies, so callers can use it like
 * a real plugin; it keeps no state.
 */
#pragma once
// The notification plugin of a platform that has none (the desktop): absent,
// and every operation does nothing.

#include "platform/notification_plugin.h"

class AbsentNotifications final : public NotificationPlugin
{
public:
    bool available() const override { return false; }
    bool set_up() override { return false; }
    void create_channel(const QString &, const QString &, Importance) override {}
    void schedule(int, const QString &, const QString &, const QString &, qint64) override {}
    void cancel(int) override {}
    // An empty optional means there is no answer, which differs from a refused permission; callers
    // must check for a value before reading it.
    std::optional<bool> notifications_permitted() const override { return std::nullopt; }
    void request_notifications_permission() override {}
    std::optional<bool> exact_alarms_permitted() const override { return std::nullopt; }
    void request_exact_alarms() override {}
    std::optional<bool> battery_optimisation_exempt() const override { return std::nullopt; }
    void request_battery_exemption() override {}
    void open_app_info() override {}
};
