/*
 * Puts an in-memory cache before the keychain: a read of an unknown key blocks on a nested event
 * loop, while writes and removals update the cache first and leave their jobs running. Each kind
 * of job can set _unavailable, which is not cleared again, and from then on only the cache is
 * used.
 */
#include "platform/keychain/keychain_credentials.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

KeychainCredentials::KeychainCredentials(const QString &service, int timeout_ms, QObject *parent)
    : QObject(parent)
    , _service(service)
    , _timeout_ms(timeout_ms)
{
}

void KeychainCredentials::note_error(int error)
{
    // A missing entry is an answer; these mean there is no keychain to ask.
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError)
        _unavailable = true;
}

QString KeychainCredentials::read(const QString &key)
{
    // An empty string in the cache counts as known, so a removed or missing entry is not asked for
    // again.
    if (const auto known = _cache.constFind(key); known != _cache.cend())
        return *known;
    if (_unavailable)
        return {};

    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    QEventLoop loop;
    QString secret;
    bool answered = false;
    // The loop is the connection's context, so an answer that comes after the timeout finds the
    // connection gone and cannot touch these locals.
    connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *) {
        answered = true;
        if (job->error() == QKeychain::NoError)
            secret = job->textData();
        else
            note_error(job->error());
        loop.quit();
    });
    QTimer::singleShot(_timeout_ms, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answered) {
        // A keychain that does not answer in time is treated as missing for the run.
        _unavailable = true;
        return {};
    }
    _cache.insert(key, secret);
    return secret;
}

bool KeychainCredentials::write(const QString &key, const QString &secret)
{
    _cache.insert(key, secret);
    if (_unavailable)
        return false;
    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *done) { note_error(done->error()); });
    // Returning true means the job was started, not that the secret was stored; a failure arrives
    // later through note_error.
    job->start();
    return true;
}

void KeychainCredentials::remove(const QString &key)
{
    _cache.insert(key, QString());
    if (_unavailable)
        return;
    auto *job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *done) {
        if (done->error() != QKeychain::EntryNotFound)
            note_error(done->error());
    });
    job->start();
}
