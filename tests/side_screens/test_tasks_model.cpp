// The tasks screen from a fixture save: today's card on the first day, the
// bars' fill, past days newest first with their Jalali headings, the
// archiving of yesterday when the screen opens on a new day, and the swap
// control that spends a Mission-swap item or leads to the shop.

#include "side_fixture.h"
#include "tasks_model.h"

#include "base/i18n.h"
#include "services/missions.h"
#include "look/ui_kit.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds one entry of the saved history. The done count is derived from the items, so it cannot
// disagree with them: m_words open, m_bonus done and m_daily open give done 1 and total 3. An
// empty list gives 0 of 0.
QJsonObject past_day(const QString &key, const QList<Mission> &items)
{
    QJsonArray list;
    int done = 0;
    for (const Mission &m : items) {
        list.append(QJsonObject{{"id", m.id}, {"target", m.target}, {"progress", m.progress}, {"done", m.done}});
        done += m.done ? 1 : 0;
    }
    return {{"d", key}, {"done", done}, {"total", int(items.size())}, {"items", list}};
}

// Builds a mission in a chosen state. The reward comes from the mission's kind, so the result can
// be compared whole with one from the service. An id with no kind gives a null pointer and so a
// reward of 0.
Mission mission(const QString &id, int target, int progress, bool done)
{
    Mission m;
    m.id = id;
    m.target = target;
    m.progress = progress;
    m.reward = mission_kind(id) ? mission_kind(id)->reward : 0;
    m.done = done;
    return m;
}

// A card without rows gives an empty list, because a missing key converts to one. Tests that index
// the result check its size first or rely on a list of three they saved themselves.
QVariantList rows_of(const QVariantMap &card)
{
    return card.value(QStringLiteral("rows")).toList();
}

} // namespace

// No state is shared between the tests: each builds its own fixture and model, or calls a static
// function that needs neither. They can run alone and in any order.
class TestTasksModel : public QObject
{
    Q_OBJECT

private slots:
    void first_day_shows_three_rows_and_the_empty_note();
    void fill_fraction_data();
    void fill_fraction();
    void bars_of_done_and_open_missions();
    void past_days_newest_first_with_their_counts();
    void day_heading_data();
    void day_heading();
    void a_new_day_archives_yesterday_first();
    void swap_spends_an_item_or_leads_to_the_shop();
};

void TestTasksModel::first_day_shows_three_rows_and_the_empty_note()
{
    SideFixture f;
    f.start();
    // The model takes the services as a raw pointer, so start() has to come first, and the fixture
    // has to outlive the model. Being declared earlier in the same scope, it does.
    TasksModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.title(), QStringLiteral("Today's Missions"));
    QCOMPARE(m.today().value(QStringLiteral("heading")).toString(), QStringLiteral("Today"));
    // Nothing was saved for today, so the three missions are drawn when they are first needed.
    QCOMPARE(rows_of(m.today()).size(), 3);
    QCOMPARE(m.today().value(QStringLiteral("count_text")).toString(), QStringLiteral("0 of 3 done"));
    QVERIFY(!m.today().value(QStringLiteral("complete")).toBool());
    QCOMPARE(m.history_empty_text(), QStringLiteral("No past days yet — come back tomorrow."));
    QVERIFY(m.days().isEmpty());

    // Which missions are drawn is up to the service, so the expected text and icon are built from
    // its own list instead of being written out here.
    const QList<Mission> today = f.services->missions()->list_today();
    const QVariantMap first = rows_of(m.today()).first().toMap();
    QCOMPARE(first.value(QStringLiteral("text")).toString(),
             QStringLiteral("%1  (0/%2)").arg(f.services->missions()->desc(today[0])).arg(today[0].target));
    QCOMPARE(first.value(QStringLiteral("icon")).toString(), Missions::icon_for(today[0].id));
    m.press_back();
    QCOMPARE(f.last_screen(), QStringLiteral("menu"));
}

// The fraction is progress over target, with the target at least 1 and the result kept within 0
// and 1. So 900 of 800 would be 1.125 and gives 1.0, -3 of 8 would be -0.375 and gives 0.0, and a
// target of 0 cannot cause a division by zero.
void TestTasksModel::fill_fraction_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("fraction");
    QTest::newRow("nothing yet") << 0 << 8 << 0.0;
    QTest::newRow("half") << 4 << 8 << 0.5;
    QTest::newRow("done") << 1 << 1 << 1.0;
    QTest::newRow("past the target") << 900 << 800 << 1.0;
    QTest::newRow("target 0 counts as 1") << 1 << 0 << 1.0;
    QTest::newRow("negative progress") << -3 << 8 << 0.0;
}

