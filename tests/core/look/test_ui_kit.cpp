// The UI kit's computations: palettes read from the save, colour arithmetic,
// board metrics, font fitting, the icon lookup, widget looks, the seeded
// ornaments, drifting blobs and burst particles.
#include "look/backdrop.h"
#include "look/burst.h"
#include "look/colour.h"
#include "look/font_fit.h"
#include "service_fixture.h"
#include "look/ui_kit.h"

#include "platform/text_metrics.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Every character is half an em wide in bold, 0.4 em in the regular font.
struct FakeMetrics final : TextMetrics
{
    double width(const QString &text, double size, bool bold) const override
    {
        // At 20 pt "abcd" is 4 × 20 × 0.5 = 40 units in bold and 32 in regular, so a layout that
        // measures in the wrong weight gives a different number.
        return text.size() * size * (bold ? 0.5 : 0.4);
    }
};

struct UiFixture : ServiceFixture
{
    FakeMetrics metrics;
    // Has to stay below metrics, whose address it takes: members are built in the order they are
    // declared and destroyed in reverse. The store and the assets come from the base class, which
    // is built before both.
    UI ui{&store, assets(), &metrics};

    // The icons are written after ui has been built, so the kit must look for a picture when it is
    // asked and not in its constructor. The files hold three letters and no image; it is enough
    // that they exist.
    UiFixture()
    {
        write_asset(QStringLiteral("icons/heart.png"), "png");
        write_asset(QStringLiteral("icons/coin.png"), "png");
    }
};

bool near(double a, double b)
{
    // An absolute tolerance, because QCOMPARE on doubles is relative: where 0 is expected, a
    // rounding error of 1e-17 would already fail it.
    return qAbs(a - b) < 1e-9;
}

} // namespace

class TestUiKit : public QObject
{
    Q_OBJECT
private slots:
    void palettes_data();
    void palettes();
    void palette_follows_the_save();
    void colour_arithmetic_data();
    void colour_arithmetic();
    void colour_parsing_data();
    void colour_parsing();
    void board_metrics_data();
    void board_metrics();
    void board_metrics_follow_the_window();
    void fit_font_size_data();
    void fit_font_size();
    void fit_font_size_off_proportion();
    void no_room_is_not_measured();
    void icons_are_looked_for_once();
    void title_layout();
    void icon_button_data();
    void icon_button();
    void tile_look_data();
    void tile_look();
    void button_look();
    void ornaments_are_seeded_by_the_theme();
    void blobs_stay_in_their_ranges();
    void blob_drift_goes_out_and_back();
    void burst_particles();
};

void TestUiKit::palettes_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("bg");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("tile_hot");
    QTest::addColumn<QString>("ink");

    QTest::newRow("classic") << "classic" << "#141b33" << "#28325c" << "#31b8ac" << "#f2c230";
    QTest::newRow("sunset") << "sunset" << "#2b1220" << "#4e2436" << "#e4485c" << "#f0a24e";
    QTest::newRow("neon") << "neon" << "#241c12" << "#46371f" << "#d8a545" << "#e8d9b0";
    QTest::newRow("garden") << "garden" << "#122419" << "#27452f" << "#58c47c" << "#e8b7c8";
    // An id without a palette gets the classic colours, so a save naming a theme this build does
    // not have still draws.
    QTest::newRow("unknown id") << "ocean" << "#141b33" << "#28325c" << "#31b8ac" << "#f2c230";
    QTest::newRow("empty id") << "" << "#141b33" << "#28325c" << "#31b8ac" << "#f2c230";
}

void TestUiKit::palettes()
{
    QFETCH(QString, theme);
    QFETCH(QString, bg);
    QFETCH(QString, tile);
    QFETCH(QString, tile_hot);
    QFETCH(QString, ink);
    UiFixture f;
    // The theme is set after the kit was built: the palette must be taken from the store at each
    // call, not kept from construction.
    f.store.theme_active = theme;
    const QVariantMap t = f.ui.theme();
    QCOMPARE(t.value("bg").toString(), bg);
    QCOMPARE(t.value("tile").toString(), tile);
    QCOMPARE(t.value("tile_hot").toString(), tile_hot);
    QCOMPARE(t.value("ink").toString(), ink);
    QCOMPARE(f.ui.bg_color(), bg);
    // Pins the number of colours handed to the views; a colour added to or dropped from the map
    // has to be reflected here.
    QCOMPARE(t.size(), 8);
    QCOMPARE(f.ui.tile_look(60, false).value("colour").toString(), tile);
    QCOMPARE(f.ui.tile_look(60, true).value("colour").toString(), tile_hot);
}

