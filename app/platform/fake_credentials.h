#pragma once
// Credential storage for tests: a map that can outlive the objects using it
// (to stand for storage kept across restarts), that can refuse writes like a
// missing service, and that counts what it was asked.

#include "platform/credentials.h"

#include <QHash>

class FakeCredentials final : public Credentials
{
public:
    QString read(const QString &key) override
    {
        ++reads;
        return _secrets.value(key);
    }
    bool write(const QString &key, const QString &secret) override
    {
        ++writes;
        if (!_available)
            return false;
        _secrets.insert(key, secret);
        return true;
    }
    void remove(const QString &key) override
    {
        ++removes;
        _secrets.remove(key);
    }
    bool persistent() const override { return _available; }

    void set_available(bool available) { _available = available; }
    bool contains(const QString &key) const { return _secrets.contains(key); }

    int reads = 0;
    int writes = 0;
    int removes = 0;

private:
    QHash<QString, QString> _secrets;
    bool _available = true;
};
