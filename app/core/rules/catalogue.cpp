#include "rules/catalogue.h"

#include "rules/jalali.h"
#include "rules/random.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <numeric>

Catalogue Catalogue::from_json(const QByteArray &json)
{
    Catalogue catalogue;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonValue levels = doc.object().value(QLatin1String("levels"));
    if (!levels.isArray())
        return catalogue;
    const QJsonArray list = levels.toArray();
    catalogue._levels.reserve(list.size());
    for (const QJsonValue &v : list) {
        // An entry that is not a record would play as a level without words;
        // one without an id would be a day's proverb the game reads as none.
        if (!v.isObject())
            continue;
        Level level = Level::from_json(v.toObject());
        if (!level.id.isEmpty())
            catalogue._levels.append(std::move(level));
    }
    catalogue.index();
    catalogue.read_schedule(doc.object().value(QLatin1String("schedule")));
    return catalogue;
}

void Catalogue::read_schedule(const QJsonValue &value)
{
    const QJsonObject schedule = value.toObject();
    const QString first = schedule.value(QLatin1String("first_day")).toString();
    const QJsonValue ids = schedule.value(QLatin1String("ids"));
    // A first day that is no date would shift every day of the schedule.
    if (first.size() != 8 || !QDate::fromString(first, QStringLiteral("yyyyMMdd")).isValid() || !ids.isArray())
        return;
    QStringList list;
    for (const QJsonValue &v : ids.toArray())
        list.append(v.toString());
    _schedule_first_day = day_number(first);
    _schedule = list;
}

void Catalogue::index()
{
    _by_id.clear();
    _by_id.reserve(_levels.size());
    for (qsizetype i = 0; i < _levels.size(); ++i)
        _by_id.insert(_levels[i].id, i);

    _daily_order = _by_id.keys();
    // Code-point order, the same on every device: QString compares UTF-16
    // units, which would put letters past U+FFFF before U+E000..U+FFFF.
    std::sort(_daily_order.begin(), _daily_order.end(),
              [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    Rng rng(string_hash(QStringView(u"zarnivan-daily")));
    rng.shuffle(_daily_order);
    _stride = stride(_daily_order.size());
}

Level Catalogue::by_id(const QString &id) const
{
    const auto it = _by_id.constFind(id);
    return it == _by_id.constEnd() ? Level{} : _levels[*it];
}

Level Catalogue::campaign_level(qsizetype index) const
{
    if (_levels.isEmpty())
        return {};
    return _levels[std::clamp<qsizetype>(index, 0, _levels.size() - 1)];
}

QString Catalogue::daily_id(QStringView day_key) const
{
    const qint64 offset = day_number(day_key) - _schedule_first_day;
    if (day_key.size() == 8 && offset >= 0 && offset < _schedule.size() && _by_id.contains(_schedule[offset]))
        return _schedule[offset];
    return picked_id(day_key);
}

QString Catalogue::picked_id(QStringView day_key) const
{
    const qsizetype n = _daily_order.size();
    if (n == 0)
        return {};
    // Day numbers and strides stay far below 2^31, so the product cannot overflow.
    qint64 position = (day_number(day_key) * _stride) % n;
    if (position < 0)
        position += n;
    return _daily_order[position];
}

qint64 Catalogue::day_number(QStringView day_key)
{
    if (day_key.size() != 8)
        return 0;
    for (QChar c : day_key) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    return Jalali::day_number(day_key.first(4).toInt(), day_key.sliced(4, 2).toInt(), day_key.sliced(6, 2).toInt());
}

qsizetype Catalogue::stride(qsizetype n)
{
    if (n <= 2)
        return 1;
    for (qsizetype k = n / 2; k <= n - 1; ++k) {
        if (std::gcd(k, n) == 1)
            return k;
    }
    return 1;
}

std::uint32_t Catalogue::daily_seed(QStringView day_key)
{
    return string_hash(QStringLiteral("zarnivan-wheel-") + day_key.toString());
}
