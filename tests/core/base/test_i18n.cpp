// The text table is data a translator edits by hand, so most checks here guard the file itself:
// every key a screen composes must exist, placeholders must agree between languages, and the
// Persian must use Persian letters and spelling. The rest pins the service's lookup, digits and
// language switching.
#include "base/i18n.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// These keys are compared with the table in both directions by
// table_holds_exactly_the_expected_keys, so adding or dropping a text means editing this list, the
// table and the two pinned sizes together. Order does not matter, because both comparisons ask
// only for membership. A key whose text takes arguments must also go into PLACEHOLDER_KEYS.
const QStringList EXPECTED_KEYS = {
    // Names of modes, screens and common words (23)
    "play", "rush", "daily", "daily_short", "records", "settings", "score", "best", "menu", "back", "hint",
    "shuffle", "cancel", "coins", "shop", "masal", "missions", "leaderboard", "account", "achievements",
    "notifications", "title", "tagline",
    // Game screen (28)
    "level_n", "round_n", "time_left", "words_found", "bonus_found", "already_found", "not_a_word", "combo",
    "game_over", "new_best", "retry", "daily_rules", "rush_rules", "daily_done_title", "daily_already",
    "masal_unlocked", "masal_meaning", "share_masal", "share_result", "copied", "hint_used", "no_hints", "no_swaps",
    "ach_unlocked", "mission_done", "tutorial_1", "tutorial_2", "tutorial_3", "tutorial_ok",
    // Mascot on the game screen (8)
    "char_g_bonus", "char_g_wrong3", "char_g_round", "char_g_done", "char_g_hurry", "char_g_chain", "char_g_pic",
    "char_g_hint",
    // Mascot on the menu and result panels (13)
    "char_welcome", "char_idle", "char_first_game", "char_streak_risk", "char_done_today", "char_beat_best",
    "char_top_rank", "char_pending", "char_new_best", "char_podium", "char_so_close", "char_good_run",
    "char_try_again",
    // Proverb treasury (7)
    "treasury", "masal_today_title", "masal_locked", "treasury_locked_hint", "collected_count", "use_key", "no_key",
    // Calendar occasions (2)
    "nowruz", "yalda",
    // Records and achievements (15)
    "top_scores", "empty_scores", "daily_best_today", "ach_masal1", "ach_masal10", "ach_masal40", "ach_masal100",
    "ach_words100", "ach_words500", "ach_bonus50", "ach_chain5", "ach_rush800", "ach_daily1", "ach_streak7",
    "ach_treasury30",
    // Daily missions and streak (11)
    "m_words", "m_bonus", "m_levels", "m_daily", "m_chain", "m_rush", "streak", "tasks_today", "tasks_done_count",
    "tasks_history", "tasks_history_empty", "tasks_swap_ask", "tasks_swap_yes", "tasks_swap_no",
    // Settings (20)
    "sound", "music", "vibration", "on", "off", "reset_progress", "reset_confirm", "confirm", "notif_time",
    "notif_fix", "notif_fix_hint", "notif_permission_hint", "about", "about_text", "support_contact",
    "support_text", "privacy", "privacy_text", "credits", "credits_text",
    // Reminder notifications (7)
    "notif_daily_title", "notif_daily_body", "notif_streak_title", "notif_streak_body", "notif_streak_shield",
    "notif_comeback_title", "notif_comeback_body",
    // Leaderboard (12)
    "nickname", "nickname_hint", "nickname_set", "nickname_taken", "nickname_invalid", "nickname_saved",
    "checking_note", "offline_note", "board_empty", "your_rank", "unranked", "pending_upload",
    // Shop
    "tab_items", "tab_themes", "tab_coins", "buy", "select", "active", "owned", "bought", "not_enough",
    "items_hint", "item_hint", "item_hint_icon", "item_hint_desc", "item_shield", "item_shield_icon",
    "item_shield_desc", "item_key", "item_key_icon", "item_key_desc", "item_reroll", "item_reroll_icon",
    "item_reroll_desc", "shield_saved", "theme_desc", "theme_classic", "theme_sunset", "theme_neon", "theme_garden",
    "frame_desc", "frame_classic", "frame_turquoise", "frame_rosewater", "frame_lapis",
    // Shop
    "sku_coins_small", "sku_coins_medium", "sku_coins_large", "sku_coins_mega", "sku_supporter_tip",
    "sku_coins_small_desc", "sku_coins_medium_desc", "sku_coins_large_desc", "sku_coins_mega_desc",
    "sku_supporter_tip_desc", "coins_amount", "bonus_badge", "tag_popular", "tag_best", "tag_support", "buy_now",
    "supporter_badge", "purchase_failed", "iap_note", "iap_unavailable", "iap_no_plugin", "iap_no_key",
    "iap_no_store_app", "iap_not_android", "account_needed_to_buy",
    // Account (23)
    "sign_in", "sign_up", "sign_out", "email", "password", "email_hint", "password_hint", "have_account",
    "no_account", "signed_in_as", "account_why", "account_no_recovery", "account_privacy", "working",
    "welcome_back", "receipt_pending", "err_invalid_email", "err_password_short", "err_password_long",
    "err_email_taken", "err_bad_credentials", "err_too_many_attempts", "err_offline",
    // Text size, high-contrast colours, the plain share line, statistics, screen readers (21)
    "text_size", "text_normal", "text_large", "text_larger", "high_contrast", "share_plain", "share_plain_one",
    "stats", "stats_played", "stats_solved", "stats_streak", "stats_shields", "stats_hints", "stats_races",
    "stats_race_best", "stats_bar", "a11y_selected", "a11y_blank", "a11y_proverb", "a11y_wheel", "a11y_word",
    // What the player is told about their record
    "session_ended", "cloud_failed", "save_damaged", "save_unwritable",
    // Reporting a refused word as a word (2)
    "report_word", "word_reported",
};

// Rows whose texts are filled with arguments; only these may hold "%s".
const QStringList PLACEHOLDER_KEYS = {
    "level_n", "round_n", "time_left", "words_found", "bonus_found", "combo", "ach_unlocked", "mission_done",
    "m_words", "m_bonus", "m_levels", "m_chain", "m_rush", "streak", "tasks_done_count", "collected_count",
    "notif_streak_title", "char_streak_risk", "char_beat_best", "char_top_rank", "char_podium", "your_rank",
    "pending_upload", "owned", "supporter_badge", "signed_in_as", "receipt_pending", "coins_amount", "bonus_badge",
    "share_plain", "share_plain_one", "stats_played", "stats_solved", "stats_streak", "stats_shields",
    "stats_races", "stats_race_best", "stats_bar", "a11y_blank", "a11y_word",
    "support_text", "tasks_swap_ask", "save_damaged",
};

// Persian rows that legitimately carry Latin names, versions or addresses.
const QSet<QString> LATIN_ALLOWED = {"credits_text", "email_hint", "item_hint_icon",
                                     "item_shield_icon", "item_key_icon", "item_reroll_icon"};

TextRow row_of(const I18n &texts, const QString &key)
{
    for (const TextRow &row : texts.rows()) {
        if (row.key == key)
            return row;
    }
    return TextRow{};
}

