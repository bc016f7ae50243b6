#pragma once
// Secrets held in memory for this run only: the fallback where the device has
// no credential service (a headless box), so a token is never put in a file.

#include "platform/credentials.h"

#include <QHash>

class MemoryCredentials final : public Credentials
{
public:
    QString read(const QString &key) override { return _secrets.value(key); }
    bool write(const QString &key, const QString &secret) override
    {
        _secrets.insert(key, secret);
        return true;
    }
    void remove(const QString &key) override { _secrets.remove(key); }
    bool persistent() const override { return false; }

private:
    QHash<QString, QString> _secrets;
};
