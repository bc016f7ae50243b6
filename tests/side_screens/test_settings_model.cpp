// The settings screen from a fixture save: the four switches and what each
// one does, the reminder hour cycle, the delivery button where reminders
// exist, the two-step reset and what it leaves, and the text sections.

#include "settings_model.h"

#include "base/build_settings.h"
#include "look/ui_kit.h"
#include "side_fixture.h"

#include "base/i18n.h"
#include "sound/music.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Looks through the switches first and the view switches after them, so a caller needs only the id
// and not which list holds it. An id found in neither gives an empty map, whose "on" reads as
// false and whose text reads as empty. A check of "on" alone could therefore pass on a missing
// row, which is why the tests compare text or colour too.
QVariantMap switch_row(const SettingsModel &m, const QString &id)
{
    for (const QVariant &row : m.switches() + m.view_switches()) {
        if (row.toMap().value(QStringLiteral("id")).toString() == id)
            return row.toMap();
    }
    return {};
}

} // namespace

// Qt Test finds the tests through the meta-object, so each one has to be a private slot. A slot
// whose name ends in _data is not a test itself: it fills the table for the slot with the rest of
// its name. The class has no fields, so nothing is carried from one test to the next.
class TestSettingsModel : public QObject
{
    Q_OBJECT

private slots:
    void next_hour_data();
    void next_hour();
    void hour_button_saves_and_shows_the_new_hour();
    void switch_flips_saves_and_clicks_when_sound_is_on_data();
    void switch_flips_saves_and_clicks_when_sound_is_on();
    void reminders_switch_hides_the_hour_and_cancels_the_plan();
    void text_size_steps_saves_and_tells_the_views();
    void delivery_button_only_where_reminders_exist();
    void reset_needs_two_presses_and_any_rebuild_disarms_it();
    void reset_clears_progress_and_keeps_the_sound_settings();
    void four_sections_in_order();
    void credits_name_every_shipped_component_data();
    void credits_name_every_shipped_component();
};

// The rows follow the cycle 9 to 12, then 18, 20, 21, 22 and back to 9. An hour outside the
// choices does not move to its nearest neighbour: both 7 and 23 land on 20, the hour a save
// without a choice of its own also shows.
void TestSettingsModel::next_hour_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("next");
    QTest::newRow("22 wraps to 9") << 22 << 9;
    QTest::newRow("9") << 9 << 12;
    QTest::newRow("18") << 18 << 20;
    QTest::newRow("20") << 20 << 21;
    QTest::newRow("21") << 21 << 22;
    QTest::newRow("7 is not a choice") << 7 << 20;
    QTest::newRow("23 is not a choice") << 23 << 20;
}

void TestSettingsModel::next_hour()
{
    QFETCH(int, hour);
    QFETCH(int, next);
    QCOMPARE(SettingsModel::next_hour(hour), next);
}

void TestSettingsModel::hour_button_saves_and_shows_the_new_hour()
{
    SideFixture f;
    // Set before start() so that the store already holds 22 when the model reads it. 22 is the
    // last choice, so the single press below also covers the wrap to 9.
    f.record.notify_hour = 22;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    QVERIFY(m.hour_shown());
    QCOMPARE(m.hour_text(), QStringLiteral("Remind me at: 22:00"));
    // No relayout() follows the press, so the new text below shows that the press refreshes the
    // model by itself.
    m.press_hour();
    QCOMPARE(f.store().notify_hour, 9);
    QCOMPARE(m.hour_text(), QStringLiteral("Remind me at: 9:00"));
    QCOMPARE(f.plays(QStringLiteral("ui")), 1);

    SideFixture persian;
    persian.record.locale = QStringLiteral("fa");
    persian.start();
    SettingsModel pm(persian.services.get(), persian.nav());
    pm.relayout();
    // Only the end of the text is compared, which leaves the translated label free to change while
    // the Persian digits are still checked. This record sets no hour, so the 20 is the default.
    QVERIFY(pm.hour_text().endsWith(QStringLiteral(": ۲۰:۰۰")));
    pm.press_hour();
    // A second store on the same directory reads what was written to disk, so a press that changed
    // only the live store would fail here. The default 20 moves one step to 21.
    Store reread(persian.clock, persian.data_dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.notify_hour, 21);
}

