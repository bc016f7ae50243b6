// The kit's GUI half on the packaged assets: the fonts load with the emoji
// fallback and measure Persian text, fitting works on real widths, icons
// are decoded once and tinted, and pictures come as the file would give them.
#include "kit/font_set.h"
#include "kit/icon_provider.h"
#include "kit/picture_provider.h"
#include "service_fixture.h"
#include "look/ui_kit.h"
#include "services/character.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <future>
#include <memory>

// Checks fonts, text fitting, icons and pictures against the real packaged assets, with each test
// building its own providers so that counts start from zero. The two image providers are tested by
// what they return and by their counters: decodes() tells how often a file was really read,
// waiting() how many images made ahead have not been collected. An image made ahead must equal the
// one a plain request gives, and it is handed out just for the same name and size. What is missing
// must still give something usable: a measurable width, or a transparent image of the size asked.
class TestKitAssets : public QObject
{
    Q_OBJECT
private slots:
    void fonts_load_with_emoji_fallback_data();
    void fonts_load_with_emoji_fallback();
    void fonts_missing();
    void fitting_on_real_widths();
    void icons_decode_once_and_tint();
    void icons_decoded_ahead_are_kept_once();
    void missing_icon_is_transparent();
    void icons_fitted_ahead_are_those_asked_for_data();
    void icons_fitted_ahead_are_those_asked_for();
    void pictures_decode_as_files_do_data();
    void pictures_decode_as_files_do();
    void a_picture_decoded_ahead_goes_to_its_size();
};

void TestKitAssets::fonts_load_with_emoji_fallback_data()
{
    QTest::addColumn<bool>("on_a_thread");
    QTest::newRow("added here") << false;
    // As the app starts: the files are added on a thread of their own.
    QTest::newRow("added on another thread") << true;
}

void TestKitAssets::fonts_load_with_emoji_fallback()
{
    QFETCH(bool, on_a_thread);
    const Assets assets = Assets::packaged();
    // The task captures the assets by value, so it does not lean on this function's locals. Both
    // ways of building must pass the same checks below.
    const std::unique_ptr<FontSet> made
        = on_a_thread ? std::make_unique<FontSet>(
                            std::async(std::launch::async, [assets] { return FontSet::add_packaged(assets); }))
                      : std::make_unique<FontSet>(assets);
    const FontSet &fonts = *made;
    QVERIFY(fonts.has_text_fonts());
    QVERIFY(fonts.has_emoji());
    QCOMPARE(fonts.family(), QStringLiteral("Vazirmatn"));
    const QFont bold = fonts.font(20, true);
    // Two families in a fixed order: the text font first, then the emoji font, which is used for
    // characters the first one lacks.
    QCOMPARE(bold.families().size(), 2);
    QCOMPARE(bold.families().first(), QStringLiteral("Vazirmatn"));
    QVERIFY(bold.bold());
    // QFont keeps the name it was asked for even when no such font exists. QFontInfo tells which
    // font was really matched, so this fails if the file did not load.
    QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Vazirmatn"));

    const QString text = QStringLiteral("ضرب‌المثل");
    const double at20 = fonts.width(text, 20, true);
    QVERIFY(at20 > 0);
    // Twice the size should give about twice the width; the factor 1.8 leaves room for rounding.
    QVERIFY(fonts.width(text, 40, true) > at20 * 1.8);
    // Equal widths would mean that the bold flag has no effect on measuring.
    QVERIFY(fonts.width(text, 20, true) > fonts.width(text, 20, false));
    // The emoji of the texts come from the fallback, which has them.
    const QFontMetricsF emoji(QFont(fonts.emoji_family(), 20));
    // These code points lie above U+FFFF and do not fit one QChar, hence the UCS-4 lookup.
    for (char32_t ch : {U'\U0001FA99', U'\U0001F525', U'\U0001F4A1', U'\U0001F4DC'})
        QVERIFY(emoji.inFontUcs4(ch));
    QCOMPARE(bold.families().last(), fonts.emoji_family());
}

// An empty folder plays the part of the assets. Nothing loads, yet text can still be measured, so
// layouts do not collapse to zero width.
void TestKitAssets::fonts_missing()
{
    QTemporaryDir empty;
    FontSet fonts{Assets(empty.path())};
    QVERIFY(!fonts.has_text_fonts());
    QVERIFY(!fonts.has_emoji());
    QVERIFY(fonts.width(QStringLiteral("abc"), 20, true) > 0);
}