// Stores the bytes exactly as given: the file is opened without text mode, so CRLF endings, a byte
// order mark and invalid UTF-8 reach the loader untouched. The result is an empty string on
// failure, which callers test before loading. The file lives inside dir and is deleted with it, so
// dir must outlive the loading.
QString write_fixture(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("texts.tsv");
    QFile file(path);
    // The write happens inside the condition, after the open has succeeded; a short write counts
    // as failure, so a test does not run on half a fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    // QFile closes and flushes in its destructor as this function returns, so the whole content
    // can be read by the time the caller opens the path.
    return path;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them one by one. A slot ending
// in "_data" fills the rows for the slot of the same name without the suffix, which then runs once
// per row. Tests that need the service build their own I18n, so a language switched in one does
// not leak into the next.
class TestI18n : public QObject
{
    Q_OBJECT
private slots:
    // This first group loads the real table through the default constructor and checks its
    // content, so a failure here usually calls for an edit to the table or to the expectations,
    // not to the service.
    void table_loads_without_problems();
    void table_holds_exactly_the_expected_keys();
    void placeholders_agree_between_languages();
    void percent_signs_survive_formatting();
    void persian_uses_persian_letters_and_digits();
    void persian_verb_prefixes_and_plurals_are_joined();
    void quoted_english_data();
    void quoted_english();
    void line_breaks_data();
    void line_breaks();
    void special_rows();
    void credits_name_every_shipped_component();

    // This group pins how the service behaves: lookup, language state, signals, digits and
    // formatting. Where it needs a text it leans on a few stable rows such as "play" and
    // "round_n".
    void t_of_unknown_key_is_the_key();
    void t_follows_the_language();
    void digits_data();
    void digits();
    void set_locale_data();
    void set_locale();
    void toggle_switches_and_signals();
    void assign_locale_is_silent();
    void locale_property_is_wired();
    void bonus_badge_formats_with_one_percent_sign();
    void fill_data();
    void fill();
    void format_takes_text_arguments();

    // The loader's error paths need broken input, so these tests pass their own path to the
    // constructor instead of using the real table.
    void missing_table_falls_back_to_keys();
    void damaged_rows_are_reported_and_skipped();
    void invalid_utf8_is_reported();
    void escape_round_trips_data();
    void escape_round_trips();
};

// Loading does not throw or abort on a bad row; it records a message in problems(). A table with
// mistakes therefore still half works, and this test is what turns such messages into a failure.
void TestI18n::table_loads_without_problems()
{
    const I18n texts;
    // The messages are joined into the failure text so that one run shows each damaged row, not
    // just the fact that there is one. This check comes before the size, because a skipped row
    // would also make the count wrong and hide the cause.
    QVERIFY2(texts.problems().isEmpty(), qPrintable(texts.problems().join('\n')));
    QCOMPARE(texts.rows().size(), 258);
}

// Proves that list and table hold the same set of keys by showing that neither has something the
// other lacks, then that no row is blank in either language. A misspelt key in the table shows up
// twice, once as missing and, after that is repaired by adding a row, as unexpected.
void TestI18n::table_holds_exactly_the_expected_keys()
{
    // The list's own size is pinned as well, so a key removed from both the list and the table by
    // accident is still noticed.
    QCOMPARE(EXPECTED_KEYS.size(), 258);
    const I18n texts;
    QStringList keys;
    for (const TextRow &row : texts.rows())
        keys.append(row.key);
    // A set drops repeats, so the sizes differ if a key occurs twice: play, rush, play gives a set
    // of 2 against a list of 3.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // Names are gathered before the check so that the failure lists every absent key at once; a
    // check inside the loop would stop at the first.
    QStringList missing;
    for (const QString &key : EXPECTED_KEYS) {
        if (!texts.has(key))
            missing.append(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
    // The opposite direction: a row that is in the table but not in the list, for instance one
    // left behind after its screen was removed.
    QStringList extra;
    for (const QString &key : keys) {
        if (!EXPECTED_KEYS.contains(key))
            extra.append(key);
    }
    QVERIFY2(extra.isEmpty(), qPrintable("unexpected: " + extra.join(", ")));
    for (const TextRow &row : texts.rows()) {
        // Trimming makes a text of spaces count as blank.
        QVERIFY2(!row.en.trimmed().isEmpty(), qPrintable(row.key + " has no English"));
        // An empty Persian text would not be obvious on screen, since t() then shows the English
        // one, as the "half" row in damaged_rows_are_reported_and_skipped demonstrates.
        QVERIFY2(!row.fa.trimmed().isEmpty(), qPrintable(row.key + " has no Persian"));
    }
}

// Checks two things: that both languages take the same number of arguments, and that the rows
// taking arguments are exactly those in PLACEHOLDER_KEYS. The second part matters because
// percent_signs_survive_formatting walks that list, so a row left out of it would escape that
// check.
void TestI18n::placeholders_agree_between_languages()
{
    QCOMPARE(PLACEHOLDER_KEYS.size(), 43);
    const I18n texts;
    QStringList with_placeholders;
    for (const TextRow &row : texts.rows()) {
        // Counting is stricter than asking whether "%s" occurs. "%s of %s words" has two, and a
        // translation with a single one would silently drop the second number. Arguments are
        // filled in order of appearance, so the count cannot show whether a translation swapped
        // their meaning.
        QVERIFY2(row.en.count("%s") == row.fa.count("%s"), qPrintable(row.key));
        // Looking at the English text is enough, since the line above has already shown that the
        // Persian one has the same count.
        if (row.en.contains("%s"))
            with_placeholders.append(row.key);
    }
    // Rows come in file order and the list is grouped by hand, while comparing two string lists is
    // sensitive to order, so both are sorted first. Lists are kept instead of sets so that a
    // repeated entry makes the comparison fail.
    std::sort(with_placeholders.begin(), with_placeholders.end());
    QStringList expected = PLACEHOLDER_KEYS;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(with_placeholders, expected);
}

// Only the rows that go through formatting are examined. A "%" in a text that is read with t() is
// shown as it stands and needs no doubling.
void TestI18n::percent_signs_survive_formatting()
{
    // A formatted text may hold "%" only as "%s" or "%%"; anything else would print oddly.
    static const QRegularExpression stray(QStringLiteral("%(?![s%])"));
    const I18n texts;
    for (const QString &key : PLACEHOLDER_KEYS) {
        const TextRow row = row_of(texts, key);
        // Without this check a key that is absent from the table would pass, because row_of
        // returns empty texts and an empty text has no stray percent sign.
        QVERIFY2(!row.key.isEmpty(), qPrintable(key));
        // replace() changes the string in place, so it works on copies and leaves the row alone.
        QString en = row.en;
        QString fa = row.fa;
        // Doubled signs are removed before the search, because the pattern would otherwise trip
        // over the second half of a pair. "+%s%% extra" becomes "+%s extra" and passes; left
        // alone, the last "%" is followed by a space and would match. A text such as "50% off" has
        // no pair to remove and fails.
        QVERIFY2(!en.replace("%%", "").contains(stray), qPrintable(key));
        QVERIFY2(!fa.replace("%%", "").contains(stray), qPrintable(key));
    }
}

// Arabic and Persian keyboards produce letters and digits that look alike but are different code
// points. A mixed text looks right to the eye, yet searching and comparing treat the words as
// different, which is why a machine has to check it.
void TestI18n::persian_uses_persian_letters_and_digits()
{
    // These are the Arabic yeh, the Arabic kaf and the alef maksura. Persian writes U+06CC and
    // U+06A9 in their place.
    const QList<QChar> arabic_forms = {QChar(0x064A), QChar(0x0643), QChar(0x0649)};
    // This range holds the Arabic-Indic digits. Persian has its own block, U+06F0 to U+06F9, so a
    // Persian five (U+06F5) passes while the similar Arabic-Indic one (U+0665) fails.
    static const QRegularExpression arabic_digits(QStringLiteral("[\\x{0660}-\\x{0669}]"));
    // The explicit class matches ASCII digits only, so Persian digits are not caught by it.
    static const QRegularExpression ascii_digits(QStringLiteral("[0-9]"));
    const I18n texts;
    for (const TextRow &row : texts.rows()) {
        for (const QChar c : arabic_forms) {
            QVERIFY2(!row.fa.contains(c), qPrintable(row.key + " (fa)"));
            // The English column is held to the same rule, which also covers a Persian word quoted
            // inside an English text.
            QVERIFY2(!row.en.contains(c), qPrintable(row.key + " (en)"));
        }
        QVERIFY2(!row.fa.contains(arabic_digits), qPrintable(row.key));
        // The exemption reaches only this last check; the letter and Arabic-Indic digit checks
        // above still apply to the rows in LATIN_ALLOWED. "credits_text" needs it because it has
        // to name "Qt 6".
        if (!LATIN_ALLOWED.contains(row.key))
            QVERIFY2(!row.fa.contains(ascii_digits), qPrintable(row.key + " shows Western digits in Persian"));
    }
}

void TestI18n::persian_verb_prefixes_and_plurals_are_joined()
{
    // "می" and "نمی" before a verb and the plural "ها" are joined with a zero-width non-joiner,
    // never written as words of their own.
    static const QRegularExpression loose_prefix(QStringLiteral("(^|[\\s(«])ن?می\\s"));
    // The plural must be followed by a space, punctuation or the end of the text, so a longer word
    // that only begins with these letters is left alone. The optional group covers the endings the
    // plural can carry: with "هایی" the engine first tries the single letter, finds no word end,
    // and backs up to the longer ending.
    static const QRegularExpression loose_plural(QStringLiteral("\\sها(ی|یی|یشان)?([\\s.،!؟:؛)]|$)"));
    const I18n texts;
    int rows_with_zwnj = 0;
    for (const TextRow &row : texts.rows()) {
        QVERIFY2(!row.fa.contains(loose_prefix), qPrintable(row.key));
        QVERIFY2(!row.fa.contains(loose_plural), qPrintable(row.key));
        if (row.fa.contains(QChar(0x200C)))
            ++rows_with_zwnj;
    }
    QVERIFY(rows_with_zwnj > 0);
}

// Pins the English wording letter by letter, with the key doubling as the row name so that a
// failure names the text. Rewording an English text in the table means changing its row here too.
// Some keys, such as "score", have no row and are covered only by the checks on the whole table.
void TestI18n::quoted_english_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::newRow("play") << QStringLiteral("play") << QStringLiteral("Journey");
    QTest::newRow("rush") << QStringLiteral("rush") << QStringLiteral("Race");
    QTest::newRow("daily") << QStringLiteral("daily") << QStringLiteral("Today's Proverb");
    QTest::newRow("daily_short") << QStringLiteral("daily_short") << QStringLiteral("Daily");
    QTest::newRow("records") << QStringLiteral("records") << QStringLiteral("Records");
    QTest::newRow("settings") << QStringLiteral("settings") << QStringLiteral("Settings");
    QTest::newRow("best") << QStringLiteral("best") << QStringLiteral("Best");
    QTest::newRow("menu") << QStringLiteral("menu") << QStringLiteral("Menu");
    QTest::newRow("back") << QStringLiteral("back") << QStringLiteral("Back");
    QTest::newRow("shop") << QStringLiteral("shop") << QStringLiteral("Shop");
    QTest::newRow("masal") << QStringLiteral("masal") << QStringLiteral("Treasury");
    QTest::newRow("missions") << QStringLiteral("missions") << QStringLiteral("Today's Missions");
    QTest::newRow("leaderboard") << QStringLiteral("leaderboard") << QStringLiteral("Global board");
    QTest::newRow("account") << QStringLiteral("account") << QStringLiteral("Account");
    QTest::newRow("achievements") << QStringLiteral("achievements") << QStringLiteral("Achievements");
    QTest::newRow("notifications") << QStringLiteral("notifications") << QStringLiteral("Reminders");
    QTest::newRow("title") << QStringLiteral("title") << QStringLiteral("Zarnivan");
    QTest::newRow("tagline") << QStringLiteral("tagline") << QStringLiteral("Guess the words, reveal the proverb!");
    QTest::newRow("level_n") << QStringLiteral("level_n") << QStringLiteral("Proverb %s");
    // The pattern is expected with its placeholders still in it, because t() returns the text
    // unfilled. Filling is the job of tf() and format().
    QTest::newRow("round_n") << QStringLiteral("round_n") << QStringLiteral("Wheel %s of %s");
    QTest::newRow("time_left") << QStringLiteral("time_left") << QStringLiteral("%s s");
    QTest::newRow("words_found") << QStringLiteral("words_found") << QStringLiteral("%s of %s words");
    QTest::newRow("bonus_found") << QStringLiteral("bonus_found") << QStringLiteral("Hidden word! +%s");
    QTest::newRow("already_found") << QStringLiteral("already_found") << QStringLiteral("Already found");
    QTest::newRow("not_a_word") << QStringLiteral("not_a_word") << QStringLiteral("Not in our words");
    QTest::newRow("combo") << QStringLiteral("combo") << QStringLiteral("Chain x%s!");
    QTest::newRow("game_over") << QStringLiteral("game_over") << QStringLiteral("Time's up!");
    QTest::newRow("new_best") << QStringLiteral("new_best") << QStringLiteral("New Best!");
    QTest::newRow("retry") << QStringLiteral("retry") << QStringLiteral("Try Again");
    QTest::newRow("daily_rules") << QStringLiteral("daily_rules") << QStringLiteral("One try a day. Everyone gets the same proverb — finish it to collect it!");
    QTest::newRow("rush_rules") << QStringLiteral("rush_rules") << QStringLiteral("Solve fast: words refund seconds, but less and less. No hints!");
    QTest::newRow("daily_done_title") << QStringLiteral("daily_done_title") << QStringLiteral("Today's proverb is yours!");
    QTest::newRow("masal_unlocked") << QStringLiteral("masal_unlocked") << QStringLiteral("A new proverb joined your treasury!");
    QTest::newRow("masal_meaning") << QStringLiteral("masal_meaning") << QStringLiteral("Meaning");
    QTest::newRow("share_masal") << QStringLiteral("share_masal") << QStringLiteral("Copy & send this proverb");
    QTest::newRow("share_result") << QStringLiteral("share_result") << QStringLiteral("Copy & send result");
    QTest::newRow("copied") << QStringLiteral("copied") << QStringLiteral("Copied — paste it anywhere!");
    QTest::newRow("hint_used") << QStringLiteral("hint_used") << QStringLiteral("A letter revealed");
    QTest::newRow("no_hints") << QStringLiteral("no_hints") << QStringLiteral("No hints left — get more in the shop");
    QTest::newRow("ach_unlocked") << QStringLiteral("ach_unlocked") << QStringLiteral("Achievement: %s");
    QTest::newRow("mission_done") << QStringLiteral("mission_done") << QStringLiteral("Mission done! +%s coins");
    QTest::newRow("tutorial_1") << QStringLiteral("tutorial_1") << QStringLiteral("Drag through the letters to form a word.");
    QTest::newRow("tutorial_2") << QStringLiteral("tutorial_2") << QStringLiteral("Found words fill the blanks of a real Persian proverb.");
    QTest::newRow("tutorial_3") << QStringLiteral("tutorial_3") << QStringLiteral("Extra real words pay coins. Finish the proverb to read its story!");
    QTest::newRow("tutorial_ok") << QStringLiteral("tutorial_ok") << QStringLiteral("Got it!");
    QTest::newRow("char_g_bonus") << QStringLiteral("char_g_bonus") << QStringLiteral("A hidden word! Sweet!");
    QTest::newRow("char_g_wrong3") << QStringLiteral("char_g_wrong3") << QStringLiteral("Try the picture… I mean the proverb!");
    QTest::newRow("char_g_round") << QStringLiteral("char_g_round") << QStringLiteral("New wheel — keep going!");
    QTest::newRow("char_g_done") << QStringLiteral("char_g_done") << QStringLiteral("You completed the proverb!");
    QTest::newRow("char_g_hurry") << QStringLiteral("char_g_hurry") << QStringLiteral("The clock! Hurry!");
    QTest::newRow("char_g_chain") << QStringLiteral("char_g_chain") << QStringLiteral("What a chain!");
    QTest::newRow("char_g_pic") << QStringLiteral("char_g_pic") << QStringLiteral("Psst — the picture IS the proverb.");
    QTest::newRow("char_g_hint") << QStringLiteral("char_g_hint") << QStringLiteral("A letter, on me!");
    QTest::newRow("char_welcome") << QStringLiteral("char_welcome") << QStringLiteral("Hi! I'm Nabatak. Let's play!");
    QTest::newRow("char_idle") << QStringLiteral("char_idle") << QStringLiteral("Ready when you are.");
    QTest::newRow("char_first_game") << QStringLiteral("char_first_game") << QStringLiteral("Your first proverb — I'll be right here.");
    QTest::newRow("char_streak_risk") << QStringLiteral("char_streak_risk") << QStringLiteral("%s days in a row — don't break it tonight!");
    QTest::newRow("char_done_today") << QStringLiteral("char_done_today") << QStringLiteral("Nice, today's done. One more?");
    QTest::newRow("char_beat_best") << QStringLiteral("char_beat_best") << QStringLiteral("Your record is %s. Beat it?");
    QTest::newRow("char_top_rank") << QStringLiteral("char_top_rank") << QStringLiteral("You're #%s in the world!");
    QTest::newRow("char_pending") << QStringLiteral("char_pending") << QStringLiteral("I'll upload your score when you're online.");
    QTest::newRow("char_new_best") << QStringLiteral("char_new_best") << QStringLiteral("A NEW RECORD! I knew you could!");
    QTest::newRow("char_podium") << QStringLiteral("char_podium") << QStringLiteral("Rank %s in the world — incredible!");
    QTest::newRow("char_so_close") << QStringLiteral("char_so_close") << QStringLiteral("So close to your record!");
    QTest::newRow("char_good_run") << QStringLiteral("char_good_run") << QStringLiteral("Good run! Again?");
    QTest::newRow("char_try_again") << QStringLiteral("char_try_again") << QStringLiteral("Everyone starts somewhere. Again!");
    QTest::newRow("treasury") << QStringLiteral("treasury") << QStringLiteral("Proverb Treasury");
    // This differs from "daily" only in the small p, and the comparison is case-sensitive, so the
    // two rows cannot be exchanged.
    QTest::newRow("masal_today_title") << QStringLiteral("masal_today_title") << QStringLiteral("Today's proverb");
    QTest::newRow("masal_locked") << QStringLiteral("masal_locked") << QStringLiteral("Finish today's proverb to collect it");
    QTest::newRow("treasury_locked_hint") << QStringLiteral("treasury_locked_hint") << QStringLiteral("Solve daily proverbs and reach goals to collect them all");
    QTest::newRow("collected_count") << QStringLiteral("collected_count") << QStringLiteral("%s of %s collected");
    QTest::newRow("use_key") << QStringLiteral("use_key") << QStringLiteral("Use a key");
    QTest::newRow("nowruz") << QStringLiteral("nowruz") << QStringLiteral("Happy Nowruz!");
    QTest::newRow("yalda") << QStringLiteral("yalda") << QStringLiteral("Happy Yalda night!");
    QTest::newRow("top_scores") << QStringLiteral("top_scores") << QStringLiteral("Top Races");
    QTest::newRow("empty_scores") << QStringLiteral("empty_scores") << QStringLiteral("No races yet — go play!");
    QTest::newRow("daily_best_today") << QStringLiteral("daily_best_today") << QStringLiteral("Today: done ✔");
    QTest::newRow("ach_masal1") << QStringLiteral("ach_masal1") << QStringLiteral("First proverb");
    // The goals in these achievement texts are plain characters, not arguments, so nothing keeps
    // them in step automatically; a changed goal needs a new text here and in the table.
    QTest::newRow("ach_masal10") << QStringLiteral("ach_masal10") << QStringLiteral("Complete 10 proverbs");
    QTest::newRow("ach_masal40") << QStringLiteral("ach_masal40") << QStringLiteral("Complete 40 proverbs");
    QTest::newRow("ach_masal100") << QStringLiteral("ach_masal100") << QStringLiteral("Complete 100 proverbs");
    QTest::newRow("ach_words100") << QStringLiteral("ach_words100") << QStringLiteral("Solve 100 words");
    QTest::newRow("ach_words500") << QStringLiteral("ach_words500") << QStringLiteral("Solve 500 words");
    QTest::newRow("ach_bonus50") << QStringLiteral("ach_bonus50") << QStringLiteral("Find 50 hidden words");
    QTest::newRow("ach_chain5") << QStringLiteral("ach_chain5") << QStringLiteral("A x5 chain in a race");
    QTest::newRow("ach_rush800") << QStringLiteral("ach_rush800") << QStringLiteral("Score 800 in a race");
    QTest::newRow("ach_daily1") << QStringLiteral("ach_daily1") << QStringLiteral("Solve a daily proverb");
    QTest::newRow("ach_streak7") << QStringLiteral("ach_streak7") << QStringLiteral("A 7-day streak");
    QTest::newRow("ach_treasury30") << QStringLiteral("ach_treasury30") << QStringLiteral("30 proverbs in the treasury");
    QTest::newRow("m_words") << QStringLiteral("m_words") << QStringLiteral("Solve %s words");
    QTest::newRow("m_bonus") << QStringLiteral("m_bonus") << QStringLiteral("Find %s hidden words");
    QTest::newRow("m_levels") << QStringLiteral("m_levels") << QStringLiteral("Complete %s proverbs");
    QTest::newRow("m_daily") << QStringLiteral("m_daily") << QStringLiteral("Finish today's proverb");
    QTest::newRow("m_chain") << QStringLiteral("m_chain") << QStringLiteral("Reach a x%s chain in a race");
    QTest::newRow("m_rush") << QStringLiteral("m_rush") << QStringLiteral("Score %s in one race");
    QTest::newRow("streak") << QStringLiteral("streak") << QStringLiteral("Day streak: %s");
    QTest::newRow("tasks_today") << QStringLiteral("tasks_today") << QStringLiteral("Today");
    QTest::newRow("tasks_done_count") << QStringLiteral("tasks_done_count") << QStringLiteral("%s of %s done");
    QTest::newRow("tasks_history_empty") << QStringLiteral("tasks_history_empty") << QStringLiteral("No past days yet — come back tomorrow.");
    QTest::newRow("sound") << QStringLiteral("sound") << QStringLiteral("Sound");
    QTest::newRow("music") << QStringLiteral("music") << QStringLiteral("Music");
    QTest::newRow("vibration") << QStringLiteral("vibration") << QStringLiteral("Vibration");
    QTest::newRow("on") << QStringLiteral("on") << QStringLiteral("On");
    QTest::newRow("off") << QStringLiteral("off") << QStringLiteral("Off");
    QTest::newRow("reset_progress") << QStringLiteral("reset_progress") << QStringLiteral("Reset progress");
    QTest::newRow("reset_confirm") << QStringLiteral("reset_confirm") << QStringLiteral("Delete all records and achievements?");
    QTest::newRow("confirm") << QStringLiteral("confirm") << QStringLiteral("Yes, delete");
    QTest::newRow("notif_time") << QStringLiteral("notif_time") << QStringLiteral("Remind me at");
    QTest::newRow("notif_fix") << QStringLiteral("notif_fix") << QStringLiteral("Reminders not arriving?");
    QTest::newRow("about") << QStringLiteral("about") << QStringLiteral("About");
    QTest::newRow("about_text") << QStringLiteral("about_text") << QStringLiteral("Zarnivan — the land of Persian proverbs.");
    QTest::newRow("support_contact") << QStringLiteral("support_contact") << QStringLiteral("Support");
    // English keeps the address placeholder on the same line, whereas special_rows expects the
    // Persian text to put it on a line of its own.
    QTest::newRow("support_text") << QStringLiteral("support_text") << QStringLiteral("Questions or a lost password? Email us: %s");
    QTest::newRow("privacy") << QStringLiteral("privacy") << QStringLiteral("Privacy");
    // The compiler joins the adjacent pieces into one string, so the break between pieces is not a
    // line break in the text. Each piece but the last must end in a space, or two words would run
    // together and the comparison would fail.
    QTest::newRow("privacy_text") << QStringLiteral("privacy_text")
                                  << QStringLiteral("This game collects no personal data. It works without an account and "
                                                    "fully offline; your progress and settings stay on this device. Only "
                                                    "if you choose to: your nickname and scores (with a random id for this "
                                                    "device) go to the global board; when you sign in with an email, your "
                                                    "account keeps a copy of your progress so that it comes back on a new "
                                                    "phone; and when you buy coins, the receipt is sent to the game server "
                                                    "to be checked. None of this is shared with anyone; the game has no "
                                                    "advertising and no analytics.");
    QTest::newRow("credits") << QStringLiteral("credits") << QStringLiteral("Credits & sources");
    // The English credits are this one sentence. The list of components is required of the Persian
    // text, in credits_name_every_shipped_component.
    QTest::newRow("credits_text") << QStringLiteral("credits_text") << QStringLiteral("Proverbs: Persian folk heritage (public domain).");
    QTest::newRow("notif_daily_title") << QStringLiteral("notif_daily_title") << QStringLiteral("Today's proverb is waiting");
    QTest::newRow("notif_daily_body") << QStringLiteral("notif_daily_body") << QStringLiteral("Solve today's proverb and add it to your treasury.");
    QTest::newRow("notif_streak_title") << QStringLiteral("notif_streak_title") << QStringLiteral("%s days in a row!");
    QTest::newRow("notif_streak_body") << QStringLiteral("notif_streak_body") << QStringLiteral("Tonight is your last chance to keep the streak.");
    QTest::newRow("notif_streak_shield") << QStringLiteral("notif_streak_shield") << QStringLiteral("You have a shield — but why spend it?");
    QTest::newRow("notif_comeback_title") << QStringLiteral("notif_comeback_title") << QStringLiteral("A new proverb every day");
    QTest::newRow("notif_comeback_body") << QStringLiteral("notif_comeback_body") << QStringLiteral("Your treasury misses you.");
    QTest::newRow("nickname") << QStringLiteral("nickname") << QStringLiteral("Nickname");
    QTest::newRow("nickname_hint") << QStringLiteral("nickname_hint") << QStringLiteral("Pick a unique name for the global board.");
    QTest::newRow("nickname_set") << QStringLiteral("nickname_set") << QStringLiteral("Choose a name");
    QTest::newRow("nickname_taken") << QStringLiteral("nickname_taken") << QStringLiteral("That name is taken");
    QTest::newRow("nickname_invalid") << QStringLiteral("nickname_invalid") << QStringLiteral("2 to 18 characters");
    QTest::newRow("nickname_saved") << QStringLiteral("nickname_saved") << QStringLiteral("Saved!");
    QTest::newRow("checking_note") << QStringLiteral("checking_note") << QStringLiteral("Checking connection…");
    QTest::newRow("offline_note") << QStringLiteral("offline_note") << QStringLiteral("Offline — your score will upload later.");
    QTest::newRow("board_empty") << QStringLiteral("board_empty") << QStringLiteral("No scores yet.");
    QTest::newRow("your_rank") << QStringLiteral("your_rank") << QStringLiteral("Your rank: %s");
    QTest::newRow("unranked") << QStringLiteral("unranked") << QStringLiteral("Play to get ranked");
    QTest::newRow("pending_upload") << QStringLiteral("pending_upload") << QStringLiteral("%s waiting to upload");
    QTest::newRow("tab_items") << QStringLiteral("tab_items") << QStringLiteral("Items");
    QTest::newRow("tab_themes") << QStringLiteral("tab_themes") << QStringLiteral("Looks");
    QTest::newRow("tab_coins") << QStringLiteral("tab_coins") << QStringLiteral("Coins");
    QTest::newRow("buy") << QStringLiteral("buy") << QStringLiteral("Buy");
    QTest::newRow("select") << QStringLiteral("select") << QStringLiteral("Select");
    QTest::newRow("active") << QStringLiteral("active") << QStringLiteral("Active");
    QTest::newRow("owned") << QStringLiteral("owned") << QStringLiteral("You have: %s");
    QTest::newRow("bought") << QStringLiteral("bought") << QStringLiteral("Purchased!");
    QTest::newRow("not_enough") << QStringLiteral("not_enough") << QStringLiteral("Not enough coins");
    QTest::newRow("items_hint") << QStringLiteral("items_hint") << QStringLiteral("Items are unlimited — buy as many as you like.");
    QTest::newRow("item_hint") << QStringLiteral("item_hint") << QStringLiteral("Hint pack");
    QTest::newRow("item_hint_desc") << QStringLiteral("item_hint_desc") << QStringLiteral("Each hint reveals one letter of a hidden word.");
    QTest::newRow("item_shield") << QStringLiteral("item_shield") << QStringLiteral("Streak shield");
    QTest::newRow("item_shield_desc") << QStringLiteral("item_shield_desc") << QStringLiteral("Keeps your streak if you miss one day.");
    QTest::newRow("item_key") << QStringLiteral("item_key") << QStringLiteral("Treasury key");
    QTest::newRow("item_key_desc") << QStringLiteral("item_key_desc") << QStringLiteral("Unlocks one more proverb in your treasury.");
    QTest::newRow("item_reroll") << QStringLiteral("item_reroll") << QStringLiteral("Mission swap");
    QTest::newRow("item_reroll_desc") << QStringLiteral("item_reroll_desc") << QStringLiteral("Swap one of today's missions.");
    QTest::newRow("shield_saved") << QStringLiteral("shield_saved") << QStringLiteral("A shield saved your streak!");
    QTest::newRow("theme_desc") << QStringLiteral("theme_desc") << QStringLiteral("Colour palette of the letter wheel.");
    QTest::newRow("theme_classic") << QStringLiteral("theme_classic") << QStringLiteral("Lapis Tiles");
    QTest::newRow("theme_sunset") << QStringLiteral("theme_sunset") << QStringLiteral("Yalda Night");
    QTest::newRow("theme_neon") << QStringLiteral("theme_neon") << QStringLiteral("Manuscript");
    QTest::newRow("theme_garden") << QStringLiteral("theme_garden") << QStringLiteral("Persian Garden");
    QTest::newRow("frame_desc") << QStringLiteral("frame_desc") << QStringLiteral("Frame for your proverb cards.");
    QTest::newRow("frame_classic") << QStringLiteral("frame_classic") << QStringLiteral("Gold frame");
    QTest::newRow("frame_turquoise") << QStringLiteral("frame_turquoise") << QStringLiteral("Turquoise frame");
    QTest::newRow("frame_rosewater") << QStringLiteral("frame_rosewater") << QStringLiteral("Rosewater frame");
    QTest::newRow("frame_lapis") << QStringLiteral("frame_lapis") << QStringLiteral("Lapis frame");
    QTest::newRow("sku_coins_small") << QStringLiteral("sku_coins_small") << QStringLiteral("Handful of coins");
    QTest::newRow("sku_coins_medium") << QStringLiteral("sku_coins_medium") << QStringLiteral("Bag of coins");
    QTest::newRow("sku_coins_large") << QStringLiteral("sku_coins_large") << QStringLiteral("Chest of coins");
    QTest::newRow("sku_coins_mega") << QStringLiteral("sku_coins_mega") << QStringLiteral("Treasure of coins");
    QTest::newRow("sku_supporter_tip") << QStringLiteral("sku_supporter_tip") << QStringLiteral("Support the game");
    QTest::newRow("coins_amount") << QStringLiteral("coins_amount") << QStringLiteral("%s coins");
    // The doubled percent sign is the stored form. It turns into a single one only when the row is
    // formatted, as in bonus_badge_formats_with_one_percent_sign.
    QTest::newRow("bonus_badge") << QStringLiteral("bonus_badge") << QStringLiteral("+%s%% extra");
    QTest::newRow("tag_popular") << QStringLiteral("tag_popular") << QStringLiteral("Most popular");
    QTest::newRow("tag_best") << QStringLiteral("tag_best") << QStringLiteral("Best value");
    QTest::newRow("tag_support") << QStringLiteral("tag_support") << QStringLiteral("Thank you ❤");
    // The English matches "buy", but the row is separate, so a translation is free to word the two
    // differently.
    QTest::newRow("buy_now") << QStringLiteral("buy_now") << QStringLiteral("Buy");
    QTest::newRow("supporter_badge") << QStringLiteral("supporter_badge") << QStringLiteral("Supporter ×%s");
    QTest::newRow("purchase_failed") << QStringLiteral("purchase_failed") << QStringLiteral("Purchase failed");
    QTest::newRow("iap_note") << QStringLiteral("iap_note") << QStringLiteral("Purchases go through the store.");
    QTest::newRow("iap_unavailable") << QStringLiteral("iap_unavailable") << QStringLiteral("Purchases are not available yet.");
    QTest::newRow("iap_no_plugin") << QStringLiteral("iap_no_plugin") << QStringLiteral("This build has no store billing.");
    QTest::newRow("iap_no_key") << QStringLiteral("iap_no_key") << QStringLiteral("Purchases activate after the store release.");
    QTest::newRow("iap_no_store_app") << QStringLiteral("iap_no_store_app") << QStringLiteral("Install and sign in to the store app first.");
    QTest::newRow("iap_not_android") << QStringLiteral("iap_not_android") << QStringLiteral("Purchases work on the phone version.");
    QTest::newRow("account_needed_to_buy") << QStringLiteral("account_needed_to_buy") << QStringLiteral("Sign in to buy coins");
    QTest::newRow("sign_in") << QStringLiteral("sign_in") << QStringLiteral("Sign in");
    QTest::newRow("sign_up") << QStringLiteral("sign_up") << QStringLiteral("Create account");
    QTest::newRow("sign_out") << QStringLiteral("sign_out") << QStringLiteral("Sign out");
    QTest::newRow("email") << QStringLiteral("email") << QStringLiteral("Email");
    QTest::newRow("password") << QStringLiteral("password") << QStringLiteral("Password");
    QTest::newRow("password_hint") << QStringLiteral("password_hint") << QStringLiteral("At least 8 characters");
    QTest::newRow("have_account") << QStringLiteral("have_account") << QStringLiteral("I already have an account");
    QTest::newRow("no_account") << QStringLiteral("no_account") << QStringLiteral("I need a new account");
    QTest::newRow("signed_in_as") << QStringLiteral("signed_in_as") << QStringLiteral("Signed in as %s");
    QTest::newRow("account_why") << QStringLiteral("account_why") << QStringLiteral("An account is needed only to buy coins — everything else works signed out.");
    QTest::newRow("account_no_recovery") << QStringLiteral("account_no_recovery") << QStringLiteral("Keep your password safe. Forgot it? Contact support to recover your account.");
    QTest::newRow("account_privacy") << QStringLiteral("account_privacy") << QStringLiteral("Your email is a login name only. It is never shown to other players.");
    QTest::newRow("working") << QStringLiteral("working") << QStringLiteral("Please wait…");
    QTest::newRow("receipt_pending") << QStringLiteral("receipt_pending") << QStringLiteral("%s purchase waiting to be confirmed");
    QTest::newRow("err_invalid_email") << QStringLiteral("err_invalid_email") << QStringLiteral("That email does not look right");
    // The minimum length is written out here and again in "password_hint". Neither row takes an
    // argument, so the two numbers have to be changed together.
    QTest::newRow("err_password_short") << QStringLiteral("err_password_short") << QStringLiteral("Password must be at least 8 characters");
    QTest::newRow("err_password_long") << QStringLiteral("err_password_long") << QStringLiteral("That password is too long");
    QTest::newRow("err_email_taken") << QStringLiteral("err_email_taken") << QStringLiteral("That email already has an account — sign in instead");
    QTest::newRow("err_bad_credentials") << QStringLiteral("err_bad_credentials") << QStringLiteral("Wrong email or password");
    QTest::newRow("err_too_many_attempts") << QStringLiteral("err_too_many_attempts") << QStringLiteral("Too many tries. Wait a few minutes.");
    QTest::newRow("err_offline") << QStringLiteral("err_offline") << QStringLiteral("Could not reach the server. Try again later.");
}

// A new service starts in Persian, so the language has to be switched before the English text can
// be read.
void TestI18n::quoted_english()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    I18n texts;
    texts.set_locale("en");
    // Presence is checked first because t() answers an unknown key with the key itself; the
    // failure then says that the row is missing instead of showing a puzzling difference in
    // wording.
    QVERIFY(texts.has(key));
    QCOMPARE(texts.t(key), english);
}

// The number counts lines, not breaks: 2 stands for a single line break in the text, and the 4 of
// "privacy_text" for three. The keys are the same seven that special_rows accepts as broken rows,
// so a new multi-line Persian text has to be entered in both places.
void TestI18n::line_breaks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("persian_lines");
    QTest::newRow("daily_rules") << QStringLiteral("daily_rules") << 2;
    QTest::newRow("rush_rules") << QStringLiteral("rush_rules") << 2;
    QTest::newRow("tutorial_3") << QStringLiteral("tutorial_3") << 2;
    QTest::newRow("about_text") << QStringLiteral("about_text") << 2;
    QTest::newRow("support_text") << QStringLiteral("support_text") << 2;
    QTest::newRow("privacy_text") << QStringLiteral("privacy_text") << 4;
    QTest::newRow("credits_text") << QStringLiteral("credits_text") << 5;
}

