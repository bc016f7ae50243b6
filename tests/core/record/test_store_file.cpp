// The save file's text: a "[game]" line and key=value lines in the table's
// order, values as compact JSON; strict about damaged syntax, lenient about
// what the values hold.

#include "test_store_fixture.h"

#include "record/save_file.h"
#include "record/save_record.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Written out by hand and not taken from the code under test, so a moved, renamed or forgotten key
// shows up. A new key has to be added here at its place; texts_survive_escaping() also derives its
// line count from this list.
const QStringList TABLE_ORDER{
    "best_score",      "sound_on",       "music_on",     "vibrate_on",     "first_run",
    "goal_index",      "games_played",   "achievements", "top_scores",     "daily_best",
    "coins",           "themes_owned",   "theme_active", "streak_count",   "streak_last",
    "masal_collected", "masal_last_date", "daily_log",   "campaign_index", "login_gift_day",
    "daily_run",       "words_total",    "bonus_total",  "inventory",      "supporter_level",
    "notify_on",       "notify_hour",    "notify_ignored", "notify_last_planned", "device_id",
    "nickname",        "pending_scores", "account_email", "pending_receipts", "mission_history",
    "frames_owned",    "frame_active",   "missions",     "locale",          "text_size",
    "high_contrast",   "daily_played",   "daily_played_last", "streak_best", "shields_used",
    "race_log",        "pending_reports",
};

SaveSection section_of(const QByteArray &bytes)
{
    // Drops the parse error, so use it only where the text is known to parse; a test about damage
    // must look at the error itself.
    return SaveFile::parse(bytes).section;
}

// The file text with one key's line replaced (or removed, for an empty value).
QByteArray with_line(const QByteArray &cfg, const QByteArray &key, const QByteArray &value)
{
    // The old line goes first, so the key appears once. The new one is put at the end of the text,
    // which works because the written file ends with a line break and still is in [game] there.
    QByteArray out = SaveFile::without_key(cfg, key);
    if (!value.isEmpty())
        out += key + '=' + value + '\n';
    return out;
}

QByteArray daily_log_of(int entries)
{
    QByteArray list = "[";
    for (int i = 0; i < entries; ++i) {
        if (i > 0)
            list += ',';
        // Each entry has an id and a day of its own, so none is a repeat of another and a shorter
        // list after loading can only come from the limit.
        list += "{\"id\":\"m" + QByteArray::number(i) + "\",\"d\":\"d" + QByteArray::number(i)
            + "\",\"hints\":0,\"words\":3}";
    }
    return list + ']';
}

} // namespace

class TestStoreFile : public QObject
{
    Q_OBJECT

private slots:
    void every_field_survives_a_round_trip();
    void keys_follow_the_table_order();
    void values_are_compact_json_data();
    void values_are_compact_json();
    void texts_survive_escaping_data();
    void texts_survive_escaping();
    void damaged_text_is_unreadable_data();
    void damaged_text_is_unreadable();
    void oversized_file_is_unreadable();
    void wrong_kind_acts_as_a_missing_key_data();
    void wrong_kind_acts_as_a_missing_key();
    void unknown_keys_sections_comments_and_crlf_are_accepted();
    void lists_are_held_to_their_limits();
    void huge_list_loads_to_its_limit_data();
    void huge_list_loads_to_its_limit();
    void broken_entries_are_dropped();
    void score_queue_keeps_its_order_data();
    void score_queue_keeps_its_order();
    void backup_copy_can_leave_a_key_out();
    void older_save_without_the_new_keys();
    void text_size_out_of_range_is_normal_data();
    void text_size_out_of_range_is_normal();
};

void TestStoreFile::every_field_survives_a_round_trip()
{
    // A field forgotten by the writer or the reader shows up here only if full_record() gives it a
    // value other than its default, so a new field needs one there.
    const SaveRecord original = full_record();
    const SaveFile::Read read = SaveFile::parse(original.to_cfg());
    QCOMPARE(read.error, SaveFile::OK);
    QCOMPARE(SaveRecord::from_section(read.section), original);
}

