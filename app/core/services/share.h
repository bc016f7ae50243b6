#pragma once
// The two Persian share texts (a proverb card, the day's result grid) and the
// hand-over of a text to the phone: the clipboard and, on Android, the share
// chooser. The texts are Persian whatever the display language; only their
// digits follow it.

#include "rules/level.h"

#include <QList>
#include <QObject>
#include <QString>

class Clock;
class I18n;
class ShareBridge;

class Share : public QObject
{
    Q_OBJECT
public:
    static const QString STORE_LINE;

    // `bridge` may be null: then nothing is copied or shared.
    Share(const I18n *i18n, const Clock *clock, ShareBridge *bridge, QObject *parent = nullptr);

    QString masal_text(const Level &level) const;
    // One square per target word, clean or hinted (orange and blue instead of
    // green and yellow with high-contrast colours), and the same told in
    // words in the display language: "5 of 6 words, 2 hints".
    QString daily_text(const QList<bool> &clean_flags, int bonus_words, int streak, int hints,
                       bool high_contrast = false) const;
    QString plain_line(const QList<bool> &clean_flags, int hints) const;
    // True when the clipboard now holds exactly `text`.
    bool share_text(const QString &text);

private:
    const I18n *_i18n;
    const Clock *_clock;
    ShareBridge *_bridge;
};
