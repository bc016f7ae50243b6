// The proverb panel's layout: tokens split around their blanks, lines broken
// right to left, the picture kept only with room for it, letter boxes with
// the first letter on the right, and what the session hands the panel.
#include "game_session_fixture.h"
#include "look/proverb_layout.h"

#include <QTest>

namespace {

using Part = ProverbLayout::Part;

Puzzle::DisplayToken token(const QString &text, const QStringList &subs)
{
    Puzzle::DisplayToken t;
    t.tok = text;
    t.subs = subs;
    // A token counts as a target exactly when it has words to blank out, so the tests choose the
    // kind by passing an empty or a filled list.
    t.target = !subs.isEmpty();
    return t;
}

// Every character 10 units wide, whatever the size.
double ten_per_char(const QString &text, int)
{
    // Ignoring the font size keeps the expected positions exact, and means that shrinking the font
    // never narrows a text in these tests. Only the letter boxes change width.
    return 10.0 * double(text.size());
}

// 720 × 1280: fs 32, b 37.44, line height 51.44, side margin 22.
ProverbLayout::Frame big_frame()
{
    // The last two numbers are the panel's top edge and its height; expected heights in the tests
    // below are measured from that 100.
    return {720, 1280, 16.0, 100, 613.2};
}

} // namespace

// Makes the list known to Qt's meta-type system, through which the data table's column and QFETCH
// pass it. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Part>)

class TestProverbLayout : public QObject
{
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void sizes_follow_the_window_data();
    void sizes_follow_the_window();
    void tokens_run_right_to_left();
    void lines_break_before_the_margin_data();
    void lines_break_before_the_margin();
    void picture_only_with_room_data();
    void picture_only_with_room();
    void long_proverbs_shrink_to_fit_data();
    void long_proverbs_shrink_to_fit();
    void session_hands_reveals_and_one_celebration();
};

void TestProverbLayout::parts_data()
{
    const QString zwnj(QChar(0x200C));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("subs");
    QTest::addColumn<QList<Part>>("parts");
    QTest::newRow("no target") << "«آب،" << QStringList{} << QList<Part>{{"«آب،", false}};
    // Marks around a word stay visible as plain parts, and neighbouring marks are kept together:
    // the closing guillemet and the comma make one part.
    QTest::newRow("guillemet, word, comma") << "«باد»،" << QStringList{"باد"}
                                            << QList<Part>{{"«", false}, {"باد", true}, {"»،", false}};
    // The half-space is kept as a part of its own, so the parts joined together give back the
    // token's text.
    QTest::newRow("two joined by a half-space")
        << "می" + zwnj + "رود" << QStringList{"می", "رود"}
        << QList<Part>{{"می", true}, {zwnj, false}, {"رود", true}};
    // The parts follow the text, not the list: at each point the word found earliest comes next,
    // here the one listed second.
    QTest::newRow("listed out of text order") << "آب،باد" << QStringList{"باد", "آب"}
                                              << QList<Part>{{"آب", true}, {"،", false}, {"باد", true}};
    QTest::newRow("earliest wins over a longer one") << "بادبان" << QStringList{"بان", "باد"}
                                                     << QList<Part>{{"باد", true}, {"بان", true}};
    // Both words start at the first letter, so the list order decides. Once the shorter one is
    // taken, the longer one no longer occurs in the rest, and its last two letters stay plain
    // text.
    QTest::newRow("tie goes to the first listed") << "بادام" << QStringList{"باد", "بادام"}
                                                  << QList<Part>{{"باد", true}, {"ام", false}};
    // Each listed word blanks one occurrence, which is why a repeated word is listed twice.
    QTest::newRow("a repeat") << "دم‌دم" << QStringList{"دم", "دم"}
                              << QList<Part>{{"دم", true}, {zwnj, false}, {"دم", true}};
    QTest::newRow("just the word") << "باد" << QStringList{"باد"} << QList<Part>{{"باد", true}};
}

void TestProverbLayout::parts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, subs);
    QFETCH(QList<Part>, parts);
    QCOMPARE(ProverbLayout::parts(token(text, subs)), parts);
}