void TestStoreFile::keys_follow_the_table_order()
{
    SaveRecord record = full_record();
    // The token is part of the record but must not reach the file: neither its key nor its value
    // may appear in the text.
    record.account_token = QStringLiteral("secret-token-value");
    const QByteArray cfg = record.to_cfg();
    QVERIFY(cfg.startsWith("[game]\n"));
    QVERIFY(!cfg.contains("account_token"));
    QVERIFY(!cfg.contains("secret-token-value"));

    QStringList keys;
    const SaveFile::Read read = SaveFile::parse(cfg);
    // entries() gives the lines in file order, so this compares the order as written and not
    // merely the set of keys.
    for (const SaveSection::Entry &entry : read.section.entries())
        keys.append(entry.key);
    QCOMPARE(keys, TABLE_ORDER);
}

void TestStoreFile::values_are_compact_json_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("integer") << QByteArray("coins=4321");
    QTest::newRow("bool") << QByteArray("sound_on=false");
    QTest::newRow("text") << QByteArray("theme_active=\"neon\"");
    QTest::newRow("list of texts") << QByteArray("frames_owned=[\"classic\",\"lapis\"]");
    QTest::newRow("list of dictionaries")
        << QByteArray("top_scores=[{\"s\":900,\"d\":\"2026-01-02\"},{\"s\":450,\"d\":\"2026-01-01\"}]");
    QTest::newRow("dictionary") << QByteArray("inventory={\"hint\":7,\"shield\":2}");
    // The queue's order has a meaning, so rush stays ahead of daily; sorting the keys would turn
    // them round.
    QTest::newRow("queue in insertion order") << QByteArray("pending_scores={\"rush\":880,\"daily\":500}");
    QTest::newRow("empty dictionary") << QByteArray("daily_run={}");
}

void TestStoreFile::values_are_compact_json()
{
    QFETCH(QByteArray, line);
    SaveRecord record = full_record();
    // Emptied for the "{}" row; the other rows do not look at this key.
    record.daily_run = {};
    // Splitting first compares whole lines: a value with a space in it, or with something after
    // it, does not match.
    QVERIFY2(record.to_cfg().split('\n').contains(line), line.constData());
}

void TestStoreFile::texts_survive_escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("persian with zwnj") << QStringLiteral("می\u200Cزنی");
    // Backslashes before a quote and at the very end of the text are the places where a wrong
    // escape would run into the closing quote.
    QTest::newRow("quotes and backslash") << QStringLiteral("a \"b\" \\c\\");
    QTest::newRow("line breaks and tab") << QStringLiteral("one\ntwo\r\nthree\tfour");
    QTest::newRow("control characters") << QString::fromUtf16(u"\u0001\u001f\u007f end");
    // Written without escaping, this text would open a second section and add a key of its own.
    QTest::newRow("equals and brackets") << QStringLiteral("[game]\nkey=value");
    QTest::newRow("emoji") << QStringLiteral("🟩🟨 💎");
    QTest::newRow("empty") << QString();
}

void TestStoreFile::texts_survive_escaping()
{
    QFETCH(QString, text);
    SaveRecord record;
    record.nickname = text;
    // The same text goes through the three shapes a text can take in the file: a plain value, an
    // item of a list and a field inside a dictionary.
    record.achievements = {text};
    record.daily_log = {{text, text, 0, 0}};
    const QByteArray cfg = record.to_cfg();
    // One line for the section and one for each key. A line break from the text that got through
    // unescaped would raise the count, even if the parser could cope with it.
    QCOMPARE(cfg.count('\n'), TABLE_ORDER.size() + 1);
    const SaveFile::Read read = SaveFile::parse(cfg);
    QCOMPARE(read.error, SaveFile::OK);
    QCOMPARE(SaveRecord::from_section(read.section), record);
}