void TestTasksModel::fill_fraction()
{
    QFETCH(int, progress);
    QFETCH(int, target);
    QFETCH(double, fraction);
    QCOMPARE(TasksModel::fill_fraction(progress, target), fraction);
}

void TestTasksModel::bars_of_done_and_open_missions()
{
    SideFixture f;
    // The clock is set before the key is read, so the saved list carries the date the model will
    // see as today. With another date it would be archived as a past day and new missions drawn.
    f.set_local(2026, 3, 10);
    const QString key = f.today_key();
    QJsonArray list;
    // The same id appears twice, once done and once open, so the two rows differ only by their
    // state.
    for (const Mission &m : {mission("m_daily", 1, 1, true), mission("m_daily", 1, 0, false),
                             mission("m_words", 8, 4, false)})
        list.append(m.to_json());
    // The record is filled before start(), which builds the services from it.
    f.record.missions = QJsonObject{{"date", key}, {"list", list}};
    f.start();
    TasksModel m(f.services.get(), f.nav());
    m.relayout();
    const QVariantList rows = rows_of(m.today());
    QCOMPARE(rows.size(), 3);
    const QVariantMap done = rows[0].toMap();
    QCOMPARE(done.value(QStringLiteral("fraction")).toDouble(), 1.0);
    QCOMPARE(done.value(QStringLiteral("fill_color")).toString(), QStringLiteral("#2e7d5b"));
    QCOMPARE(done.value(QStringLiteral("icon_color")).toString(), QStringLiteral("#9fe8c4"));
    // Only the end of the text is compared, which leaves the wording of the mission free to
    // change.
    QVERIFY(done.value(QStringLiteral("text")).toString().endsWith(QStringLiteral("  (1/1)")));
    // A finished mission offers no swap, while the open one in the next row does.
    QVERIFY(!done.value(QStringLiteral("swap_shown")).toBool());

    const QVariantMap open = rows[1].toMap();
    QCOMPARE(open.value(QStringLiteral("fraction")).toDouble(), 0.0);
    QVERIFY(open.value(QStringLiteral("text")).toString().endsWith(QStringLiteral("  (0/1)")));
    QCOMPARE(open.value(QStringLiteral("icon_color")).toString(), QStringLiteral("#ffffff"));
    QVERIFY(open.value(QStringLiteral("swap_shown")).toBool());

    const QVariantMap half = rows[2].toMap();
    QCOMPARE(half.value(QStringLiteral("fraction")).toDouble(), 0.5);
    // Qt reads eight hex digits as #AARRGGBB, so the bar is the accent at an alpha of d9, about 85
    // percent. mid(1) drops the accent's own hash sign: "#3fb8b0" would become "#d93fb8b0".
    QCOMPARE(half.value(QStringLiteral("fill_color")).toString(),
             QStringLiteral("#d9") + f.services->ui()->accent().mid(1));
    QCOMPARE(m.today().value(QStringLiteral("count_text")).toString(), QStringLiteral("1 of 3 done"));
}

