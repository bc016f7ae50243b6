// The catalogue, the word set, the day's proverb and the treasury. The golden
// day picks were computed by an independent implementation of the shuffle,
// the stride and the day number, so a change that would deal a different
// proverb on some phones fails here.
#include "services/masal.h"
#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// The ids are out of order on purpose. The order of the days must depend on the sorted ids, not on
// the order in the file.
const QStringList SEVEN{"m004", "m001", "m007", "m003", "m006", "m002", "m005"};

} // namespace

// The tests fall into three groups. Those on Catalogue alone need no files: stride() and
// day_number() are checked first, then the picks built from them and the schedule that can
// override a pick. Those on Masal write assets through the fixture, call load(), and check what is
// granted or logged in the store and in the reloaded save. The last ones cover the lookup of
// pictures and assets.
class TestMasal : public QObject
{
    Q_OBJECT
private slots:
    void stride_data();
    void stride();
    void day_number_data();
    void day_number();
    void daily_pick_golden_data();
    void daily_pick_golden();
    void daily_pick_walks_every_level();
    void daily_pick_small_catalogues();
    void daily_pick_sorts_ids_by_code_point_data();
    void daily_pick_sorts_ids_by_code_point();
    void daily_seed_is_the_wheel_hash();
    void daily_schedule_names_the_day_data();
    void daily_schedule_names_the_day();
    void damaged_files_leave_no_content_data();
    void damaged_files_leave_no_content();
    void loads_catalogue_and_words_data();
    void loads_catalogue_and_words();
    void campaign_level_clamps_data();
    void campaign_level_clamps();
    void english_meaning_data();
    void english_meaning();
    void grant_daily_once_per_day();
    void grant_daily_of_a_collected_proverb_still_marks_the_day();
    void grant_daily_with_empty_catalogue();
    void log_daily_keeps_one_entry_a_day();
    void log_daily_keeps_the_newest_400();
    void grant_milestone_in_catalogue_order();
    void pictures();
    void assets_locator();
};

// The stride is the step between the positions of two days in a row. It must share no factor with
// n, or some levels would never be dealt. In this table, from n = 2 on, it is the first such
// number at or above half of n, rounded down: for 10, both 5 and 6 share a factor with it, so the
// answer is 7. For 0 and 1 it is 1, never 0.
void TestMasal::stride_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    const QList<std::pair<int, int>> rows{{0, 1},   {1, 1},   {2, 1},    {3, 1},    {4, 3},    {5, 2},
                                          {6, 5},   {10, 7},  {12, 7},   {30, 17},  {100, 51}, {120, 61},
                                          {365, 182}, {7, 3}};
    for (const auto &[n, expected] : rows)
        QTest::addRow("%d", n) << n << expected;
}

void TestMasal::stride()
{
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(Catalogue::stride(n), qsizetype(expected));
}

// A key is eight digits, year, month and day, and its number counts the days since 1970-01-01.
// Anything else gives 0, which is also the number of the first day itself, so a caller cannot tell
// a bad key from that day by the number alone.
void TestMasal::day_number_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("epoch") << "19700101" << qint64(0);
    QTest::newRow("nowruz 1404") << "20250321" << qint64(20168);
    QTest::newRow("leap day") << "20240229" << qint64(19782);
    // This is the form used for dates in the daily log and the streak. Passing one of those here
    // silently gives day 0.
    QTest::newRow("day string with dashes") << "2025-03-21" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("seven digits") << "2025032" << qint64(0);
    QTest::newRow("letters") << "2025ab21" << qint64(0);
    QTest::newRow("no such date") << "20250231" << qint64(0);
}

void TestMasal::day_number()
{
    QFETCH(QString, key);
    QFETCH(qint64, expected);
    QCOMPARE(Catalogue::day_number(key), expected);
}

void TestMasal::daily_pick_golden_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("epoch") << "19700101" << "m006";
    // Day 20168 leaves 1 when divided by 7. With the stride of 3 that is position 3 of the daily
    // order, counted from 0, which holds m007.
    QTest::newRow("20250321") << "20250321" << "m007";
    // Day 20446 leaves 6 when divided by 7. 6 times 3 is 18, which leaves 4, and position 4 holds
    // m003.
    QTest::newRow("20251224") << "20251224" << "m003";
    QTest::newRow("20260101") << "20260101" << "m006";
    QTest::newRow("20260102") << "20260102" << "m007";
    // The dashes make this key day 0, so it gets the pick of 1970-01-01 and not that of
    // 2025-03-21.
    QTest::newRow("wrong length picks the first") << "2025-03-21" << "m006";
}

