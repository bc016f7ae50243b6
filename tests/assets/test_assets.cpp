// The packaged fonts, icons, mascot pictures and sounds: each one is where the game looks
// for it, loads with Qt, and is fit for its use.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QtEndian>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// ZARNIVAN_SOURCE_DIR has to expand to a string literal, because it is joined with "/assets/" at
// compile time. The argument is relative to that folder.
QString asset(const QString &relative)
{
    return QStringLiteral(ZARNIVAN_SOURCE_DIR "/assets/") + relative;
}

const QString VAZIR_REGULAR = QStringLiteral("fonts/Vazirmatn-Regular.ttf");
const QString VAZIR_BOLD = QStringLiteral("fonts/Vazirmatn-Bold.ttf");
const QString EMOJI = QStringLiteral("fonts/NotoEmoji-Regular.ttf");

// Every letter of the Persian alphabet, the Persian digits, the marks Persian spelling
// needs (hamza, kasra, ZWNJ), and the punctuation and ornament the screens print.
const QString PERSIAN_TEXT = QString::fromUtf8(
    "اآبپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیءأؤئۀ"
    "۰۱۲۳۴۵۶۷۸۹"
    "\u0654\u0650\u064E\u064F\u0651\u200C"
    "،؛؟«»۞×•—…");

// The emoji that the screens draw (menu, play, treasury, records, settings, board, sharing).
const char *const GAME_EMOJI[] = {"🪙", "🔥", "⏪", "🔀", "💡", "▶", "📤", "📜", "⛓",
                                  "✔", "✨", "🗓", "🏺", "🔒", "🗝", "✖", "🏆", "✅",
                                  "↩", "⚙", "🔔", "🗑", "❗", "❤", "🌍", "👤", "🥇",
                                  "🥈", "🥉", "🟩", "🟨", "💎"};

// File stems: each name is looked up as icons/<name>.png.
const char *const ICON_NAMES[] = {"settings", "heart", "coin",    "streak", "rank",
                                  "daily",    "tasks", "records", "rush",   "fal",
                                  "board",    "shop",  "history", "cart",   "frame",
                                  "play",     "bulb",  "shield",  "key",    "dice",
                                  "back",     "shuffle"};

// File stems under sfx/, for one-shot clips only; the two music loops have their own test with
// other limits.
const char *const EFFECT_NAMES[] = {"drop",     "drop2", "drop3",   "merge", "merge2", "merge3",
                                    "bigmerge", "stone", "levelup", "coin",  "ui",     "gameover"};

// What a WAV file holds, read from its RIFF chunks.
struct Wav
{
    QString error; // empty when the file parsed
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples; // the first channel

    // Since samples holds one channel, its size over the rate is the playing time for mono and
    // stereo alike: 22050 samples at 44100 give 0.5. A zero rate gives 0, which the tests' minimum
    // lengths reject.
    double seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

// Walks the chunks in file order, remembers the format from "fmt " and returns at the first "data"
// chunk. Failure is reported through error alone, so callers check that before trusting the other
// fields.
Wav read_wav(const QString &path)
{
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wav.error = "cannot open";
        return wav;
    }
    const QByteArray bytes = file.readAll();
    const char *p = bytes.constData();
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE") {
        wav.error = "not a RIFF/WAVE file";
        return wav;
    }
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself, so a 1000-byte
    // file must say 992. This catches truncated files and trailing bytes.
    if (qFromLittleEndian<quint32>(p + 4) != quint32(bytes.size() - 8)) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool have_fmt = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(p + at + 4);
        const qsizetype body = at + 8;
        // Checked before the body is read, since the size comes from the file and the reads below
        // go through a raw pointer.
        if (body + size > bytes.size()) {
            wav.error = "chunk " + QString::fromLatin1(id) + " runs past the end";
            return wav;
        }
        // The last field read ends at byte 16 of the body, hence the minimum size. A shorter chunk
        // is skipped and leaves have_fmt false.
        if (id == "fmt " && size >= 16) {
            wav.format = qFromLittleEndian<quint16>(p + body);
            wav.channels = qFromLittleEndian<quint16>(p + body + 2);
            wav.rate = int(qFromLittleEndian<quint32>(p + body + 4));
            wav.bits = qFromLittleEndian<quint16>(p + body + 14);
            have_fmt = true;
        } else if (id == "data") {
            // Samples can't be interpreted until the format is known, so "fmt " must come first.
            // Requiring at least one channel also keeps the frame size below above zero, without
            // which the loop would not advance.
            if (!have_fmt || wav.channels < 1 || wav.bits != 16) {
                wav.error = "data before a 16-bit fmt chunk";
                return wav;
            }
            // One 16-bit sample for each channel: 4 bytes in stereo. Stepping by whole frames
            // picks the first channel, and an incomplete last frame is left out.
            const qsizetype frame = 2 * wav.channels;
            for (qsizetype i = 0; i + frame <= size; i += frame)
                wav.samples.push_back(qFromLittleEndian<qint16>(p + body + i));
            return wav;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a size of 3
        // moves on by 4 past the header.
        at = body + size + (size & 1);
    }
    wav.error = "no data chunk";
    return wav;
}

