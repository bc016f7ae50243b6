// The three text sizes, and that measuring for fitting follows the one chosen.
#include "look/text_size.h"
#include "look/result_colours.h"
#include "look/ui_kit.h"
#include "service_fixture.h"

#include "platform/text_metrics.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Every character is as wide as the font size.
class WideMetrics : public TextMetrics
{
public:
    // The weight is ignored, so the widths expected below hold whether the kit asks for bold or
    // regular.
    double width(const QString &text, double size, bool) const override { return text.size() * size; }
};

} // namespace

class TestTextSize : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void fitting_measures_at_the_chosen_size_data();
    void fitting_measures_at_the_chosen_size();
    void result_colours_data();
    void result_colours();
};

void TestTextSize::steps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("key");
    QTest::newRow("normal") << 0 << 1.0 << 1 << "text_normal";
    QTest::newRow("large") << 1 << 1.15 << 2 << "text_large";
    QTest::newRow("larger wraps to normal") << 2 << 1.3 << 0 << "text_larger";
    // A step outside 0 to 2 is treated as step 0: its scale is 1.0 and the step after it is 1, not
    // 8.
    QTest::newRow("a step that is none") << 7 << 1.0 << 1 << "text_normal";
}

void TestTextSize::steps()
{
    QFETCH(int, step);
    QFETCH(double, scale);
    QFETCH(int, next);
    QFETCH(QString, key);
    QCOMPARE(TextSize::scale(step), scale);
    QCOMPARE(TextSize::next(step), next);
    QCOMPARE(TextSize::name_key(step), key);
}

void TestTextSize::fitting_measures_at_the_chosen_size_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("fitted");
    // "abcde" is 5 × size × scale wide; fitted into 100 from a start of 30.
    QTest::newRow("normal") << 0 << 50.0 << 20;
    // One point of size costs 5 × 1.15 = 5.75 units here, and 100 / 5.75 = 17.39, so 17 is the
    // largest whole size that fits. At step 2 a point costs 6.5 units, and 15.38 gives 15.
    QTest::newRow("large") << 1 << 57.5 << 17;
    QTest::newRow("larger") << 2 << 65.0 << 15;
}

void TestTextSize::fitting_measures_at_the_chosen_size()
{
    QFETCH(int, step);
    QFETCH(double, width);
    QFETCH(int, fitted);
    ServiceFixture f;
    WideMetrics metrics;
    UI ui(&f.store, f.assets(), &metrics);
    QSignalSpy changed(&ui, &UI::text_scale_changed);
    // The field is set before text_size_changed() is called, because the kit takes the new step
    // from the store. The spy is attached ahead of both, so the pair together may raise just one
    // signal.
    f.store.text_size = step;
    ui.text_size_changed();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ui.text_scale(), TextSize::scale(step));
    QCOMPARE(ui.text_width(QStringLiteral("abcde"), 10), width);
    QCOMPARE(ui.fit_font_size(QStringLiteral("abcde"), 100, 30), fitted);
}

void TestTextSize::result_colours_data()
{
    QTest::addColumn<bool>("contrast");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("revealed_box");
    QTest::addColumn<QString>("revealed_letter");
    const Palette &classic = Palette::of(QStringLiteral("classic"));
    // Without high contrast the expected colours are derived from the palette itself, so retuning
    // the classic theme does not break this row.
    QTest::newRow("theme colours") << false << classic.accent.darkened(0.25).name() << classic.slot.name()
                                   << KitColours::GOLD.name();
    // With high contrast on, the expected colours are literals: they must not follow the theme's
    // accent, slot or gold.
    QTest::newRow("high contrast") << true << QStringLiteral("#d55e00") << QStringLiteral("#0072b2")
                                   << QStringLiteral("#ffffff");
}

void TestTextSize::result_colours()
{
    QFETCH(bool, contrast);
    QFETCH(QString, found);
    QFETCH(QString, revealed_box);
    QFETCH(QString, revealed_letter);
    const ResultColours c = ResultColours::of(Palette::of(QStringLiteral("classic")), contrast);
    QCOMPARE(c.found_box.name(), found);
    QCOMPARE(c.revealed_box.name(), revealed_box);
    QCOMPARE(c.revealed_letter.name(), revealed_letter);
    // The letter on a found box is white in both rows, so it has no column.
    QCOMPARE(c.found_letter.name(), QStringLiteral("#ffffff"));
}

QTEST_GUILESS_MAIN(TestTextSize)
#include "test_text_size.moc"