void TestStoreFile::damaged_text_is_unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    const QByteArray good = full_record().to_cfg();
    QTest::newRow("empty") << QByteArray() << int(SaveFile::EMPTY);
    QTest::newRow("blank lines") << QByteArray("\n \n\t\n") << int(SaveFile::EMPTY);
    // Cut 40 bytes into the daily log's line, so the text does not end with a line break. The
    // other damaged texts below do end with one and are judged by their lines.
    QTest::newRow("cut inside a line") << good.left(good.indexOf("daily_log=") + 40) << int(SaveFile::TRUNCATED);
    QTest::newRow("no section") << QByteArray("coins=5\n") << int(SaveFile::NO_SECTION);
    // Keys of another section do not count; without [game] there is no save to read.
    QTest::newRow("only another section") << QByteArray("[other]\ncoins=5\n") << int(SaveFile::NO_SECTION);
    QTest::newRow("unclosed section") << QByteArray("[game\ncoins=5\n") << int(SaveFile::BAD_LINE);
    QTest::newRow("line without equals") << QByteArray("[game]\ncoins 5\n") << int(SaveFile::BAD_LINE);
    QTest::newRow("line without key") << QByteArray("[game]\n=5\n") << int(SaveFile::BAD_LINE);
    QTest::newRow("unterminated text") << QByteArray("[game]\nnickname=\"abc\n") << int(SaveFile::BAD_VALUE);
    // The line itself is complete but its list is not closed: a value has to be whole within its
    // line and does not go on in the next.
    QTest::newRow("cut list") << QByteArray("[game]\nachievements=[\"masal1\",\n") << int(SaveFile::BAD_VALUE);
    QTest::newRow("empty value") << QByteArray("[game]\ncoins=\n") << int(SaveFile::BAD_VALUE);
    // A line holds one value; reading the 1 and passing over the rest would hide the damage.
    QTest::newRow("two values") << QByteArray("[game]\ncoins=1,2\n") << int(SaveFile::BAD_VALUE);
    QTest::newRow("bare word") << QByteArray("[game]\ntheme_active=neon\n") << int(SaveFile::BAD_VALUE);
    // The length is given because the text contains zero bytes: without it the array would end at
    // the first one and lose its line break, which makes it a different case. 7 + 6 + 2 + 1 = 16.
    QTest::newRow("nul bytes") << QByteArray("[game]\ncoins=\0\0\n", 16) << int(SaveFile::BAD_VALUE);
}

void TestStoreFile::damaged_text_is_unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    // Compared as int, so the error type needs no registration for the test's data columns.
    QCOMPARE(int(SaveFile::parse(bytes).error), error);
}

void TestStoreFile::oversized_file_is_unreadable()
{
    StoreFixture f;
    QFile file(f.path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the file with resize() sets its length without writing that many bytes from here.
    // One byte over the limit is the smallest size that must be refused.
    QVERIFY(file.resize(SaveFile::MAX_SIZE + 1));
    file.close();
    QCOMPARE(SaveFile::read(f.path()).error, SaveFile::TOO_LARGE);
    // A file that is not there has an error of its own, so that a first start can be told from a
    // damaged save.
    QCOMPARE(SaveFile::read(f.path(QStringLiteral("none.cfg"))).error, SaveFile::NOT_FOUND);
}

void TestStoreFile::wrong_kind_acts_as_a_missing_key_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // Each of these is valid JSON, so the file still parses; only the kind is wrong for the key.
    // For integers that includes a fraction and 1e12, which is beyond a 32-bit int.
    const QHash<QByteArray, QList<QByteArray>> wrong{
        {"integer", {"\"12\"", "true", "12.5", "1e12", "[]", "null"}},
        {"bool", {"1", "\"true\"", "{}"}},
        {"text", {"12", "false", "[\"a\"]"}},
        {"list", {"{}", "\"a\"", "3"}},
        {"dictionary", {"[]", "\"a\"", "3"}},
    };
    const QHash<QByteArray, QByteArray> kind_of{
        {"best_score", "integer"}, {"sound_on", "bool"}, {"achievements", "list"}, {"top_scores", "list"},
        {"daily_best", "dictionary"}, {"coins", "integer"}, {"theme_active", "text"}, {"streak_last", "text"},
        {"daily_log", "list"}, {"daily_run", "dictionary"}, {"inventory", "dictionary"},
        {"notify_hour", "integer"}, {"pending_scores", "dictionary"}, {"pending_receipts", "list"},
        {"mission_history", "list"}, {"frames_owned", "list"}, {"missions", "dictionary"}, {"locale", "text"},
        {"text_size", "integer"}, {"high_contrast", "bool"}, {"daily_played", "integer"}, {"streak_best", "integer"},
        {"shields_used", "integer"}, {"race_log", "list"}, {"pending_reports", "list"},
    };
    // QHash has no fixed order, so the rows may run in a different order each time; the row name
    // carries the key and the value to identify a failure.
    for (auto it = kind_of.cbegin(); it != kind_of.cend(); ++it) {
        for (const QByteArray &value : wrong.value(it.value()))
            QTest::newRow(it.key() + " = " + value) << it.key() << value;
    }
}