void TestKitAssets::fitting_on_real_widths()
{
    // The fixture and the fonts come before the UI because it is given pointers to both; locals
    // are destroyed in reverse, so the UI goes first.
    ServiceFixture f;
    FontSet fonts(Assets::packaged());
    UI ui(&f.store, Assets::packaged(), &fonts);
    const QString text = QStringLiteral("دانه دانه جمع کن تا انبار شود");
    const int fitted = ui.fit_font_size(text, 150, 30);
    QVERIFY(fitted < 30);
    QVERIFY(fitted >= 11);
    // 11 is the floor: a text may still be too wide there, so the width is checked just for sizes
    // above it.
    if (fitted > 11)
        QVERIFY(fonts.width(text, fitted, true) <= 150);
    // One pixel more must overflow, which makes the result the largest size that fits. If it were
    // 14, the text would be within 150 at 14 and beyond it at 15.
    QVERIFY(fonts.width(text, fitted + 1, true) > 150);
    // A short text in a wide box stays at the size asked for and is not enlarged to fill it.
    QCOMPARE(ui.fit_font_size(QStringLiteral("دانه"), 500, 30), 30);
}

void TestKitAssets::icons_decode_once_and_tint()
{
    IconProvider icons(Assets::packaged());
    QSize size;
    const QImage heart = icons.requestImage(QStringLiteral("heart/31b8ac"), &size, QSize(48, 48));
    QCOMPARE(size, QSize(48, 48));
    QCOMPARE(heart.size(), QSize(48, 48));
    // A second tint and size, then no tint and no size: three requests in all, served from one
    // decode.
    icons.requestImage(QStringLiteral("heart/f2c230"), &size, QSize(96, 96));
    icons.requestImage(QStringLiteral("heart"), &size, QSize());
    QCOMPARE(icons.decodes(), 1);
    // Without a requested size the icon comes at its own, 192 by 192.
    QCOMPARE(size, QSize(192, 192));

    // Every visible pixel takes the tint; the transparent ones stay so.
    int visible = 0;
    int clear = 0;
    for (int y = 0; y < heart.height(); ++y) {
        for (int x = 0; x < heart.width(); ++x) {
            const QColor c = QColor::fromRgba(heart.pixel(x, y));
            // Opaque pixels must match the tint exactly. Partly transparent ones at the edges fall
            // in neither count.
            if (c.alpha() == 255) {
                ++visible;
                QCOMPARE(c.rgb() & 0xffffff, QColor(0x31b8ac).rgb() & 0xffffff);
            } else if (c.alpha() == 0) {
                ++clear;
            }
        }
    }
    // An image that is wholly clear or wholly filled would pass the loop, so both kinds must be
    // present among the 2304 pixels.
    QVERIFY(visible > 50);
    QVERIFY(clear > 50);
}

void TestKitAssets::icons_decoded_ahead_are_kept_once()
{
    const QStringList files = Assets::packaged().names_in(QStringLiteral("icons"));
    QVERIFY(files.contains(QStringLiteral("heart.png")));
    IconProvider plain(Assets::packaged());
    const QImage expected = plain.picture(QStringLiteral("heart"));
    {
        // The provider lives in its own scope, so it is gone before the folder checks that follow.
        IconProvider icons(Assets::packaged());
        icons.decode_all_ahead();
        // Asked for while the decoding ahead runs: the same picture, kept once.
        QCOMPARE(icons.picture(QStringLiteral("heart")), expected);
        // chopped(4) turns "heart.png" into "heart", so this relies on names with a three-letter
        // extension.
        for (const QString &file : files)
            QVERIFY(!icons.picture(file.chopped(4)).isNull());
        // One decode per file: the early request for the heart and the decoding ahead must share
        // their work and not both count.
        QCOMPARE(icons.decodes(), int(files.size()));
    }
    // A folder reached by climbing out of the assets lists nothing, just as an unknown one does.
    QVERIFY(Assets::packaged().names_in(QStringLiteral("../icons")).isEmpty());
    QVERIFY(Assets::packaged().names_in(QStringLiteral("no_such_folder")).isEmpty());
}

void TestKitAssets::missing_icon_is_transparent()
{
    IconProvider icons(Assets::packaged());
    QSize size;
    const QImage none = icons.requestImage(QStringLiteral("nothing/ffffff"), &size, QSize(40, 40));
    QCOMPARE(size, QSize(40, 40));
    QCOMPARE(QColor::fromRgba(none.pixel(20, 20)).alpha(), 0);
    icons.requestImage(QStringLiteral("nothing"), &size, QSize(40, 40));
    // A file that is not there does not count as a decode, even after two requests.
    QCOMPARE(icons.decodes(), 0);
    // picture() gives a null image for a name that leads out of the icon folder, where
    // requestImage() gives a transparent one for an unknown name.
    QVERIFY(icons.picture(QStringLiteral("../art/nabatak")).isNull());
}

