#include "online/online.h"

#include "base/build_settings.h"
#include "rules/random.h"
#include "record/store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>


const QString Online::DEFAULT_BASE = BuildSettings::server_url();

QJsonObject Reply::record_of(const QByteArray &body)
{
    if (body.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

namespace {

// Characters as the player sees them: a character outside the basic plane counts once.
qsizetype characters(const QString &text)
{
    return text.toUcs4().size();
}

// The blanks the server trims from a name: white space and the byte-order mark.
bool is_blank(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

QString trim_blanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The server refuses a name holding a control character or a line or paragraph separator.
bool is_control(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

// Marks that reorder the text around them: a name holding one can show others something it is not.
bool is_bidi_control(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Shows nothing on its own: blanks, format characters (zero-width and joiners), Hangul fillers, and
// combining marks, which only change the letter before them.
bool shows_nothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isSpace(c) || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0;
    }
}

} // namespace

Online::Online(Store *store, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _network(new QNetworkAccessManager(this))
    , _base_url(DEFAULT_BASE)
{
}

Online::~Online()
{
    // Requests still out are abandoned; their items stay queued in the save file.
    const QSet<QNetworkReply *> replies = _in_flight;
    _in_flight.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect();
        reply->abort();
        delete reply;
    }
}

void Online::start()
{
    read_override();
    _device_id = _store->device_id;
    if (_device_id.isEmpty())
        make_device_id();
    _nickname = _store->nickname;
    QTimer::singleShot(0, this, [this] {
        ping();
        flush();
    });
}

void Online::read_override()
{
    QFile file(QDir(_store->data_dir()).filePath(QLatin1String(OVERRIDE_FILE)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll()).trimmed();
    if (!text.isEmpty())
        _base_url = text;
}

void Online::make_device_id()
{
    Rng rng = Rng::seeded_or_random(-1);
    const QString alphabet = QLatin1String(DEVICE_ID_ALPHABET);
    QString id;
    for (int i = 0; i < DEVICE_ID_LENGTH; ++i)
        id += alphabet[int(rng.below(std::uint32_t(alphabet.size())))];
    _device_id = id;
    _store->device_id = id;
    // Written at the end of this turn, in one write with whatever else the
    // first start changes (the login gift).
    _store->save_soon();
}

QString Online::api_path(const QString &name)
{
    return QStringLiteral("/api/") + QLatin1String(GAME) + QLatin1Char('/') + name;
}

void Online::post_json(const QString &path, const QJsonObject &body, ReplyHandler handler)
{
    send(true, path, body, std::move(handler));
}

void Online::get(const QString &path, ReplyHandler handler)
{
    send(false, path, {}, std::move(handler));
}

void Online::send(bool post, const QString &path, const QJsonObject &body, ReplyHandler handler)
{
    const QUrl url(_base_url + path);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        set_state(Net::OFFLINE, true);
        QTimer::singleShot(0, this, [handler = std::move(handler)] { handler(Reply{}); });
        return;
    }

    QNetworkRequest request(url);
    // Bodies carry account tokens: they go to the configured server and nowhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply;
    if (post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = _network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    } else {
        reply = _network->get(request);
    }
    _in_flight.insert(reply);

    auto timed_out = std::make_shared<bool>(false);
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, reply, [reply, timed_out] {
        *timed_out = true;
        reply->abort();
    });
    limit->start(int(_timeout * 1000));

    connect(reply, &QNetworkReply::finished, this, [this, reply, timed_out, handler = std::move(handler)] {
        finish(reply, *timed_out, handler);
    });
}

void Online::finish(QNetworkReply *reply, bool timed_out, const ReplyHandler &handler)
{
    _in_flight.remove(reply);
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool completed = !timed_out && status.isValid() && status.toInt() > 0;
    Reply out;
    if (completed) {
        out.code = status.toInt();
        out.ok = out.code >= 200 && out.code <= 299;
        out.record = Reply::record_of(reply->readAll());
    }
    set_state(completed ? Net::ONLINE : Net::OFFLINE, false);
    handler(out);
}

void Online::set_state(Net state, bool always_signal)
{
    const bool changed = state != _state;
    _state = state;
    if (changed || always_signal)
        emit sync_state_changed();
}

void Online::ping()
{
    get(QStringLiteral("/healthz"), [](const Reply &) {});
}

bool Online::has_nickname() const
{
    return !_nickname.trimmed().isEmpty();
}

bool Online::nickname_is_valid(const QString &name)
{
    const QString trimmed = trim_blanks(name);
    const qsizetype n = characters(trimmed);
    if (n < NICKNAME_MIN || n > NICKNAME_MAX)
        return false;
    if (std::any_of(trimmed.begin(), trimmed.end(), is_control))
        return false;
    const QList<uint> points = trimmed.toUcs4();
    return std::none_of(points.begin(), points.end(), is_bidi_control) &&
           !std::all_of(points.begin(), points.end(), shows_nothing);
}

void Online::claim_nickname(const QString &name)
{
    const QString trimmed = trim_blanks(name);
    if (!nickname_is_valid(trimmed)) {
        emit nickname_result(false, QStringLiteral("invalid"));
        return;
    }
    const QJsonObject body{{QStringLiteral("device_id"), _device_id}, {QStringLiteral("nickname"), trimmed}};
    post_json(api_path(QStringLiteral("nickname")), body, [this, trimmed](const Reply &reply) {
        if (reply.ok) {
            const QString kept = reply.text(QStringLiteral("nickname"));
            _nickname = kept.isEmpty() ? trimmed : kept;
            _store->nickname = _nickname;
            _store->save();
            emit nickname_result(true, QString());
            flush();
        } else if (reply.code == 409) {
            emit nickname_result(false, QStringLiteral("taken"));
        } else {
            emit nickname_result(false, QStringLiteral("offline"));
        }
    });
}

void Online::submit(int score, const QString &mode)
{
    if (score <= 0)
        return;
    QList<PendingScore> &queue = _store->pending_scores;
    auto entry = std::find_if(queue.begin(), queue.end(), [&](const PendingScore &p) { return p.mode == mode; });
    if (entry == queue.end()) {
        queue.append(PendingScore{mode, score});
        _store->save();
    } else if (entry->score < score) {
        entry->score = score;
        _store->save();
    }
    flush();
}

void Online::report_word(const QString &word, const QString &level_id)
{
    QList<PendingReport> &queue = _store->pending_reports;
    if (word.isEmpty()
        || std::any_of(queue.cbegin(), queue.cend(), [&](const PendingReport &r) { return r.word == word; }))
        return;
    queue.append(PendingReport{word, level_id});
    while (queue.size() > SaveRecord::MAX_REPORTS)
        queue.removeFirst();
    _store->save();
    flush();
}

void Online::flush()
{
    if (_busy)
        return;
    if (!has_nickname() || _store->pending_scores.isEmpty()) {
        upload_report();
        return;
    }
    const PendingScore sent = _store->pending_scores.first();
    const QJsonObject body{{QStringLiteral("device_id"), _device_id},
                           {QStringLiteral("score"), sent.score},
                           {QStringLiteral("mode"), sent.mode}};
    _busy = true;
    post_json(api_path(QStringLiteral("score")), body, [this, sent](const Reply &reply) {
        _busy = false;
        // The server does not know this device's name (its records were lost,
        // or this is another server): the saved name is claimed again, then
        // the queue goes on.
        if (reply.code == 403 && reply.text(QStringLiteral("error")) == QLatin1String("no_nickname")) {
            reclaim_nickname();
            return;
        }
        // A 400 is a request the server will never take: it is dropped so that the scores behind it can go.
        const bool refused = reply.code == 400;
        if (!reply.ok && !refused)
            return;
        if (reply.ok)
            _last_rank = reply.integer(QStringLiteral("rank"));
        // A better score queued while this one was out stays for the next upload.
        QList<PendingScore> &queue = _store->pending_scores;
        queue.removeIf([&](const PendingScore &p) { return p.mode == sent.mode && p.score <= sent.score; });
        _store->save();
        emit sync_state_changed();
        flush();
    });
}

void Online::upload_report()
{
    if (_busy || _store->pending_reports.isEmpty())
        return;
    const PendingReport sent = _store->pending_reports.first();
    const QJsonObject body{{QStringLiteral("device_id"), _device_id},
                           {QStringLiteral("word"), sent.word},
                           {QStringLiteral("level_id"), sent.level}};
    _busy = true;
    post_json(api_path(QStringLiteral("report_word")), body, [this, sent](const Reply &reply) {
        _busy = false;
        // Taken (counted now or before) or refused for good (400): either way it leaves the queue.
        // Offline, a full minute's share (429) or a server fault keeps it for the next flush.
        if (!reply.ok && reply.code != 400)
            return;
        _store->pending_reports.removeIf([&](const PendingReport &r) { return r.word == sent.word; });
        _store->save();
        flush();
    });
}

void Online::reclaim_nickname()
{
    if (_reclaiming || !has_nickname())
        return;
    _reclaiming = true;
    const QString name = _nickname;
    const QJsonObject body{{QStringLiteral("device_id"), _device_id}, {QStringLiteral("nickname"), name}};
    post_json(api_path(QStringLiteral("nickname")), body, [this, name](const Reply &reply) {
        _reclaiming = false;
        if (reply.ok) {
            const QString kept = reply.text(QStringLiteral("nickname"));
            if (!kept.isEmpty() && kept != _nickname) {
                _nickname = kept;
                _store->nickname = kept;
                _store->save();
            }
            flush();
        } else if (reply.code == 409 && _nickname == name) {
            // Someone else holds the name there now: the board asks for a new
            // one, and the scores wait for it.
            _nickname.clear();
            _store->nickname.clear();
            _store->save();
            emit sync_state_changed();
        }
    });
}

void Online::fetch_board(const QString &mode, int limit)
{
    // The device id travels in the body: a URL ends up in the logs of every proxy on the way.
    const QJsonObject body{{QStringLiteral("mode"), mode}, {QStringLiteral("limit"), limit}, {QStringLiteral("device_id"), _device_id}};
    post_json(api_path(QStringLiteral("board")), body, [this](const Reply &reply) {
        if (reply.ok) {
            const QJsonValue you = reply.record.value(QStringLiteral("you"));
            if (you.isObject() && you.toObject().contains(QStringLiteral("rank")))
                _last_rank = Reply::integer_of(you.toObject().value(QStringLiteral("rank")), _last_rank);
        }
        emit board_result(reply.ok, reply.record);
    });
}