void TestTasksModel::past_days_newest_first_with_their_counts()
{
    SideFixture f;
    f.record.locale = QStringLiteral("fa");
    // The days are saved oldest first and shown newest first, so days[0] is 20260303, the last one
    // in this list.
    f.record.mission_history = {
        past_day("20260301", {mission("m_words", 8, 8, true), mission("m_bonus", 2, 2, true),
                              mission("m_daily", 1, 1, true)}),
        past_day("20260302", {mission("m_words", 8, 3, false), mission("m_bonus", 2, 2, true),
                              mission("m_daily", 1, 0, false)}),
        past_day("20260303", {}),
    };
    f.start();
    TasksModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.history_empty_text(), QString());
    const QVariantList days = m.days();
    QCOMPARE(days.size(), 3);
    // 3, 2 and 1 March 2026 are 12, 11 and 10 Esfand 1404.
    QCOMPARE(days[0].toMap().value(QStringLiteral("heading")).toString(), QStringLiteral("۱۲ اسفند"));
    QCOMPARE(days[2].toMap().value(QStringLiteral("heading")).toString(), QStringLiteral("۱۰ اسفند"));

    const QVariantMap empty = days[0].toMap();
    QVERIFY(rows_of(empty).isEmpty());
    // A day with no missions has 0 of 0 done. The counts are equal, yet the day must not pass as
    // complete.
    QVERIFY(!empty.value(QStringLiteral("complete")).toBool());

    const QVariantMap partial = days[1].toMap();
    QVERIFY(!partial.value(QStringLiteral("complete")).toBool());
    QCOMPARE(rows_of(partial).size(), 3);
    // This row is m_words at 3 of 8. It is unfinished, but a past day offers no swap.
    QVERIFY(!rows_of(partial)[0].toMap().value(QStringLiteral("swap_shown")).toBool());

    const QVariantMap all = days[2].toMap();
    QVERIFY(all.value(QStringLiteral("complete")).toBool());
    QCOMPARE(all.value(QStringLiteral("count_color")).toString(), QStringLiteral("#9fe8c4"));
    // The numbers are passed in as Persian digits, because the count has to follow the locale as
    // the heading does.
    QCOMPARE(all.value(QStringLiteral("count_text")).toString(),
             f.services->i18n()->format(QStringLiteral("tasks_done_count"), QStringLiteral("۳"), QStringLiteral("۳")));
}

void TestTasksModel::day_heading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("heading");
    QTest::newRow("3 Dey in Persian") << "fa" << "20251224" << "۳ دی";
    // The English heading opens with a left-to-right mark (U+200E) and puts the date between a
    // first-strong isolate (U+2068) and its end (U+2069), so the Persian month name cannot reorder
    // the text around it.
    QTest::newRow("English, left to right with Latin digits") << "en" << "20251224"
                                                              << "\u200e\u20683 دی\u2069";
    // A key that cannot be read comes back unchanged instead of giving an empty or wrong heading.
    // The next row has eight digits but names month 13 and day 40, so the length alone is not
    // enough.
    QTest::newRow("not eight digits") << "fa" << "2025-12-24" << "2025-12-24";
    QTest::newRow("not a date") << "fa" << "20251340" << "20251340";
}

void TestTasksModel::day_heading()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, heading);
    // The heading depends only on the key and the locale, so a bare I18n does and no save is
    // started.
    I18n i18n;
    i18n.assign_locale(locale);
    QCOMPARE(TasksModel::day_heading(key, i18n), heading);
}

void TestTasksModel::a_new_day_archives_yesterday_first()
{
    SideFixture f;
    // The clock stands on 9 March while the saved list is made and moves to 10 March before
    // start(). The services therefore open on a list that is one day old.
    f.set_local(2026, 3, 9);
    const QString yesterday = f.today_key();
    QJsonArray list;
    for (const Mission &m : Missions::draw(yesterday))
        list.append(m.to_json());
    f.record.missions = QJsonObject{{"date", yesterday}, {"list", list}};
    f.record.mission_history = {past_day("20260301", {mission("m_words", 8, 8, true)})};
    f.set_local(2026, 3, 10);
    f.start();
    TasksModel m(f.services.get(), f.nav());
    m.relayout();
    // One day comes from the saved history and one from the archived list, and the archived day
    // stands first because it is newer.
    QCOMPARE(m.days().size(), 2);
    const I18n &i18n = *f.services->i18n();
    QCOMPARE(m.days()[0].toMap().value(QStringLiteral("heading")).toString(), TasksModel::day_heading(yesterday, i18n));
    QCOMPARE(m.days()[1].toMap().value(QStringLiteral("heading")).toString(),
             TasksModel::day_heading(QStringLiteral("20260301"), i18n));
    // day_heading returns an unreadable key as it is, so the comparison above could pass with the
    // raw key on both sides. This rules that out.
    QVERIFY(m.days()[0].toMap().value(QStringLiteral("heading")).toString() != yesterday);
    QCOMPARE(rows_of(m.today()).size(), 3);
}