void TestMasal::daily_pick_golden()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Catalogue catalogue = Catalogue::from_json(catalogue_json(SEVEN));
    // The whole order is checked before the picks. If the shuffle changes, this line fails first
    // and shows that the day arithmetic is not to blame.
    QCOMPARE(catalogue.daily_order(), (QStringList{"m006", "m005", "m001", "m007", "m003", "m004", "m002"}));
    QCOMPARE(catalogue.daily_id(key), expected);
    QCOMPARE(catalogue.daily_level(key).id, expected);
}

void TestMasal::daily_pick_walks_every_level()
{
    // Five levels: days 0..4 sit at positions 0, 2, 4, 1, 3, so five days show five proverbs.
    const Catalogue catalogue = Catalogue::from_json(catalogue_json({"e", "a", "d", "b", "c"}));
    const QStringList order = catalogue.daily_order();
    QCOMPARE(order, (QStringList{"c", "b", "a", "e", "d"}));
    const QStringList keys{"19700101", "19700102", "19700103", "19700104", "19700105"};
    QStringList picks;
    for (const QString &key : keys)
        picks.append(catalogue.daily_id(key));
    QCOMPARE(picks, (QStringList{order[0], order[2], order[4], order[1], order[3]}));

    // Days before 1970 still land inside the list.
    QVERIFY(order.contains(catalogue.daily_id(u"19691231")));
}

void TestMasal::daily_pick_small_catalogues()
{
    const Catalogue one = Catalogue::from_json(catalogue_json({"solo"}));
    // With one level the remainder is 0 for each day, so the same proverb comes back whatever the
    // date.
    for (const char *key : {"19700101", "20250321", "20991231"})
        QCOMPARE(one.daily_id(QString::fromLatin1(key)), QStringLiteral("solo"));

    const Catalogue two = Catalogue::from_json(catalogue_json({"x", "y"}));
    const QString first = two.daily_id(u"20250321");
    const QString second = two.daily_id(u"20250322");
    // With two levels the stride is 1 and the days alternate, so the pick returns after two days.
    QVERIFY(first != second);
    QCOMPARE(two.daily_id(u"20250323"), first);

    // An empty catalogue has no position to pick, and a remainder by its size would divide by
    // zero. It has to answer with an empty id and an empty level before any arithmetic.
    QCOMPARE(Catalogue().daily_id(u"20250321"), QString());
    QVERIFY(Catalogue().daily_level(u"20250321").is_empty());
}

void TestMasal::daily_pick_sorts_ids_by_code_point_data()
{
    // Ids listed in ascending code-point order.
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("latin") << QStringList{"a10", "a2", "b"};
    QTest::newRow("persian") << QStringList{"آب", "باد", "پل", "یاد"};
    // QString's own comparison goes by UTF-16 units. U+1D538 is stored as a pair that starts with
    // 0xD835, which is below 0xFB50, so that comparison would put it before U+FB50. By code point
    // it comes after.
    QTest::newRow("letter past U+FFFF after U+FB50")
        << QStringList{"z", QStringLiteral("\uFB50"), QString::fromUcs4(U"\U0001D538"), QString::fromUcs4(U"\U0001D539")};
}

void TestMasal::daily_pick_sorts_ids_by_code_point()
{
    // The shuffle's permutation depends only on the number of ids, so a
    // catalogue of plain letters in known order shows where each sorted
    // position must land.
    QFETCH(QStringList, ids);
    QStringList plain;
    for (qsizetype i = 0; i < ids.size(); ++i)
        plain.append(QString(QChar(char16_t(u'a' + i))));
    // The ids go in backwards, so the expected order can come out only if the catalogue sorts them
    // itself.
    QStringList reversed(ids.crbegin(), ids.crend());
    const QStringList plain_order = Catalogue::from_json(catalogue_json(plain)).daily_order();
    const QStringList order = Catalogue::from_json(catalogue_json(reversed)).daily_order();
    QCOMPARE(order.size(), ids.size());
    // Each plain letter gives away its sorted position: a "c" at place k means that the third id
    // in sorted order belongs there. The subtraction turns the letter back into that index.
    for (qsizetype k = 0; k < order.size(); ++k)
        QCOMPARE(order[k], ids[plain_order[k].at(0).unicode() - u'a']);
}