// Largest distance from zero, 0 for no samples. Widening to int matters for -32768, whose
// magnitude 32768 does not fit in 16 bits.
int peak(const std::vector<std::int16_t> &s)
{
    int m = 0;
    for (std::int16_t x : s)
        m = std::max(m, std::abs(int(x)));
    return m;
}

// How sharply the signal bends where the loop wraps round, as a multiple of the sharpest
// bend in the few milliseconds on either side: at most about 1 for a loop that joins
// without a click, far more for a jump or a kink at the seam.
double seam_ratio(const std::vector<std::int16_t> &s)
{
    // Needs at least 200 samples: the modulo fails on an empty clip, and n - k would wrap round on
    // a very short one.
    const std::size_t n = s.size();
    const std::size_t window = 200;
    auto bend = [&](std::size_t i) { // second difference centred on sample i, cyclic
        // A straight run such as -100, 0, 100 bends by 0, while a jump 0, 0, 1000 bends by 1000.
        // Adding n before subtracting 1 keeps the unsigned index from going below zero at i = 0.
        const int a = s[(i + n - 1) % n], b = s[i], c = s[(i + 1) % n];
        return std::abs(a - 2 * b + c);
    };
    // Starts at 1, not 0, so a silent stretch does not cause a division by zero.
    int nearby = 1;
    // Starting at 2 keeps the seam out of its own yardstick: bend(n - 2) reaches only up to the
    // last sample, while bend(n - 1) already reads sample 0.
    for (std::size_t k = 2; k < window; ++k)
        nearby = std::max({nearby, bend(k), bend(n - k)});
    // These are the two bends that span the seam, one centred on the first sample and one on the
    // last.
    return double(std::max(bend(0), bend(n - 1))) / nearby;
}

// A test signal with the given number of cycles spread over n samples. A whole number of cycles
// joins its own start smoothly; a fraction does not.
std::vector<std::int16_t> sine(double cycles, std::size_t n)
{
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = std::int16_t(std::lround(20000 * std::sin(2 * M_PI * cycles * double(i) / double(n))));
    return s;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for its namesake,
// which then runs once per row and reads it with QFETCH. As the class is declared in a .cpp, the
// moc output is included at the end.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void fonts_load_data();
    void fonts_load();
    void vazirmatn_covers_persian_data();
    void vazirmatn_covers_persian();
    void emoji_font_covers_game_emoji_data();
    void emoji_font_covers_game_emoji();
    void text_table_symbols_have_a_font();

    void icons_are_white_on_transparent_data();
    void icons_are_white_on_transparent();
    void mascot_portraits();

    void effects_are_short_clean_clips_data();
    void effects_are_short_clean_clips();
    void seam_check_finds_a_click();
    void music_layers_loop_in_step();
    void sounds_fit_the_size_budget();
};

void TestAssets::fonts_load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::newRow("regular") << VAZIR_REGULAR << "Vazirmatn";
    QTest::newRow("bold") << VAZIR_BOLD << "Vazirmatn";
    QTest::newRow("emoji") << EMOJI << "Noto Emoji";
}

void TestAssets::fonts_load()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    // The family list is asked for by this id, so a copy of the font installed on the system
    // cannot satisfy the check.
    const int id = QFontDatabase::addApplicationFont(asset(file));
    QVERIFY2(id >= 0, qPrintable(file + " does not load"));
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(family));
    QFontDatabase::removeApplicationFont(id);
}

void TestAssets::vazirmatn_covers_persian_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("regular") << VAZIR_REGULAR;
    QTest::newRow("bold") << VAZIR_BOLD;
}