void TestUiKit::palette_follows_the_save()
{
    UiFixture f;
    // No theme has been set yet, so this also pins classic as the fixture's starting theme.
    QCOMPARE(f.ui.accent(), QStringLiteral("#31b8ac"));
    QCOMPARE(f.ui.panel_color(), QStringLiteral("#1e2747"));
    f.store.theme_active = QStringLiteral("garden");
    QCOMPARE(f.ui.accent(), QStringLiteral("#58c47c"));
    QCOMPARE(f.ui.panel_color(), QStringLiteral("#1c3527"));
    QCOMPARE(f.ui.backdrop().value("bottom").toString(), QStringLiteral("#0a170f"));
    // These two stay put when the theme changes. Gold equals the ink of classic, but garden's ink
    // is #e8b7c8, so after the switch the check would catch gold being read from the palette.
    QCOMPARE(f.ui.muted(), QStringLiteral("#9aa3bd"));
    QCOMPARE(f.ui.gold(), QStringLiteral("#f2c230"));
}

void TestUiKit::colour_arithmetic_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("f");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // Lightening moves each channel the given part of its way to white: 0 + 255 × 0.5 = 127.5,
    // rounded to 128, which is 80 in hex. In the next row 3a is 58, and 58 + 197 × 0.18 = 93.46
    // gives 93, or 5d.
    QTest::newRow("lighten black halfway") << "lighten" << 0.5 << "#000000" << "#808080";
    QTest::newRow("lighten button by 0.18") << "lighten" << 0.18 << "#3a4160" << "#5d637d";
    QTest::newRow("lighten keeps alpha") << "lighten" << 0.5 << "#80000000" << "#80808080";
    // Darkening scales each channel by 1 − f: 255 × 0.55 = 140.25 gives 140, or 8c. In the next
    // row 46 is 70, and 70 × 0.55 = 38.5 rounds up to 39, or 27.
    QTest::newRow("darken white by 0.45") << "darken" << 0.45 << "#ffffff" << "#8c8c8c";
    QTest::newRow("darken tile by 0.45") << "darken" << 0.45 << "#46371f" << "#271e11";
    QTest::newRow("darken by 0 changes nothing") << "darken" << 0.0 << "#31b8ac" << "#31b8ac";
    // The alpha is written ahead of the colour: 0.55 × 255 = 140.25 gives the leading 8c.
    QTest::newRow("at alpha 0.55") << "alpha" << 0.55 << "#d8a545" << "#8cd8a545";
    // at_alpha() replaces the alpha and does not multiply it: 8c becomes fully opaque, and an
    // opaque colour is named without its alpha.
    QTest::newRow("at alpha 1 is opaque") << "alpha" << 1.0 << "#8cd8a545" << "#d8a545";
}

void TestUiKit::colour_arithmetic()
{
    QFETCH(QString, op);
    QFETCH(double, f);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Colour c;
    QVERIFY(Colour::parse(from, &c));
    const Colour out = op == "lighten" ? c.lightened(f) : op == "darken" ? c.darkened(f) : c.at_alpha(f);
    QCOMPARE(out.name(), to);
}

void TestUiKit::colour_parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("rgb") << "#141b33" << true;
    // An alpha of zero is still a valid colour, and its name keeps all eight digits.
    QTest::newRow("argb") << "#00141b33" << true;
    QTest::newRow("no hash") << "141b33" << false;
    QTest::newRow("short") << "#fff" << false;
    QTest::newRow("not hex") << "#zzzzzz" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUiKit::colour_parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    // Starts from a colour that none of the rows contain, so that a failed parse can be seen to
    // leave its output untouched.
    Colour c{0.1, 0.2, 0.3, 0.4};
    QCOMPARE(Colour::parse(text, &c), ok);
    // An opaque colour written with eight digits would come back with six, since name() drops a
    // full alpha; other accepted texts come back as they were given.
    if (ok)
        QCOMPARE(c.name(), text.size() == 9 && text.startsWith("#ff") ? "#" + text.mid(3) : text);
    else
        QCOMPARE(c, (Colour{0.1, 0.2, 0.3, 0.4}));
}