void TestTasksModel::swap_spends_an_item_or_leads_to_the_shop()
{
    SideFixture f;
    const QString key = f.today_key();
    // Row 0 is finished, row 1 has progress to lose and row 2 is untouched; the indices passed to
    // press_swap below refer to this order.
    QJsonArray list;
    for (const Mission &m : {mission("m_daily", 1, 1, true), mission("m_words", 8, 2, false),
                             mission("m_bonus", 2, 0, false)})
        list.append(m.to_json());
    f.record.missions = QJsonObject{{"date", key}, {"list", list}};
    f.start();
    TasksModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(rows_of(m.today())[1].toMap().value(QStringLiteral("swap_text")).toString(),
             QStringLiteral("Mission swap (0)"));

    // None held: the shop, where they are sold, saying why; its back returns here.
    m.press_swap(1);
    QCOMPARE(f.last_screen(), QStringLiteral("shop"));
    QCOMPARE(f.shown.last().second, (QVariantMap{{QStringLiteral("no_swaps"), true},
                                                 {QStringLiteral("back"), QStringLiteral("tasks")}}));
    // Without an item no question is asked, and the mission in the row stays as it was.
    QVERIFY(!m.confirm_shown());
    QCOMPARE(f.services->missions()->list_today()[1].id, QStringLiteral("m_words"));

    // The store is changed behind the model's back, so relayout() is needed before the rows show
    // the new count.
    f.store().inventory[QStringLiteral("reroll")] = 2;
    m.relayout();
    QCOMPARE(rows_of(m.today())[2].toMap().value(QStringLiteral("swap_text")).toString(),
             QStringLiteral("Mission swap (2)"));
    // Emptied so that the check after the confirmed swap sees only screens shown from here on.
    f.shown.clear();
    // A finished mission cannot be swapped.
    m.press_swap(0);
    QCOMPARE(f.store().inventory.value(QStringLiteral("reroll")), 2);
    // There are just three rows, so index 7 is out of range. It must be ignored without spending
    // an item.
    m.press_swap(7);
    QCOMPARE(f.store().inventory.value(QStringLiteral("reroll")), 2);

    // A swap asks first: the progress goes with it.
    m.press_swap(1);
    QVERIFY(m.confirm_shown());
    QCOMPARE(m.confirm_text(), QStringLiteral("Swap “Solve 8 words” (2/8)? Its progress will be lost."));
    QCOMPARE(m.confirm_yes(), QStringLiteral("Swap"));
    QCOMPARE(m.confirm_no(), QStringLiteral("Keep it"));
    // Asking costs nothing; the item is spent only in press_confirm().
    QCOMPARE(f.store().inventory.value(QStringLiteral("reroll")), 2);
    m.press_cancel();
    QVERIFY(!m.confirm_shown());
    QCOMPARE(f.services->missions()->list_today()[1].progress, 2);
    m.press_swap(1);
    QVERIFY(m.on_back()); // the phone's back closes the question
    QVERIFY(!m.confirm_shown());
    // on_back() returns true when it has used the request up, here by closing the question. With
    // nothing open it returns false, and the caller may leave the screen.
    QVERIFY(!m.on_back());
    QCOMPARE(f.store().inventory.value(QStringLiteral("reroll")), 2);

    m.press_swap(1);
    m.press_confirm();
    QVERIFY(!m.confirm_shown());
    QVERIFY(f.shown.isEmpty());
    QCOMPARE(f.store().inventory.value(QStringLiteral("reroll")), 1);
    const QList<Mission> after = f.services->missions()->list_today();
    // The new mission must differ from the one swapped out and from the other two in the list, or
    // the day would hold the same mission twice.
    QVERIFY(after[1].id != QLatin1String("m_words"));
    QVERIFY(after[1].id != QLatin1String("m_daily") && after[1].id != QLatin1String("m_bonus"));
    QCOMPARE(after[1].progress, 0);
    // The finished mission is compared whole, so a swap that touched its neighbours would show
    // here.
    QCOMPARE(after[0], mission("m_daily", 1, 1, true));
    QCOMPARE(rows_of(m.today())[1].toMap().value(QStringLiteral("id")).toString(), after[1].id);
    QCOMPARE(rows_of(m.today())[1].toMap().value(QStringLiteral("swap_text")).toString(),
             QStringLiteral("Mission swap (1)"));
    // One sound for the whole test: the presses that were refused, cancelled or sent to the shop
    // played none.
    QCOMPARE(f.plays(QStringLiteral("coin")), 1);

    // A second store reads the same folder from disk. It finds one item left, so the swap was
    // saved at once and not only changed in memory.
    Store reread(f.clock, f.data_dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.inventory.value(QStringLiteral("reroll")), 1);
}

// The model is tested without any window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestTasksModel)
#include "test_tasks_model.moc"