void TestProverbLayout::sizes_follow_the_window_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<int>("fs");
    QTest::addColumn<double>("box");
    // The box sides fit 0.052 of the width held between 26 and 40: 720 gives 37.44, 600 gives
    // 31.2, 360 gives 18.72, raised to 26, and 1080 gives 56.16, cut to 40.
    QTest::newRow("720x1280") << 720.0 << 1280.0 << 32 << 37.44;
    QTest::newRow("360x640") << 360.0 << 640.0 << 19 << 26.0;
    QTest::newRow("1080x1920") << 1080.0 << 1920.0 << 32 << 40.0;
    QTest::newRow("600x1000") << 600.0 << 1000.0 << 26 << 31.2;
}

void TestProverbLayout::sizes_follow_the_window()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(int, fs);
    QFETCH(double, box);
    // The panel's top and height are zero because these sizes come from the window alone; fitting
    // them to the panel is left to layout().
    const ProverbLayout::Frame frame{w, h, 16.0, 0, 0};
    QCOMPARE(ProverbLayout::font_size(frame), fs);
    QVERIFY(qAbs(ProverbLayout::box_side(frame) - box) < 1e-9);
}

void TestProverbLayout::tokens_run_right_to_left()
{
    // "«باد» و آب": a text, a word and a text; then two text tokens.
    const QList<Puzzle::DisplayToken> tokens{token("«باد»", {"باد"}), token("و", {}), token("آب", {})};
    const auto r = ProverbLayout::layout(tokens, big_frame(), false, ten_per_char);
    QCOMPARE(r.lines, 1);
    // The first token splits into three parts, guillemet, word and guillemet, and the two plain
    // tokens give one each. Items are stored in reading order, so x falls as the index rises.
    QCOMPARE(r.items.size(), 5);
    const double b = r.box;
    const double right = 720 - 22;
    // « at the right edge, then the word's three boxes, then ».
    QCOMPARE(r.items[0].part, (Part{"«", false}));
    // A text part is as wide as its text plus 4, so one character takes 14 and its left edge lies
    // at 698 − 14 = 684.
    QCOMPARE(r.items[0].x, right - 14);
    QCOMPARE(r.items[1].part, (Part{"باد", true}));
    // A box takes its side plus 4, here 41.44, so three letters are 124.32 wide and the word
    // starts at 559.68.
    QCOMPARE(r.items[1].width, 3 * (b + 4));
    QCOMPARE(r.items[1].x, right - 14 - 3 * (b + 4));
    // Letter 0 is the rightmost box.
    QCOMPARE(r.items[1].boxes,
             (QList<double>{r.items[1].x + 2 * (b + 4), r.items[1].x + (b + 4), r.items[1].x}));
    // Parts of one token touch; the gap of 10 comes only between tokens.
    QCOMPARE(r.items[2].x, r.items[1].x - 14);
    // 10 between tokens.
    QCOMPARE(r.items[3].x, r.items[2].x - 10 - 14);
    QCOMPARE(r.items[4].x, r.items[3].x - 10 - 24);
    for (const auto &item : r.items)
        QCOMPARE(item.y, r.items[0].y);
    // One line, centred: the pen starts at (613.2 − 51.44) / 2 below the top.
    QVERIFY(qAbs(r.items[0].y - (100 + (613.2 - 51.44) / 2)) < 1e-9);
}

void TestProverbLayout::lines_break_before_the_margin_data()
{
    // Room on a line at 720 wide: 720 − 44 = 676 units.
    QTest::addColumn<QList<int>>("chars"); // text tokens of these many characters
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("line_of");
    QTest::newRow("fits") << QList<int>{20, 20, 20} << 1 << QList<int>{0, 0, 0};
    // Each token takes 10 × n + 4 + 10.
    QTest::newRow("full but for 8") << QList<int>{32, 32} << 1 << QList<int>{0, 0};
    QTest::newRow("2 over") << QList<int>{33, 32} << 2 << QList<int>{0, 1};
    QTest::newRow("wider than a line, first") << QList<int>{70} << 2 << QList<int>{1};
    QTest::newRow("wider than a line, later") << QList<int>{5, 70, 5} << 3 << QList<int>{0, 1, 2};
}