void TestUiKit::board_metrics_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("top_h");
    QTest::addColumn<double>("wheel_d");
    QTest::addColumn<double>("wheel_cy");
    QTest::addColumn<double>("preview_h");
    QTest::addColumn<double>("proverb_y");
    QTest::addColumn<double>("proverb_h");
    QTest::addColumn<double>("tile");

    // The wheel is 0.36 of the height: 1280 × 0.36 = 460.8. Its centre lies half a wheel plus 18
    // above the bottom edge: 1280 − 230.4 − 18 = 1031.6. The tile would be 0.19 of the wheel,
    // 87.6, but is held at 76.
    QTest::newRow("720x1280") << QSizeF(720, 1280) << 90.0 << 460.8 << 1031.6 << 64.0 << 100.0 << 613.2 << 76.0;
    // Here the tile is between its limits: 640 × 0.36 = 230.4, and 230.4 × 0.19 = 43.776. The top
    // bar is at its lower limit of 56, and the proverb starts 10 below it at 66.
    QTest::newRow("360x640") << QSizeF(360, 640) << 56.0 << 230.4 << 506.8 << 44.0 << 66.0 << 257.6 << 43.776;
    // Wide and short: the height limits the wheel.
    QTest::newRow("1280x720") << QSizeF(1280, 720) << 61.2 << 259.2 << 572.4 << 46.8 << 71.2 << 300.8 << 49.248;
    // Tiny: every clamp at its low end.
    QTest::newRow("200x300") << QSizeF(200, 300) << 56.0 << 108.0 << 228.0 << 44.0 << 66.0 << 40.0 << 40.0;
}

void TestUiKit::board_metrics()
{
    QFETCH(QSizeF, window);
    QFETCH(double, top_h);
    QFETCH(double, wheel_d);
    QFETCH(double, wheel_cy);
    QFETCH(double, preview_h);
    QFETCH(double, proverb_y);
    QFETCH(double, proverb_h);
    QFETCH(double, tile);
    const BoardMetrics m = BoardMetrics::of(window);
    QCOMPARE(m.top_h, top_h);
    QCOMPARE(m.wheel_d, wheel_d);
    // The wheel is centred at every window size, so this is computed from the window and has no
    // column.
    QCOMPARE(m.wheel_cx, window.width() / 2);
    QCOMPARE(m.wheel_cy, wheel_cy);
    QCOMPARE(m.preview_h, preview_h);
    QCOMPARE(m.proverb_y, proverb_y);
    QCOMPARE(m.proverb_h, proverb_h);
    QCOMPARE(m.tile, tile);
    QCOMPARE(m.margin, 16.0);
}

void TestUiKit::board_metrics_follow_the_window()
{
    UiFixture f;
    // Before any set_vp() the kit already has a window size, one large enough for full tiles.
    QCOMPARE(f.ui.board_metrics().value("tile").toDouble(), 76.0);
    QSignalSpy changed(&f.ui, &UI::vp_changed);
    f.ui.set_vp(QSizeF(360, 640));
    QCOMPARE(changed.size(), 1);
    const QVariantMap m = f.ui.board_metrics();
    QCOMPARE(m.value("tile").toDouble(), 43.776);
    QCOMPARE(m.value("proverb_h").toDouble(), 257.6);
    QCOMPARE(m.value("wheel_cx").toDouble(), 180.0);
    // The map must carry the nine fields checked one by one in board_metrics(), and no others.
    QCOMPARE(m.size(), 9);
    // The same size again is no change, so it raises no signal; the count below covers this call
    // and the next.
    f.ui.set_vp(QSizeF(360, 640));
    f.ui.set_vp(QSizeF(0, 0)); // a minimised window keeps the last size
    QCOMPARE(changed.size(), 1);

    // The tiles reach their full 76 from 488 × 1112 on, and not before.
    for (const QSizeF &size : {QSizeF(488, 1112), QSizeF(600, 1112), QSizeF(488, 2000), QSizeF(1440, 3200)})
        QCOMPARE(BoardMetrics::of(size).tile, 76.0);
    QVERIFY(BoardMetrics::of(QSizeF(487, 1112)).tile < 76.0);
    QVERIFY(BoardMetrics::of(QSizeF(488, 1111)).tile < 76.0);
}