// Reads the same key in both languages from one service: first Persian, which is broken into a
// fixed number of lines, then English, which must stay on one.
void TestI18n::line_breaks()
{
    QFETCH(QString, key);
    QFETCH(int, persian_lines);
    I18n texts;
    // No locale has been set yet, so this is the Persian text. By default split() keeps empty
    // parts, so a break at the very end or two in a row raises the count and fails the comparison.
    const QStringList lines = texts.t(key).split('\n');
    QCOMPARE(lines.size(), persian_lines);
    // Catches a line that holds nothing but spaces, which the count alone would accept as a proper
    // line.
    for (const QString &line : lines)
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(key + " has an empty line"));
    texts.set_locale("en");
    QVERIFY(!texts.t(key).contains('\n'));
}

// Collects the rows that break the general pattern: Persian texts with line breaks, icon names
// that must not be translated, and single texts whose spelling or last character is fixed. It
// reads both columns through row_of, so the current language plays no part.
void TestI18n::special_rows()
{
    const I18n texts;
    QSet<QString> broken_rows;
    for (const TextRow &row : texts.rows()) {
        // Breaks are forbidden in every English row, not just in the seven that are broken in
        // Persian.
        QVERIFY2(!row.en.contains('\n'), qPrintable(row.key));
        if (row.fa.contains('\n'))
            broken_rows.insert(row.key);
    }
    // Comparing whole sets catches a break that was added by mistake as well as one that was lost.
    // The extra parentheses are needed because the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    QCOMPARE(broken_rows, (QSet<QString>{"daily_rules", "rush_rules", "tutorial_3", "about_text", "privacy_text",
                                          "credits_text", "support_text"}));

    // These texts are identifiers, not words to read, so a translator must leave them exactly
    // alike in both columns. Their keys are in LATIN_ALLOWED as well.
    const QList<std::pair<QString, QString>> icons = {
        {"item_hint_icon", "bulb"}, {"item_shield_icon", "shield"}, {"item_key_icon", "key"}, {"item_reroll_icon", "dice"}};
    for (const auto &[key, icon] : icons) {
        QCOMPARE(row_of(texts, key).en, icon);
        QCOMPARE(row_of(texts, key).fa, icon);
    }
    // The name of the game is compared in full, since a changed letter in it would be a different
    // name and not a better translation.
    QCOMPARE(row_of(texts, "title").fa, QStringLiteral("زرنیوان"));
    // The mascot's name is expected with its short vowel marks. The marks are code points of their
    // own, so the same name written without them does not match.
    QVERIFY(row_of(texts, "char_welcome").fa.contains(QStringLiteral("نَباتَک")));
    // Emoji like this one take two UTF-16 units, so the ending is compared as a string and not as
    // a single QChar. A space after it in the table would fail.
    QVERIFY(row_of(texts, "nowruz").fa.endsWith(QStringLiteral("🌱")));
    QVERIFY(row_of(texts, "yalda").fa.endsWith(QStringLiteral("🍉")));
    QVERIFY(row_of(texts, "about_text").fa.endsWith(QStringLiteral("❤")));

    // A sample address reads the same in any language, so the columns must agree. It has to use
    // the domain reserved for examples, so that it cannot be somebody's real mailbox.
    const TextRow email = row_of(texts, "email_hint");
    QCOMPARE(email.fa, email.en);
    QVERIFY(email.en.endsWith("@example.com"));

    // The support address is a build setting, filled in on its own line.
    QCOMPARE(row_of(texts, "support_text").fa.split('\n').last(), QStringLiteral("%s"));

    // Persian has its own percent sign, U+066A, which means nothing to the formatter. It therefore
    // stands alone in the Persian text, and a doubled ASCII sign would come out as a second,
    // Western percent sign.
    QVERIFY(row_of(texts, "bonus_badge").fa.contains(QChar(0x066A)));
    QVERIFY(!row_of(texts, "bonus_badge").fa.contains(QStringLiteral("%%")));
}