void TestStoreFile::wrong_kind_acts_as_a_missing_key()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const QByteArray good = full_record().to_cfg();
    const SaveFile::Read damaged = SaveFile::parse(with_line(good, key, value));
    QCOMPARE(damaged.error, SaveFile::OK);
    const SaveRecord loaded = SaveRecord::from_section(damaged.section);
    // Compared with the same save without the key, not with a default written here, because some
    // missing values are worked out from other keys.
    QCOMPARE(loaded, SaveRecord::from_section(section_of(with_line(good, key, {}))));
    // Without this the test would prove nothing for a key whose value in full_record() equals the
    // fallback: a reader that ignored the key would pass.
    QVERIFY(loaded != full_record());
}

void TestStoreFile::unknown_keys_sections_comments_and_crlf_are_accepted()
{
    // Covers what a hand-edited file may contain: both comment signs, spaces around the equals
    // sign, Windows line ends and a [game] section that is interrupted and taken up again. The
    // 9999 coins stand in another section and must not replace the 250.
    const QByteArray text = "; written by hand\r\n"
                            "[game]\r\n"
                            "coins = 250\r\n"
                            "shiny_new_feature={\"a\":[1,2,3]}\r\n"
                            "# another comment\r\n"
                            "\r\n"
                            "[elsewhere]\r\n"
                            "coins=9999\r\n"
                            "[game]\r\n"
                            "nickname=\"Sara\"\r\n";
    const SaveFile::Read read = SaveFile::parse(text);
    QCOMPARE(read.error, SaveFile::OK);
    const SaveRecord r = SaveRecord::from_section(read.section);
    QCOMPARE(r.coins, 250);
    QCOMPARE(r.nickname, QStringLiteral("Sara"));
    SaveRecord expected;
    expected.coins = 250;
    expected.nickname = QStringLiteral("Sara");
    // Comparing the whole record shows that the unknown key left no trace in any other field.
    QCOMPARE(r, expected);
}

void TestStoreFile::lists_are_held_to_their_limits()
{
    QByteArray scores = "[";
    // 7 and 15 share no factor, so (i × 7) % 15 gives each score from 0 to 14 once, out of order:
    // 0, 7, 14, 6 and so on. The loader has to sort them itself.
    for (int i = 0; i < 15; ++i)
        scores += (i ? "," : "") + QByteArray("{\"s\":") + QByteArray::number((i * 7) % 15) + ",\"d\":\"x\"}";
    scores += ']';
    QByteArray history = "[";
    for (int i = 0; i < 100; ++i)
        history += (i ? "," : "") + QByteArray("{\"d\":\"") + QByteArray::number(i) + "\"}";
    history += ']';
    QByteArray receipts = "[";
    for (int i = 0; i < 70; ++i)
        receipts += (i ? "," : "") + QByteArray("{\"sku\":\"s\",\"t\":\"t") + QByteArray::number(i) + "\",\"store\":\"myket\"}";
    receipts += ']';

    const QByteArray text = "[game]\ntop_scores=" + scores + "\ndaily_log=" + daily_log_of(1000)
        + "\nmission_history=" + history + "\npending_receipts=" + receipts
        + "\nachievements=[\"daily1\",\"masal1\",\"daily1\",\"masal1\"]\n";
    const SaveRecord r = SaveRecord::from_section(section_of(text));

    QCOMPARE(r.top_scores.size(), 10);
    // The scores keep the best ten, highest first: 14 down to 5.
    QCOMPARE(r.top_scores.first().s, 14);
    QCOMPARE(r.top_scores.last().s, 5);
    QCOMPARE(r.daily_log.size(), 400);
    // The logs and queues keep their newest entries, which stand at the end: of 1000 the last 400
    // begin at m600, of 100 the last 60 at 40, and of 70 the last 50 at t20.
    QCOMPARE(r.daily_log.first().id, QStringLiteral("m600"));
    QCOMPARE(r.daily_log.last().id, QStringLiteral("m999"));
    QCOMPARE(r.mission_history.size(), 60);
    QCOMPARE(r.mission_history.first().toObject().value("d").toString(), QStringLiteral("40"));
    QCOMPARE(r.pending_receipts.size(), 50);
    QCOMPARE(r.pending_receipts.first().t, QStringLiteral("t20"));
    // Repeats are dropped, and each name stays where it first appeared.
    QCOMPARE(r.achievements, QStringList({"daily1", "masal1"}));
}

