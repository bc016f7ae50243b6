#pragma once
// The records screen: the best races with their Jalali dates, whether today's
// proverb is done, and the twelve achievements. It only shows.
// RecordsScreen.qml lays it out.

#include "screen_nav.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class I18n;
class Services;

class RecordsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString scores_heading READ scores_heading NOTIFY changed)
    Q_PROPERTY(QString today_line READ today_line NOTIFY changed)
    Q_PROPERTY(QString empty_text READ empty_text NOTIFY changed)
    Q_PROPERTY(QVariantList score_rows READ score_rows NOTIFY changed)
    Q_PROPERTY(QString stats_heading READ stats_heading NOTIFY changed)
    Q_PROPERTY(QStringList stats_lines READ stats_lines NOTIFY changed)
    Q_PROPERTY(QString hints_heading READ hints_heading NOTIFY changed)
    Q_PROPERTY(QVariantList hint_bars READ hint_bars NOTIFY changed)
    Q_PROPERTY(QString races_heading READ races_heading NOTIFY changed)
    Q_PROPERTY(QVariantList race_bars READ race_bars NOTIFY changed)
    Q_PROPERTY(QString race_best_text READ race_best_text NOTIFY changed)
    Q_PROPERTY(QString achievements_heading READ achievements_heading NOTIFY changed)
    Q_PROPERTY(QVariantList achievement_rows READ achievement_rows NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)

public:
    RecordsModel(Services *services, ScreenNav nav, QObject *parent = nullptr);

    Q_INVOKABLE void relayout();
    Q_INVOKABLE bool on_back() { return false; }
    Q_INVOKABLE void press_back();

    // A race's day string as a Jalali day and month without the year; a day
    // string that is not a real YYYY-MM-DD date is shown as stored.
    static QString score_date(const QString &day, const I18n &i18n);

    QString title() const { return _title; }
    QString scores_heading() const { return _scores_heading; }
    // "" when today's proverb is not done.
    QString today_line() const { return _today_line; }
    // "" when there are race scores.
    QString empty_text() const { return _empty_text; }
    // Each {text, bold}.
    QVariantList score_rows() const { return _score_rows; }
    // The statistics: days played, days solved with their share, the streak
    // now and at best, the shields used; then two histograms, each bar
    // {label, count, fraction, text} with the fraction of the longest bar.
    QString stats_heading() const { return _stats_heading; }
    QStringList stats_lines() const { return _stats_lines; }
    QString hints_heading() const { return _hints_heading; }
    QVariantList hint_bars() const { return _hint_bars; }
    QString races_heading() const { return _races_heading; }
    QVariantList race_bars() const { return _race_bars; }
    QString race_best_text() const { return _race_best_text; }
    QString achievements_heading() const { return _achievements_heading; }
    // Each {id, won, text}.
    QVariantList achievement_rows() const { return _achievement_rows; }
    QString back_text() const { return _back_text; }

signals:
    void changed();

private:
    Services *_s;
    ScreenNav _nav;
    QString _title;
    QString _scores_heading;
    QString _today_line;
    QString _empty_text;
    QVariantList _score_rows;
    void build_stats();

    QString _stats_heading;
    QStringList _stats_lines;
    QString _hints_heading;
    QVariantList _hint_bars;
    QString _races_heading;
    QVariantList _race_bars;
    QString _race_best_text;
    QString _achievements_heading;
    QVariantList _achievement_rows;
    QString _back_text;
};