// Each name is searched for as an exact, case-sensitive piece of the text, so its place and the
// words around it are free. A component that is added to the build has to be added to this list by
// hand before its credit is enforced.
void TestI18n::credits_name_every_shipped_component()
{
    const QStringList components = {"Vazirmatn", "Noto Emoji", "SIL Open Font License", "Tabler Icons", "aspell-fa", "myspell-fa", "FrequencyWords",
                                    "Qt 6", "pcg-cpp", "xxHash", "QtKeychain", "OpenAL Soft",
                                    "libsndfile", "libsodium", "cpp-httplib", "SQLite", "libpq"};
    const I18n texts;
    // Read in the starting language, so it is the Persian credits that must name the components.
    const QString credits = texts.t("credits_text");
    for (const QString &name : components)
        QVERIFY2(credits.contains(name), qPrintable(name));
}

// Returning the key makes a missing text visible on screen instead of leaving a gap, and spares
// callers an error path. The cost is that t() alone cannot tell a missing row from a real text;
// has() is there for that.
void TestI18n::t_of_unknown_key_is_the_key()
{
    I18n texts;
    QCOMPARE(texts.t("no_such_key"), QStringLiteral("no_such_key"));
    QCOMPARE(texts.t(""), QString());
    QVERIFY(!texts.has("no_such_key"));
    QVERIFY(texts.has("err_offline"));
    // Lookup must match the whole key. "err_" is the beginning of several rows but not a row
    // itself, so a search by prefix would fail here.
    QVERIFY(!texts.has("err_"));
    // Repeated in English to show that the fallback does not depend on the current language.
    texts.set_locale("en");
    QCOMPARE(texts.t("no_such_key"), QStringLiteral("no_such_key"));
}

