#pragma once
// The tasks screen: today's missions with their bars, each unfinished one
// with a swap control that spends a Mission-swap item, and the days gone by.
// TasksScreen.qml lays it out.

#include "screen_nav.h"

#include "services/mission.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class I18n;
class Services;

class TasksModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantMap today READ today NOTIFY changed)
    Q_PROPERTY(QString history_empty_text READ history_empty_text NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)
    Q_PROPERTY(bool confirm_shown READ confirm_shown NOTIFY changed)
    Q_PROPERTY(QString confirm_text READ confirm_text NOTIFY changed)
    Q_PROPERTY(QString confirm_yes READ confirm_yes NOTIFY changed)
    Q_PROPERTY(QString confirm_no READ confirm_no NOTIFY changed)

public:
    TasksModel(Services *services, ScreenNav nav, QObject *parent = nullptr);

    // Reads today's missions first (a new day archives the last one), then the history.
    Q_INVOKABLE void relayout();
    // The phone's back action closes the question first.
    Q_INVOKABLE bool on_back();

    // Asks before swapping today's mission at `index` for one Mission-swap
    // item (its progress goes); with none held, the shop opens on its items
    // tab, saying why, and its back button returns here.
    Q_INVOKABLE void press_swap(int index);
    Q_INVOKABLE void press_confirm();
    Q_INVOKABLE void press_cancel();
    Q_INVOKABLE void press_back();

    // The part of the bar a mission fills, within 0 and 1 (a target below 1 counts as 1).
    static double fill_fraction(int progress, int target);
    // A past day's heading: a Jalali day and month in Persian, the key itself
    // in English or when it is not eight digits.
    static QString day_heading(const QString &day_key, const I18n &i18n);

    QString title() const { return _title; }
    // A day card: {heading, count_text, complete, rows}; a row is {id, icon,
    // done, fraction, fill_color, icon_color, text, swap_shown, swap_text}.
    QVariantMap today() const { return _today; }
    // "" when there are past days.
    QString history_empty_text() const { return _history_empty_text; }
    // Past days' cards, newest first.
    QVariantList days() const { return _days; }
    QString back_text() const { return _back_text; }
    bool confirm_shown() const { return _confirm_index >= 0; }
    // The question, naming the mission and its progress ("" when none is asked).
    QString confirm_text() const { return _confirm_text; }
    QString confirm_yes() const { return _confirm_yes; }
    QString confirm_no() const { return _confirm_no; }

signals:
    void changed();

private:
    QVariantMap day_card(const QString &heading, const QList<Mission> &missions, int done, int total,
                         bool today) const;

    Services *_s;
    ScreenNav _nav;
    QString _title;
    QVariantMap _today;
    QString _history_empty_text;
    QVariantList _days;
    QString _back_text;
    int _confirm_index = -1;
    QString _confirm_text;
    QString _confirm_yes;
    QString _confirm_no;
};
