#pragma once
// What the player is told about their record, whatever screen is shown: a
// save that could not be read (kept aside, and the game starts afresh), a
// save that cannot be written, an account session the server has ended, and
// a cloud copy the server could not take. Each is said once per run; the
// window shows one notice at a time, in the order they came.

#include <QObject>
#include <QString>
#include <QList>

class Account;
class CloudSave;
class I18n;
class Store;

class Notices : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString current READ current NOTIFY changed)

public:
    static constexpr double SECONDS = 6.0; // how long the window shows one

    Notices(Store *store, const I18n *i18n, Account *account, CloudSave *cloud, QObject *parent = nullptr);

    // After the save store has loaded.
    void start();

    // The notice to show, in the language of the texts now; "" when none is waiting.
    QString current() const;
    // How many notices wait, the current one among them.
    int waiting() const { return int(_queue.size()); }
    // The current notice has been shown (or tapped away): the next one follows.
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    struct Notice
    {
        QString key;  // in the text table
        QString text; // filled into its "%s", if it has one
    };
    void post(const Notice &notice);

    Store *_store;
    const I18n *_i18n;
    QList<Notice> _queue;
    bool _write_told = false;
    bool _cloud_told = false;
};