void TestProverbLayout::lines_break_before_the_margin()
{
    QFETCH(QList<int>, chars);
    QFETCH(int, lines);
    QFETCH(QList<int>, line_of);
    QList<Puzzle::DisplayToken> tokens;
    for (int n : chars)
        tokens.append(token(QString(n, QChar(u'ا')), {}));
    // Plain tokens give one item each, so the item index below is also the token index.
    const ProverbLayout::Frame frame = big_frame();
    QCOMPARE(ProverbLayout::line_count(tokens, frame, ten_per_char), lines);
    const auto r = ProverbLayout::layout(tokens, frame, false, ten_per_char);
    QCOMPARE(r.lines, lines);
    const double line_h = r.box + ProverbLayout::LINE_EXTRA;
    // The block is centred in the panel but never starts less than 12 below its top. Two lines of
    // 51.44 leave 510.32 over, so they start at 100 + 255.16.
    const double top = 100 + std::max(12.0, (613.2 - lines * line_h) / 2);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QVERIFY(qAbs(r.items[i].y - (top + line_of[i] * line_h)) < 1e-9);
        // The first token of each line must end at the right margin, 698. The 70-character one is
        // 704 wide, so it runs past the left edge instead.
        if (i == 0 || line_of[i] != line_of[i - 1])
            QCOMPARE(r.items[i].x + r.items[i].width, 720.0 - 22);
    }
}

void TestProverbLayout::picture_only_with_room_data()
{
    QTest::addColumn<int>("tokens"); // full-line tokens
    QTest::addColumn<bool>("has_picture");
    QTest::addColumn<bool>("shown");
    // proverb_h 300, line height 51.44: one line leaves min(300 − 51.44 − 28, 186) = 186.
    QTest::newRow("one line") << 1 << true << true;
    // Four lines leave 300 − 205.76 − 28 = 66.24: dropped.
    QTest::newRow("four lines") << 4 << true << false;
    // Three lines leave 117.68.
    QTest::newRow("three lines") << 3 << true << true;
    QTest::newRow("no picture") << 1 << false << false;
}

void TestProverbLayout::picture_only_with_room()
{
    QFETCH(int, tokens);
    QFETCH(bool, has_picture);
    QFETCH(bool, shown);
    QList<Puzzle::DisplayToken> list;
    for (int i = 0; i < tokens; ++i)
        list.append(token(QString(60, QChar(u'ا')), {}));
    const ProverbLayout::Frame frame{720, 1280, 16.0, 100, 300};
    const auto r = ProverbLayout::layout(list, frame, has_picture, ten_per_char);
    QCOMPARE(r.lines, tokens);
    QCOMPARE(r.picture_h > 0, shown);
    QCOMPARE(r.picture.isEmpty(), !shown);
    const double line_h = r.box + ProverbLayout::LINE_EXTRA;
    if (shown) {
        const double h = std::min(300 - tokens * line_h - 28, 300 * 0.62);
        QVERIFY(qAbs(r.picture_h - h) < 1e-9);
        // The picture is inset from the space reserved for it: it starts 10 below the panel's top
        // and ends 2 below the reserved height, which leaves at least 10 before the first line.
        QCOMPARE(r.picture, QRectF(10 + 12, 110, 720 - 20 - 24, h - 8));
    }
    const double top = 100 + r.picture_h + std::max(12.0, (300 - r.picture_h - tokens * line_h) / 2);
    QVERIFY(qAbs(r.items.first().y - top) < 1e-9);
}

void TestProverbLayout::long_proverbs_shrink_to_fit_data()
{
    QTest::addColumn<double>("proverb_h");
    QTest::addColumn<int>("tokens"); // "«باد" and two more letters: two to a line
    QTest::addColumn<bool>("shrinks");
    QTest::addColumn<bool>("fits");
    // 360 × 592: the panel is 226.8 high, a line at the window's sizes 40.
    QTest::newRow("four lines fit as they are") << 226.8 << 8 << false << true;
    QTest::newRow("six lines shrink") << 226.8 << 13 << true << true;
    QTest::newRow("eight lines shrink") << 226.8 << 16 << true << true;
    // Past the smallest sizes the layout stops shrinking and overflows.
    QTest::newRow("far too many") << 226.8 << 80 << true << false;
}