void TestAssets::vazirmatn_covers_persian()
{
    QFETCH(QString, file);
    // QRawFont reads this one file without font fallback, so a missing letter isn't hidden by
    // another font that has it.
    const QRawFont font(asset(file), 24);
    QVERIFY(font.isValid());
    // Gaps are collected and reported together, so one run names every missing character.
    QStringList missing;
    for (char32_t c : PERSIAN_TEXT.toUcs4())
        if (!font.supportsCharacter(c))
            missing << QString::number(c, 16);
    QVERIFY2(missing.isEmpty(), qPrintable("no glyph for U+" + missing.join(" U+")));
    // The two faces must differ, or bold text would not be bold.
    QCOMPARE(font.weight(), file == VAZIR_BOLD ? int(QFont::Bold) : int(QFont::Normal));
}

void TestAssets::emoji_font_covers_game_emoji_data()
{
    QTest::addColumn<QString>("emoji");
    for (const char *e : GAME_EMOJI) {
        const QString text = QString::fromUtf8(e);
        // The row is named by code point, such as U+1F525 for the flame, which keeps test names in
        // ASCII.
        QTest::newRow(qPrintable(QString("U+%1").arg(text.toUcs4().first(), 0, 16).toUpper()))
            << text;
    }
}

void TestAssets::emoji_font_covers_game_emoji()
{
    QFETCH(QString, emoji);
    const QRawFont font(asset(EMOJI), 24);
    QVERIFY(font.isValid());
    // toUcs4 is needed because many emoji take two UTF-16 units; only the first code point is
    // looked up.
    QVERIFY2(font.supportsCharacter(emoji.toUcs4().first()), qPrintable(emoji));
    // Emoji written with the emoji variation selector must not show a box for it.
    QVERIFY(font.supportsCharacter(char32_t(0xFE0F)));
}

void TestAssets::text_table_symbols_have_a_font()
{
    const QFileInfoList tables = QDir(asset("i18n")).entryInfoList(QDir::Files);
    if (tables.isEmpty())
        QSKIP("no text table packaged yet");
    const QRawFont regular(asset(VAZIR_REGULAR), 24);
    const QRawFont emoji(asset(EMOJI), 24);
    QStringList missing;
    for (const QFileInfo &table : tables) {
        QFile f(table.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (char32_t c : text.toUcs4()) {
            // Only characters of category So, where most emoji fall, are examined. Letters,
            // punctuation and maths signs such as × have other categories and are passed over.
            if (QChar::category(c) != QChar::Symbol_Other)
                continue;
            // Either font is enough, since a symbol may be drawn from the text face or from the
            // emoji face.
            if (!regular.supportsCharacter(c) && !emoji.supportsCharacter(c))
                missing << table.fileName() + ": U+" + QString::number(c, 16).toUpper();
        }
    }
    // A symbol used several times in one table would otherwise be listed for each use.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable("no font draws " + missing.join(", ")));
}

void TestAssets::icons_are_white_on_transparent_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : ICON_NAMES)
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestAssets::icons_are_white_on_transparent()
{
    QFETCH(QString, name);
    QImage image(asset("icons/" + name + ".png"));
    QVERIFY2(!image.isNull(), qPrintable(name + ".png does not load"));
    QVERIFY(image.width() >= 128);
    QCOMPARE(image.height(), image.width());
    QVERIFY(image.hasAlphaChannel());
    // Comes after the alpha check because ARGB32 has an alpha channel whatever the file held.
    image = image.convertToFormat(QImage::Format_ARGB32);
    int clear = 0, solid = 0, tinted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            const int a = qAlpha(px);
            if (a == 0)
                ++clear;
            // Alpha between 1 and 199 counts as neither clear nor solid, which leaves room for
            // soft edges; from 64 up the colour is still checked.
            if (a >= 200)
                ++solid;
            // The kit tints icons by colour, so every visible pixel must be white.
            if (a >= 64 && (qRed(px) < 240 || qGreen(px) < 240 || qBlue(px) < 240))
                ++tinted;
        }
    }
    const int area = image.width() * image.height();
    // For a 128 by 128 icon the area is 16384, so more than 5461 pixels must be fully clear and
    // more than 327 nearly opaque. The first limit rejects a filled background, the second an
    // almost empty picture.
    QVERIFY2(clear > area / 3, "the background is not transparent");
    QVERIFY2(solid > area / 50, "the icon has almost nothing drawn");
    QCOMPARE(tinted, 0);
}