// Switches there and back on one object, so a lookup that kept returning a text from the earlier
// language would be caught.
void TestI18n::t_follows_the_language()
{
    I18n texts;
    // Persian is the starting language; several other tests rely on this by reading Persian texts
    // without setting a locale.
    QCOMPARE(texts.locale(), QStringLiteral("fa"));
    const QString persian = texts.t("play");
    // The Persian text is compared with its own row instead of a literal, so a translator can
    // reword it without breaking this test.
    QCOMPARE(persian, row_of(texts, "play").fa);
    texts.set_locale("en");
    QCOMPARE(texts.t("play"), QStringLiteral("Journey"));
    texts.set_locale("fa");
    QCOMPARE(texts.t("play"), persian);
}

// Covers both digit sets over the same numbers, then the edges: zero, negatives, every digit and
// the lowest value of the type.
void TestI18n::digits_data()
{
    QTest::addColumn<QString>("locale");
    // The values below are wrapped in qint64() because Qt Test demands that the streamed type is
    // exactly the column's type; a plain int would be rejected when the row is built.
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa 250") << "fa" << qint64(250) << QStringLiteral("۲۵۰");
    QTest::newRow("en 250") << "en" << qint64(250) << QStringLiteral("250");
    // Only the digits are replaced. The minus sign stays the ASCII one and stays in front.
    QTest::newRow("fa -5") << "fa" << qint64(-5) << QStringLiteral("-۵");
    QTest::newRow("en -5") << "en" << qint64(-5) << QStringLiteral("-5");
    QTest::newRow("fa 0") << "fa" << qint64(0) << QStringLiteral("۰");
    QTest::newRow("en 0") << "en" << qint64(0) << QStringLiteral("0");
    // Ten digits in a row show that each one maps to its own Persian form and that no thousands
    // separators are put in.
    QTest::newRow("fa every digit, no grouping") << "fa" << qint64(1234567890) << QStringLiteral("۱۲۳۴۵۶۷۸۹۰");
    // The magnitude of this value is one more than the largest qint64, 9223372036854775807, so
    // code that first negated the number and then converted it would overflow.
    QTest::newRow("fa lowest") << "fa" << std::numeric_limits<qint64>::min()
                               << QStringLiteral("-۹۲۲۳۳۷۲۰۳۶۸۵۴۷۷۵۸۰۸");
}

