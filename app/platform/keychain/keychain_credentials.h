#pragma once
// Credential storage in the platform's keychain (Secret Service or KWallet on
// Linux, the Keystore on Android, and so on) through QtKeychain. Secrets are
// also held in memory, so when the device turns out to have no credential
// service they still last for the run, and never reach a plain file.

#include "platform/credentials.h"

#include <QHash>
#include <QObject>

class KeychainCredentials final : public QObject, public Credentials
{
    Q_OBJECT

public:
    // `service` names the app's entries; give each data folder its own so that
    // two installations on one machine keep separate accounts.
    explicit KeychainCredentials(const QString &service, int timeout_ms = 3000, QObject *parent = nullptr);

    // Asks the keychain once per key and waits for its answer (at most the timeout).
    QString read(const QString &key) override;
    // Hands the secret to the keychain without waiting; false once the keychain
    // is known to be missing (the secret then stays in memory).
    bool write(const QString &key, const QString &secret) override;
    void remove(const QString &key) override;
    bool persistent() const override { return !_unavailable; }

private:
    void note_error(int error);

    QString _service;
    int _timeout_ms;
    bool _unavailable = false;
    QHash<QString, QString> _cache; // what is known of each key; "" once removed
};