// Each row gives the switch, its state before the press, the label expected after one press, and
// how many times "ui" should have played by then.
void TestSettingsModel::switch_flips_saves_and_clicks_when_sound_is_on_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("start_on");
    QTest::addColumn<QString>("text_after");
    QTest::addColumn<int>("clicks");

    // A click is heard only when effects are on after the press.
    QTest::newRow("sound off") << "sound" << true << "Sound: Off" << 0;
    QTest::newRow("sound on") << "sound" << false << "Sound: On" << 1;
    // From here on the rows leave the sound setting alone and rely on the fixture's save having it
    // on. That is why switching something off still expects one click.
    QTest::newRow("music off") << "music" << true << "Music: Off" << 1;
    QTest::newRow("music on") << "music" << false << "Music: On" << 1;
    QTest::newRow("vibration off") << "vibration" << true << "Vibration: Off" << 1;
    QTest::newRow("vibration on") << "vibration" << false << "Vibration: On" << 1;
    QTest::newRow("reminders off") << "notifications" << true << "Reminders: Off" << 1;
    QTest::newRow("high contrast on") << "contrast" << false << "High-contrast colours: On" << 1;
    QTest::newRow("high contrast off") << "contrast" << true << "High-contrast colours: Off" << 1;
}

void TestSettingsModel::switch_flips_saves_and_clicks_when_sound_is_on()
{
    QFETCH(QString, id);
    QFETCH(bool, start_on);
    QFETCH(QString, text_after);
    QFETCH(int, clicks);

    SideFixture f;
    // A pointer to member lets one test body seed the record, read the live store and read the
    // saved copy for whichever switch the row names. An id without a branch of its own falls
    // through to notify_on, so a row for a new switch needs a branch here or it would seed and
    // check the reminders field.
    bool SaveRecord::*field = id == QLatin1String("sound")   ? &SaveRecord::sound_on
                              : id == QLatin1String("music") ? &SaveRecord::music_on
                              : id == QLatin1String("vibration") ? &SaveRecord::vibrate_on
                              : id == QLatin1String("contrast")  ? &SaveRecord::high_contrast
                                                                 : &SaveRecord::notify_on;
    f.record.*field = start_on;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    // The colour is checked before the press as well, so the check afterwards proves a change:
    // #3a6a48 stands for on and #3a4160 for off.
    QCOMPARE(switch_row(m, id).value(QStringLiteral("color")).toString(),
             start_on ? QStringLiteral("#3a6a48") : QStringLiteral("#3a4160"));

    m.press_switch(id);
    QCOMPARE(f.store().*field, !start_on);
    const QVariantMap row = switch_row(m, id);
    QCOMPARE(row.value(QStringLiteral("text")).toString(), text_after);
    QCOMPARE(row.value(QStringLiteral("on")).toBool(), !start_on);
    QCOMPARE(row.value(QStringLiteral("color")).toString(),
             !start_on ? QStringLiteral("#3a6a48") : QStringLiteral("#3a4160"));
    QCOMPARE(f.plays(QStringLiteral("ui")), clicks);

    // The flip has to be on disk straight after the press, with no separate save step, so it is
    // read back through a fresh store.
    Store reread(f.clock, f.data_dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.*field, !start_on);

    if (id == QLatin1String("music"))
        QCOMPARE(f.services->music()->playing(), !start_on);
    // Switching vibration on answers with one request of 40, and switching it off sends none. The
    // list is compared whole, so an extra request fails as well.
    if (id == QLatin1String("vibration"))
        QCOMPARE(f.vibration.requests, start_on ? QList<int>{} : QList<int>{40});
}

void TestSettingsModel::text_size_steps_saves_and_tells_the_views()
{
    SideFixture f;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    // The spy is attached after the first relayout(), so only signals caused by the presses are
    // counted.
    QSignalSpy told(f.services->ui(), &UI::text_scale_changed);
    QCOMPARE(m.text_size_text(), QStringLiteral("Text size: Normal"));
    const QStringList after{QStringLiteral("Text size: Large"), QStringLiteral("Text size: Larger"),
                            QStringLiteral("Text size: Normal")};
    // Three presses go once round the sizes. The saved number is (i + 1) % 3, so it reads 1, 2 and
    // then 0 as the label returns to Normal. The signal count must rise by exactly one each time,
    // including on the step that wraps.
    for (int i = 0; i < after.size(); ++i) {
        m.press_text_size();
        QCOMPARE(m.text_size_text(), after[i]);
        QCOMPARE(told.count(), i + 1);
        Store reread(f.clock, f.data_dir.path(), nullptr, nullptr);
        reread.load_data();
        QCOMPARE(reread.text_size, (i + 1) % 3);
    }
    // Back at Normal the scale must be exactly 1.0 again, which shows that the steps do not build
    // on one another.
    QCOMPARE(f.services->ui()->text_scale(), 1.0);
    QCOMPARE(f.plays(QStringLiteral("ui")), 3);
}