void TestI18n::digits()
{
    QFETCH(QString, locale);
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    I18n texts;
    texts.set_locale(locale);
    QCOMPARE(texts.digits(n), expected);
}

// Each row gives the language before, the code asked for, the language afterwards and how many
// change signals are due. A signal is due only when the language really changes.
void TestI18n::set_locale_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("events");
    QTest::newRow("fa to en") << "fa" << "en" << "en" << 1;
    QTest::newRow("en to fa") << "en" << "fa" << "fa" << 1;
    // Asking for the language already in use is not a change, so listeners are not made to redraw
    // for nothing.
    QTest::newRow("same code fa") << "fa" << "fa" << "fa" << 0;
    QTest::newRow("same code en") << "en" << "en" << "en" << 0;
    QTest::newRow("unknown de") << "fa" << "de" << "fa" << 0;
    // Starting from English shows that an unknown code keeps the current language. The Persian row
    // above could not tell that from a fall back to the default.
    QTest::newRow("unknown de from en") << "en" << "de" << "en" << 0;
    // Codes are matched exactly, so "EN" is as unknown as "de".
    QTest::newRow("upper case") << "fa" << "EN" << "fa" << 0;
    QTest::newRow("empty") << "en" << "" << "en" << 0;
}

void TestI18n::set_locale()
{
    QFETCH(QString, start);
    QFETCH(QString, requested);
    QFETCH(QString, expected);
    QFETCH(int, events);
    I18n texts;
    // The starting language goes in through assign_locale, which sends no signal. It also returns
    // true for "fa", the language a new service already has, so the result means that the code is
    // known and not that something changed.
    QVERIFY(texts.assign_locale(start));
    // The spy is attached after the starting language is in place, so it counts only what
    // set_locale sends.
    QSignalSpy spy(&texts, &I18n::locale_changed);
    texts.set_locale(requested);
    QCOMPARE(texts.locale(), expected);
    QCOMPARE(spy.count(), events);
}