void TestAssets::mascot_portraits()
{
    QImage pictures[2];
    const char *const files[2] = {"art/mascot.png", "art/mascot_cheer.png"};
    for (int i = 0; i < 2; ++i) {
        QImage image(asset(files[i]));
        QVERIFY2(!image.isNull(), files[i]);
        QVERIFY(image.hasAlphaChannel());
        QVERIFY(image.width() >= 256);
        QCOMPARE(image.height(), image.width());
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Index of the last row and column, as the picture is square.
        const int e = image.width() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(e, 0), QPoint(0, e), QPoint(e, e)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Clear corners alone would also pass for an empty picture; an opaque centre shows that
        // something is drawn.
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        pictures[i] = image;
    }
    // Both pictures are in the same format by now, so a difference lies in their size or pixels
    // and not in how the files were stored.
    QVERIFY2(pictures[0] != pictures[1], "the cheering portrait is the usual one");
}

void TestAssets::effects_are_short_clean_clips_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : EFFECT_NAMES)
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestAssets::effects_are_short_clean_clips()
{
    QFETCH(QString, name);
    const Wav wav = read_wav(asset("sfx/" + name + ".wav"));
    QVERIFY2(wav.error.isEmpty(), qPrintable(wav.error));
    // Format tag 1 is plain PCM, the only layout for which the samples read are direct amplitudes.
    QCOMPARE(wav.format, 1);
    QCOMPARE(wav.bits, 16);
    // Also guarantees that samples is not empty, which front() and back() below need: QVERIFY
    // leaves the test on failure.
    QVERIFY(wav.seconds() > 0.02);
    QVERIFY2(wav.seconds() < 1.5, qPrintable(QString::number(wav.seconds()) + " s"));
    const int top = peak(wav.samples);
    // A peak at full scale suggests cut-off waves. With the next check, the peak has to lie from
    // 4096 to 32766.
    QVERIFY2(top < 32767, "the clip is clipped");
    QVERIFY2(top > 32767 / 8, "the clip is nearly silent");
    // A one-shot that starts or stops away from zero clicks.
    QVERIFY(std::abs(int(wav.samples.front())) < 328);
    // 328 is about 1% of full scale.
    QVERIFY(std::abs(int(wav.samples.back())) < 328);
}

void TestAssets::seam_check_finds_a_click()
{
    QVERIFY(seam_ratio(sine(37.0, 4410)) <= 1.0);
    // Half a cycle left over makes the wave turn back at the seam: a bend of about 2136 against
    // about 57 nearby, a ratio near 37. The whole-cycle signal above must stay within 1.
    QVERIFY(seam_ratio(sine(37.5, 4410)) > 2.0);
}

void TestAssets::music_layers_loop_in_step()
{
    const Wav calm = read_wav(asset("sfx/music_calm.wav"));
    const Wav energy = read_wav(asset("sfx/music_energy.wav"));
    for (const Wav *w : {&calm, &energy}) {
        QVERIFY2(w->error.isEmpty(), qPrintable(w->error));
        QCOMPARE(w->format, 1);
        QCOMPARE(w->bits, 16);
        // An empty or very short loop stops here, before seam_ratio divides by its length.
        QVERIFY(w->seconds() >= 8.0);
        QVERIFY(peak(w->samples) < 32767);
        QVERIFY(peak(w->samples) > 32767 / 4);
        QVERIFY2(seam_ratio(w->samples) <= 1.0, "the loop clicks where it wraps round");
    }
    // Played together from the same start, they stay in step only if they are equally long.
    QCOMPARE(energy.rate, calm.rate);
    // With equal rates, a difference of one sample would grow by one more on every pass, so the
    // counts must match exactly.
    QCOMPARE(energy.samples.size(), calm.samples.size());
}

void TestAssets::sounds_fit_the_size_budget()
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(asset("sfx")).entryInfoList(QDir::Files))
        total += f.size();
    // A missing or empty folder lists no files and would otherwise pass the upper limit.
    QVERIFY(total > 0);
    // The limit is 8 MiB, 8388608 bytes, for effects and music together.
    QVERIFY2(total < 8 * 1024 * 1024, qPrintable(QString::number(total) + " bytes"));
}

// Supplies main(), which creates the application object before the slots run; the font database
// needs one.
QTEST_MAIN(TestAssets)
#include "test_assets.moc"