void TestSettingsModel::reminders_switch_hides_the_hour_and_cancels_the_plan()
{
    SideFixture f;
    f.android = true;
    // With permission withheld, start() still leaves reminders waiting. The test needs that,
    // because the cancelling below would prove nothing with an empty plan.
    f.notifications.permitted = false;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    QVERIFY(!f.notifications.waiting.isEmpty());
    QVERIFY(m.hour_shown());
    QVERIFY(m.delivery_shown());

    m.press_switch(QStringLiteral("notifications"));
    QVERIFY(!f.store().notify_on);
    QVERIFY(!m.hour_shown());
    QVERIFY(!m.delivery_shown());
    QVERIFY(f.notifications.waiting.isEmpty());

    // Start-up may have asked for something already, so the list is emptied to leave only what the
    // second press asks for.
    f.notifications.requests.clear();
    m.press_switch(QStringLiteral("notifications"));
    QVERIFY(m.hour_shown());
    QCOMPARE(f.notifications.requests, QStringList{QStringLiteral("notifications")});
    QVERIFY(!f.notifications.waiting.isEmpty());
}

// The hour depends only on reminders being switched on, while the delivery button also needs the
// platform. The default fixture therefore shows the first without the second. Its block ends
// before the next fixture is made, so the two do not overlap.
void TestSettingsModel::delivery_button_only_where_reminders_exist()
{
    {
        SideFixture f;
        f.start();
        SettingsModel m(f.services.get(), f.nav());
        m.relayout();
        QVERIFY(m.hour_shown());
        QVERIFY(!m.delivery_shown());
    }
    SideFixture f;
    f.android = true;
    // With exact alarms missing, a press on the button asks for those and nothing else. Unlike the
    // switches, this button plays no click.
    f.notifications.exact_alarms = false;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.delivery_text(), QStringLiteral("🔔 Reminders not arriving?"));
    f.notifications.requests.clear();
    m.press_delivery();
    QCOMPARE(f.notifications.requests, QStringList{QStringLiteral("exact_alarms")});
    QCOMPARE(f.plays(QStringLiteral("ui")), 0);
}

void TestSettingsModel::reset_needs_two_presses_and_any_rebuild_disarms_it()
{
    SideFixture f;
    f.record.coins = 900;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    QCOMPARE(m.reset_text(), QStringLiteral("🗑 Reset progress"));

    // The first press only arms the reset and changes the label into the question. The coins are
    // still 900.
    m.press_reset();
    QVERIFY(m.reset_armed());
    QCOMPARE(m.reset_text(), QStringLiteral("❗ Delete all records and achievements? — Yes, delete"));
    QCOMPARE(f.store().coins, 900);

    // Any other press that rebuilds the screen takes the armed state away, so the next reset press
    // counts as a first one again. The relayout() further down does the same. Three reset presses
    // are made in all, none directly after another, so nothing is deleted and "gameover" never
    // plays.
    m.press_switch(QStringLiteral("vibration"));
    QVERIFY(!m.reset_armed());
    QCOMPARE(m.reset_text(), QStringLiteral("🗑 Reset progress"));
    m.press_reset();
    QCOMPARE(f.store().coins, 900);
    m.relayout();
    m.press_reset();
    QCOMPARE(f.store().coins, 900);
    QCOMPARE(f.plays(QStringLiteral("gameover")), 0);
}