void TestKitAssets::icons_fitted_ahead_are_those_asked_for_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("ahead");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<qsizetype>("left_waiting");
    QTest::newRow("at the size asked") << QStringLiteral("heart/31b8ac") << QSize(29, 29) << QSize(29, 29) << qsizetype(0);
    QTest::newRow("another colour") << QStringLiteral("coin/f2c230") << QSize(31, 31) << QSize(31, 31) << qsizetype(0);
    // A missing icon can be fitted ahead too: its transparent image waits and is collected like
    // any other.
    QTest::newRow("no such icon") << QStringLiteral("nothing/ffffff") << QSize(40, 40) << QSize(40, 40) << qsizetype(0);
    // Fitted for a size the layout then changed: kept apart, the request fitted anew.
    QTest::newRow("at another size") << QStringLiteral("shop/31b8ac") << QSize(32, 32) << QSize(37, 37) << qsizetype(1);
}

void TestKitAssets::icons_fitted_ahead_are_those_asked_for()
{
    QFETCH(QString, id);
    QFETCH(QSize, ahead);
    QFETCH(QSize, asked);
    QFETCH(qsizetype, left_waiting);
    // A second provider with nothing prepared gives the reference, so the route taken must not
    // show in the pixels or in the reported size.
    IconProvider plain(Assets::packaged());
    QSize plain_size;
    const QImage expected = plain.requestImage(id, &plain_size, asked);

    IconProvider icons(Assets::packaged());
    icons.fit_ahead(id, ahead);
    // The count is 1 at once, with no wait for the fitting to finish.
    QCOMPARE(icons.waiting(), qsizetype(1));
    QSize size;
    QCOMPARE(icons.requestImage(id, &size, asked), expected);
    QCOMPARE(size, plain_size);
    QCOMPARE(icons.waiting(), left_waiting);
    // Qt Quick keeps what it was given: the same request is not fitted ahead again.
    icons.fit_ahead(id, asked);
    // After a request has been served, fitting ahead for it adds nothing. In the last row the
    // count stays at 1, which is the unused 32 by 32 image.
    QCOMPARE(icons.waiting(), left_waiting);
}

void TestKitAssets::pictures_decode_as_files_do_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("the mascot, as a small menu asks") << Char::PORTRAIT_ASSET << QSize(164, 164) << QSize(164, 164);
    QTest::newRow("cheering, larger than drawn") << Char::CHEER_ASSET << QSize(700, 700) << QSize(700, 700);
    // An invalid size means the picture's own, 512 by 512.
    QTest::newRow("no size asked") << Char::PORTRAIT_ASSET << QSize() << QSize(512, 512);
    QTest::newRow("missing") << QStringLiteral("art/nothing.png") << QSize(40, 40) << QSize(40, 40);
    QTest::newRow("outside the assets") << QStringLiteral("../CMakeLists.txt") << QSize(40, 40) << QSize(40, 40);
}

void TestKitAssets::pictures_decode_as_files_do()
{
    QFETCH(QString, name);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    PictureProvider pictures(Assets::packaged());
    QSize size;
    const QImage given = pictures.requestImage(name, &size, requested);
    QCOMPARE(size, expected);
    QCOMPARE(given.size(), expected);

    const QString path = Assets::packaged().path(name);
    // No path means there is no file to compare with. The provider must then give a transparent
    // image of the requested size, checked at its centre.
    if (path.isEmpty()) {
        QCOMPARE(QColor::fromRgba(given.pixel(given.width() / 2, given.height() / 2)).alpha(), 0);
        return;
    }
    // What an Image given the file itself shows at that source size.
    QImageReader file(path);
    // The reader scales while it decodes, so the size must be set before read(). With no size
    // asked it is left alone.
    if (requested.isValid())
        file.setScaledSize(expected);
    QCOMPARE(given, file.read());
}

void TestKitAssets::a_picture_decoded_ahead_goes_to_its_size()
{
    PictureProvider pictures(Assets::packaged());
    const QSize side(231, 231);
    pictures.decode_ahead(Char::PORTRAIT_ASSET, side);
    QCOMPARE(pictures.waiting(), 1);
    QSize size;
    // Another size, or another picture, is decoded there and then.
    QCOMPARE(pictures.requestImage(Char::PORTRAIT_ASSET, &size, QSize(100, 100)).size(), QSize(100, 100));
    QCOMPARE(pictures.requestImage(Char::CHEER_ASSET, &size, side).size(), side);
    // Neither request matched both name and size, so the prepared picture is still there.
    QCOMPARE(pictures.waiting(), 1);
    // The matching request takes the picture out, which brings the count down to 0.
    const QImage ahead = pictures.requestImage(Char::PORTRAIT_ASSET, &size, side);
    QCOMPARE(pictures.waiting(), 0);
    QCOMPARE(ahead, PictureProvider::decode(Assets::packaged(), Char::PORTRAIT_ASSET, side));
    // Asked for again, it is decoded again: Qt Quick keeps what it shows.
    QCOMPARE(pictures.requestImage(Char::PORTRAIT_ASSET, &size, side), ahead);
}

// Fonts and font metrics need a QGuiApplication, which this main sets up.
QTEST_MAIN(TestKitAssets)
#include "test_kit_assets.moc"