void TestUiKit::fit_font_size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("max_w");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("fitted");

    // 20 chars: 10 units a point, wider than 100 at every size down to 12.
    QTest::newRow("too wide everywhere stops at 11") << QString(20, u'ب') << 100.0 << 20 << 11 << 11;
    QTest::newRow("fits at the start") << QStringLiteral("سلام") << 100.0 << 20 << 11 << 20;
    // The minimum does not raise the size: a start of 9 stays 9, although the text is 40 × 9 × 0.5
    // = 180 wide in a box of 10.
    QTest::newRow("start below the minimum") << QString(40, u'ب') << 10.0 << 9 << 11 << 9;
    // 10 chars: 5 units a point; 93 / 5 = 18.6, so 18 is the largest fit.
    QTest::newRow("fits part way down") << QString(10, u'ب') << 93.0 << 30 << 11 << 18;
    QTest::newRow("exact fit counts as fitting") << QString(10, u'ب') << 100.0 << 30 << 11 << 20;
    QTest::newRow("own minimum") << QString(20, u'ب') << 10.0 << 20 << 14 << 14;
    // An empty text is 0 wide and so fits a width of 0 at the start size. The "no room" answer for
    // a width of 0 must not swallow this case.
    QTest::newRow("empty text") << QString() << 0.0 << 16 << 11 << 16;
    // The largest fit is one step below the start, 145 / 5 = 29, which catches a search that skips
    // its first step down.
    QTest::newRow("one below the start") << QString(10, u'ب') << 145.0 << 30 << 11 << 29;
    QTest::newRow("a width below zero fits nothing") << QString() << -1.0 << 16 << 11 << 11;
}

void TestUiKit::fit_font_size()
{
    QFETCH(QString, text);
    QFETCH(double, max_w);
    QFETCH(int, start);
    QFETCH(int, min);
    QFETCH(int, fitted);
    UiFixture f;
    QCOMPARE(f.ui.fit_font_size(text, max_w, start, min), fitted);

    // Without metrics nothing can be measured, so the start size is returned for every row, even
    // those that would shrink.
    UI bare(&f.store, f.assets(), nullptr);
    QCOMPARE(bare.fit_font_size(text, max_w, start, min), start);
}

// Widths that do not grow in proportion to the size: the fit is still the
// one a walk down from the start finds.
void TestUiKit::fit_font_size_off_proportion()
{
    struct Curve final : TextMetrics
    {
        // A plain function pointer is enough, since the lambdas below capture nothing.
        double (*of)(double);
        explicit Curve(double (*f)(double)) : of(f) {}
        double width(const QString &, double size, bool) const override { return of(size); }
    };
    const Curve padded([](double size) { return 100.0 + size; });
    const Curve squared([](double size) { return size * size; });
    const Curve stepped([](double size) { return size < 18 ? 50.0 : 400.0; });
    // The leading :: is needed, because inside this class the bare name means the test slot. 100 +
    // 15 is exactly 115, so 15 fits; the text is empty, yet it is measured like any other.
    QCOMPARE(::fit_font_size(&padded, {}, 115, 30), 15);
    // Only size 5 would fit, which is under the default minimum, so the answer is 11.
    QCOMPARE(::fit_font_size(&padded, {}, 105, 30), 11);
    QCOMPARE(::fit_font_size(&squared, {}, 400, 30), 20);
    QCOMPARE(::fit_font_size(&squared, {}, 401, 30), 20);
    // 29 × 29 = 841 fits and 30 × 30 = 900 does not. Shrinking 30 in proportion to the width would
    // also land near 29.98, so the answer has to be checked against a real measurement.
    QCOMPARE(::fit_font_size(&squared, {}, 899, 30), 29);
    // The start measures 400, and scaling by 60 / 400 would suggest 4.5, far below the true
    // answer: everything under 18 is 50 wide, so 17 fits.
    QCOMPARE(::fit_font_size(&stepped, {}, 60, 30), 17);
}

// A box not laid out yet has no room; measuring its text there would make a
// font for each size walked, never to be shown.
void TestUiKit::no_room_is_not_measured()
{
    struct Counted final : TextMetrics
    {
        // Mutable because width() is const in the interface, yet has to count its calls.
        mutable int asked = 0;
        double width(const QString &text, double size, bool) const override
        {
            ++asked;
            return text.size() * size;
        }
    };
    const Counted metrics;
    const QString text(10, u'ب');
    QCOMPARE(::fit_font_size(&metrics, text, 0.0, 20), FIT_MIN_SIZE);
    QCOMPARE(::fit_font_size(&metrics, text, -30.0, 20), FIT_MIN_SIZE);
    // A button without size has no room for its text either: it must report wrapping without
    // asking the metrics. The negative sizes below take the same way out.
    const IconButtonLook empty = IconButtonLook::of(&metrics, text, 0, 0, {}, {}, {}, true);
    QVERIFY(empty.wrap);
    QVERIFY(IconButtonLook::of(&metrics, text, -16, -16, {}, {}, {}, true).wrap);
    QCOMPARE(metrics.asked, 0);

    // With real room the same metrics are used: 10 characters cost 10 units a point, so 150 gives
    // 15. This shows that the count of 0 above came from the early answer and not from a broken
    // counter.
    QCOMPARE(::fit_font_size(&metrics, text, 150.0, 20), 15);
    QVERIFY(metrics.asked > 0);
}