void TestSettingsModel::reset_clears_progress_and_keeps_the_sound_settings()
{
    SideFixture f;
    // The values differ from the defaults where that tells the outcomes apart. Music and vibration
    // are off and must stay off, while reminders off and hour 9 must come back as on and 20.
    f.record.sound_on = true;
    f.record.music_on = false;
    f.record.vibrate_on = false;
    f.record.notify_on = false;
    f.record.notify_hour = 9;
    f.record.coins = 5000;
    f.record.achievements = {QStringLiteral("masal1")};
    f.record.top_scores = {{800, QStringLiteral("2026-03-01")}};
    f.record.theme_active = QStringLiteral("sunset");
    f.record.themes_owned = {QStringLiteral("classic"), QStringLiteral("sunset")};
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    m.press_reset();
    m.press_reset();

    QVERIFY(!m.reset_armed());
    QCOMPARE(f.plays(QStringLiteral("gameover")), 1);
    Store reread(f.clock, f.data_dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.coins, 0);
    QVERIFY(reread.achievements.isEmpty());
    QVERIFY(reread.top_scores.isEmpty());
    QCOMPARE(reread.theme_active, QStringLiteral("classic"));
    QCOMPARE(reread.sound_on, true);
    QCOMPARE(reread.music_on, false);
    QCOMPARE(reread.vibrate_on, false);
    // The reminder settings are not among those kept, so they return to their defaults. With
    // reminders on again the hour button has to reappear, and it must do so without a relayout()
    // from the test.
    QCOMPARE(reread.notify_on, true);
    QCOMPARE(reread.notify_hour, 20);
    QVERIFY(m.hour_shown());
    QCOMPARE(m.hour_text(), QStringLiteral("Remind me at: 20:00"));
    QCOMPARE(switch_row(m, QStringLiteral("music")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Music: Off"));
}

void TestSettingsModel::four_sections_in_order()
{
    SideFixture f;
    f.start();
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    QStringList headings;
    for (const QVariant &section : m.sections())
        headings.append(section.toMap().value(QStringLiteral("heading")).toString());
    QCOMPARE(headings, (QStringList{"About", "Support", "Privacy", "Credits & sources"}));
    QCOMPARE(m.sections().first().toMap().value(QStringLiteral("text")).toString(),
             QStringLiteral("Zarnivan — the land of Persian proverbs."));
    // The support address is the build's, in both languages.
    QCOMPARE(m.sections().at(1).toMap().value(QStringLiteral("text")).toString(),
             QStringLiteral("Questions or a lost password? Email us: ") + BuildSettings::support_email());
    // The locale changes under a model that already exists, so relayout() is needed before the
    // sections are read in the new language.
    f.services->i18n()->set_locale(QStringLiteral("fa"));
    m.relayout();
    QVERIFY(m.sections().at(1).toMap().value(QStringLiteral("text")).toString().endsWith(
        QLatin1Char('\n') + BuildSettings::support_email()));
    // With an empty address the two comparisons above could pass on the surrounding text alone, so
    // this check is what gives them their meaning.
    QVERIFY(!BuildSettings::support_email().isEmpty());
    m.press_back();
    QCOMPARE(f.last_screen(), QStringLiteral("menu"));
}

void TestSettingsModel::credits_name_every_shipped_component_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en";
    QTest::newRow("fa") << "fa";
}

// Credits are the last section, so this test depends on the order checked in
// four_sections_in_order. The locale is set before the model is built. A newly shipped component
// needs its name added to the list below, and a failure prints the name that was not found.
void TestSettingsModel::credits_name_every_shipped_component()
{
    QFETCH(QString, locale);
    SideFixture f;
    f.start();
    f.services->i18n()->set_locale(locale);
    SettingsModel m(f.services.get(), f.nav());
    m.relayout();
    const QString credits = m.sections().last().toMap().value(QStringLiteral("text")).toString();
    // The table's own text comes first, unchanged.
    QVERIFY(credits.startsWith(f.services->i18n()->t(QStringLiteral("credits_text"))));
    for (const char *name : {"Vazirmatn", "Noto Emoji", "Tabler Icons", "aspell-fa", "myspell-fa", "FrequencyWords", "Qt 6", "pcg-cpp", "xxHash",
                             "QtKeychain", "OpenAL Soft", "libsndfile", "cpp-httplib", "SQLite", "libsodium", "libpq"})
        QVERIFY2(credits.contains(QLatin1String(name)), name);
    // A component the text names already is not listed twice.
    QCOMPARE(credits.count(QStringLiteral("Vazirmatn")), 1);
}

// Runs on a core application without a window system, which is enough because the model is driven
// by direct calls. The class is declared in a .cpp file, so its moc output has to be included
// after it.
QTEST_GUILESS_MAIN(TestSettingsModel)
#include "test_settings_model.moc"