void TestProverbLayout::long_proverbs_shrink_to_fit()
{
    QFETCH(double, proverb_h);
    QFETCH(int, tokens);
    QFETCH(bool, shrinks);
    QFETCH(bool, fits);
    QList<Puzzle::DisplayToken> list;
    // At the window's box of 26 a token takes 14 for the guillemet, 90 for the word's boxes, 24
    // for the two letters and 10 for the gap, 138 in all. Two fit in the 316 units of a line; a
    // third would need 414.
    for (int i = 0; i < tokens; ++i)
        list.append(token(QStringLiteral("«باد") + QString(2, QChar(u'ا')), {"باد"}));
    const ProverbLayout::Frame frame{360, 592, 16.0, 66, proverb_h};
    // A picture is asked for in every row, so the shrinking rows also show that it gives way to
    // the text.
    const auto r = ProverbLayout::layout(list, frame, true, ten_per_char);
    QCOMPARE(r.box < ProverbLayout::box_side(frame), shrinks);
    QVERIFY(r.box >= ProverbLayout::MIN_BOX);
    QVERIFY(r.font_size >= ProverbLayout::MIN_FONT);
    // The product is cut to a whole number, so the box may not fall below about 17.75: 18 gives
    // 11, while 17.7 gives 10.
    QVERIFY(int(r.box * 0.62) >= 11);
    QCOMPARE(r.lines, ProverbLayout::line_count(list, frame, ten_per_char));
    double bottom = 0;
    for (const auto &item : r.items) {
        bottom = std::max(bottom, item.y + r.box);
        // The side margins hold in all rows, including the one that overflows, so a proverb that
        // is too long runs over at the bottom only. The tiny tolerance absorbs rounding.
        QVERIFY(item.x >= 22 - 1e-9);
        QVERIFY(item.x + item.width <= 360 - 22 + 1e-9);
    }
    QCOMPARE(bottom <= 66 + proverb_h, fits);
    // A shrunk proverb leaves no room for the picture.
    if (shrinks)
        QCOMPARE(r.picture_h, 0.0);
}

void TestProverbLayout::session_hands_reveals_and_one_celebration()
{
    SessionRig::Options o;
    // The first wheel's word stands between guillemets and the second stands alone, so the two
    // tokens split into three parts and one.
    QJsonArray levels{level_json("p1", "«بادام» دم",
                                 {{{"ب", "ا", "د", "ا", "م"}, {"بادام"}}, {{"د", "م"}, {"دم"}}})};
    o.catalogue = QJsonDocument(QJsonObject{{"levels", levels}}).toJson(QJsonDocument::Compact);
    SessionRig rig(o);
    rig.f.store.inventory["hint"] = 5;
    auto s = rig.make();
    s->hint();
    // Both hints go to the same word: two of its letters are revealed, not one in each word.
    s->hint();
    // Picks part p of token t out of the nested lists that draw_proverb() returns.
    auto word_part = [](const QVariantList &tokens, int t, int p) { return tokens.at(t).toList().at(p).toMap(); };
    QVariantList tokens = s->draw_proverb();
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.at(0).toList().size(), 3);
    QCOMPARE(word_part(tokens, 0, 0).value("text").toString(), QString("«"));
    QCOMPARE(word_part(tokens, 0, 0).value("word").toBool(), false);
    QVariantMap word = word_part(tokens, 0, 1);
    QCOMPARE(word.value("text").toString(), QString("بادام"));
    QCOMPARE(word.value("revealed").toInt(), 2);
    QCOMPARE(word.value("solved").toBool(), false);

    s->judge("بادام");
    // Drawing uses up the celebration, so the result of this first call after the solve is kept
    // and read several times. An extra call in between would take the flag away from the checks
    // below.
    tokens = s->draw_proverb();
    word = word_part(tokens, 0, 1);
    QCOMPARE(word.value("solved").toBool(), true);
    QCOMPARE(word.value("celebrate").toBool(), true);
    // Only the word just solved celebrates; the other token is untouched.
    QCOMPARE(word_part(tokens, 1, 0).value("celebrate").toBool(), false);
    // A later drawing shows it plain.
    tokens = s->draw_proverb();
    QCOMPARE(word_part(tokens, 0, 1).value("celebrate").toBool(), false);
    QCOMPARE(word_part(tokens, 0, 1).value("solved").toBool(), true);
}

// The text widths come from ten_per_char rather than real fonts, so the tests can run without a
// GUI application.
QTEST_GUILESS_MAIN(TestProverbLayout)
#include "test_proverb_layout.moc"