// Two toggles from Persian must lead back to Persian and send one signal each. A service that only
// ever switched to English would pass the first comparison and fail the second.
void TestI18n::toggle_switches_and_signals()
{
    I18n texts;
    QSignalSpy spy(&texts, &I18n::locale_changed);
    texts.toggle();
    QCOMPARE(texts.locale(), QStringLiteral("en"));
    texts.toggle();
    QCOMPARE(texts.locale(), QStringLiteral("fa"));
    QCOMPARE(spy.count(), 2);
}

// assign_locale changes the language without telling anyone, so a caller that uses it while
// something already shows texts gets no refresh from it.
void TestI18n::assign_locale_is_silent()
{
    I18n texts;
    QSignalSpy spy(&texts, &I18n::locale_changed);
    QVERIFY(texts.assign_locale("en"));
    QCOMPARE(texts.locale(), QStringLiteral("en"));
    // Lookup follows the new language at once; it does not wait for a signal.
    QCOMPARE(texts.t("play"), QStringLiteral("Journey"));
    // An unknown code is refused by the return value, and the language chosen just before stays in
    // force.
    QVERIFY(!texts.assign_locale("de"));
    QCOMPARE(texts.locale(), QStringLiteral("en"));
    QCOMPARE(spy.count(), 0);
}

// Goes through the meta-object instead of calling the class directly, the route that property
// bindings and scripts take. A missing property declaration or a method that is not invokable
// compiles without complaint and shows up only at run time.
void TestI18n::locale_property_is_wired()
{
    I18n texts;
    QSignalSpy spy(&texts, &I18n::locale_changed);
    QCOMPARE(texts.property("locale").toString(), QStringLiteral("fa"));
    // setProperty() returns false for a name that was not declared as a property, even though it
    // then stores a dynamic one, so the return value has to be checked.
    QVERIFY(texts.setProperty("locale", QStringLiteral("en")));
    QCOMPARE(texts.locale(), QStringLiteral("en"));
    // One signal shows that writing the property takes the announcing path of set_locale and not
    // the silent one of assign_locale.
    QCOMPARE(spy.count(), 1);
    QString via_meta;
    // The method is looked up by name and argument types at run time, and the call returns false
    // if nothing fits. The argument type must therefore stay qint64, in line with the signature.
    // The language is English by now, hence the Western digits.
    QVERIFY(QMetaObject::invokeMethod(&texts, "digits", Q_RETURN_ARG(QString, via_meta), Q_ARG(qint64, 42)));
    QCOMPARE(via_meta, QStringLiteral("42"));
}

// Follows one row from the table through digits() and tf() in both languages. In English "+%s%%
// extra" with "10" becomes "+10% extra".
void TestI18n::bonus_badge_formats_with_one_percent_sign()
{
    I18n texts;
    texts.set_locale("en");
    QCOMPARE(texts.tf("bonus_badge", {texts.digits(10)}), QStringLiteral("+10% extra"));
    texts.set_locale("fa");
    const QString persian = texts.tf("bonus_badge", {texts.digits(10)});
    // The number has to touch the percent sign, both in Persian form, so a translation with a
    // space between them would fail.
    QVERIFY2(persian.contains(QStringLiteral("۱۰٪")), qPrintable(persian));
    // These two checks rule out leftovers: an ASCII percent sign from the English pattern, and a
    // Western digit from a number that was not converted.
    QVERIFY(!persian.contains('%'));
    QVERIFY(!persian.contains('1'));
}