// SEVEN with the schedule {"first_day": first_day, "ids": ["m003", "gone", "m001"]};
// "" expects the pick, what SEVEN deals without a schedule.
void TestMasal::daily_schedule_names_the_day_data()
{
    QTest::addColumn<QString>("first_day");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The schedule gives one id to each day from first_day on, so the first day takes index 0. The
    // pick for this day would be m006, which shows that the schedule wins.
    QTest::newRow("first day") << "20260101" << "20260101" << "m003";
    QTest::newRow("last day") << "20260101" << "20260103" << "m001";
    // Index 1 holds "gone", which no level has. The day falls back to the pick, and the days after
    // it keep their own ids instead of moving up.
    QTest::newRow("a level no longer in the catalogue") << "20260101" << "20260102" << "";
    QTest::newRow("past the end") << "20260101" << "20260104" << "";
    QTest::newRow("before the start") << "20260102" << "20260101" << "";
    // By day_number() this key is day 0, the same as the first day, so comparing numbers alone
    // would deal m003. The key itself has to be checked before the schedule is asked.
    QTest::newRow("wrong length is no scheduled day") << "19700101" << "1970-01-01" << "";
    QTest::newRow("first day no date: no schedule") << "20260231" << "20260301" << "";
    // An empty first_day leaves the field out of the file altogether, so this row tests a missing
    // field and not an empty one.
    QTest::newRow("first day missing: no schedule") << "" << "20260101" << "";
}

void TestMasal::daily_schedule_names_the_day()
{
    QFETCH(QString, first_day);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QJsonObject root = QJsonDocument::fromJson(catalogue_json(SEVEN)).object();
    QJsonObject schedule{{"ids", QJsonArray{"m003", "gone", "m001"}}};
    if (!first_day.isEmpty())
        schedule.insert("first_day", first_day);
    root.insert("schedule", schedule);
    const Catalogue catalogue = Catalogue::from_json(QJsonDocument(root).toJson());
    // The same levels without a schedule give the plain pick for the day. It is the expected
    // answer wherever the schedule has nothing to say.
    const QString pick = Catalogue::from_json(catalogue_json(SEVEN)).daily_id(key);
    QCOMPARE(catalogue.daily_id(key), expected.isEmpty() ? pick : expected);
    // picked_id() passes over the schedule even on days that the schedule names.
    QCOMPARE(catalogue.picked_id(key), pick);
}

void TestMasal::daily_seed_is_the_wheel_hash()
{
    // The seed depends on the key alone and needs no loaded catalogue. The number is fixed here
    // because another hash would give the same day a different seed.
    QCOMPARE(Masal::daily_seed(u"20250321"), 2011229464u);
}

void TestMasal::damaged_files_leave_no_content_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QByteArray>("words");
    // Empty bytes mean that the file is not written at all, so this row covers absent files, not
    // files of length zero.
    QTest::newRow("missing") << QByteArray() << QByteArray();
    QTest::newRow("not json") << QByteArray("{levels: [") << QByteArray("\xff\xfe garbage");
    QTest::newRow("wrong top level") << QByteArray("[1,2,3]") << QByteArray("[\"آب\"]");
    QTest::newRow("field not a list") << QByteArray("{\"levels\":{\"id\":\"a\"}}") << QByteArray("{\"words\":\"آب\"}");
    // The cut removes the closing brackets. A document that does not parse yields nothing, even
    // though whole entries stand before the cut.
    QTest::newRow("truncated") << catalogue_json({"a", "b"}).chopped(3) << QByteArray("{\"words\":[\"آب\",");
    // An id that is absent, empty or not a text disqualifies a level, because the picks and the
    // treasury refer to levels by id.
    QTest::newRow("levels without ids") << QByteArray("{\"levels\":[{\"text\":\"x\"},{\"id\":\"\"},{\"id\":7}]}")
                                        << QByteArray("{}");
}

void TestMasal::damaged_files_leave_no_content()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QByteArray, words);
    ServiceFixture f;
    if (!catalogue.isEmpty())
        f.write_asset(Masal::CATALOGUE_ASSET, catalogue);
    if (!words.isEmpty())
        f.write_asset(Masal::WORDS_ASSET, words);
    Masal masal(&f.store, f.assets());
    masal.load();
    QCOMPARE(masal.campaign_size(), 0);
    // With no levels there is no index to clamp to, so the result must be an empty level and not a
    // read of element 0.
    QVERIFY(masal.campaign_level(0).is_empty());
    QCOMPARE(masal.daily_id(u"20250321"), QString());
    QVERIFY(masal.word_set().is_empty());
    QVERIFY(masal.grant_milestone().is_empty());
}