void TestUiKit::icons_are_looked_for_once()
{
    UiFixture f;
    QVERIFY(f.ui.has_icon("heart"));
    QVERIFY(!f.ui.has_icon("nothing"));
    // Two names, two lookups: a missing icon costs one just like a present one. The icon_url()
    // calls that follow must use the remembered answers, since the count is still 2 at the end.
    QCOMPARE(f.ui.icon_lookups(), 2);
    QVERIFY(f.ui.icon_url("heart").startsWith("file:"));
    QVERIFY(f.ui.icon_url("heart").endsWith("/icons/heart.png"));
    QCOMPARE(f.ui.icon_url("nothing"), QString());

    // The answers are remembered: a picture that appears later, or one that
    // goes away, is not looked for again.
    f.write_asset(QStringLiteral("icons/nothing.png"), "png");
    QFile::remove(f.assets_dir.filePath("icons/heart.png"));
    QVERIFY(!f.ui.has_icon("nothing"));
    QVERIFY(f.ui.has_icon("heart"));
    QCOMPARE(f.ui.icon_lookups(), 2);

    // A name is a name, never a path.
    f.write_asset(QStringLiteral("art/mascot.png"), "png");
    // The file was just written at the place this name leads to from the icons folder, so the
    // answer is no because the name is refused, not because the file is missing.
    QVERIFY(!f.ui.has_icon("../art/mascot"));
    QVERIFY(!f.ui.has_icon(""));
}

void TestUiKit::title_layout()
{
    UiFixture f;
    // "abcd" at 20 pt: 4 × 20 × 0.5 = 40 units; icon 22, gap 8, group 70.
    TitleLayout t = f.ui.title("heart", "abcd", 20, QSizeF(300, 60));
    // The text stands left of the icon. The group is centred, (300 − 70) / 2 = 115, and the icon
    // follows the text and the gap: 115 + 40 + 8 = 163. Its top is (60 − 22) / 2 = 19.
    QVERIFY(t.with_icon);
    QVERIFY(near(t.icon_side, 22));
    QVERIFY(near(t.gap, 8));
    QVERIFY(near(t.group, 70));
    QVERIFY(near(t.left, 115));
    QVERIFY(near(t.text_x, 115));
    QVERIFY(near(t.text_w, 40));
    QVERIFY(near(t.icon_x, 163));
    QVERIFY(near(t.icon_y, 19));

    // Without the picture the text keeps the same place.
    const TitleLayout bare = f.ui.title("nothing", "abcd", 20, QSizeF(300, 60));
    QVERIFY(!bare.with_icon);
    QVERIFY(near(bare.text_x, t.text_x));
    QVERIFY(near(bare.text_w, t.text_w));

    // Naming no icon at all: the text alone is centred.
    const TitleLayout plain = f.ui.title("", "abcd", 20, QSizeF(300, 60));
    QVERIFY(!plain.with_icon);
    QVERIFY(near(plain.text_x, 130));
    QVERIFY(near(plain.text_w, 40));

    // Wider than the box: the group is the box, the text at least 1 wide.
    t = f.ui.title("heart", QString(50, u'x'), 20, QSizeF(100, 60));
    // The text is what gives way: 50 characters would need 500, and the box leaves it 100 − 22 − 8
    // = 70. The icon keeps its size and starts at 70 + 8 = 78.
    QVERIFY(near(t.group, 100));
    QVERIFY(near(t.left, 0));
    QVERIFY(near(t.text_w, 70));
    QVERIFY(near(t.icon_x, 78));
    t = f.ui.title("heart", QString(50, u'x'), 40, QSizeF(30, 60));
    QVERIFY(near(t.group, 30));
    // The icon and gap use up the whole box here; the lower limit keeps the text width from
    // reaching zero or below.
    QCOMPARE(t.text_w, 1.0);

    // The map form given to the views must carry the same numbers as the struct for the same
    // input.
    const QVariantMap map = f.ui.title_layout("heart", "abcd", 20, 300, 60);
    QCOMPARE(map.value("text_w").toDouble(), 40.0);
    QCOMPARE(map.value("with_icon").toBool(), true);
}