// Spells out the small format language: "%s" takes the next argument, "%%" gives one percent sign,
// and anything else is copied. Wrong input is not an error; it stays readable in the result.
void TestI18n::fill_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in order") << "Wheel %s of %s" << QStringList{"2", "3"} << "Wheel 2 of 3";
    QTest::newRow("doubled percent") << "+%s%% extra" << QStringList{"10"} << "+10% extra";
    QTest::newRow("percent only") << "%%" << QStringList{} << "%";
    // Surplus arguments are dropped without a complaint.
    QTest::newRow("no placeholder") << "Menu" << QStringList{"x"} << "Menu";
    // With one argument for two placeholders, the first is filled and the second stays as "%s",
    // which makes the mistake visible on screen instead of leaving a gap.
    QTest::newRow("missing argument stays visible") << "%s of %s" << QStringList{"1"} << "1 of %s";
    // The pattern is read once and inserted text is not looked at again. Filling "%s" first and
    // then replacing "%%" across the whole result would turn this into "%s%!". This matters for
    // arguments that come from a player, such as a name.
    QTest::newRow("argument not expanded again") << "%s!" << QStringList{"%s%%"} << "%s%%!";
    // The sign at the very end has nothing after it to form a pair or a placeholder, so it is
    // copied, and the reader must not look past the end of the text.
    QTest::newRow("lone percent at end") << "100%" << QStringList{} << "100%";
    // Only "%s" is a placeholder. The argument stays unused here, because "%d" is not treated as a
    // number format.
    QTest::newRow("other conversion untouched") << "%d" << QStringList{"1"} << "%d";
    QTest::newRow("persian digits argument") << "%s سکه" << QStringList{"۵۰۰"} << "۵۰۰ سکه";
}

// fill() is static and works on the pattern alone, so neither a table nor a language is needed to
// test it.
void TestI18n::fill()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(I18n::fill(pattern, args), expected);
}

// format() takes its arguments one after another, where tf() takes a list. The calls mix a QString
// from digits() with plain literals, so both kinds must be accepted. Numbers have to pass through
// digits() first, or they would not follow the language.
void TestI18n::format_takes_text_arguments()
{
    I18n texts;
    texts.set_locale("en");
    QCOMPARE(texts.format("round_n", texts.digits(2), QStringLiteral("3")), QStringLiteral("Wheel 2 of 3"));
    QCOMPARE(texts.format("signed_in_as", "a@b.cd"), QStringLiteral("Signed in as a@b.cd"));
}

// A table that cannot be opened must not stop the program: the service stays usable, shows keys
// instead of texts and reports the failure once for the whole file, not once for each lookup.
void TestI18n::missing_table_falls_back_to_keys()
{
    I18n texts(QStringLiteral("/nonexistent/texts.tsv"));
    QVERIFY(texts.rows().isEmpty());
    QCOMPARE(texts.problems().size(), 1);
    QCOMPARE(texts.t("play"), QStringLiteral("play"));
    // The fallback text is the key, which has no "%s" in it, so the argument has nowhere to go and
    // disappears.
    QCOMPARE(texts.tf("level_n", {"1"}), QStringLiteral("level_n"));
    QVERIFY(!texts.has("play"));
    // Digits do not come from the table, so they keep working, and the language is still Persian.
    QCOMPARE(texts.digits(7), QStringLiteral("۷"));
}

// One fixture mixes good rows with each kind of damage, to show that a bad row costs only itself
// and that the rows after it still load.
void TestI18n::damaged_rows_are_reported_and_skipped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // In order: a header behind a byte order mark, a good row, a blank row, one field too few, one
    // too many, a key with capitals and a space, a repeated key, a row with escapes and a row
    // without Persian. The first two rows end in CRLF and the rest in LF, so both endings are
    // covered.
    const QByteArray content = "\xEF\xBB\xBFkey\ten\tfa\r\n"
                               "play\tJourney\t\xD8\xB3\xD9\x81\xD8\xB1\r\n"
                               "\n"
                               "two_fields\tonly\n"
                               "four\ta\tb\tc\n"
                               "Bad Key\tx\ty\n"
                               "play\tAgain\tAgain\n"
                               "lines\tone\\ntwo\tback\\\\slash\n"
                               "half\tOnly English\t\n";
    const QString path = write_fixture(dir, content);
    QVERIFY(!path.isEmpty());
    I18n texts(path);

    QStringList keys;
    for (const TextRow &row : texts.rows())
        keys.append(row.key);
    // Rows keep their order in the file. The header and the blank row vanish without a message,
    // and the repeated "play" does not appear a second time.
    QCOMPARE(keys, (QStringList{"play", "lines", "half"}));
    // Four rows are skipped and reported. The fifth report is for "half", which is kept, so a
    // problem does not always mean a lost row.
    QCOMPARE(texts.problems().size(), 5);
    // The reported numbers start at 1 and count the header and the blank row, so they match what a
    // translator sees in an editor.
    for (const char *line : {"line 4:", "line 5:", "line 6:", "line 7:", "line 9:"})
        QVERIFY2(texts.problems().join('\n').contains(line), line);

    // The first "play" wins over the repeated one. The exact match also shows that the carriage
    // return before the line feed is not taken as part of the last field.
    QCOMPARE(texts.t("play"), QStringLiteral("سفر"));
    // In the file the field holds two backslashes, since the C++ literal doubles each of them, and
    // loading turns the pair into one.
    QCOMPARE(texts.t("lines"), QStringLiteral("back\\slash"));
    // A missing translation falls back to the English text rather than to the key.
    QCOMPARE(texts.t("half"), QStringLiteral("Only English"));
    texts.set_locale("en");
    QCOMPARE(texts.t("play"), QStringLiteral("Journey"));
    // The field holds a backslash and an n, two ordinary characters that loading turns into a real
    // line break. That is how a text of several lines fits into a format with one row per line.
    QCOMPARE(texts.t("lines"), QStringLiteral("one\ntwo"));
    // A skipped row behaves just like a key that was never there.
    QCOMPARE(texts.t("two_fields"), QStringLiteral("two_fields"));
}

// Bad bytes in one text must not cost the rest of the file: the problem is reported once and both
// rows remain available.
void TestI18n::invalid_utf8_is_reported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The byte 0xFF cannot occur in valid UTF-8. The fixture also starts straight with data, and
    // "menu" is still found, so the header row is optional.
    const QString path = write_fixture(dir, "menu\tMenu\t\xFF\nback\tBack\tBack\n");
    QVERIFY(!path.isEmpty());
    I18n texts(path);
    QCOMPARE(texts.problems().size(), 1);
    QVERIFY(texts.problems().first().contains("UTF-8"));
    QVERIFY(texts.has("menu"));
    QVERIFY(texts.has("back"));
}

// The expected file form is given next to the text, so both directions are pinned to the actual
// format. A round trip alone would also pass if neither function did anything.
void TestI18n::escape_round_trips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Menu" << "Menu";
    QTest::newRow("line break") << "one\ntwo" << "one\\ntwo";
    // The difficult case: the text has a backslash followed by the letter n, not a line break.
    // Escaping doubles the backslash, and reading back must take the pair first; replacing
    // backslash and n in a separate pass would find a false line break here.
    QTest::newRow("backslash then n") << "C:\\new" << "C:\\\\new";
    // A backslash at the end is doubled too, so escaped text does not end in half a pair.
    QTest::newRow("trailing backslash") << "end\\" << "end\\\\";
}

// Both functions are static and are checked against the same pair, once in each direction.
void TestI18n::escape_round_trips()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(I18n::escape(text), escaped);
    QCOMPARE(I18n::unescape(escaped), text);
}

// Runs the tests under a QCoreApplication, so no display or GUI library is needed. The moc file is
// included at the end because the class with Q_OBJECT is defined in this source file, and the
// generated code needs its full definition first.
QTEST_GUILESS_MAIN(TestI18n)
#include "test_i18n.moc"
