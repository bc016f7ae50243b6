#pragma once
// Protected storage for secrets such as the account token: the platform's
// credential service where there is one, memory for the run where there is not.
// Never a plain file.

#include <QString>

class Credentials
{
public:
    virtual ~Credentials() = default;

    // The secret stored under `key`, or "" when there is none.
    virtual QString read(const QString &key) = 0;
    // Keeps the secret; false when the storage refused it (it may then live
    // in memory only, for this run).
    virtual bool write(const QString &key, const QString &secret) = 0;
    // Forgets the secret.
    virtual void remove(const QString &key) = 0;
    // Whether secrets outlive the process.
    virtual bool persistent() const = 0;
};