void TestUiKit::icon_button_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accent_col");
    QTest::addColumn<QString>("tint");
    QTest::addColumn<double>("text_w");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<bool>("wrap");

    // Box 200 × 50: pad 8, chip 34; with an icon T = 200 − 53.2 − 8 = 138.8.
    // Start int(50 × 0.34) = 17; "abcd" is 34 wide at 17 and fits.
    QTest::newRow("icon, theme accent") << "coin" << "abcd" << "" << "#31b8ac" << 138.8 << 17 << false;
    QTest::newRow("icon, own tint") << "coin" << "abcd" << "#f2c230" << "#f2c230" << 138.8 << 17 << false;
    // An own tint with zero alpha counts as not given, so the theme's accent is used and not an
    // invisible colour.
    QTest::newRow("transparent tint means none") << "coin" << "abcd" << "#00f2c230" << "#31b8ac" << 138.8 << 17
                                                 << false;
    // Without the icon the text takes the chip's room: 200 − 16 − 8 = 176.
    QTest::newRow("missing icon") << "nothing" << "abcd" << "" << "#31b8ac" << 176.0 << 17 << false;
    // 20 chars: 10 units a point; 138.8 / 10 = 13.9 → 13.
    QTest::newRow("fitted down") << "coin" << QString(20, u'x') << "" << "#31b8ac" << 138.8 << 13 << false;
    // 40 chars are too wide even at 11: they wrap.
    QTest::newRow("wraps at the floor") << "coin" << QString(40, u'x') << "" << "#31b8ac" << 138.8 << 11 << true;
}

void TestUiKit::icon_button()
{
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QString, accent_col);
    QFETCH(QString, tint);
    QFETCH(double, text_w);
    QFETCH(int, font_size);
    QFETCH(bool, wrap);
    UiFixture f;
    const QVariantMap look = f.ui.icon_button_look(icon, text, 200, 50, {}, accent_col);
    QCOMPARE(look.value("tint").toString(), tint);
    QCOMPARE(look.value("hover_border").toString(), tint);
    QCOMPARE(look.value("text_w").toDouble(), text_w);
    QCOMPARE(look.value("font_size").toInt(), font_size);
    QCOMPARE(look.value("wrap").toBool(), wrap);
    // The chip's measures below are expected for the missing icon too; only this flag tells the
    // view not to draw it.
    QCOMPARE(look.value("with_icon").toBool(), icon == "coin");
    QCOMPARE(look.value("bg").toString(), QStringLiteral("#232a3d"));
    QCOMPARE(look.value("radius").toInt(), 16);
    QCOMPARE(look.value("pad").toDouble(), 8.0);
    // The chip fills the height between the pads, 50 − 2 × 8 = 34, and sits at the right end: 200
    // − 8 − 34 = 158.
    QCOMPARE(look.value("chip").toDouble(), 34.0);
    QCOMPARE(look.value("chip_x").toDouble(), 158.0);
    QCOMPARE(look.value("chip_radius").toInt(), 10);
    QCOMPARE(look.value("icon_side").toDouble(), 34 * 0.62);
    // Half of what the icon leaves free, (1 − 0.62) / 2 = 0.19 of the chip, which centres the icon
    // in it.
    QCOMPARE(look.value("icon_inset").toDouble(), 34 * 0.19);
    QCOMPARE(look.value("shadow_colour").toString(), QStringLiteral("#59000000"));
}

void TestUiKit::tile_look_data()
{
    QTest::addColumn<double>("side");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("border_width");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<int>("outline_width");

    // The shadow belongs to the selected state alone; the other measures depend on the side and
    // not on the state, as the next row shows.
    QTest::newRow("76 at rest") << 76.0 << false << 16 << 2 << 0 << 39 << 2;
    QTest::newRow("76 selected") << 76.0 << true << 16 << 2 << 7 << 39 << 2;
    // Fractions are cut off, not rounded: 0.52 of 43.776 is 22.76 and gives 22, and 0.22 of it is
    // 9.63 and gives 9. The border and outline stay at 2, as on the larger tile.
    QTest::newRow("43.776 selected") << 43.776 << true << 9 << 2 << 4 << 22 << 2;
    QTest::newRow("120 selected") << 120.0 << true << 26 << 3 << 12 << 62 << 3;
}