// The lists that drop repeats once took a time that grew with the square of
// their length: a hand-edited save with 200,000 entries did not finish loading.
void TestStoreFile::huge_list_loads_to_its_limit_data()
{
    // Large enough that comparing every entry with every other would take billions of steps. There
    // is a ceiling as well: a text above SaveFile::MAX_SIZE is refused before any list is read.
    constexpr int ENTRIES = 200000;
    QByteArray reports = "[";
    QByteArray scores = "{";
    for (int i = 0; i < ENTRIES; ++i) {
        const QByteArray n = QByteArray::number(i);
        reports += (i ? "," : "") + QByteArray("{\"word\":\"w") + n + "\",\"level\":\"m1\"}";
        scores += (i ? "," : "") + QByteArray("\"mode") + n + "\":" + n;
    }
    reports += ']';
    scores += '}';
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("last");
    QTest::newRow("day log") << "daily_log=" + daily_log_of(ENTRIES) << 400 << QStringLiteral("m199999");
    QTest::newRow("word reports") << "pending_reports=" + reports << 100 << QStringLiteral("w199999");
    // The score queue has no limit of its own, so all the distinct modes are kept; this row is
    // only about the time taken to look for repeats.
    QTest::newRow("score queue") << "pending_scores=" + scores << ENTRIES << QStringLiteral("mode199999");
}

void TestStoreFile::huge_list_loads_to_its_limit()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kept);
    QFETCH(QString, last);
    StoreFixture f;
    f.write(QStringLiteral("save.cfg"), "[game]\ncoins=5\n" + line + "\n");
    // Loads through a restarted store, the way a real save is read. No time is measured: a slow
    // loader shows as a test that takes very long or is stopped.
    auto store = f.restarted();
    QVERIFY(!store->load_failed);
    QCOMPARE(store->coins, 5);
    // The three lists hold different types, so each branch reduces its list to a size and a text,
    // which gives the branches one common type. last() needs a list that is not empty.
    const auto [size, last_text] = line.startsWith("daily_log")
        ? std::pair(store->daily_log.size(), store->daily_log.last().id)
        : line.startsWith("pending_reports") ? std::pair(store->pending_reports.size(), store->pending_reports.last().word)
                                             : std::pair(store->pending_scores.size(), store->pending_scores.last().mode);
    QCOMPARE(size, qsizetype(kept));
    QCOMPARE(last_text, last);
}

void TestStoreFile::broken_entries_are_dropped()
{
    const QByteArray text = "[game]\n"
                            "top_scores=[{\"s\":\"10\",\"d\":\"x\"},7,{\"s\":30},{\"d\":\"y\"}]\n"
                            "daily_log=[\"m1\",{\"id\":\"m2\",\"d\":\"2026-01-01\",\"hints\":\"two\"}]\n"
                            "inventory={\"hint\":3,\"shield\":\"9\",\"key\":1.5}\n"
                            "themes_owned=[\"classic\",5,null,\"neon\"]\n"
                            "pending_scores={\"rush\":\"lots\",\"daily\":40}\n";
    const SaveRecord r = SaveRecord::from_section(section_of(text));
    // Only the entry with a whole-number score survives; its missing date becomes empty. A score
    // given as text, a bare number and an entry without a score are dropped.
    QCOMPARE(r.top_scores, QList<TopScore>({{30, QString()}}));
    // An entry of the log is kept for its id and day: the unreadable hints and the missing words
    // become 0 and do not cost the entry.
    QCOMPARE(r.daily_log, QList<DailyLogEntry>({{"m2", "2026-01-01", 0, 0}}));
    // In a dictionary of counts the bad values go one by one, and the good one beside them stays.
    QCOMPARE(r.inventory, (QMap<QString, int>{{"hint", 3}}));
    QCOMPARE(r.themes_owned, QStringList({"classic", "neon"}));
    QCOMPARE(r.pending_scores, QList<PendingScore>({{"daily", 40}}));
}