void TestMasal::loads_catalogue_and_words_data()
{
    QTest::addColumn<bool>("ahead");
    QTest::newRow("read here") << false;
    QTest::newRow("read ahead on another thread") << true;
}

void TestMasal::loads_catalogue_and_words()
{
    QFETCH(bool, ahead);
    ServiceFixture f;
    QByteArray catalogue = catalogue_json({"a1", "b2"});
    // Two entries that are not objects are put in front of the real levels, so the loader must
    // step over them and go on, not stop at the first bad one.
    catalogue.insert(catalogue.indexOf('[') + 1, "42,\"text\",");
    f.write_asset(Masal::CATALOGUE_ASSET, catalogue);
    f.write_asset(Masal::WORDS_ASSET, "{\"words\":[\"آب\",7,\"باد\",null,\"می‌رود\",\"آب\"]}");
    Masal masal(&f.store, f.assets());
    // The files can also be read beforehand by read_ahead(), with the result handed to load().
    // Both ways must end in the same content, so all the checks below are shared.
    if (ahead)
        masal.load(Masal::read_ahead(f.assets()));
    else
        masal.load();

    // Entries that are not level records are left out rather than played as empty levels.
    QCOMPARE(masal.campaign_size(), 2);
    QCOMPARE(masal.levels().first().id, QStringLiteral("a1"));
    // The fixture gives its levels a round with this target, so this shows that the rounds are
    // read too and not only the ids.
    QCOMPARE(masal.levels().first().rounds.first().targets, QStringList{"باد"});
    QCOMPARE(masal.by_id("b2").id, QStringLiteral("b2"));
    QVERIFY(masal.by_id("zz").is_empty());

    // Of the six entries, 7 and null are not texts and one word is repeated, which leaves three
    // words. The number is skipped and not turned into the text "7", as the last check shows.
    QCOMPARE(masal.word_set().size(), 3);
    QVERIFY(masal.word_set().contains(u"باد"));
    QVERIFY(masal.word_set().contains(u"می\u200cرود"));
    // The non-joiner is part of the spelling and survives loading, so the form without it is
    // another word.
    QVERIFY(!masal.word_set().contains(u"میرود"));
    QVERIFY(!masal.word_set().contains(u"7"));
}

void TestMasal::campaign_level_clamps_data()
{
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below zero") << qsizetype(-1) << "c1";
    QTest::newRow("far below") << qsizetype(-1000) << "c1";
    QTest::newRow("first") << qsizetype(0) << "c1";
    QTest::newRow("middle") << qsizetype(1) << "c2";
    QTest::newRow("last") << qsizetype(2) << "c3";
    QTest::newRow("past the end") << qsizetype(3) << "c3";
    QTest::newRow("far past the end") << qsizetype(99999) << "c3";
}

// An index outside the list is moved to the nearest end: -1000 gives c1 and 99999 gives c3. A
// caller can pass a count of finished levels and stay on the last one.
void TestMasal::campaign_level_clamps()
{
    QFETCH(qsizetype, index);
    QFETCH(QString, expected);
    const Catalogue catalogue = Catalogue::from_json(catalogue_json({"c1", "c2", "c3"}));
    QCOMPARE(catalogue.campaign_level(index).id, expected);
    QVERIFY(Catalogue().campaign_level(index).is_empty());
}

void TestMasal::english_meaning_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QJsonObject both{{"id", "m1"}, {"text", "t"}, {"meaning", "معنی"}, {"meaning_en", "The sense"}};
    const QJsonObject older{{"id", "m1"}, {"text", "t"}, {"meaning", "معنی"}};
    // A number in place of the English meaning is treated as if the field were absent, so the
    // level is still usable and shows its Persian meaning.
    const QJsonObject not_text{{"id", "m1"}, {"text", "t"}, {"meaning", "معنی"}, {"meaning_en", 7}};
    QTest::newRow("english player") << both << "en" << "The sense";
    QTest::newRow("persian player") << both << "fa" << "معنی";
    QTest::newRow("older catalogue, english player") << older << "en" << "معنی";
    QTest::newRow("field of the wrong kind") << not_text << "en" << "معنی";
}

void TestMasal::english_meaning()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const Level level = Level::from_json(json);
    // The English meaning is used only for "en" and only when there is one. Otherwise the Persian
    // text is shown, never an empty line.
    QCOMPARE(level.meaning_for(locale), expected);
    // Written back, the record keeps the field only when it has one.
    QCOMPARE(Level::from_json(level.to_json()), level);
    QCOMPARE(level.to_json().contains("meaning_en"), !level.meaning_en.isEmpty());
}