void TestUiKit::tile_look()
{
    QFETCH(double, side);
    QFETCH(bool, hot);
    QFETCH(int, radius);
    QFETCH(int, border_width);
    QFETCH(int, shadow);
    QFETCH(int, font_size);
    QFETCH(int, outline_width);
    UiFixture f;
    f.store.theme_active = QStringLiteral("neon");
    const TileLook look = TileLook::of(f.ui.palette(), side, hot, 0.5);
    QCOMPARE(look.radius, radius);
    QCOMPARE(look.border_width, border_width);
    QCOMPARE(look.shadow, shadow);
    QCOMPARE(look.font_size, font_size);
    QCOMPARE(look.outline_width, outline_width);
    QCOMPARE(look.opacity, 0.5);
    // The border, outline and shadow are shades of the tile's own colour, so a selected tile
    // changes all of them together.
    const Colour c = hot ? Colour::rgb(0xd8a545) : Colour::rgb(0x46371f);
    QCOMPARE(look.colour, c);
    QCOMPARE(look.border, c.lightened(0.22));
    QCOMPARE(look.outline, c.darkened(0.45));
    QCOMPARE(look.shadow_colour.name(), c.at_alpha(0.55).name());
}

void TestUiKit::button_look()
{
    UiFixture f;
    const QVariantMap look = f.ui.button_look();
    QCOMPARE(look.value("bg").toString(), QStringLiteral("#3a4160"));
    QCOMPARE(look.value("border").toString(), Colour::rgb(0x3a4160).lightened(0.18).name());
    QCOMPARE(look.value("hover_bg").toString(), Colour::rgb(0x3a4160).lightened(0.12).name());
    // The glow is lightened first and then given its alpha; the result is compared as a name,
    // alpha included.
    QCOMPARE(look.value("hover_shadow").toString(), Colour::rgb(0x3a4160).lightened(0.3).at_alpha(0.35).name());
    QCOMPARE(look.value("radius").toDouble(), 16.0);
    QCOMPARE(look.value("pad_x").toDouble(), 14.0);
    QCOMPARE(look.value("pad_y").toDouble(), 10.0);
    QCOMPARE(f.ui.button_look("#31b8ac").value("bg").toString(), QStringLiteral("#31b8ac"));
    // A text that does not parse as a colour is passed over for the default, so a wrong name
    // cannot leave a button without a background.
    QCOMPARE(f.ui.button_look("teal").value("bg").toString(), QStringLiteral("#3a4160"));
}

void TestUiKit::ornaments_are_seeded_by_the_theme()
{
    UiFixture f;
    const QVariantList first = f.ui.ornaments();
    QCOMPARE(first.size(), Ornament::COUNT);
    QCOMPARE(f.ui.ornaments(), first);
    f.store.theme_active = QStringLiteral("sunset");
    const QVariantList sunset = f.ui.ornaments();
    QVERIFY(sunset != first);
    // Going back to the first theme must bring back the first pattern exactly: it depends on the
    // theme and the window, not on how many patterns were made before.
    f.store.theme_active = QStringLiteral("classic");
    QCOMPARE(f.ui.ornaments(), first);

    for (const QString &theme : Store::THEME_IDS) {
        const QSizeF window(360, 640);
        const QList<Ornament> pattern = Ornament::pattern(theme, window);
        QCOMPARE(pattern.size(), 7);
        const Colour ink = Palette::of(theme).ink;
        for (const Ornament &o : pattern) {
            // Sizes are whole numbers, cut off from 2 to 5 percent of the height: for 640 that is
            // 12.8 to 32, so 12 is allowed.
            QVERIFY(o.font_size >= int(640 * 0.02) && o.font_size <= int(640 * 0.05));
            QVERIFY(o.alpha >= 0.05 && o.alpha <= 0.1);
            // Positions stop 40 short of the right and bottom edges: 360 − 40 and 640 − 40.
            QVERIFY(o.x >= 0 && o.x <= 320);
            QVERIFY(o.y >= 0 && o.y <= 600);
            QCOMPARE(o.colour.rgb_value(), ink.rgb_value());
        }
    }
    // The seed is the theme id's hash: the first draw decides the first size.
    Rng rng(string_hash(QStringView(u"classic")));
    // Dividing by 2³² − 1 maps a draw to 0 to 1 with both ends included. A draw of 0.5 would give
    // 1280 × 0.035 = 44.8, so 44. Drawing anything else ahead of the size would change every
    // pattern and fail here.
    const double u = double(rng.next()) / 4294967295.0;
    QCOMPARE(Ornament::pattern("classic", QSizeF(720, 1280)).first().font_size, int(1280 * (0.02 + 0.03 * u)));
}