void TestStoreFile::score_queue_keeps_its_order_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("modes");
    // QJsonObject sorts its keys, so a queue read through it alone would always give daily first;
    // the order has to come from the text.
    QTest::newRow("later letter first") << QByteArray("{\"rush\":1,\"daily\":2}") << QStringList{"rush", "daily"};
    QTest::newRow("earlier letter first") << QByteArray("{\"daily\":2,\"rush\":1}") << QStringList{"daily", "rush"};
    // A quote and a comma inside the names, with spaces around the marks, would mislead a reader
    // that looks for the next quote or comma only.
    QTest::newRow("spaces and escapes") << QByteArray("{ \"r\\\"x\" : 1 , \"a,b\":2 }") << QStringList{"r\"x", "a,b"};
    // A mode written twice is one entry, at the place where it was first seen. The row checks the
    // place and not which of the two scores wins.
    QTest::newRow("repeated key once") << QByteArray("{\"rush\":1,\"daily\":2,\"rush\":3}") << QStringList{"rush", "daily"};
    QTest::newRow("empty") << QByteArray("{}") << QStringList{};
}

void TestStoreFile::score_queue_keeps_its_order()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, modes);
    const SaveRecord r = SaveRecord::from_section(section_of("[game]\npending_scores=" + value + "\n"));
    QStringList loaded;
    for (const PendingScore &p : r.pending_scores)
        loaded.append(p.mode);
    QCOMPARE(loaded, modes);
    // Writing and reading again must keep the scores as well as the order, so whole entries are
    // compared here.
    QCOMPARE(SaveRecord::from_section(section_of(r.to_cfg())).pending_scores, r.pending_scores);
}

void TestStoreFile::backup_copy_can_leave_a_key_out()
{
    const QByteArray text = "[game]\ncoins=1\naccount_token=\"abc\"\n  account_token = \"def\"\naccount_email=\"e\"\n";
    // Every line of the key goes, also the indented one with spaces around its equals sign, and
    // the other lines stay byte for byte.
    QCOMPARE(SaveFile::without_key(text, "account_token"), QByteArray("[game]\ncoins=1\naccount_email=\"e\"\n"));
    // The key must match in full: "account" is only the beginning of two keys here and removes
    // neither.
    QCOMPARE(SaveFile::without_key(text, "account"), text);
}


void TestStoreFile::older_save_without_the_new_keys()
{
    // A save written before the text size, the colours and the statistics:
    // settings at their defaults, the statistics from what the save still holds.
    QByteArray cfg = full_record().to_cfg();
    for (const QByteArray key : {"text_size", "high_contrast", "daily_played", "daily_played_last", "streak_best",
                                 "shields_used", "race_log"})
        cfg = SaveFile::without_key(cfg, key);
    // Four days give daily_played 4. The first three follow one another and the 10th stands alone,
    // so the longest streak is 3.
    cfg = with_line(cfg, "daily_best", "{\"20260101\":500,\"20260102\":650,\"20260103\":700,\"20260110\":100}");
    // Kept below that 3, so the best streak can only come from the days and not from the current
    // count.
    cfg = with_line(cfg, "streak_count", "1");
    cfg = with_line(cfg, "top_scores", "[{\"s\":900,\"d\":\"2026-01-05\"},{\"s\":400,\"d\":\"2026-01-02\"}]");
    const SaveFile::Read read = SaveFile::parse(cfg);
    QCOMPARE(read.error, SaveFile::OK);
    const SaveRecord r = SaveRecord::from_section(read.section);
    QCOMPARE(r.text_size, 0);
    QCOMPARE(r.high_contrast, false);
    QCOMPARE(r.daily_played, 4);
    QCOMPARE(r.streak_best, 3);
    QCOMPARE(r.shields_used, 0);
    // The race log is filled from the top scores by date, oldest first: 400 from the 2nd comes
    // before 900 from the 5th, although the save lists the higher score first.
    QCOMPARE(r.race_log, (QList<int>{400, 900}));
}

void TestStoreFile::text_size_out_of_range_is_normal_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("step");
    QTest::newRow("larger") << QByteArray("2") << 2;
    // A value out of range goes back to 0 and not to the nearest valid step, which would be 2.
    QTest::newRow("one past the largest") << QByteArray("3") << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
}

void TestStoreFile::text_size_out_of_range_is_normal()
{
    QFETCH(QByteArray, value);
    QFETCH(int, step);
    const QByteArray cfg = with_line(full_record().to_cfg(), "text_size", value);
    // The bad number is put right while loading, so the rest of the program gets a step from 0 to
    // 2.
    QCOMPARE(SaveRecord::from_section(section_of(cfg)).text_size, step);
}

QTEST_GUILESS_MAIN(TestStoreFile)
#include "test_store_file.moc"