void TestMasal::grant_daily_once_per_day()
{
    ServiceFixture f;
    f.write_asset(Masal::CATALOGUE_ASSET, catalogue_json(SEVEN));
    Masal masal(&f.store, f.assets());
    masal.load();

    const Level granted = masal.grant_daily("20251224");
    QCOMPARE(granted.id, QStringLiteral("m003"));
    // The granted day is stored in the eight-digit form of the key, unlike the dates with dashes
    // in the daily log.
    QCOMPARE(f.store.masal_last_date, QStringLiteral("20251224"));
    QCOMPARE(f.store.masal_collected, QStringList{"m003"});

    // The stored day equals the key, so the second call grants nothing. An empty level means that
    // nothing was granted this time, not that the day has no proverb.
    QVERIFY(masal.grant_daily("20251224").is_empty());
    QCOMPARE(f.store.masal_collected, QStringList{"m003"});

    QCOMPARE(masal.grant_daily("20260102").id, QStringLiteral("m007"));
    QCOMPARE(masal.collected_count(), 2);
    const SaveRecord saved = f.reloaded();
    QCOMPARE(saved.masal_collected, (QStringList{"m003", "m007"}));
    QCOMPARE(saved.masal_last_date, QStringLiteral("20260102"));
}

void TestMasal::grant_daily_of_a_collected_proverb_still_marks_the_day()
{
    ServiceFixture f;
    f.write_asset(Masal::CATALOGUE_ASSET, catalogue_json(SEVEN));
    Masal masal(&f.store, f.assets());
    masal.load();
    f.store.masal_collected = {"m003"}; // taken earlier with a key

    // The level is still returned, so the player can be shown the day's proverb, but its id is not
    // added to the treasury a second time.
    QCOMPARE(masal.grant_daily("20251224").id, QStringLiteral("m003"));
    QCOMPARE(f.store.masal_collected, QStringList{"m003"});
    // The day must be written to the file even though the treasury did not change.
    QCOMPARE(f.reloaded().masal_last_date, QStringLiteral("20251224"));
}

void TestMasal::grant_daily_with_empty_catalogue()
{
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    masal.load();
    QVERIFY(masal.grant_daily("20251224").is_empty());
    // With nothing to grant the day is not marked as used either.
    QCOMPARE(f.store.masal_last_date, QString());
    QVERIFY(f.store.masal_collected.isEmpty());
}

void TestMasal::log_daily_keeps_one_entry_a_day()
{
    ServiceFixture f;
    f.set_local(2026, 1, 5, 23, 50);
    Masal masal(&f.store, f.assets());
    QVERIFY(!masal.logged_today());

    masal.log_daily("m003", 2, 7);
    // The second result of the same day is dropped. The first one stands, even if the later one
    // differs in every field.
    masal.log_daily("m004", 0, 9);
    QVERIFY(masal.logged_today());
    QCOMPARE(f.store.daily_log.size(), 1);
    QCOMPARE(f.store.daily_log.first(), (DailyLogEntry{"m003", "2026-01-05", 2, 7}));

    // 20 minutes after 23:50 is 00:10 on the 6th. The day is taken from the local clock at each
    // call, so the same object opens a new day by itself.
    f.clock.advance(20 * 60); // past midnight
    QVERIFY(!masal.logged_today());
    masal.log_daily("m004", 0, 9);
    QCOMPARE(f.store.daily_log.size(), 2);
    QCOMPARE(f.store.daily_log.last().d, QStringLiteral("2026-01-06"));
    QCOMPARE(f.reloaded().daily_log, f.store.daily_log);
}

void TestMasal::log_daily_keeps_the_newest_400()
{
    ServiceFixture f;
    // 400 days already logged, from 2024-01-01 on; the 401st day pushes the oldest out.
    const QDate first(2024, 1, 1);
    for (int day = 0; day < 400; ++day)
        f.store.daily_log.append({QStringLiteral("id%1").arg(day), first.addDays(day).toString("yyyy-MM-dd"), 0, day});
    // The entries run from day 0 to day 399, so day 400, 2025-02-04, is the first date not yet
    // logged. On a date already in the log log_daily() would add nothing.
    const QDate today = first.addDays(400);
    f.set_local(today.year(), today.month(), today.day());
    Masal masal(&f.store, f.assets());
    masal.log_daily("id400", 1, 9);

    QCOMPARE(f.store.daily_log.size(), 400);
    // The log is kept oldest first, so the entry to drop is at the front: id0 of 2024-01-01 goes
    // and id1 becomes the first.
    QCOMPARE(f.store.daily_log.first().id, QStringLiteral("id1"));
    QCOMPARE(f.store.daily_log.first().d, QStringLiteral("2024-01-02"));
    QCOMPARE(f.store.daily_log.last(), (DailyLogEntry{"id400", today.toString("yyyy-MM-dd"), 1, 9}));
    QCOMPARE(f.reloaded().daily_log, f.store.daily_log);
}