void TestUiKit::blobs_stay_in_their_ranges()
{
    // A fixed seed gives the same blobs on every run, so a failure can be repeated.
    Rng rng(99);
    const QSizeF window(720, 1280);
    const QList<Blob> blobs = Blob::scatter(rng, 40, window);
    QCOMPARE(blobs.size(), 40);
    double min_dx = 0;
    double max_dx = 0;
    for (const Blob &b : blobs) {
        // The side is 0.3 to 0.6 of the width: 216 to 432 for 720.
        QVERIFY(b.side >= 216 && b.side <= 432);
        // A blob may hang over an edge, but its centre stays within the window, hence the half
        // side on both limits.
        QVERIFY(b.x >= -b.side / 2 && b.x <= 720 - b.side / 2);
        QVERIFY(b.y >= -b.side / 2 && b.y <= 1280 - b.side / 2);
        QVERIFY(qAbs(b.dx) <= 90 && qAbs(b.dy) <= 90);
        QVERIFY(b.out_seconds >= 6 && b.out_seconds <= 11);
        QVERIFY(b.back_seconds >= 6 && b.back_seconds <= 11);
        min_dx = std::min(min_dx, b.dx);
        max_dx = std::max(max_dx, b.dx);
    }
    // The range check alone would accept blobs that do not move at all; among 40 of them some must
    // drift clearly to each side.
    QVERIFY(min_dx < -30 && max_dx > 30);

    UiFixture f;
    QCOMPARE(f.ui.blobs().size(), 5);
    QCOMPARE(f.ui.blobs(2).size(), 2);
    // A fresh generator each time: no two sets alike.
    QVERIFY(f.ui.blobs() != f.ui.blobs());
}

void TestUiKit::blob_drift_goes_out_and_back()
{
    Blob b;
    b.dx = 80;
    b.dy = -40;
    b.out_seconds = 6;
    b.back_seconds = 10;
    struct Point
    {
        double t;
        double f;
    };
    // One round lasts 6 + 10 = 16 seconds. At 11 the blob is 5 of 10 seconds into its way back, so
    // half way; at 19 it is 3 seconds into the next round. The middle and end points would suit a
    // straight line as well; only 1.5 seconds, with 0.146 in place of 0.25, shows the sine easing.
    for (const Point &p : {Point{0, 0}, Point{3, 0.5}, Point{6, 1}, Point{11, 0.5}, Point{16, 0}, Point{19, 0.5},
                           Point{1.5, (1 - std::cos(M_PI / 4)) / 2}}) {
        const QPointF at = b.offset_at(p.t);
        QVERIFY2(near(at.x(), 80 * p.f) && near(at.y(), -40 * p.f), qPrintable(QString::number(p.t)));
    }
    QCOMPARE(ease_in_out_sine(0), 0.0);
    QCOMPARE(ease_in_out_sine(1), 1.0);
}

void TestUiKit::burst_particles()
{
    Rng rng(5);
    const QList<BurstParticle> particles = Burst::release(rng, 200);
    QCOMPARE(particles.size(), 200);
    int upward = 0;
    int downward = 0;
    for (const BurstParticle &p : particles) {
        QVERIFY(p.speed >= 120 && p.speed <= 260);
        QVERIFY(p.scale >= 3 && p.scale <= 6);
        QVERIFY(p.angle >= -M_PI && p.angle <= M_PI);
        // The two components must be the speed split by the angle, with nothing lost.
        QVERIFY(near(std::hypot(p.vx(), p.vy()), p.speed));
        (p.vy() < 0 ? upward : downward) += 1;
        // Gravity pulls every particle down by ½ g t² beyond its straight flight.
        const QPointF at = p.offset_at(0.4);
        QVERIFY(near(at.x(), p.vx() * 0.4));
        // Downward is positive, so gravity is added: after 0.4 seconds it accounts for 0.5 × 500 ×
        // 0.16 = 40 units. The sideways motion above has no such term.
        QVERIFY(near(at.y(), p.vy() * 0.4 + 0.5 * 500 * 0.16));
        // Its life ends at 0.5 s: it goes no further.
        QCOMPARE(p.offset_at(0.9), p.offset_at(0.5));
        QCOMPARE(p.opacity_at(0), 1.0);
        QCOMPARE(p.opacity_at(0.5), 0.0);
    }
    // Around 100 of 200 are expected each way; the loose limit of 50 only rules out a burst that
    // leans to one side.
    QVERIFY(upward > 50 && downward > 50);

    UiFixture f;
    QCOMPARE(f.ui.burst().size(), 14);
    const QVariantMap first = f.ui.burst(3).first().toMap();
    // The size given to the views runs from 6 to 12, double the 3 to 6 that the particle's scale
    // may have.
    QVERIFY(first.value("size").toDouble() >= 6 && first.value("size").toDouble() <= 12);
}

QTEST_GUILESS_MAIN(TestUiKit)
#include "test_ui_kit.moc"