void TestMasal::grant_milestone_in_catalogue_order()
{
    ServiceFixture f;
    f.write_asset(Masal::CATALOGUE_ASSET, catalogue_json({"k1", "k2", "k3"}));
    Masal masal(&f.store, f.assets());
    masal.load();
    // The unknown id must be neither removed nor counted as progress. After k1 is granted the
    // treasury holds three ids and the catalogue three levels, yet k3 is still to come, so
    // comparing the two sizes would end one proverb early.
    f.store.masal_collected = {"k2", "gone"}; // an id the catalogue no longer holds
    QVERIFY(masal.has_uncollected());

    // Grants follow the order of the catalogue, passing over what is already held, so k1 comes
    // before k3 and k2 is not given again.
    QCOMPARE(masal.grant_milestone().id, QStringLiteral("k1"));
    QCOMPARE(masal.grant_milestone().id, QStringLiteral("k3"));
    QCOMPARE(f.store.masal_collected, (QStringList{"k2", "gone", "k1", "k3"}));
    QVERIFY(!masal.has_uncollected());

    // With nothing left the call returns an empty level and adds no id. Callers must check for
    // that before showing a reward.
    QVERIFY(masal.grant_milestone().is_empty());
    QCOMPARE(f.store.masal_collected.size(), 4);
    QCOMPARE(f.reloaded().masal_collected, f.store.masal_collected);
}

void TestMasal::pictures()
{
    ServiceFixture f;
    f.write_asset("masal/img/m001.jpg", "\xff\xd8\xff");
    // This file really exists two folders above the pictures, so the last check below can pass
    // only if the id itself is refused and not because nothing is found.
    f.write_asset("secret.jpg", "x");
    // Pictures are looked up by id in the asset folder, so no load() is needed here.
    Masal masal(&f.store, f.assets());

    QVERIFY(masal.has_image("m001"));
    QCOMPARE(masal.image("m001"), f.assets_dir.filePath("masal/img/m001.jpg"));
    QVERIFY(!masal.has_image("m002"));
    QCOMPARE(masal.image("m002"), QString());
    // An empty id would otherwise ask for a file named ".jpg".
    QVERIFY(!masal.has_image(""));
    // An id from a tampered catalogue must not reach files outside the pictures folder.
    QVERIFY(!masal.has_image("../../secret"));
}

void TestMasal::assets_locator()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QDir().mkpath(first.filePath("masal"));
    QDir().mkpath(second.filePath("masal"));
    QFile a(first.filePath("masal/masal.json"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write("first");
    // The file is closed before anything is read back, because bytes still in the write buffer
    // would not be seen by another reader.
    a.close();
    QFile b(second.filePath("masal/words_fa.json"));
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write("second");
    b.close();

    const Assets only(first.path());
    QCOMPARE(only.read("masal/masal.json"), QByteArray("first"));
    // The word file exists, but in the other folder. Only the roots that were given are searched.
    QVERIFY(!only.exists("masal/words_fa.json"));
    QVERIFY(!only.exists("masal"));     // a folder is not an asset
    QVERIFY(!only.exists("../x"));
    QVERIFY(!only.exists(first.filePath("masal/masal.json"))); // absolute paths are refused
    // A missing asset reads as empty bytes, so a caller who must tell it from an empty file has to
    // ask exists() first.
    QCOMPARE(only.read("nothing.json"), QByteArray());

    // A folder given at run time comes before the packaged copies.
    const Assets packaged = Assets::packaged(first.path());
    // Roots are searched from first to last, so the order of this list is what lets a folder given
    // at run time replace a packaged file.
    QCOMPARE(packaged.roots().first(), first.path());
    QCOMPARE(packaged.read("masal/masal.json"), QByteArray("first"));
}

QTEST_GUILESS_MAIN(TestMasal)
#include "test_masal.moc"
